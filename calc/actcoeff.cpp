#include "calc/actcoeff.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "calc/x87.h"

namespace ionetta {

namespace {

// ln 10 to thirteen significant digits, as the results have always been defined.
constexpr long double ln_10 = 2.302585092994L;
constexpr long double minusLn10 = -ln_10;
constexpr long double log2e = 1.442695040888963407359924681001892137L;

// 2^n for the binary exponents an extended number can hold, built from its bits.
long double powerOfTwo(int n) {
    static_assert(sizeof(long double) >= 10);
    long double power = 0;
    const std::uint64_t significand = std::uint64_t{1} << 63;
    const auto biasedExponent = static_cast<std::uint16_t>(n + 16383);
    std::memcpy(&power, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&power) + sizeof significand, &biasedExponent,
                sizeof biasedExponent);
    return power;
}

constexpr long double largestExponent = 16383;
constexpr long double smallestExponent = -16382;

// e^t as 2^(t * log2 e): the exponent split into its nearest integer n and a
// remainder f with |f| <= 1/2, 2^f to extended precision, scaled by 2^n.
long double exponential(long double t) {
    const long double y = t * log2e;
    const long double n = x87::roundToIntegral(y);
    const long double f = y - n;
    const long double power = x87::twoToPowerMinusOne(f) + 1;
    if (n > largestExponent) {
        throw OverflowError();
    }
    if (n < smallestExponent) {
        return 0;  // far below the smallest double
    }
    return power * powerOfTwo(static_cast<int>(x87::toInteger(n)));
}

// The quotient is rounded twice: to extended by the division, then to double.
double divideAndStore(long double numerator, long double denominator) {
    if (denominator == 0) {
        if (numerator == 0) {
            throw InvalidOperationError();
        }
        throw DivisionByZeroError();
    }
    return storeAsDouble(numerator / denominator);
}

}  // namespace

ActivityCoefficient::ActivityCoefficient(double z, double a, double b, double r)
    : m_chargeTerm((static_cast<long double>(a) * z) * z),
      m_sizeTerm(static_cast<long double>(b) * r) {}

double ActivityCoefficient::operator()(double i) const {
    if (i < 0) {
        throw InvalidOperationError();
    }
    const long double s = std::sqrt(static_cast<long double>(i));
    const long double numerator = s * m_chargeTerm;
    const long double denominator = s * m_sizeTerm + 1;
    const double mlog_ac = divideAndStore(numerator, denominator);
    return storeAsDouble(exponential(minusLn10 * mlog_ac));
}

double actcoeff(double z, double a, double b, double r, double i) {
    return ActivityCoefficient(z, a, b, r)(i);
}

}  // namespace ionetta
