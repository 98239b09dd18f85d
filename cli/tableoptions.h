// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The options and commands that take their texts from the program's tables:
// --ion (Kielland's ion sizes) and --temperature (A and B of water), and the
// commands ions and constants that print those tables.

#include <ostream>

#include "cli/commandline.h"

namespace ionetta::cli {

// Sets zvalue and Radius from --ion and ParamA and ParamB from --temperature, each
// only where the field was not given by its own option. Raises InputError for an
// unknown ion and for a temperature that is no number or outside 0 to 100.
void applyTableOptions(Request& request, char separator);

// Kielland's table, tab-separated under its citation and a header line.
void writeIonTable(std::ostream& out, char separator);

// A and B of water at --temperature, or every 5 degrees from 0 to 100.
void writeWaterConstants(std::ostream& out, const Request& request, char separator);

}  // namespace ionetta::cli
