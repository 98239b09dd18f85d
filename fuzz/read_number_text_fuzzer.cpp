// SPDX-License-Identifier: GPL-3.0-or-later
// Reading number text from any bytes, with either decimal separator. Beside the
// sanitizers, each text is checked against a model of the reading rule written
// separately here: which texts are numbers, which error a text raises, the sign
// of the result and how close it lies to the decimal value the text names.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/number/errors.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"
#include "fuzz/fuzzcheck.h"

namespace {

using ionetta::fuzz::check;
using ionetta::fuzz::fail;
using ionetta::fuzz::shown;

enum class Kind { number, conversionError, overflowError };

struct Outcome {
    Kind kind;
    double value = 0;
};

Outcome read(std::string_view text, char separator) {
    try {
        const double value = ionetta::readNumberText(text, separator);
        check(std::isfinite(value), "a text that reads has a finite value", shown(text));
        return {Kind::number, value};
    } catch (const ionetta::ConversionError& error) {
        // The message is a C string, so a NUL byte in the text ends it there.
        const std::string quoted = ionetta::quoteForMessage(text);
        check(std::string_view(error.what()).starts_with(quoted.substr(0, quoted.find('\0'))),
              "a conversion error quotes the text", shown(text) + " gave " + error.what());
        return {Kind::conversionError};
    } catch (const ionetta::OverflowError&) {
        return {Kind::overflowError};
    } catch (const ionetta::Error& error) {
        fail("reading raises only conversion and overflow errors",
             shown(text) + ": " + error.what());
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number text taken apart: its value is digits * 10^scale, with the sign.
struct Shape {
    bool isNumberText = false;
    bool negative = false;
    std::string digits;  // without leading zeros; empty for zero
    long long scale = 0;
};

Shape shapeOf(std::string_view text, char separator) {
    Shape shape;
    std::size_t at = 0;
    const auto next = [&](char c) { return at < text.size() && text[at] == c; };
    const auto nextIsDigit = [&] { return at < text.size() && isDigit(text[at]); };
    while (next(' ')) {
        ++at;
    }
    if (next('+') || next('-')) {
        shape.negative = text[at++] == '-';
    }
    bool consumed = false;
    std::string mantissa;
    long long fractionDigits = 0;
    while (nextIsDigit()) {
        mantissa += text[at++];
        consumed = true;
    }
    if (next(separator)) {
        ++at;
        consumed = true;
        while (nextIsDigit()) {
            mantissa += text[at++];
            ++fractionDigits;
        }
    }
    long long exponent = 0;
    if (next('e') || next('E')) {
        ++at;
        bool negativeExponent = false;
        if (next('+') || next('-')) {
            negativeExponent = text[at++] == '-';
        }
        // Digits are taken only while the exponent is still below 500.
        while (exponent < 500 && nextIsDigit()) {
            exponent = exponent * 10 + (text[at++] - '0');
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    while (next(' ')) {
        ++at;
    }
    shape.isNumberText = consumed && at == text.size();
    shape.digits = mantissa.substr(std::min(mantissa.find_first_not_of('0'), mantissa.size()));
    shape.scale = exponent - fractionDigits;
    return shape;
}

// How many doubles lie between a and b, both finite and of one sign.
std::uint64_t unitsApart(double a, double b) {
    const auto bits = [](double value) {
        std::uint64_t word;
        std::memcpy(&word, &value, sizeof word);
        return word & ~(std::uint64_t{1} << 63);
    };
    return bits(a) > bits(b) ? bits(a) - bits(b) : bits(b) - bits(a);
}

// The extended range ends near 1.19e4932; the margins of one decade on each side
// keep the model clear of the rounding of the digits and the powers of ten.
constexpr long long extendedDecades = 4932;
// The double range ends near 1.8e308.
constexpr long long doubleDecades = 309;
// 10^(512 * 10) and beyond lie outside the extended range, so dividing by it gives 0.
constexpr long long vanishingScale = -5120;

void checkAgainstShape(std::string_view text, char separator, const Outcome& outcome) {
    const Shape shape = shapeOf(text, separator);
    const std::string input = shown(text) + " with separator '" + separator + "'";
    if (!shape.isNumberText) {
        check(outcome.kind == Kind::conversionError, "a text outside the rule is refused", input);
        return;
    }
    const auto digitCount = static_cast<long long>(shape.digits.size());
    // The digits alone are gathered into one extended number first.
    if (digitCount > extendedDecades + 1) {
        check(outcome.kind == Kind::conversionError,
              "a text whose digits leave the extended range is refused", input);
        return;
    }
    if (shape.digits.empty() || shape.scale <= vanishingScale) {
        check((outcome.kind == Kind::conversionError && digitCount >= extendedDecades) ||
                  (outcome.kind == Kind::number && outcome.value == 0 &&
                   std::signbit(outcome.value) == shape.negative),
              "a zero, or a text scaled below every extended power of ten, reads as a signed 0",
              input);
        return;
    }
    // The value lies in [10^(decades - 1), 10^decades).
    const long long decades = digitCount + shape.scale;
    const long long largest = shape.scale > 0 ? decades : digitCount;
    if (largest > extendedDecades + 1) {
        check(outcome.kind == Kind::conversionError,
              "a text whose scaling leaves the extended range is refused", input);
        return;
    }
    if (outcome.kind == Kind::conversionError) {
        check(largest >= extendedDecades, "a number text within the extended range is read", input);
        return;
    }
    if (decades > doubleDecades) {
        check(outcome.kind == Kind::overflowError,
              "a number beyond the double range raises the overflow error", input);
        return;
    }
    if (outcome.kind == Kind::overflowError) {
        check(decades == doubleDecades, "a number within the double range does not overflow",
              input);
        return;
    }
    check(std::signbit(outcome.value) == shape.negative, "the value keeps the text's sign", input);
    // The decimal value the text names, rounded once to the nearest double.
    const std::string decimal = shape.digits + "e" + std::to_string(shape.scale);
    const double nearest = std::strtod(decimal.c_str(), nullptr);
    if (!std::isfinite(nearest)) {
        return;
    }
    // Each step of gathering the digits and each power of ten is rounded to
    // extended; for a few hundred digits that stays below half a unit of a double,
    // so the stored value is the nearest double or its neighbour. Thousands of
    // digits may drift a few units.
    const std::uint64_t allowed = digitCount <= 400 ? 1 : 4;
    check(unitsApart(outcome.value, nearest) <= allowed,
          "the value lies within a unit in the last place of the decimal value",
          input + ": read " + std::to_string(outcome.value) + ", nearest " + decimal);
}

// The two separators play the same part: swapping them in the text and in the
// rule changes nothing.
std::string swapSeparators(std::string_view text) {
    std::string swapped(text);
    for (char& c : swapped) {
        c = c == '.' ? ',' : c == ',' ? '.' : c;
    }
    return swapped;
}

bool sameOutcome(const Outcome& a, const Outcome& b) {
    if (a.kind != b.kind) {
        return false;
    }
    return a.kind != Kind::number ||
           (a.value == b.value && std::signbit(a.value) == std::signbit(b.value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Outcome point = read(text, '.');
    checkAgainstShape(text, '.', point);
    const std::string swapped = swapSeparators(text);
    const Outcome comma = read(swapped, ',');
    checkAgainstShape(swapped, ',', comma);
    check(sameOutcome(point, comma), "the two separators read alike", shown(text));
    return 0;
}
