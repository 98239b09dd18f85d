// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Extended: the extended-precision number every step of the program's arithmetic
// is defined in. It is the x87 80-bit format: a 64-bit significand, exponents from
// -16382 to 16383 with subnormals below, every operation rounded to nearest with
// ties to even. The results of the program are the results of this arithmetic, so
// two implementations give the same bits: the x87 hardware itself, where the
// compiler's long double is that format, and GNU MPFR emulating the format on every
// other processor. The build chooses one (IONETTA_ARITHMETIC=x87|mpfr).
//
// Both provide the same value type and operations:
//   Extended(double), Extended(int), Extended(std::int64_t)   exact
//   1.25_ext, 0x1p63_ext    a constant, rounded once to the nearest extended value
//   + - * / and unary -, sqrt(x)                              rounded
//   == != < <= > >=, isInfinite(x), abs(x)
//   x.toDouble()            the nearest double; an infinity beyond the double range
//   roundToIntegral(x)      the nearest integral value, ties to even
//   x.toInteger()           an integral value as an integer; the smallest
//                           std::int64_t when it lies outside that type's range
//   twoToPower(f)           2^f for |f| <= 1/2
//   scaleByPowerOfTwo(x, n) x * 2^n for n within the extended exponent range
//   binaryExponent(x)       e with 2^e <= |x| < 2^(e+1), for a normal x
//   ln(x), exp(x)           natural logarithm and exponential, within 0.51 units of
//                           the 64-bit significand, by the same steps of the
//                           operations above on both (calc/number/extended_lnexp.cpp)
//   infinity()
//
// Conditions (invalid operation, division by zero, overflow) are never trapped:
// the operations detect them by testing operands and results, the same way in both.
//
// useProgramEnvironment() sets the arithmetic's environment for the calling thread
// (the x87 control word, MPFR's exponent range, the double arithmetic's modes:
// calc/number/doubleenvironment.h, the vector registers' upper halves cleared:
// calc/number/vectorstate.h); each command and each thread that
// computes calls it first, so that nothing another library has set can reach a
// result.

#if defined(IONETTA_ARITHMETIC_MPFR)
#include "calc/number/extended_mpfr.h"
#else
#include "calc/number/extended_x87.h"
#endif
