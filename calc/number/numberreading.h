// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading number texts: a field text, written with the user's decimal separator
// (callers pass it in; nothing here consults the C library's locale), becomes the
// double that rounding its exact value first to extended precision (calc/number/extended.h:
// a 64-bit significand, ties to even) and then to double gives. Writing and the
// fixed-decimal roundings are in calc/number/numberwriting.h.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/number/extended.h"

namespace ionetta {

// An ASCII digit, whatever the locale's idea of a digit.
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// 10^0 to 10^31 as the nearest extended values; exact up to 10^27.
inline const std::array<Extended, 32> powersOfTenBelow32{
    1e0_ext,  1e1_ext,  1e2_ext,  1e3_ext,  1e4_ext,  1e5_ext,  1e6_ext,  1e7_ext,
    1e8_ext,  1e9_ext,  1e10_ext, 1e11_ext, 1e12_ext, 1e13_ext, 1e14_ext, 1e15_ext,
    1e16_ext, 1e17_ext, 1e18_ext, 1e19_ext, 1e20_ext, 1e21_ext, 1e22_ext, 1e23_ext,
    1e24_ext, 1e25_ext, 1e26_ext, 1e27_ext, 1e28_ext, 1e29_ext, 1e30_ext, 1e31_ext,
};

// 10^0 to 10^22, every power of ten a double holds exactly.
inline constexpr auto exactPowersOfTen = [] {
    std::array<double, 23> powers{};
    double power = 1;
    for (double& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// value * 10^n with each factor rounded to extended, as the reader scales its
// digits (and the writer finds them): at most three factors. A factor beyond the
// extended range makes a product infinite and a quotient zero.
Extended scaleByPowerOfTen(Extended value, long long n);

// Reads a field text as a number. Raises ConversionError for a text that is not a
// number text and OverflowError for one beyond the double range.
double readNumberText(std::string_view text, char separator);
// A number a user writes outside the fields (a concentration, a temperature): read as
// readNumberText reads it, but a text that writes no digit of its value (".") or
// none of its exponent ("1e", "10e-") is no number text.
double readWrittenNumber(std::string_view text, char separator);
// The same reading for scanning many texts, where a text that is no number is an
// answer rather than a failure: nothing for such a text or a number beyond the
// double range.
std::optional<double> readNumberTextIfAny(std::string_view text, char separator) noexcept;

// Whether `quotient`, dividend / divisor rounded once to double, is also the double
// that rounding first to extended gives. It is unless the exact quotient lies within
// half an extended unit of a point halfway between two doubles, where the second
// rounding may go the other way. The distance is told by the remainder
// dividend - quotient * divisor, which is a double and is found exactly: the quotient
// is split into its high 26 and low 27 bits, whose products with a divisor of at most
// 26 significant bits (10^11 = 2^11 * 5^11) are exact. The dividend is an integer
// below 2^53. A quotient that is a power of two (its lower neighbour is nearer) or
// not a normal number is left to extended arithmetic.
inline bool roundsAlikeThroughExtended(double dividend, double divisor, double quotient) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(quotient);
    const std::uint64_t exponentBits = bits & 0x7FF0'0000'0000'0000;
    if ((bits & 0x000F'FFFF'FFFF'FFFF) == 0 || exponentBits == 0 ||
        exponentBits == 0x7FF0'0000'0000'0000) {
        return false;
    }
    const double high = std::bit_cast<double>(bits & ~std::uint64_t{0x7FF'FFFF});
    const double low = quotient - high;
    const double remainder = (dividend - high * divisor) - low * divisor;
    const double unit = std::bit_cast<double>(exponentBits) * 0x1p-52;
    // Half a unit of the double less half a unit of extended, scaled by the divisor:
    // exact, as is every step above.
    return std::fabs(remainder) < divisor * unit * (0.5 - 0x1p-12);
}

// digits / 10^decimals as the full reader forms it: rounded to extended, then to
// double. For digits below 2^53 and up to 11 decimals, mostly by one division in
// double: up to 4 decimals always (a quotient with 10^decimals below 2^11 cannot come
// within half an extended unit of a halfway point without lying on it), else where
// roundsAlikeThroughExtended says so.
inline double decimalQuotient(std::uint64_t digits, std::size_t decimals) noexcept {
    constexpr std::uint64_t exactDoubleLimit = std::uint64_t{1} << 53;
    constexpr std::size_t mostQuickDecimals = 11;
    if (digits < exactDoubleLimit && decimals <= mostQuickDecimals) {
        const auto dividend = static_cast<double>(digits);
        const double divisor = exactPowersOfTen[decimals];
        const double quotient = dividend / divisor;
        if (decimals <= 4 || roundsAlikeThroughExtended(dividend, divisor, quotient)) {
            return quotient;
        }
    }
    const Extended exact(static_cast<std::int64_t>(digits));
    return (decimals == 0 ? exact : exact / powersOfTenBelow32[decimals]).toDouble();
}

// The value readNumberTextIfAny gives a plain decimal, "[-]digits[separator digits]"
// with at most 18 digits, as a sweep writes its numbers, without the full reader's
// general parsing: the digits gathered in an integer, which is exact, and divided by
// the power of ten as decimalQuotient does. False for any other text. Inline, for
// scans of millions of cells.
inline bool readPlainDecimal(std::string_view text, char separator, double& value) noexcept {
    constexpr std::size_t mostDigits = 18;
    // A sign, the digits and a separator.
    if (text.empty() || text.size() > mostDigits + 2) {
        return false;
    }
    const char* next = text.data();
    const char* const end = next + text.size();
    const bool negative = *next == '-';
    next += negative ? 1 : 0;
    const auto digitAt = [](const char* at) { return static_cast<unsigned>(*at - '0'); };
    const char* const wholeStart = next;
    std::uint64_t digits = 0;
    for (; next != end && digitAt(next) < 10; ++next) {
        digits = digits * 10 + digitAt(next);
    }
    std::size_t digitCount = static_cast<std::size_t>(next - wholeStart);
    std::size_t fractionDigits = 0;
    if (next != end) {
        if (*next != separator || digitCount == 0) {
            return false;
        }
        const char* const fractionStart = ++next;
        for (; next != end && digitAt(next) < 10; ++next) {
            digits = digits * 10 + digitAt(next);
        }
        fractionDigits = static_cast<std::size_t>(next - fractionStart);
        digitCount += fractionDigits;
        if (next != end || fractionDigits == 0) {
            return false;
        }
    }
    if (digitCount == 0 || digitCount > mostDigits) {
        return false;
    }
    const double magnitude = decimalQuotient(digits, fractionDigits);
    value = negative ? -magnitude : magnitude;
    return true;
}

// readNumberTextIfAny, quicker where the text is a plain decimal.
inline std::optional<double> readNumberTextIfAnyFast(std::string_view text,
                                                     char separator) noexcept {
    double value;
    if (readPlainDecimal(text, separator, value)) {
        return value;
    }
    return readNumberTextIfAny(text, separator);
}

}  // namespace ionetta
