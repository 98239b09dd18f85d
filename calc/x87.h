#pragma once

// The few x87 instructions whose exact results the program's numbers are defined
// by. Inline assembly keeps the compiler from substituting a library routine or an
// SSE sequence with other rounding.

#include <limits>

namespace ionetta::x87 {

static_assert(std::numeric_limits<long double>::digits == 64,
              "ionetta needs long double to be the x87 80-bit type with a 64-bit significand");

// Nearest integral value in the current rounding mode (ties to even).
inline long double roundToIntegral(long double value) {
    asm("frndint" : "+t"(value));
    return value;
}

// 2^x - 1 for |x| <= 1, to extended precision.
inline long double twoToPowerMinusOne(long double x) {
    asm("f2xm1" : "+t"(x));
    return x;
}

}  // namespace ionetta::x87
