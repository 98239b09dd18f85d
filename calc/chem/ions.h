// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Kielland's (1937) table of ion-size parameters, compiled into the program from
// data/ions.tsv: an ion is found by its formula in the usual notations or by its
// name, and gives the texts of the zvalue and Radius fields. Where Kielland printed
// a group "4-4.5" the size used is 4.0.

#include <string>
#include <string_view>
#include <vector>

#include "calc/number/numberwriting.h"

namespace ionetta {

struct Ion {
    std::string name;     // "calcium", "dihydrogen phosphate"
    std::string formula;  // as the table writes it: "Ca+2", "H2PO4-", "SO4-2"
    int charge;
    RoundedValue size;          // 10^8 x a in Angstrom, one decimal
    std::string kiellandGroup;  // as Kielland printed it: "6", "4-4.5"
    std::string sources;        // the reproductions that agree
};

// The table's citation and its one rule of reading, for wherever it is shown.
inline constexpr std::string_view ionTableCitation =
    "Ion sizes of Kielland (1937), J. Am. Chem. Soc. 59, 1675";
inline constexpr std::string_view ionTableGroupNote =
    "a group Kielland printed as 4-4.5 is used as 4.0";
// The header line of the data file, which the ions command prints as it stands.
inline constexpr std::string_view ionTableHeader = "name\tformula\tz\tsize\tkielland\tsources";

// The table in the order of the data file, read at first use. Raises IonTableError
// for a line that does not hold what the table promises. The sizes are read and
// rounded as field texts are, in the program's arithmetic environment, which the
// caller's entry point sets (calc/commands.h).
const std::vector<Ion>& ionTable();

// Reads the text of a table; ionTable() reads the compiled-in one through this.
std::vector<Ion> parseIonTable(std::string_view text);

// The ion named by a formula (Ca2+, Ca+2, Ca++, Ca^2+, SO4^2-, SO4-2, SO4--, H2PO4-;
// letters as in the table, or in any case when that names one ion only) or by its
// name in any case. Raises UnknownIonError, which names the closest entries.
const Ion& findIon(std::string_view text);
// The same ion, or null where the text names none (no suggestions are formed).
const Ion* findIonIfAny(std::string_view text);

// The `count` entries nearest to a text by edit distance, nearest first.
std::vector<const Ion*> closestIons(std::string_view text, std::size_t count);

// The edit distance that ranks the nearest entries, over the first 64 bytes of each
// text, for suggestions of other kinds.
std::size_t suggestionDistance(std::string_view a, std::string_view b);
// ASCII letters in lower case; other bytes as they are.
std::string lowercase(std::string_view text);

// The texts an ion puts into zvalue ("2", "-1") and Radius ("6.0", "6,0").
std::string chargeText(const Ion& ion);
std::string sizeText(const Ion& ion, char separator);

// How every front end's Ion menu shows the table.
// The charges of the table in the menu's order: cations first, then anions, each by
// growing charge.
std::vector<int> ionMenuCharges();
// A charge's submenu: "z = +2", "z = −1".
std::string ionMenuChargeTitle(int charge);
// "calcium (Ca²⁺)": the name and the formula as chemists write it, counts as
// subscripts and the charge as superscript (UTF-8).
std::string ionMenuLabel(const Ion& ion);
// "6.0", or "4.0 (4–4.5)" where Kielland printed a group.
std::string ionMenuSize(const Ion& ion, char separator);
// The line under the menu that says whose sizes they are and how a group is read.
std::string ionMenuNote(char separator);

}  // namespace ionetta
