// SPDX-License-Identifier: GPL-3.0-or-later
// Forms the tables of libm_test.cpp: arguments across the double path's range
// (calc/fastpoint.cpp) with exp and fma correctly rounded to a double (GNU MPFR at 53
// bits), as C++ table rows. Run once by hand, not by the suite:
//   g++ -std=c++20 -ffp-contract=off libm_reference.cpp -lmpfr -lgmp && ./a.out

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <mpfr.h>

namespace {

// SplitMix64, so that the tables can be formed again exactly.
std::uint64_t state = 20261217;
std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
double unit() {
    return static_cast<double>(next() >> 11) * 0x1p-53;
}
double between(double low, double high) {
    return low + (high - low) * unit();
}

double correctlyRoundedExp(double t) {
    mpfr_t x;
    mpfr_init2(x, 53);
    mpfr_set_d(x, t, MPFR_RNDN);
    mpfr_exp(x, x, MPFR_RNDN);
    const double result = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    return result;
}

double correctlyRoundedFma(double a, double b, double c) {
    mpfr_t x, y, z, r;
    mpfr_inits2(53, x, y, z, r, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(x, a, MPFR_RNDN);
    mpfr_set_d(y, b, MPFR_RNDN);
    mpfr_set_d(z, c, MPFR_RNDN);
    mpfr_fma(r, x, y, z, MPFR_RNDN);
    const double result = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clears(x, y, z, r, static_cast<mpfr_ptr>(nullptr));
    return result;
}

}  // namespace

int main() {
    // exp: the ends of the double path's exponent range, near 0, and arguments with
    // every significand bit in use spread over -40..20.
    std::printf("const ExpCase expCases[] = {\n");
    const double landmarks[] = {-40, 20, -2.302585092994, -1e-9, 0x1p-40, -0.5, 1};
    for (const double t : landmarks) {
        std::printf("    {%a, %a},\n", t, correctlyRoundedExp(t));
    }
    for (int i = 0; i < 40; ++i) {
        const double t = between(-40, 20);
        std::printf("    {%a, %a},\n", t, correctlyRoundedExp(t));
    }
    std::printf("};\n\n");

    // fma(k - 1, interval, min) as a sweep forms its ionic strengths: k up to the
    // table's 2^31 - 1 points, the intervals a chemist steps by, and sums within the
    // double path's 2^-200..10^7. Most rows are ones where a product rounded first
    // would give another sum, so that only a fused operation passes.
    std::printf("const FmaCase fmaCases[] = {\n");
    const double intervals[] = {1e-3, 1e-4, 1e-7, 5e-9, 1e-9, 1e-10, 0.001953125, 2.5e-9};
    int unfusedDiffers = 0;
    for (int rows = 0; rows < 40;) {
        const double steps = static_cast<double>(next() % 2147483646);
        double interval = next() % 4 == 0 ? between(0, 0.01) : intervals[next() % 8];
        interval = next() % 5 == 0 ? -interval : interval;
        double min = next() % 3 == 0 ? between(0, 1e7) : between(0, 1);
        if (interval < 0) {
            // A descending sweep stays positive.
            min = -steps * interval + between(0, 1);
        }
        const double fused = correctlyRoundedFma(steps, interval, min);
        if (!(fused >= 0x1p-200 && fused <= 1e7)) {
            continue;
        }
        const bool differs = fused != steps * interval + min;
        if (!differs && rows >= unfusedDiffers + 8) {
            continue;  // keep most rows to those that tell a fused operation apart
        }
        unfusedDiffers += differs ? 1 : 0;
        std::printf("    {%a, %a, %a, %a},\n", steps, interval, min, fused);
        ++rows;
    }
    std::printf("};\n");
}
