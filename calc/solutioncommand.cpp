// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/solutioncommand.h"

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

}  // namespace ionetta
