// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/solutioncommand.h"

#include "calc/chem/minerals.h"
#include "calc/chem/saturation.h"
#include "calc/chem/saturationtext.h"
#include "calc/chem/water.h"
#include "calc/commands.h"

namespace ionetta {

Solution computeSolution(const SolutionInput& input) {
    // Pitzer's equations take the temperature; the others A and B, as Calculate does.
    if (equationInfo(input.equation).takesTemperature) {
        return computeSolution(input, 0, 0);
    }
    // ParamA first, so that when neither text reads, the error names ParamA as
    // Calculate's would; a function's arguments are evaluated in no fixed order.
    const double a = readFieldText(input.a, Field::ParamA, input.separator);
    const double b = readFieldText(input.b, Field::ParamB, input.separator);
    return computeSolution(input, a, b);
}

namespace {

double pitzerTemperature(const SolutionInput& input) {
    return readWaterTemperature(input.temperature, input.separator,
                                TemperatureUse::pitzerParameters);
}

}  // namespace

std::string solubilityInSolution(const SolutionInput& input, std::string_view mineral) {
    const double celsius = pitzerTemperature(input);
    const std::vector<PitzerIon> ions = pitzerIonsOf(input.composition, input.separator);
    useProgramEnvironment();
    return solubilityText(solubility(findMineral(mineral), ions, celsius), celsius,
                          input.separator);
}

std::string evaporationOfSolution(const SolutionInput& input) {
    const double celsius = pitzerTemperature(input);
    const std::vector<PitzerIon> ions = pitzerIonsOf(input.composition, input.separator);
    useProgramEnvironment();
    return evaporationText(evaporation(ions, celsius), ions, celsius, input.separator);
}

std::string solubilityCaption(std::string_view mineral) {
    return "Solubility of " + std::string(mineral) + " in this solution";
}

}  // namespace ionetta
