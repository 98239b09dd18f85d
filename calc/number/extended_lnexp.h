// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The natural logarithm and exponential of the extended value type, shared by both
// implementations of it (calc/number/extended_lnexp.cpp). They are formed from the type's
// own correctly rounded operations by fixed steps, so that the two arithmetics
// give the same bits by construction; the value type's ln and exp call them.

namespace ionetta {

class Extended;

Extended naturalLogarithm(const Extended& x);
Extended naturalExponential(const Extended& x);

}  // namespace ionetta
