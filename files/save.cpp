// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/save.h"

#include "files/paths.h"
#include "files/resultsfile.h"

namespace ionetta {

void saveResults(const CalculatorState& state, FolderMemory& memory, const std::string& chosenPath,
                 SweepEngine& engine) {
    const std::string path = absolutePath(chosenPath, currentDirectory());
    memory.update(path);
    writeResultsFile(state, path, engine);
}

}  // namespace ionetta
