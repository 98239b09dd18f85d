// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sweep point's two rounded numbers in plain double precision, taken only where
// they are provably the numbers the extended-precision steps give. The texts are decided long
// before the last bit: the coefficient is rounded to four decimals and the ionic
// strength to eight, so a double value farther from every rounding boundary than
// its proven error (its own error plus the extended steps' distance from the real value)
// gives the extended steps' result. Every other point, and every point whose extended steps would
// raise an error, is left to the exact path, which stays the definition.

#include <cstdint>

#include "calc/chem/actcoeff.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

// A point's two numbers, rounded but not yet written.
struct PointNumbers {
    RoundedValue ionicStrength;  // eight decimals
    RoundedValue coefficient;    // four decimals
};

class FastPoints {
public:
    // Takes no point at all.
    FastPoints() = default;
    // The points (k - 1) * interval + min of one ion. boundScale multiplies every
    // proven bound: 1 in the program; the tests plant smaller ones to show that
    // their boundary cases catch a bound that is too tight.
    FastPoints(const IonParameters& ion, double min, double interval, double boundScale = 1);

    // The numbers of point `point` (counting from 1), or false where the fast values
    // cannot prove them: then the exact path forms the point.
    bool compute(std::int32_t point, PointNumbers& numbers) const;

    // True where the double values prove that the extended steps form point `point` without
    // raising an error, even where they cannot tell the point's texts; false where
    // they prove nothing (the point may still form).
    bool provesPointFormsWithoutError(std::int32_t point) const;
    // The same proof for every point first to last - 1 at once, from the two ends alone.
    bool provesRunFormsWithoutError(std::int32_t first, std::int32_t last) const;

private:
    // A point's ionic strength before the extended steps' roundings, and the product it sums.
    struct Strength {
        double product;
        double value;
        double error;  // E below
    };
    Strength strengthOf(std::int32_t point) const;
    // Whether the strength and its exponent lie in the ordinary range, where the rules
    // raise nothing.
    bool isOrdinary(const Strength& strength) const;
    double exponentOf(double strength) const;

    bool m_usable = false;
    double m_min = 0;
    double m_interval = 0;
    double m_chargeTerm = 0;  // (a * z) * z
    double m_sizeTerm = 0;    // b * r
    double m_boundScale = 1;
};

}  // namespace ionetta
