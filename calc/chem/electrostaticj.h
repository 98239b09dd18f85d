// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// J(x) and J'(x) = dJ/dx of the higher-order electrostatic terms of Pitzer's
// equations (Pitzer 1991, ch. 3, eq. B-13), by series in the program's extended
// arithmetic: the same bits on every processor, within 1e-17 of the exact integral
// relative to J for every x > 0, and some fifty operations where an integral took
// some three hundred exponentials.

#include "calc/number/extended.h"

namespace ionetta {

struct ElectrostaticJ {
    Extended j;
    Extended derivative;
};

// For x >= 0.
ElectrostaticJ electrostaticJ(Extended x);

// The integrals of the definition by the trapezoidal rule, within 1e-19 relative for
// x up to 10: slow, the reference the series are checked against.
ElectrostaticJ electrostaticJByIntegral(Extended x);

}  // namespace ionetta
