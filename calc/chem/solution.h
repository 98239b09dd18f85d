// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole solution: a composition as a chemist writes it ("0.01 CaCl2 + 0.005
// Na2SO4"), its ionic strength, every ion's activity coefficient by one of five
// equations and each salt's mean activity coefficient; with Pitzer's equations also
// the osmotic coefficient and the activity of water. Texts in, texts out, with the
// caller's decimal separator, so that the window, the command line and the web
// page show the same digits; the arithmetic is the program's extended one.
//
// Each equation holds the unit of its concentrations: mol/L for the Debye-Hueckel
// family, mol/kg of water for Pitzer's, whose parameters were fitted on the molal
// scale. Every text that names the unit is formed here from that one place.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/ions.h"
#include "calc/chem/water.h"

namespace ionetta {

enum class ActivityEquation { extendedDebyeHuckel, limitingLaw, davies, truesdellJones, pitzer };

// The unit of an equation's concentrations and ionic strength.
struct ConcentrationUnit {
    std::string_view symbol;  // "mol/L", "mol/kg": columns, labels, notes
    std::string_view words;   // "mol/L", "mol/kg of water": help texts and headings
};
inline constexpr ConcentrationUnit molarUnit{"mol/L", "mol/L"};
inline constexpr ConcentrationUnit molalUnit{"mol/kg", "mol/kg of water"};

struct EquationInfo {
    ActivityEquation equation;
    std::string_view name;   // as --model takes it: "edh"
    std::string_view title;  // "extended Debye-Huckel equation"
    ConcentrationUnit unit;
    // The ionic strength, in the equation's unit, up to which it is usually trusted.
    double usualRangeEnd;
    std::string_view rangeSource;
    // The window's list shows the title with the unit where it is not mol/L.
    std::string_view choiceText;
};

// The usual ranges: Stumm and Morgan, Aquatic Chemistry, 3rd ed. (1996), Table 3.3,
// for the first three; Langmuir, Aqueous Environmental Geochemistry (1997), ch. 4,
// for Truesdell-Jones, whose fits to mean activity coefficients hold to about 2 m;
// Harvie, Moller and Weare (1984), whose parameters were fitted to about 6 mol/kg.
inline constexpr std::array<EquationInfo, 5> activityEquations{{
    {ActivityEquation::extendedDebyeHuckel, "edh", "extended Debye-Huckel equation", molarUnit, 0.1,
     "Stumm and Morgan 1996, Table 3.3", "extended Debye-Huckel equation"},
    {ActivityEquation::limitingLaw, "limiting", "Debye-Huckel limiting law", molarUnit, 0.005,
     "Stumm and Morgan 1996, Table 3.3", "Debye-Huckel limiting law"},
    {ActivityEquation::davies, "davies", "Davies equation", molarUnit, 0.5,
     "Stumm and Morgan 1996, Table 3.3", "Davies equation"},
    {ActivityEquation::truesdellJones, "truesdell-jones", "Truesdell-Jones equation", molarUnit, 2,
     "Langmuir 1997, ch. 4", "Truesdell-Jones equation"},
    {ActivityEquation::pitzer, "pitzer", "Pitzer equations", molalUnit, 6,
     "Harvie, Moller and Weare 1984", "Pitzer (mol/kg)"},
}};

// What every front end's Solution window shows around its results.
inline constexpr std::string_view compositionExample = "0.01 CaCl2 + 0.005 Na2SO4";
inline constexpr std::string_view compositionPrompt =
    "Type a composition, such as 0.01 CaCl2 + 0.005 Na2SO4.";
inline constexpr std::array<std::string_view, 2> solutionSaltColumns = {"salt",
                                                                        "mean \u03b3\u00b1"};

const EquationInfo& equationInfo(ActivityEquation equation);
// The equation --model names, or nothing.
const EquationInfo* findEquation(std::string_view name);

// The texts that name the unit, each formed from the equation's unit:
// "Ionic strength (mol/kg):"
std::string ionicStrengthLabel(ActivityEquation equation);
// "Terms \u201cconcentration formula\u201d in mol/kg of water, separated by ..."
std::string compositionHelp(ActivityEquation equation);
// "ion", "z", "mol/L", "size", "b", "\u03b3", "log\u2081\u2080 \u03b3"
std::array<std::string, 7> solutionIonColumns(ActivityEquation equation);
// What "Use this ionic strength" puts into the main window, whose Ionic_Strength is
// in mol/L, where the equation's unit is another; empty where it is mol/L.
std::string useIonicStrengthNote(ActivityEquation equation);

// The Solution window's temperature box, which only Pitzer's equations read: its
// label and the tooltip that says so, with the range the core reads it in.
inline constexpr std::string_view solutionTemperatureLabel = "Temperature (\u00b0C):";
// The labels of the results only Pitzer's equations give.
inline constexpr std::string_view osmoticCoefficientLabel = "Osmotic coefficient (\u03c6):";
inline constexpr std::string_view waterActivityLabel = "Water activity (a_w):";
std::string solutionTemperatureHelp(char separator);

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
// activityFromMinusLog10 of it (calc/chem/actcoeff.h). Pitzer's equations, whose gamma
// depends on the whole mixture, raise CompositionError.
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
// number texts in the unit of `equation` read with `separator`. Raises
// CompositionError naming the term (and the part of a formula at fault), suggesting
// the closest formulas, names and salts for an unknown formula or salt.
Composition readComposition(std::string_view text, char separator,
                            ActivityEquation equation = ActivityEquation::extendedDebyeHuckel);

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
    std::string a;  // the texts of ParamA and ParamB, for the Debye-Hueckel family
    std::string b;
    char separator = '.';
    // Degrees Celsius, 0 to 100, for Pitzer's equations, which form A-phi and every
    // parameter at the temperature; read as --temperature is.
    std::string temperature = std::to_string(startWaterTemperature);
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
    ActivityEquation equation = ActivityEquation::extendedDebyeHuckel;
    std::string heading;        // the equation, A and B or the temperature, the data's source
    std::string ionicStrength;  // eight decimals, fixed notation
    // Pitzer's equations: phi and a_w, four decimals, fixed notation; empty for the others.
    std::string osmoticCoefficient;
    std::string waterActivity;
    std::vector<SolutionIon> ions;
    std::vector<SolutionSalt> salts;
    // beyond the usual range; charges that do not balance; Pitzer parameters taken as 0,
    // without temperature terms, or fitted alongside species the equations do not form
    std::vector<std::string> notes;
};

// The Debye-Hueckel family: I = 1/2 sum c z^2 rounded to eight decimals as the sweep
// rounds, and every gamma at the ionic strength as written, so that Calculate given
// that text agrees. Pitzer's equations (calc/chem/pitzer.h): every gamma, phi and a_w
// from the molalities as given, I shown rounded. Raises CompositionError (an ion
// the equation has no data for among them), FieldConversionError for A or B,
// ConversionError or TemperatureRangeError for the temperature, or the arithmetic's
// errors. `a` and `b` are ParamA and ParamB as read (calc/solutioncommand.h reads them);
// Pitzer's equations do not use them.
Solution computeSolution(const SolutionInput& input, double a, double b);

// The solution as tab-separated lines: "# " heading and notes, the ionic strength
// (and with Pitzer's equations the osmotic coefficient and the water activity), the
// ions under a header and the salts under theirs.
std::string solutionText(const Solution& solution);

}  // namespace ionetta
