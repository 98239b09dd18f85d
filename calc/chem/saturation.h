// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a water will precipitate: each mineral's saturation index by Pitzer's
// equations, the amount of one mineral a water dissolves, and the factor by which a
// water can be concentrated before each mineral starts to scale. Molalities of the
// Pitzer ions in, numbers of the program's arithmetic out; the texts are formed by
// calc/chem/saturationtext.h.

#include <string>
#include <vector>

#include "calc/chem/minerals.h"
#include "calc/chem/pitzer.h"
#include "calc/number/extended.h"

namespace ionetta {

// Beyond this ionic strength, in mol/kg, no search goes: the parameters were fitted
// far below it.
inline constexpr double highestSearchedStrength = 20;

struct MineralSaturation {
    const Mineral* mineral;
    Extended log10Iap;  // log10 of prod (m gamma)^nu a_w^nu_w
    Extended log10K;    // at the temperature
    Extended saturationIndex;
};

struct SaturationState {
    PitzerResult solution;
    Extended ionicStrength;
    // Every mineral all of whose reaction's ions have a molality above 0, highest
    // SI first (the order of the data where two are equal).
    std::vector<MineralSaturation> minerals;
    // The solution's notes, then the minerals': the carbonate and pH note, log K
    // without temperature terms away from 25 degrees.
    std::vector<std::string> notes;
    // Of those, the minerals' own.
    std::vector<std::string> mineralNotes;
};

// The saturation indices of a solution at `celsius` (0 to 100).
SaturationState saturationState(const std::vector<PitzerIon>& ions, double celsius);

// SI of one mineral in a solved solution; the mineral's ions must all be present.
MineralSaturation saturationOf(const Mineral& mineral, const std::vector<PitzerIon>& ions,
                               const PitzerResult& solution, double celsius);

// The notes a solution by Pitzer's equations gets beside its numbers, empty where
// none applies: phi below 0 or a_w above 1, both impossible, so the equations are far
// outside where they hold for it; the most supersaturated mineral, named with its SI,
// where that SI written with four decimals is above 0 (a mineral at 0.0000 is saturated).
std::string impossibleSolutionNote(const PitzerResult& solution);
std::string supersaturationNote(const SaturationState& state, char separator);
// The mineral named by supersaturationNote, or null.
const MineralSaturation* mostSupersaturated(const SaturationState& state);

struct SolubilityResult {
    const Mineral* mineral;
    bool saturates;      // false: SI stays below 0 up to I = 20 mol/kg
    Extended dissolved;  // mol per kg of the water at the start; negative: precipitates
    Extended molality;   // of the mineral in the saturated solution, per kg of its water
    std::vector<PitzerIon> saturated;  // the saturated solution's molalities
    std::vector<std::string> notes;    // the carbonate and pH note, log K without T terms
};

// The amount of `mineral` that, added as its product ions (its water of
// crystallisation added to the solvent) to `ions` (empty: pure water), brings its SI
// to 0, by bisection in that amount until the interval is below 1e-10 mol/kg.
// Raises CompositionError for an ion the reaction consumes that the solution lacks.
SolubilityResult solubility(const Mineral& mineral, const std::vector<PitzerIon>& ions,
                            double celsius);

struct ScalingLimit {
    const Mineral* mineral;
    bool saturates;            // false: SI stays below 0 while I <= 20 mol/kg
    Extended factor;           // F at saturation, or where the highest SI was met
    Extended ionicStrength;    // at F
    Extended waterActivity;    // at F
    Extended saturationIndex;  // 0 at saturation; the SI at F = 1 above it; the highest met
};

struct EvaporationResult {
    std::vector<ScalingLimit> limits;  // lowest factor first; those that do not saturate last
    std::vector<std::string> notes;
};

// For each mineral SI lists, the factor F >= 1 by which every molality is multiplied
// (water removed, nothing precipitated) before its SI first reaches 0: ln F stepped
// by 0.01 from 0 until SI changes sign or I passes 20 mol/kg, then bisected within
// that step 40 times.
EvaporationResult evaporation(const std::vector<PitzerIon>& ions, double celsius);

}  // namespace ionetta
