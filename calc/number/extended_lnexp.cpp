// SPDX-License-Identifier: GPL-3.0-or-later
// ln and exp of the extended value type, defined by the steps below. Every step is
// one of the type's correctly rounded operations (+ - * /, an exact scaling by a
// power of two, rounding to an integral value), which give the same bits on the x87
// and on MPFR, so ln and exp do too, on every processor. The steps carry about 128
// bits as a pair of extended values where it matters and round once at the end: the
// relative error before that rounding is below 2^-72, so a result is the correctly
// rounded one, or next to it where the exact value lies within 2^-8 of a unit of a
// half-way point; always within 0.51 units of the 64-bit significand. A result
// below the normal range is rounded twice (to 64 bits, then to its fewer bits):
// within one unit of its last place. The hardware's FYL2X and F2XM1 are not
// correctly rounded and the two arithmetics could not agree on them.
//
// ln(x) for x > 0; ln(+0) = ln(-0) = -infinity, ln(+infinity) = +infinity; ln of a
// negative number (or -infinity) is the invalid operation's result, the NaN that
// 0/0 gives, which the callers test as they test any quotient.
// exp(x): +infinity above the extended range (x > 11356.5), +0 below the smallest
// subnormal (x < -11399.5), exp(0) = 1 and ln(1) = 0 exactly; a NaN stays a NaN.

#include "calc/number/extended_lnexp.h"

#include <array>

#include "calc/number/extended.h"

namespace ionetta {
namespace {

// high + low, unevaluated, |low| at most half a unit in the last place of high:
// about twice the extended precision.
struct Pair {
    Extended high;
    Extended low;
};

// a + b exactly, as the rounded sum and its rounding error (Knuth).
Pair twoSum(const Extended& a, const Extended& b) {
    const Extended sum = a + b;
    const Extended bPart = sum - a;
    return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// The same where |a| >= |b| (Dekker).
Pair quickTwoSum(const Extended& a, const Extended& b) {
    const Extended sum = a + b;
    return {sum, b - (sum - a)};
}

// a as two halves of at most 32 significant bits each (Veltkamp), whose products
// are exact in a 64-bit significand.
Pair split(const Extended& a) {
    static const Extended splitter = Extended(4294967297.0);  // 2^32 + 1
    const Extended scaled = splitter * a;
    const Extended high = scaled - (scaled - a);
    return {high, a - high};
}

// a * b exactly, as the rounded product and its rounding error (Dekker).
Pair twoProduct(const Extended& a, const Extended& b) {
    const Extended product = a * b;
    const Pair x = split(a);
    const Pair y = split(b);
    return {product,
            (((x.high * y.high - product) + x.high * y.low) + x.low * y.high) + x.low * y.low};
}

// The pair operations below follow Joldes, Muller and Popescu, "Tight and rigorous
// error bounds for basic building blocks of double-word arithmetic" (2017): each
// has a relative error of a few units of 2^-128.
Pair add(const Pair& x, const Pair& y) {
    const Pair s = twoSum(x.high, y.high);
    const Pair t = twoSum(x.low, y.low);
    const Pair v = quickTwoSum(s.high, s.low + t.high);
    return quickTwoSum(v.high, t.low + v.low);
}

Pair multiply(const Pair& x, const Pair& y) {
    const Pair c = twoProduct(x.high, y.high);
    return quickTwoSum(c.high, c.low + (x.high * y.low + x.low * y.high));
}

Pair divide(const Pair& x, const Pair& y) {
    const Extended quotient = x.high / y.high;
    const Pair c = twoProduct(y.high, quotient);
    const Pair product = quickTwoSum(c.high, c.low + y.low * quotient);
    const Extended remainder = (x.high - product.high) + (x.low - product.low);
    return quickTwoSum(quotient, remainder / y.high);
}

Pair pair(const Extended& x) {
    return {x, Extended(0)};
}

// ln 2 in three parts: the first two of 49 significant bits, so that their products
// with any exponent of the extended range (below 2^15 in magnitude) are exact; the
// third rounded to 64 bits. Together they hold ln 2 to 2^-172.
const Extended& ln2First() {
    static const Extended part = 0x1.62e42fefa39fp-1_ext;
    return part;
}
const Extended& ln2Second() {
    static const Extended part = -0x1.950d871319ffp-54_ext;
    return part;
}
const Extended& ln2Third() {
    static const Extended part = -0x1.a12a17e1979b31acp-109_ext;
    return part;
}

// x * 2^n for n in twice the exponent range, in two exact steps where the result is
// normal.
Extended scaledTwice(const Extended& x, int n) {
    return scaleByPowerOfTwo(scaleByPowerOfTwo(x, n / 2), n - n / 2);
}

}  // namespace

Extended naturalExponential(const Extended& x) {
    if (!(x == x)) {
        return x;
    }
    if (x > 11357) {
        return infinity();
    }
    if (x < -11401) {
        return Extended(0);
    }
    // x = k ln 2 + r, |r| <= ln 2 / 2 (a little more where x / ln 2 rounds at a
    // half-way point). x - k times the first part is exact: both are multiples of
    // x's last place or coarser, and |r| <= |x| where k is not 0.
    static const Extended inverseLn2 = Extended(1) / (ln2First() + ln2Second());
    const Extended k = roundToIntegral(x * inverseLn2);
    Pair r = twoSum(x - k * ln2First(), -(k * ln2Second()));
    r = quickTwoSum(r.high, r.low - k * ln2Third());

    // exp(r) = 1 + r (1 + r (1/2 + r (1/6 + r (1/24 + r t)))), t the series' terms
    // from r^5/5! to r^18/18!: the next one is below 2^-85. t is small enough
    // (below 2^-6.9) to be summed in single extended values.
    static const std::array<Extended, 14> tail = [] {
        std::array<Extended, 14> coefficients;
        double factorial = 24;  // every factorial up to 18! is exact in a double
        for (int n = 5; n <= 18; ++n) {
            factorial *= n;
            coefficients[static_cast<std::size_t>(n - 5)] = Extended(1) / Extended(factorial);
        }
        return coefficients;
    }();
    static const Pair sixth = divide(pair(1), pair(6));
    static const Pair twentyFourth = divide(pair(1), pair(24));
    Extended t = tail.back();
    for (auto coefficient = tail.rbegin() + 1; coefficient != tail.rend(); ++coefficient) {
        t = t * r.high + *coefficient;
    }
    Pair sum = add(multiply(pair(t), r), twentyFourth);
    sum = add(multiply(sum, r), sixth);
    sum = add(multiply(sum, r), pair(0.5));
    sum = add(multiply(sum, r), pair(1));
    sum = add(multiply(sum, r), pair(1));
    return scaledTwice(sum.high, static_cast<int>(k.toInteger()));
}

Extended naturalLogarithm(const Extended& x) {
    if (!(x == x) || (isInfinite(x) && x > 0)) {
        return x;
    }
    if (x < 0) {
        return Extended(0) / Extended(0);
    }
    if (x == 0) {
        return -infinity();
    }
    // x = 2^e m, 1/sqrt(2) < m <= sqrt(2), by exact scalings; a subnormal x is made
    // normal first.
    int e = 0;
    Extended m = x;
    static const Extended smallestNormal = scaleByPowerOfTwo(Extended(1), -16382);
    if (m < smallestNormal) {
        m = scaleByPowerOfTwo(m, 64);
        e = -64;
    }
    const int exponent = binaryExponent(m);
    m = scaledTwice(m, -exponent);
    e += exponent;
    static const Extended sqrt2 = sqrt(Extended(2));
    if (m > sqrt2) {
        m = scaleByPowerOfTwo(m, -1);
        ++e;
    }

    // ln m = 2 s (1 + u/3 + u^2/5 + ...), s = (m - 1)/(m + 1), u = s^2 <= 0.0295.
    // m - 1 is exact (m within a factor of two of 1). The terms from u^2/5 to
    // u^14/29 are summed in single extended values; the next is below 2^-83.
    static const std::array<Extended, 13> tail = [] {
        std::array<Extended, 13> coefficients;
        for (int j = 2; j <= 14; ++j) {
            coefficients[static_cast<std::size_t>(j - 2)] = Extended(1) / Extended(2 * j + 1);
        }
        return coefficients;
    }();
    static const Pair third = divide(pair(1), pair(3));
    const Pair s = divide(pair(m - 1), twoSum(m, 1));
    const Pair u = multiply(s, s);
    Extended t = tail.back();
    for (auto coefficient = tail.rbegin() + 1; coefficient != tail.rend(); ++coefficient) {
        t = t * u.high + *coefficient;
    }
    Pair sum = add(multiply(pair(t), u), third);
    sum = add(multiply(sum, u), pair(1));
    sum = multiply(sum, s);
    const Pair lnM = {scaleByPowerOfTwo(sum.high, 1), scaleByPowerOfTwo(sum.low, 1)};
    if (e == 0) {
        return lnM.high;
    }
    // e ln 2: the first two products are exact.
    const Extended n(e);
    const Pair eLn2 = quickTwoSum(n * ln2First(), n * ln2Second() + n * ln2Third());
    return add(eLn2, lnM).high;
}

}  // namespace ionetta
