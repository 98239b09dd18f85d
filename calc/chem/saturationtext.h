// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of calc/chem/saturation.h's results as every front end shows them:
// tab-separated lines under "# " heading and notes, four decimals (eight for amounts)
// by the program's rounding, with the caller's separator.

#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/density.h"
#include "calc/chem/pitzer.h"
#include "calc/chem/saturation.h"

namespace ionetta {

// The ions of a composition text in mol/kg of water, for the mineral commands: read
// as solution reads a Pitzer composition (calc/chem/solution.h).
std::vector<PitzerIon> pitzerIonsOf(std::string_view composition, char separator);

// The same typed on a scale named, and the notes that say so: from mol/L the
// molalities follow from the density at `celsius` (CompositionError naming the term
// where the density cannot be formed), and the note gives it.
struct TypedPitzerIons {
    std::vector<PitzerIon> ions;
    std::vector<std::string> notes;
};
TypedPitzerIons pitzerIonsOf(std::string_view composition, char separator, ConcentrationScale scale,
                             double celsius);

// Each writer puts `inputNotes`, what the composition's reading noted, before its own.

// "mineral", "formula", "SI", "log10 IAP", "log10 K".
std::string saturationText(const SaturationState& state, double celsius, char separator,
                           const std::vector<std::string>& inputNotes = {});

// "mineral", "dissolved", "solubility" and then the saturated solution as solution
// prints it; or the line that says it does not saturate.
std::string solubilityText(const SolubilityResult& result, double celsius, char separator,
                           const std::vector<std::string>& inputNotes = {});

// "mineral", "formula", "factor", "ionic strength", "water activity", then the
// minerals that do not saturate.
std::string evaporationText(const EvaporationResult& result, const std::vector<PitzerIon>& ions,
                            double celsius, char separator,
                            const std::vector<std::string>& inputNotes = {});

}  // namespace ionetta
