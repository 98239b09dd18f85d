// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Truesdell-Jones parameters of the ions the WATEQ4F compilation lists,
// compiled into the program from data/truesdell-jones.tsv: the ion size a and the
// coefficient b of log10(gamma) = -A z^2 sqrt(I) / (1 + B a sqrt(I)) + b I. Each row
// names an ion of Kielland's table (calc/chem/ions.h) by its formula, with its charge.

#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/ions.h"

namespace ionetta {

struct TruesdellJonesIon {
    const Ion* ion;  // the entry of Kielland's table
    double size;     // a, 10^8 x a in Angstrom, as the data gives it
    double b;        // per mol/L
};

inline constexpr std::string_view truesdellJonesCitation =
    "a and b of Truesdell and Jones (1974) as compiled in WATEQ4F, Ball and Nordstrom (1991)";

// The table in the order of the data file, read at first use. Raises IonTableError
// for a line that does not hold what the table promises. a and b are read as field
// texts are, in the program's arithmetic environment, which the caller's entry point
// sets (calc/commands.h).
const std::vector<TruesdellJonesIon>& truesdellJonesTable();

// Reads the text of a table; truesdellJonesTable() reads the compiled-in one.
std::vector<TruesdellJonesIon> parseTruesdellJonesTable(std::string_view text);

// The parameters of an ion, or nothing where the compilation lists none.
const TruesdellJonesIon* findTruesdellJones(const Ion& ion);

}  // namespace ionetta
