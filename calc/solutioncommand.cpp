// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/solutioncommand.h"

#include "calc/chem/minerals.h"
#include "calc/chem/saturation.h"
#include "calc/chem/saturationtext.h"
#include "calc/chem/water.h"
#include "calc/commands.h"

namespace ionetta {

namespace {

struct ParametersAB {
    double a = 0;
    double b = 0;
};

// Pitzer's equations take the temperature; the others A and B, as Calculate does.
ParametersAB readParameters(const SolutionInput& input) {
    if (equationInfo(input.equation).takesTemperature) {
        return {};
    }
    // ParamA first, so that when neither text reads, the error names ParamA as
    // Calculate's would; a function's arguments are evaluated in no fixed order.
    const double a = readFieldText(input.a, Field::ParamA, input.separator);
    const double b = readFieldText(input.b, Field::ParamB, input.separator);
    return {a, b};
}

}  // namespace

Solution computeSolution(const SolutionInput& input) {
    const ParametersAB parameters = readParameters(input);
    return computeSolution(input, parameters.a, parameters.b);
}

CurveInput curveInput(const SolutionInput& input) {
    const ParametersAB parameters = readParameters(input);
    return curveInput(input, parameters.a, parameters.b);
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
