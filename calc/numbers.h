#pragma once

// The numeric conventions every command shares: the arithmetic is x87 extended
// precision (64-bit significand) with ties to even, results are stored as doubles,
// and number texts are read and written with the user's decimal separator, which
// callers pass in: nothing here consults the C library's locale.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/x87.h"

namespace ionetta {

[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseInvalidOperation();

// Stores an extended value as a double, which rounds it a second time. Raises
// OverflowError beyond the double range; a value too small becomes a denormal or 0.
// Inline: the sweep stores three values a point, and a call would pass each through
// memory.
inline double storeAsDouble(long double value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) {
        raiseOverflow();
    }
    return stored;
}

// Nearest integer, ties to even. Raises InvalidOperationError outside the
// signed 64-bit range.
inline std::int64_t roundHalfEven(long double value) {
    const long double integral = x87::roundToIntegral(value);
    if (!(integral >= -0x1p63L && integral < 0x1p63L)) {
        raiseInvalidOperation();
    }
    return x87::toInteger(integral);
}

// A value rounded to a fixed number of decimals, kept together with its digits so
// that writing it needs no second decimal conversion.
struct RoundedValue {
    std::int64_t units;  // the rounded value in units of 10^-decimals
    int decimals;

    // units / 10^decimals in extended precision, stored as a double.
    double value() const;
};

// 10^decimals for the fixed-decimal roundings, exact in extended precision.
inline long double decimalMultiplier(int decimals) {
    constexpr long double multipliers[] = {1e0L, 1e1L, 1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                           1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L};
    return multipliers[decimals];
}

// value := round-half-even(value * 10^k) / 10^k, both steps in extended precision.
// Inline, like the two above, because the sweep rounds two values a point.
inline RoundedValue roundToDecimals(double value, int decimals) {
    return {roundHalfEven(static_cast<long double>(value) * decimalMultiplier(decimals)), decimals};
}
double roundTo4Decimals(double value);
double roundTo8Decimals(double value);

// Reads a field text as a number. Raises ConversionError for a text that is not a
// number text and OverflowError for one beyond the double range.
double readNumberText(std::string_view text, char separator);

// A number text is short: sign, 15 digits, separator, "E", exponent sign and
// three exponent digits.
inline constexpr std::size_t maxNumberTextLength = 24;

// A number text held without touching the heap, for the sweep's hot loop.
struct NumberText {
    char bytes[maxNumberTextLength];
    std::uint8_t size = 0;

    std::string_view view() const { return {bytes, size}; }
};

// Writes a number in the general format with 15 significant digits.
void writeNumberText(double value, char separator, NumberText& out);
std::string writeNumberText(double value, char separator);
// The same text as writing rounded.value, formed from the digits directly.
void writeNumberText(const RoundedValue& rounded, char separator, NumberText& out);

}  // namespace ionetta
