// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/solutioncommand.h"

#include "calc/commands.h"

namespace ionetta {

Solution computeSolution(const SolutionInput& input) {
    // Pitzer's equations take the temperature; the others A and B, as Calculate does.
    if (input.equation == ActivityEquation::pitzer) {
        return computeSolution(input, 0, 0);
    }
    return computeSolution(input, readFieldText(input.a, Field::ParamA, input.separator),
                           readFieldText(input.b, Field::ParamB, input.separator));
}

}  // namespace ionetta
