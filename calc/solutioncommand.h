// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole solution as the Solution windows and `ionetta-cli solution` ask for it: the
// texts of ParamA and ParamB read as the main window's fields are, so that an error
// names the field, then the solution of calc/chem/solution.h, whose texts
// calc/chem/solutiontext.h writes.

#include "calc/chem/solution.h"
#include "calc/chem/solutioncurve.h"
#include "calc/chem/solutiontext.h"

namespace ionetta {

// Raises FieldConversionError for A or B (the Debye-Hueckel family only), or what
// the solution's own computation raises.
Solution computeSolution(const SolutionInput& input);

// What every row of the input's curve shares (calc/chem/solutioncurve.h), A and B
// read as computeSolution reads them.
CurveInput curveInput(const SolutionInput& input);

}  // namespace ionetta
