// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A composition as a chemist writes it ("0.01 CaCl2 + 0.005 Na2SO4"): its terms, the
// grammar of a salt's formula, the ions it holds with their concentrations, and the
// rules the Solution windows complete a formula by. Reading only: what the ions do
// in water is calc/chem/solution.h's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/ions.h"
#include "calc/number/errors.h"

namespace ionetta {

// The unit of a composition's concentrations and of its ionic strength.
struct ConcentrationUnit {
    std::string_view symbol;  // "mol/L", "mol/kg": columns, labels, notes
    std::string_view words;   // "mol/L", "mol/kg of water": help texts and headings
};
inline constexpr ConcentrationUnit molarUnit{"mol/L", "mol/L"};
inline constexpr ConcentrationUnit molalUnit{"mol/kg", "mol/kg of water"};

// A neutral salt as one cation and one anion of Kielland's table with whole counts
// that balance their charges: Al2(SO4)3 is 2 Al+3 and 3 SO4-2.
struct SaltSplit {
    const Ion* cation;
    int cationCount;
    const Ion* anion;
    int anionCount;
};

// A salt's formula, "·" being U+00B7 (the middle dot):
//
//   formula   = salt { separator part }
//   separator = "·" | "."
//   part      = [ whole ] salt | [ count ] "H2O"
//   whole     = digits, not zero                          (K2SO4·2MgSO4)
//   count     = digits [ ( "." | "," ) digits ], not zero  (5H2O, 0.5H2O)
//   salt      = one cation and one anion of Kielland's table in whole counts that
//               balance their charges, written by their atoms (NaCl, Al2(SO4)3)
//
// A salt holds no ".", so the first "." after it separates; within a count a "." or
// "," followed by a digit is the count's decimal point, so CaSO4.0.5H2O is CaSO4 with
// half a water. Water is left out; several salts make one double salt, their ions
// added up (KCl·MgCl2·6H2O is K+ + Mg+2 + 3 Cl-). Anything else, an empty part
// included, is no salt.

// The split of a formula of one salt (water parts allowed). The atoms decide, so
// CdCl2 may be Cd+2 + 2 Cl- or CdCl+ + Cl-; the split into the most ions wins.
// Nothing where no split balances or the formula is a double salt; CompositionError
// where two splits into equally many ions do, naming both.
std::optional<SaltSplit> splitSalt(std::string_view formula);

// The formula of a split as chemists write it, which splits back the same way:
// "Ca(NO3)2", "Na2SO4".
std::string saltFormula(const SaltSplit& salt);

// One term of a composition: a concentration and an ion, a salt or a double salt.
struct CompositionTerm {
    std::string text;     // as typed, blanks folded: "0.01 CaCl2"
    std::string formula;  // "CaCl2", "hydrogen ion"
    double concentration;
    // One split per salt of the formula, in its order: KCl·MgCl2·6H2O is KCl and
    // MgCl2. An ion alone is one split with the ion as cation or anion, count 1, the
    // other null.
    std::vector<SaltSplit> parts;
    bool isSalt;
    // Where the term lies in the composition's text, from its concentration to the
    // end of its formula.
    TextSpan span;
};

struct IonCount {
    const Ion* ion;
    std::int64_t count;
};

// The ions of a term with their counts, each ion once, in the order they first
// appear, cation before anion: KCl·MgCl2 is K+ 1, Cl- 3, Mg+2 1.
std::vector<IonCount> ionsOf(const CompositionTerm& term);

// An ion of the composition, the same ion from several terms added up (in extended
// precision, stored once).
struct IonAmount {
    const Ion* ion;
    double concentration;
};

struct Composition {
    std::vector<CompositionTerm> terms;
    std::vector<IonAmount> ions;  // in the order they first appear, cation before anion
};

// Reads terms "concentration formula", separated by blanks and an optional "+": a
// term's formula or name runs to the next concentration or "+"; a formula is an ion
// of the table by formula or name, or a salt by the grammar above. Concentrations are
// number texts in `unit` read with `separator`. Raises CompositionError naming the
// term (and the part of a formula at fault) with its span, suggesting the closest
// formulas, names and salts for an unknown formula or salt.
//
// `scope` holds the formulas the suggestions come from and what the error calls a
// formula outside them: an equation that knows fewer ions than the table suggests
// only what it can compute.
struct FormulaScope {
    std::vector<std::string> formulas;  // in the order of compositionFormulas()
    std::string unknown;                // "no ion of Kielland's table and no salt of one of ..."
};
const FormulaScope& kiellandScope();
Composition readComposition(std::string_view text, char separator,
                            const ConcentrationUnit& unit = molarUnit,
                            const FormulaScope& scope = kiellandScope());

// The first term of a composition that holds an ion, or null: what an error about
// the ion points at.
const CompositionTerm* firstTermHolding(const Composition& composition, const Ion& ion);

// Whether a composition holds no word at all, which the Solution windows answer with
// their prompt rather than with an error.
bool holdsNoTerm(std::string_view text);

// Ion formulas, names and the salts of two ions of the table that read back as
// themselves: what a composition's formula may be, for completion.
const std::vector<std::string>& compositionFormulas();
// Those of compositionFormulas() all of whose ions are among `ions`.
std::vector<std::string> formulasOfIons(const std::vector<const Ion*>& ions);

// Whether a word of a composition begins its concentration (a number text with
// `separator`, signed or not) rather than a formula or name: completion offers no
// formula for such a word.
bool beginsConcentration(std::string_view word, char separator);

// What the composition box offers while a word is typed: the formulas that complete
// the word ending at `cursor` (a byte offset), and where that word starts.
struct FormulaCompletion {
    std::size_t wordStart;
    // The formulas the word begins, in any case, in the order of
    // compositionFormulas(); none for a word that begins a concentration, or that
    // already is the one formula it begins.
    std::vector<std::string> formulas;
};
// The formulas offered are those of `scope`.
FormulaCompletion completeFormula(std::string_view text, std::size_t cursor, char separator,
                                  const FormulaScope& scope = kiellandScope());

}  // namespace ionetta
