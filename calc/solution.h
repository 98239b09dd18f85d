// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole solution: a composition as a chemist writes it ("0.01 CaCl2 + 0.005
// Na2SO4"), its ionic strength, every ion's activity coefficient by one of four
// equations and each salt's mean activity coefficient. Texts in, texts out, with
// the caller's decimal separator, so that the window, the command line and the
// web page show the same digits; the arithmetic is the program's extended one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ions.h"

namespace ionetta {

enum class ActivityEquation { extendedDebyeHuckel, limitingLaw, davies, truesdellJones };

struct EquationInfo {
    ActivityEquation equation;
    std::string_view name;   // as --model takes it: "edh"
    std::string_view title;  // "extended Debye-Huckel equation"
    // The ionic strength, in mol/L, up to which the equation is usually trusted.
    double usualRangeEnd;
    std::string_view rangeSource;
};

// The usual ranges: Stumm and Morgan, Aquatic Chemistry, 3rd ed. (1996), Table 3.3,
// for the first three; Langmuir, Aqueous Environmental Geochemistry (1997), ch. 4,
// for Truesdell-Jones, whose fits to mean activity coefficients hold to about 2 m.
inline constexpr std::array<EquationInfo, 4> activityEquations{{
    {ActivityEquation::extendedDebyeHuckel, "edh", "extended Debye-Huckel equation", 0.1,
     "Stumm and Morgan 1996, Table 3.3"},
    {ActivityEquation::limitingLaw, "limiting", "Debye-Huckel limiting law", 0.005,
     "Stumm and Morgan 1996, Table 3.3"},
    {ActivityEquation::davies, "davies", "Davies equation", 0.5,
     "Stumm and Morgan 1996, Table 3.3"},
    {ActivityEquation::truesdellJones, "truesdell-jones", "Truesdell-Jones equation", 2,
     "Langmuir 1997, ch. 4"},
}};

// What every front end's Solution window shows around its results.
inline constexpr std::string_view compositionExample = "0.01 CaCl2 + 0.005 Na2SO4";
inline constexpr std::string_view compositionPrompt =
    "Type a composition, such as 0.01 CaCl2 + 0.005 Na2SO4.";
inline constexpr std::string_view compositionHelp =
    "Terms \u201cconcentration formula\u201d in mol/L, separated by blanks or +: an ion of "
    "Kielland's table by formula or name, or a salt of one of its cations and one of its "
    "anions (NaCl, Al2(SO4)3); after \u00b7 or . a further salt makes a double salt "
    "(KCl\u00b7MgCl2) and water is left out (CuSO4\u00b75H2O, CaSO4.0.5H2O).";
inline constexpr std::array<std::string_view, 7> solutionIonColumns = {
    "ion", "z", "mol/L", "size", "b", "\u03b3", "log\u2081\u2080 \u03b3"};
inline constexpr std::array<std::string_view, 2> solutionSaltColumns = {"salt",
                                                                        "mean \u03b3\u00b1"};

const EquationInfo& equationInfo(ActivityEquation equation);
// The equation --model names, or nothing.
const EquationInfo* findEquation(std::string_view name);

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

// -log10(gamma) of one ion by an equation at ionic strength i, stored as a double:
// the quotient of the extended Debye-Hueckel equation (the very routine of
// Calculate, with Kielland's size), A z^2 sqrt(i) for the limiting law,
// A z^2 (sqrt(i) / (1 + sqrt(i)) - 0.3 i) for Davies, and the extended Debye-Hueckel
// quotient with the compilation's a less b i for Truesdell-Jones, which raises
// CompositionError for an ion the compilation lacks. gamma is then
// activityFromMinusLog10 of it (calc/actcoeff.h).
double equationMinusLog10(ActivityEquation equation, const Ion& ion, double a, double b, double i);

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
// number texts in mol/L read with `separator`. Raises CompositionError naming the
// term (and the part of a formula at fault), suggesting the closest formulas, names
// and salts for an unknown formula or salt.
Composition readComposition(std::string_view text, char separator);

// Ion formulas, names and the salts of two ions of the table that read back as
// themselves: what a composition's formula may be, for completion.
const std::vector<std::string>& compositionFormulas();

// Whether a word of a composition begins its concentration (a number text with
// `separator`, signed or not) rather than a formula or name: completion offers no
// formula for such a word.
bool beginsConcentration(std::string_view word, char separator);

struct SolutionInput {
    std::string composition;
    ActivityEquation equation = ActivityEquation::extendedDebyeHuckel;
    std::string a;  // the texts of ParamA and ParamB
    std::string b;
    char separator = '.';
};

struct SolutionIon {
    std::string formula;  // as Kielland's table writes it: "Ca+2"
    std::string charge;
    std::string concentration;
    std::string size;  // the a the equation used, as its data gives it; empty if none
    std::string b;     // Truesdell-Jones b; empty for the other equations
    std::string gamma;
    std::string log10Gamma;
};

struct SolutionSalt {
    std::string formula;  // as typed
    std::string meanGamma;
};

struct Solution {
    std::string heading;        // the equation, A and B, the data's source
    std::string ionicStrength;  // eight decimals, fixed notation
    std::vector<SolutionIon> ions;
    std::vector<SolutionSalt> salts;
    std::vector<std::string> notes;  // beyond the usual range; charges that do not balance
};

// I = 1/2 sum c z^2 rounded to eight decimals as the sweep rounds, and every gamma at
// the ionic strength as written, so that Calculate given that text agrees. Raises
// CompositionError, FieldConversionError for A or B, or the arithmetic's errors.
Solution computeSolution(const SolutionInput& input);

// The solution as tab-separated lines: "# " heading and notes, the ionic strength,
// the ions under a header and the salts under theirs.
std::string solutionText(const Solution& solution);

}  // namespace ionetta
