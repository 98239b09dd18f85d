// SPDX-License-Identifier: GPL-3.0-or-later
// Forms the table of extended_lnexp_test.cpp: each argument rounded to the extended
// format, its ln or exp correctly rounded to a 64-bit significand with the extended
// exponent range and subnormals (GNU MPFR), and the rest of the exact value to 64
// more bits, as C++ table rows. Run once by hand, not by the suite:
//   g++ -std=c++20 extended_lnexp_reference.cpp -lmpfr -lgmp && ./a.out

#include <cstdio>

#include <mpfr.h>

namespace {

constexpr mpfr_prec_t precision = 64;
constexpr mpfr_prec_t exactPrecision = 1000;

// The extended value nearest to value, with the x87's subnormals.
void roundToExtended(mpfr_t out, mpfr_t value) {
    int ternary = mpfr_set(out, value, MPFR_RNDN);
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    ternary = mpfr_check_range(out, ternary, MPFR_RNDN);
    mpfr_subnormalize(out, ternary, MPFR_RNDN);
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
}

void toExtended(mpfr_t out, const char* text) {
    mpfr_t exact;
    mpfr_init2(exact, exactPrecision);
    mpfr_strtofr(exact, text, nullptr, 0, MPFR_RNDN);
    roundToExtended(out, exact);
    mpfr_clear(exact);
}

void printValue(mpfr_t value) {
    if (mpfr_zero_p(value)) {
        std::printf("0.0_ext");
    } else {
        mpfr_printf("%Ra_ext", value);
    }
}

void row(const char* name, const char* function, const char* argumentText) {
    mpfr_t argument, exact, rounded, rest;
    mpfr_init2(argument, precision);
    mpfr_init2(exact, exactPrecision);
    mpfr_init2(rounded, precision);
    mpfr_init2(rest, precision);
    toExtended(argument, argumentText);
    const bool isLn = function[0] == 'l';
    if (isLn) {
        mpfr_log(exact, argument, MPFR_RNDN);
    } else {
        mpfr_exp(exact, argument, MPFR_RNDN);
    }
    // The correctly rounded extended value, subnormal where the result is, and the
    // rest as an extended value too (none beside a subnormal result).
    roundToExtended(rounded, exact);
    mpfr_sub(exact, exact, rounded, MPFR_RNDN);
    roundToExtended(rest, exact);
    std::printf("        {\"%s %s\", %s, ", function, name,
                isLn ? "Function::ln" : "Function::exp");
    printValue(argument);
    std::printf(", ");
    printValue(rounded);
    std::printf(", ");
    printValue(rest);
    std::printf("},\n");
    mpfr_clears(argument, exact, rounded, rest, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace

int main() {
    // ln across the molalities, activities and ratios the equations meet, and at
    // the ends of the extended range.
    const char* lnArguments[][2] = {
        {"1e-300", "1e-300"},
        {"1e-100", "1e-100"},
        {"1e-20", "1e-20"},
        {"1e-6", "1e-6"},
        {"0.001", "0.001"},
        {"0.01801528", "0.01801528"},
        {"0.5", "0.5"},
        {"0.7071", "0.7071"},
        {"0.75", "0.75"},
        {"0.9", "0.9"},
        {"0.999", "0.999"},
        {"1 - 2^-64", "0x0.ffffffffffffffffp0"},
        {"1 - 2^-40", "0x0.ffffffffffp0"},
        {"1 + 2^-63", "0x1.0000000000000002p0"},
        {"1 + 2^-30", "0x1.00000004p0"},
        {"1.001", "1.001"},
        {"1.2", "1.2"},
        {"1.4142", "1.4142"},
        {"1.5", "1.5"},
        {"2", "2"},
        {"e", "2.718281828459045235360287471352662497757"},
        {"3", "3"},
        {"10", "10"},
        {"55.508", "55.508"},
        {"1e6", "1e6"},
        {"1e20", "1e20"},
        {"1e100", "1e100"},
        {"1e300", "1e300"},
        {"the smallest subnormal", "0x1p-16445"},
        {"the smallest normal", "0x1p-16382"},
        {"the largest value", "0x1.fffffffffffffffep16383"},
    };
    // exp across the range the equations use, tiny arguments, and near the ends of
    // the extended range.
    const char* expArguments[][2] = {
        {"-50", "-50"},
        {"-23.7", "-23.7"},
        {"-10", "-10"},
        {"-2.302585092994046", "-2.302585092994046"},
        {"-1", "-1"},
        {"-0.5", "-0.5"},
        {"-0.34657359", "-0.34657359"},
        {"-1e-5", "-1e-5"},
        {"-2^-70", "-0x1p-70"},
        {"1e-300", "1e-300"},
        {"2^-64", "0x1p-64"},
        {"1e-10", "1e-10"},
        {"0.1", "0.1"},
        {"0.34657360", "0.34657360"},
        {"0.5", "0.5"},
        {"1", "1"},
        {"2.5", "2.5"},
        {"10", "10"},
        {"17.3", "17.3"},
        {"33.33", "33.33"},
        {"50", "50"},
        {"700", "700"},
        {"11356.5", "11356.5"},
        {"-11350", "-11350"},
        {"-11390, a subnormal result", "-11390"},
    };
    for (const auto& [name, text] : lnArguments) {
        row(name, "ln", text);
    }
    for (const auto& [name, text] : expArguments) {
        row(name, "exp", text);
    }
}
