// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/number/extended.h"

namespace ionetta {

// The activity coefficient of one ion by the extended Debye-Hueckel equation,
// log10(gamma) = -a*z*z*sqrt(i) / (1 + b*r*sqrt(i)), with z the charge number, a and
// b the Debye-Hueckel parameters, r the ion size as 10^8 * a and i the ionic
// strength in mol/L. Raises InvalidOperationError, DivisionByZeroError or
// OverflowError where the arithmetic meets those conditions.
double actcoeff(double z, double a, double b, double r, double i);

// gamma = 10^(-minusLog10) as every equation of the program forms it: e^t with
// t = -ln 10 * minusLog10, ln 10 taken to thirteen significant digits.
double activityFromMinusLog10(double minusLog10);

// The ion's four parameters as read from their fields.
struct IonParameters {
    double z, a, b, r;
};

// actcoeff for one ion at many ionic strengths: the products that do not depend on
// the ionic strength, a*z*z and b*r, are formed once, exactly as actcoeff forms them.
class ActivityCoefficient {
public:
    ActivityCoefficient(double z, double a, double b, double r);
    double operator()(double i) const;
    // -log10(gamma), the quotient stored as a double, from which gamma is formed.
    double minusLog10(double i) const;
    const IonParameters& ion() const noexcept { return m_ion; }

private:
    IonParameters m_ion;
    Extended m_chargeTerm;  // (a * z) * z
    Extended m_sizeTerm;    // b * r
};

}  // namespace ionetta
