// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of a solution (calc/chem/solution.h) as every front end shows them: the
// Solution window's fields, cells and notes, and the tab-separated text that
// `ionetta-cli solution` prints and Copy takes. Each number is rounded here, and
// written with the separator the solution's input was read with.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/solution.h"

namespace ionetta {

// The columns of the ion table, in the order of every row of cells:
// "ion", "z", "mol/L", "size", "b", "\u03b3", "log\u2081\u2080 \u03b3"
std::array<std::string, 7> solutionIonColumns(ActivityEquation equation);
inline constexpr std::array<std::string_view, 2> solutionSaltColumns = {"salt",
                                                                        "mean \u03b3\u00b1"};
inline constexpr std::array<std::string_view, 5> solutionMineralColumns = {
    "mineral", "formula", "SI", "log\u2081\u2080 IAP", "log\u2081\u2080 K"};

struct SolutionCells {
    std::string heading;        // the equation, A and B or the temperature, the data's source
    std::string composition;    // as typed
    std::string ionicStrength;  // eight decimals, fixed notation
    std::string density;        // kg/L, five decimals; empty where none was formed
    // Pitzer's equations: phi and a_w, four decimals, fixed notation; empty for the others.
    std::string osmoticCoefficient;
    std::string waterActivity;
    std::vector<std::vector<std::string>> ions;   // under solutionIonColumns
    std::vector<std::vector<std::string>> salts;  // under solutionSaltColumns
    std::vector<std::string> notes;
    // Pitzer's equations: the minerals under solutionMineralColumns, four decimals,
    // highest SI first; how many of the first are supersaturated (SI above 0 with four
    // decimals); the most supersaturated one's name, or empty; the minerals' notes.
    std::vector<std::vector<std::string>> minerals;
    int supersaturatedMinerals = 0;
    std::string mostSupersaturated;
    std::vector<std::string> mineralNotes;
};

SolutionCells solutionCells(const Solution& solution);

// What "Use this ionic strength" puts into the main window, whose Ionic_Strength
// reads mol/L: the solution's I on the molar scale, eight decimals, converted by the
// density where the equation's scale is mol/kg and a density was formed, else I as
// it is; and the note that says which (empty where I is in mol/L already).
struct MainWindowIonicStrength {
    std::string text;
    std::string note;
};
MainWindowIonicStrength mainWindowIonicStrength(const Solution& solution);

// The solution as tab-separated lines: "# " heading, composition and notes, the ionic strength,
// the density where it was formed (and with Pitzer's equations the osmotic coefficient and the
// water activity), the ions under a header and the salts under theirs.
std::string solutionText(const Solution& solution);
std::string solutionText(const SolutionCells& cells, ActivityEquation equation);

}  // namespace ionetta
