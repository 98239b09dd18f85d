// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few x87 instructions whose exact results the program's numbers are defined
// by. Inline assembly keeps the compiler from substituting a library routine or an
// SSE sequence with other rounding.

#include <cstdint>
#include <limits>

namespace ionetta::x87 {

static_assert(std::numeric_limits<long double>::digits == 64,
              "ionetta needs long double to be the x87 80-bit type with a 64-bit significand");

// Round to nearest, 64-bit significand, every exception masked (conditions are
// detected by testing operands and results): the environment the program's numbers
// are defined in. Each command sets it first, so that a control word another
// library may have changed cannot reach a result.
inline void useProgramEnvironment() {
    const std::uint16_t controlWord = 0x037F;
    asm volatile("fldcw %0" : : "m"(controlWord));
}

// Nearest integral value, ties to even (the rounding mode the program never changes).
inline long double roundToIntegral(long double value) {
    // Adding 1.5 * 2^63 leaves the units place as the last bit of the 64-bit
    // significand, so the addition itself rounds to an integer, ties to even, several
    // times faster than frndint. The empty asm keeps the compiler from folding the
    // pair away.
    constexpr long double shifter = 0x1.8p63L;
    if (value > -0x1p62L && value < 0x1p62L) {
        long double shifted = value + shifter;
        asm("" : "+t"(shifted));
        return shifted - shifter;
    }
    asm("frndint" : "+t"(value));
    return value;
}

// An integral value within the signed 64-bit range as that integer. A C++
// conversion truncates, which costs two switches of the x87 control word; for a
// value that is already integral, storing it in the current mode gives the same.
inline std::int64_t toInteger(long double integral) {
    std::int64_t result;
    asm("fistpll %0" : "=m"(result) : "t"(integral) : "st");
    return result;
}

// 2^x - 1 for |x| <= 1, to extended precision.
inline long double twoToPowerMinusOne(long double x) {
    asm("f2xm1" : "+t"(x));
    return x;
}

}  // namespace ionetta::x87
