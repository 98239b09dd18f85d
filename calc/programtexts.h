// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of the About and References windows, shown alike by every front end,
// the progress dialogs of the long commands, and the edit boxes' tooltips and
// context menus: every front end asks here, so the window and the page say the same.

#include <string>
#include <string_view>
#include <vector>

#include "calc/state.h"

namespace ionetta {

// Who made the program, this version, and the routine that defines γ.
std::vector<std::string> aboutLines();
// The two sources of the ion sizes and of water's A and B.
std::vector<std::string> referenceLines();
// Every data file compiled into the program or compared with its results, with its
// source, and then the notices that come with them, which their recipients are to
// receive: the U.S. Geological Survey's for the Pitzer parameters and minerals, the
// MIT licence's for the density parameters. Both programs show them in the window
// that the References window's context menu opens; the desktop package also installs
// the notices as files.
std::vector<std::string> dataSourcesLines();
inline constexpr std::string_view dataSourcesCaption = "Data sources and notices";
inline constexpr std::string_view dataSourcesItem = "Data sources and notices\u2026";

// A long command's progress dialog: its caption, the command's name, and its line.
struct ProgressTexts {
    std::string_view caption;
    std::string_view label;
};
inline constexpr ProgressTexts sweepProgressTexts{"Compute Multi-Values", "Computing the table..."};
inline constexpr ProgressTexts copyProgressTexts{"Copy", "Copying the selection..."};
inline constexpr ProgressTexts saveProgressTexts{"Save", "Saving the table..."};

// The plot's shading: the ionic strength, in mol/L, beyond which the extended
// Debye-Huckel equation leaves its usual range, and the shading's legend with the
// caller's decimal separator.
double plotUsualRangeEnd();
std::string plotUsualRangeLegend(char separator);

// The Temperature dialog's prompt, with the range the core reads a temperature in.
std::string waterTemperaturePrompt(char separator);
// The Temperature dialog's first text, until one is accepted: the water of the
// start-up texts.
std::string startWaterTemperatureText(char separator);

// What an edit box says when the pointer rests on it: its quantity with the unit,
// and what its context menu offers. Empty for a field without one.
std::string fieldTooltip(Field field);

// The items the context menus add below the edit box's own.
inline constexpr std::string_view ionMenuTitle = "Ion (Kielland 1937)";
// Also the Temperature dialog's caption.
inline constexpr std::string_view waterMenuTitle = "Water at";
inline constexpr std::string_view waterTemperatureItem = "Temperature\u2026";
inline constexpr std::string_view fromSolutionItem = "From a solution\u2026";

// One temperature of the Water menu: "25 °C" on the left, "A 0.5092, B 0.3286" on
// the right. The caller's entry point sets the program's arithmetic, as for
// waterConstantTexts.
struct WaterMenuEntry {
    std::string label;
    std::string detail;
};
WaterMenuEntry waterMenuEntry(double celsius, char separator);

// What the web page says where the browser refuses it a service: the clipboard for
// a copied block or the plot's image, or the core itself.
inline constexpr std::string_view clipboardRefusedMessage =
    "The selection could not be copied: the browser did not let the page put text on the "
    "clipboard. Try Copy again, or save the table with File \u203a Save.";
inline constexpr std::string_view copyImageRefusedMessage =
    "The image could not be copied: this browser does not let the page put images on the "
    "clipboard. Use Save Image\u2026 instead.";
// Followed by what failed, as the browser names it.
inline constexpr std::string_view pageFailureMessage = "The page's calculator failed";
// What failed where the page's calculator answers a request with a reply of another kind.
inline constexpr std::string_view wrongReplyFailure = "it answered with a reply of another kind";

}  // namespace ionetta
