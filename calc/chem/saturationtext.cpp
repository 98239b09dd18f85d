// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/saturationtext.h"

#include "calc/chem/solution.h"
#include "calc/chem/solutiontext.h"
#include "calc/number/errors.h"
#include "calc/number/fixedtext.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

// A result rounded for its column, named where it passes the range of numbers or the
// decimals it is shown with.
std::string decimals(Extended value, int count, char separator, const std::string& quantity) {
    double stored = 0;
    try {
        stored = storeAsDouble(value);
    } catch (const OverflowError&) {
        throw ResultRangeError(quantity + " lies beyond the range of numbers");
    }
    return writeFixedDecimalsText(roundForShowing(stored, count, quantity, separator), separator);
}

std::string heading(const PitzerResult& solution, double celsius, char separator) {
    const EquationInfo& info = equationInfo(ActivityEquation::pitzer);
    return "# " + std::string(info.title) + " (" + std::string(info.name) + "); " +
           writeNumberText(celsius, separator) + " degrees Celsius, A-phi " +
           decimals(solution.osmoticSlope, 5, separator, "A-phi") + "; " +
           std::string(pitzerCitation) + "; " + std::string(mineralCitation) +
           "; concentrations in " + std::string(molalUnit.words) + '\n';
}

std::string noteLines(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& note : notes) {
        text += "# " + note + '\n';
    }
    return text;
}

// The composition text of a solution's molalities, which the composition reader
// reads back to the same doubles.
std::string compositionText(const std::vector<PitzerIon>& ions, char separator) {
    std::string text;
    for (const PitzerIon& ion : ions) {
        text += (text.empty() ? "" : " ") + writeNumberText(ion.molality, separator) + " " +
                ion.ion->formula;
    }
    return text;
}

}  // namespace

std::vector<PitzerIon> pitzerIonsOf(std::string_view composition, char separator) {
    std::vector<PitzerIon> ions;
    if (composition.find_first_not_of(' ') == std::string_view::npos) {
        return ions;
    }
    for (const IonAmount& amount :
         readComposition(composition, separator, equationInfo(ActivityEquation::pitzer).unit,
                         formulaScope(ActivityEquation::pitzer))
             .ions) {
        ions.push_back({amount.ion, amount.concentration});
    }
    return ions;
}

TypedPitzerIons pitzerIonsOf(std::string_view composition, char separator, ConcentrationScale scale,
                             double celsius) {
    useProgramEnvironment();
    TypedPitzerIons typed;
    const ConcentrationUnit& unit = concentrationUnit(scale);
    typed.notes.push_back("concentrations typed in " + std::string(unit.words));
    if (scale == ConcentrationScale::molal) {
        typed.ions = pitzerIonsOf(composition, separator);
        return typed;
    }
    if (composition.find_first_not_of(' ') == std::string_view::npos) {
        return typed;
    }
    const Composition read = readComposition(composition, separator, unit);
    std::optional<SolutionDensity> density;
    try {
        density = solutionDensity(densitySalts(read), scale, celsius);
    } catch (const CompositionError& error) {
        const std::string reason = "the concentrations in " + std::string(unit.words) +
                                   " need the density: " + error.what();
        if (error.term()) {
            throw CompositionError(reason, *error.term());
        }
        throw CompositionError(reason);
    }
    typed.notes.back() += ", converted to " + std::string(molalUnit.words) + " by the density " +
                          decimals(density->density, 5, separator, "the density") + " kg/L at " +
                          writeNumberText(celsius, separator) + " \u00b0C";
    for (const DensityRangeNote& note : density->notes) {
        typed.notes.push_back(densityRangeNoteText(note, separator));
    }
    for (const IonAmount& amount : scaledComposition(read, 1 / density->waterPerLitre).ions) {
        typed.ions.push_back({amount.ion, amount.concentration});
    }
    return typed;
}

std::string saturationText(const SaturationState& state, double celsius, char separator,
                           const std::vector<std::string>& inputNotes) {
    std::string text = heading(state.solution, celsius, separator) + noteLines(inputNotes) +
                       noteLines(state.notes);
    text += "ionic strength\t" + decimals(state.ionicStrength, 8, separator, "the ionic strength") +
            '\n';
    text += "water activity\t" +
            decimals(state.solution.waterActivity, 4, separator, "the water activity") + '\n';
    text += "mineral\tformula\tSI\tlog10 IAP\tlog10 K\n";
    for (const MineralSaturation& m : state.minerals) {
        text += m.mineral->name + '\t' + m.mineral->solid + '\t' +
                decimals(m.saturationIndex, 4, separator,
                         "the saturation index of " + m.mineral->name) +
                '\t' + decimals(m.log10Iap, 4, separator, "log10 IAP of " + m.mineral->name) +
                '\t' + decimals(m.log10K, 4, separator, "log10 K of " + m.mineral->name) + '\n';
    }
    return text;
}

std::string solubilityText(const SolubilityResult& result, double celsius, char separator,
                           const std::vector<std::string>& inputNotes) {
    const std::string notes = noteLines(inputNotes) + noteLines(result.notes);
    std::string text = "mineral\t" + result.mineral->name + '\n';
    if (!result.saturates) {
        return "# " + result.mineral->name + " does not saturate below I = " +
               writeNumberText(highestSearchedStrength, separator) + " mol/kg\n" + notes + text;
    }
    text += "dissolved\t" +
            decimals(result.dissolved, 8, separator, "what dissolves of " + result.mineral->name) +
            '\n';
    text += "solubility\t" +
            decimals(result.molality, 8, separator, "the solubility of " + result.mineral->name) +
            '\n';
    SolutionInput input;
    input.composition = compositionText(result.saturated, separator);
    input.equation = ActivityEquation::pitzer;
    input.separator = separator;
    input.temperature = writeNumberText(celsius, separator);
    return notes + text + solutionText(computeSolution(input, 0, 0));
}

std::string evaporationText(const EvaporationResult& result, const std::vector<PitzerIon>& ions,
                            double celsius, char separator,
                            const std::vector<std::string>& inputNotes) {
    std::string text = heading(pitzerSolution(ions, celsius), celsius, separator) +
                       noteLines(inputNotes) + noteLines(result.notes);
    text += "mineral\tformula\tfactor\tionic strength\twater activity\n";
    bool notSaturating = false;
    for (const ScalingLimit& limit : result.limits) {
        if (!limit.saturates && !notSaturating) {
            notSaturating = true;
            text += "# not saturating below I = " +
                    writeNumberText(highestSearchedStrength, separator) +
                    " mol/kg: the highest SI met, at its factor\n";
            text += "mineral\tformula\thighest SI\tfactor\n";
        }
        if (limit.saturates) {
            text += limit.mineral->name + '\t' + limit.mineral->solid + '\t' +
                    decimals(limit.factor, 4, separator, "the factor of " + limit.mineral->name) +
                    '\t' +
                    decimals(limit.ionicStrength, 4, separator,
                             "the ionic strength where " + limit.mineral->name + " saturates") +
                    '\t' +
                    decimals(limit.waterActivity, 4, separator,
                             "the water activity where " + limit.mineral->name + " saturates") +
                    '\n';
        } else {
            text += limit.mineral->name + '\t' + limit.mineral->solid + '\t' +
                    decimals(limit.saturationIndex, 4, separator,
                             "the highest saturation index of " + limit.mineral->name) +
                    '\t' +
                    decimals(limit.factor, 4, separator, "the factor of " + limit.mineral->name) +
                    '\n';
        }
    }
    return text;
}

}  // namespace ionetta
