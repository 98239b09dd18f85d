// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/solutioncommand.h"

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

}  // namespace ionetta
