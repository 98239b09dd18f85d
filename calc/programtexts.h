// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of the About and References windows, shown alike by every front end,
// and the progress dialogs of the window's long commands.

#include <string>
#include <string_view>
#include <vector>

namespace ionetta {

// Who made the program, this version, and the routine that defines γ.
std::vector<std::string> aboutLines();
// The two sources of the ion sizes and of water's A and B.
std::vector<std::string> referenceLines();

// A long command's progress dialog: its caption, the command's name, and its line.
struct ProgressTexts {
    std::string_view caption;
    std::string_view label;
};
inline constexpr ProgressTexts sweepProgressTexts{"Compute Multi-Values", "Computing the table..."};
inline constexpr ProgressTexts copyProgressTexts{"Copy", "Copying the selection..."};
inline constexpr ProgressTexts saveProgressTexts{"Save", "Saving the table..."};

}  // namespace ionetta
