// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/saturationtext.h"

#include "calc/chem/solution.h"
#include "calc/chem/solutiontext.h"
#include "calc/number/fixedtext.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

std::string decimals(Extended value, int count, char separator) {
    return writeFixedDecimalsText(roundToDecimals(storeAsDouble(value), count), separator);
}

std::string heading(const PitzerResult& solution, double celsius, char separator) {
    const EquationInfo& info = equationInfo(ActivityEquation::pitzer);
    return "# " + std::string(info.title) + " (" + std::string(info.name) + "); " +
           writeNumberText(celsius, separator) + " degrees Celsius, A-phi " +
           decimals(solution.osmoticSlope, 5, separator) + "; " + std::string(pitzerCitation) +
           "; " + std::string(mineralCitation) + "; concentrations in " +
           std::string(molalUnit.words) + '\n';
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

std::string saturationText(const SaturationState& state, double celsius, char separator) {
    std::string text = heading(state.solution, celsius, separator) + noteLines(state.notes);
    text += "ionic strength\t" + decimals(state.ionicStrength, 8, separator) + '\n';
    text += "water activity\t" + decimals(state.solution.waterActivity, 4, separator) + '\n';
    text += "mineral\tformula\tSI\tlog10 IAP\tlog10 K\n";
    for (const MineralSaturation& m : state.minerals) {
        text += m.mineral->name + '\t' + m.mineral->solid + '\t' +
                decimals(m.saturationIndex, 4, separator) + '\t' +
                decimals(m.log10Iap, 4, separator) + '\t' + decimals(m.log10K, 4, separator) + '\n';
    }
    return text;
}

std::string solubilityText(const SolubilityResult& result, double celsius, char separator) {
    std::string text;
    text += "mineral\t" + result.mineral->name + '\n';
    if (!result.saturates) {
        return "# " + result.mineral->name + " does not saturate below I = " +
               writeNumberText(highestSearchedStrength, separator) + " mol/kg\n" +
               noteLines(result.notes) + text;
    }
    text += "dissolved\t" + decimals(result.dissolved, 8, separator) + '\n';
    text += "solubility\t" + decimals(result.molality, 8, separator) + '\n';
    SolutionInput input;
    input.composition = compositionText(result.saturated, separator);
    input.equation = ActivityEquation::pitzer;
    input.separator = separator;
    input.temperature = writeNumberText(celsius, separator);
    return noteLines(result.notes) + text + solutionText(computeSolution(input, 0, 0));
}

std::string evaporationText(const EvaporationResult& result, const std::vector<PitzerIon>& ions,
                            double celsius, char separator) {
    std::string text =
        heading(pitzerSolution(ions, celsius), celsius, separator) + noteLines(result.notes);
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
                    decimals(limit.factor, 4, separator) + '\t' +
                    decimals(limit.ionicStrength, 4, separator) + '\t' +
                    decimals(limit.waterActivity, 4, separator) + '\n';
        } else {
            text += limit.mineral->name + '\t' + limit.mineral->solid + '\t' +
                    decimals(limit.saturationIndex, 4, separator) + '\t' +
                    decimals(limit.factor, 4, separator) + '\n';
        }
    }
    return text;
}

}  // namespace ionetta
