// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File › Save after the dialog: the one place where the folder memory and the
// results file meet, in the order the save needs them.

#include <string>

#include "calc/state.h"
#include "files/foldermemory.h"

namespace ionetta {

// In this order:
// 1. the chosen path is made absolute against the current directory as it stands;
// 2. the folder memory takes its folder, which becomes the current directory, and
//    rewrites the memory file; a failure there ends the save before step 3;
// 3. the results file is written at the absolute path from step 1, a sweep's rows
//    formed by `engine`.
void saveResults(const CalculatorState& state, FolderMemory& memory, const std::string& chosenPath,
                 SweepEngine& engine = inOrderSweepEngine());

}  // namespace ionetta
