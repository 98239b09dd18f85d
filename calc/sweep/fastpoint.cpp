// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/sweep/fastpoint.h"

#include <cfloat>
#include <cmath>

namespace ionetta {

namespace {

// The bounds below count one rounding per double operation; where doubles were
// kept in wider registers (a 32-bit x87 build) each would round twice.
constexpr bool doublesRoundOnce = FLT_EVAL_METHOD == 0;

// The extended steps' thirteen digits of ln 10, here rounded to a double.
constexpr double minusLn10 = -2.302585092994;

// The ordinary range. With each parameter 0 or within 2^-100..2^100 and the ionic
// strength within 2^-200..10^7, every fast product and quotient is a normal double,
// so each operation's error is relative, and the extended steps raise nothing on the way.
constexpr double smallestFactor = 0x1p-100;
constexpr double largestFactor = 0x1p100;
constexpr double smallestStrength = 0x1p-200;
// 10^8 times it stays below 2^51, where nearestInteger holds.
constexpr double largestStrength = 1e7;
// The coefficient's units e^t 10^4 stay below 2^51, where nearestInteger holds, up
// to t = 26 (e^20 10^4 is 4.9 10^12, 2^51 is 2.3 10^15); e^20 keeps well inside that
// and far from the roundings' failure (gamma = e^34 on).
constexpr double largestExponent = 20;
// Below e^-40 the coefficient rounds to 0 in four decimals, with room to spare.
constexpr double smallestExponent = -40;
// The ionic strength's bound relative to it: 2^-51 and a product p that cancels
// against min by at most a factor 3 * 2^12. Beyond, the exact path.
constexpr double largestStrengthError = 0x1p-49;

bool isOrdinaryFactor(double x) {
    const double magnitude = std::fabs(x);
    return x == 0 || (magnitude >= smallestFactor && magnitude <= largestFactor);
}

// The nearest integer, ties to even, for |x| < 2^51: the addition puts the units
// place at the significand's last bit, so the sum itself rounds there.
double nearestInteger(double x) {
    constexpr double shifter = 0x1.8p52;
    return (x + shifter) - shifter;
}

// Whether every value within `margin` of x rounds to x's nearest integer. x - nearest
// is exact below 2^51.
bool clearOfHalfway(double x, double nearest, double margin) {
    return std::fabs(x - nearest) < 0.5 - margin;
}

}  // namespace

FastPoints::FastPoints(const IonParameters& ion, double min, double interval, double boundScale)
    : m_min(min),
      m_interval(interval),
      m_chargeTerm((ion.a * ion.z) * ion.z),
      m_sizeTerm(ion.b * ion.r),
      m_boundScale(boundScale) {
    // A negative b * r lets the denominator cancel or reach zero.
    m_usable = doublesRoundOnce && isOrdinaryFactor(ion.z) && isOrdinaryFactor(ion.a) &&
               isOrdinaryFactor(ion.b) && isOrdinaryFactor(ion.r) && m_sizeTerm >= 0 &&
               std::isfinite(min) && std::isfinite(interval);
}

FastPoints::Strength FastPoints::strengthOf(std::int32_t point) const {
    const double steps = point - 1;
    const double product = steps * m_interval;
    const double value = std::fma(steps, m_interval, m_min);
    return {product, value, 0x1p-51 * value + 0x1p-63 * std::fabs(product)};
}

double FastPoints::exponentOf(double strength) const {
    const double s = std::sqrt(strength);
    return minusLn10 * (s * m_chargeTerm / (s * m_sizeTerm + 1));
}

bool FastPoints::isOrdinary(const Strength& strength) const {
    return strength.value >= smallestStrength && strength.value <= largestStrength &&
           strength.error <= largestStrengthError * strength.value &&
           exponentOf(strength.value) <= largestExponent;
}

// The bounds, with u = 2^-53 (a double's rounding) and e = 2^-64 (extended's):
//
// Ionic strength. The extended steps store P = ext(ext(p) + min), p = (k - 1) * interval, as
// i1 = dbl(P): within e|p| + e|p + min| + u|P| of the real x = p + min. fma rounds
// x once, within u|x|. So |i1 - fast x| <= (2u + e)|x| + e|p| (1 + 2^-50), and
//   E = 2^-51 |x| + 2^-63 |p|
// holds it with room for second-order terms. The eight decimals: the extended steps round
// ext(i1 * 10^8) (e) and h = x * 10^8 rounds once (u), so h's nearest integer is the
// extended steps' wherever h lies farther than 10^8 E + 2^-51 h from every half-way point.
//
// Coefficient. mlog = s C / (1 + s D), s = sqrt(i), C = a z z, D = b r >= 0: the
// denominator is at least 1 and nothing cancels. The extended steps' mlog_ac takes nine
// extended roundings (a z, C, s, s C, D, s again for the denominator, as the designed
// steps take the square root twice, s D, the sum, the quotient: the sum's error is
// at most 3e s D + e (1 + s D) <= 4e of it) and the store to double: within
// (u + 9e) of mlog at i1. The fast one takes the same in double, the square root
// once: within 9u of mlog at x, which is within E / 2x of mlog at i1
// (d ln mlog / d ln i is in [0, 1/2]).
// t = -ln10 * mlog: the extended steps round the thirteen digits, the product, log2 e and
// y = t log2 e (4e), the fast path the digits and the product (2u). gamma = e^t:
// the x87's 2^f is F2XM1, within one unit (Intel's stated accuracy), plus a rounded
// 1: 2^-62 relatively (MPFR's is correctly rounded); the store to double is u; the
// C library's exp is allowed 2^-49 (eight units; glibc and musl state under one).
// So |ln gamma_fast - ln gamma_ext| is within
//   |t| (12u + 13e + E / 2x) + 2^-49 + u + 2^-62 < |t| (2^-48 + E / x) + 2^-47,
// twice over for second-order terms; with E / x <= 2^-49 that is at most
// rho = (|t| + 1) 2^-47, and for |t| <= 40, e^rho - 1 < 1.01 rho. The extended steps round
// ext(gamma * 10^4) (e), g = gamma_fast * 10^4 rounds once (u): g's nearest integer
// is the extended steps' wherever g lies farther than g (2 rho + 2^-51) from every half-way
// point. Below t = -40, the extended steps' t is below -39 too (rho < 2^-46 |t|), and
// gamma * 10^4 < 10^-13 rounds to 0 either way. Every u above is a rounding to
// nearest, as useProgramEnvironment sets the double arithmetic (calc/number/doubleenvironment.h);
// tests/calc/libm_test.cpp tries exp and fma on each processor the program is built for.
bool FastPoints::compute(std::int32_t point, PointNumbers& numbers) const {
    if (!m_usable) {
        return false;
    }
    const Strength strength = strengthOf(point);
    if (strength.value == 0 && strength.product == 0) {
        // min itself, a zero: gamma is e^0 = 1 exactly in the extended steps too.
        numbers = {{0, 8}, {10'000, 4}};
        return true;
    }
    if (!(strength.value >= smallestStrength && strength.value <= largestStrength) ||
        strength.error > largestStrengthError * strength.value) {
        return false;
    }
    const double scaledStrength = strength.value * 1e8;
    const double strengthUnits = nearestInteger(scaledStrength);
    if (!clearOfHalfway(scaledStrength, strengthUnits,
                        m_boundScale * (1e8 * strength.error + 0x1p-51 * scaledStrength))) {
        return false;
    }

    const double t = exponentOf(strength.value);
    if (t > largestExponent) {
        return false;
    }
    double coefficientUnits = 0;
    if (t >= smallestExponent) {
        const double rho = (std::fabs(t) + 1) * 0x1p-47;
        const double scaledCoefficient = std::exp(t) * 1e4;
        coefficientUnits = nearestInteger(scaledCoefficient);
        if (!clearOfHalfway(scaledCoefficient, coefficientUnits,
                            m_boundScale * scaledCoefficient * (2 * rho + 0x1p-51))) {
            return false;
        }
    }
    numbers = {{static_cast<std::int64_t>(strengthUnits), 8},
               {static_cast<std::int64_t>(coefficientUnits), 4}};
    return true;
}

// An ordinary point raises nothing in the extended steps: the ionic strength is positive
// (its extended value within E <= 2^-49 x of x), the denominator at least 1, and with
// t <= 20 every rounded number stays far inside the 64-bit integers the roundings
// take (they fail from gamma = e^34 on).
bool FastPoints::provesPointFormsWithoutError(std::int32_t point) const {
    if (!m_usable) {
        return false;
    }
    const Strength strength = strengthOf(point);
    return (strength.value == 0 && strength.product == 0) || isOrdinary(strength);
}

// Between two ordinary ends every point is ordinary too. The strength fma(k - 1,
// interval, min) is monotonic in k, so it lies between the ends' strengths. E / x is
// 2^-51 plus 2^-63 |p / (p + min)|, a monotonic function of p wherever p + min keeps
// its sign, as it does between two positive ends: its largest value is at an end.
// And t is monotonic in the strength (b r >= 0), so it is largest at an end. The
// margins these conditions keep from a failure (E < x, t < 34) are so wide that the
// roundings of the values compared cannot matter.
bool FastPoints::provesRunFormsWithoutError(std::int32_t first, std::int32_t last) const {
    return m_usable && first < last && isOrdinary(strengthOf(first)) &&
           isOrdinary(strengthOf(last - 1));
}

}  // namespace ionetta
