// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/actcoeff.h"

#include "calc/number/errors.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

// ln 10 to thirteen significant digits, as the results have always been defined.
const Extended minusLn10 = -2.302585092994_ext;
const Extended log2e = 1.442695040888963407359924681001892137_ext;

const Extended largestExponent = 16383;
const Extended smallestExponent = -16382;

// e^t as 2^(t * log2 e): the exponent split into its nearest integer n and a
// remainder f with |f| <= 1/2, 2^f to extended precision, scaled by 2^n.
Extended exponential(Extended t) {
    const Extended y = t * log2e;
    const Extended n = roundToIntegral(y);
    const Extended f = y - n;
    const Extended power = twoToPower(f);
    if (n > largestExponent) {
        throw OverflowError();
    }
    if (n < smallestExponent) {
        return 0;  // far below the smallest double
    }
    return scaleByPowerOfTwo(power, static_cast<int>(n.toInteger()));
}

// The quotient is rounded twice: to extended by the division, then to double.
double divideAndStore(Extended numerator, Extended denominator) {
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
    : m_ion{z, a, b, r}, m_chargeTerm((Extended(a) * z) * z), m_sizeTerm(Extended(b) * r) {}

double activityFromMinusLog10(double minusLog10) {
    return storeAsDouble(exponential(minusLn10 * minusLog10));
}

double ActivityCoefficient::minusLog10(double i) const {
    if (i < 0) {
        throw InvalidOperationError();
    }
    const Extended s = sqrt(Extended(i));
    const Extended numerator = s * m_chargeTerm;
    const Extended denominator = s * m_sizeTerm + 1;
    return divideAndStore(numerator, denominator);
}

double ActivityCoefficient::operator()(double i) const {
    return activityFromMinusLog10(minusLog10(i));
}

double actcoeff(double z, double a, double b, double r, double i) {
    return ActivityCoefficient(z, a, b, r)(i);
}

}  // namespace ionetta
