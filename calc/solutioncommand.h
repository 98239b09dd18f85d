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

// The two windows the Solution window's minerals table opens, for its composition at
// its temperature by Pitzer's equations (whatever equation the window shows): the
// texts that `ionetta-cli solubility MINERAL TERM...` and `ionetta-cli evaporation
// TERM...` print. Raise what the solution raises, UnknownMineralError, or
// CompositionError for an ion the mineral's reaction consumes that the solution lacks.
std::string solubilityInSolution(const SolutionInput& input, std::string_view mineral);
std::string evaporationOfSolution(const SolutionInput& input);

// What the Solution windows call them: the items of the minerals table's context menu
// and the buttons beside it, and the windows' captions.
inline constexpr std::string_view solubilityItem = "Solubility in this solution\u2026";
inline constexpr std::string_view evaporationItem = "Evaporation table\u2026";
std::string solubilityCaption(std::string_view mineral);
inline constexpr std::string_view evaporationCaption = "Evaporation of this solution";
// The Solution window's caption for its minerals table.
inline constexpr std::string_view mineralsCaption = "Minerals (Pitzer equations):";

}  // namespace ionetta
