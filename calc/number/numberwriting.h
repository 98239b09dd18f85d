// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rounding and writing numbers: results are stored as doubles, rounded to a fixed
// number of decimals (ties to even on the extended product) and written as number
// texts with the user's decimal separator, which callers pass in: nothing here
// consults the C library's locale. Reading is in calc/number/numberreading.h.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/number/extended.h"
#include "calc/number/numberreading.h"

namespace ionetta {

[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseInvalidOperation();

// Stores an extended value as a double, which rounds it a second time. Raises
// OverflowError beyond the double range; a value too small becomes a denormal or 0.
// Inline: the sweep stores three values a point, and a call would pass each through
// memory.
inline double storeAsDouble(Extended value) {
    const double stored = value.toDouble();
    if (std::isinf(stored)) {
        raiseOverflow();
    }
    return stored;
}

// Nearest integer, ties to even. Raises InvalidOperationError outside the
// signed 64-bit range.
inline const Extended smallestInteger = -0x1p63_ext;
inline const Extended integerLimit = 0x1p63_ext;

inline std::int64_t roundHalfEven(Extended value) {
    const Extended integral = roundToIntegral(value);
    if (!(integral >= smallestInteger && integral < integerLimit)) {
        raiseInvalidOperation();
    }
    return integral.toInteger();
}

// A value rounded to a fixed number of decimals, kept together with its digits so
// that writing it needs no second decimal conversion.
struct RoundedValue {
    std::int64_t units;  // the rounded value in units of 10^-decimals
    int decimals;

    // units / 10^decimals in extended precision, stored as a double.
    double value() const;
};

// 10^decimals for the fixed-decimal roundings (at most 15 decimals), exact in
// extended precision.
inline const Extended& decimalMultiplier(int decimals) {
    return powersOfTenBelow32[static_cast<std::size_t>(decimals)];
}

// value := round-half-even(value * 10^k) / 10^k, both steps in extended precision.
// Inline, like the two above, because the sweep rounds two values a point.
inline RoundedValue roundToDecimals(double value, int decimals) {
    return {roundHalfEven(Extended(value) * decimalMultiplier(decimals)), decimals};
}
double roundTo4Decimals(double value);

// roundToDecimals for a result a person reads. A value whose units do not fit a
// rounded value, or that is no number, raises ResultRangeError naming `quantity`
// ("the activity coefficient of Mg+2") and its value written with `separator`.
RoundedValue roundForShowing(double value, int decimals, std::string_view quantity, char separator);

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
