// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole solution: a composition (calc/chem/composition.h), its ionic strength,
// every ion's activity coefficient by one of five equations and each salt's mean
// activity coefficient; with Pitzer's equations also the osmotic coefficient and the
// activity of water. The result holds numbers, computed in the program's extended
// arithmetic; calc/chem/solutiontext.h writes the texts every front end shows.
//
// Each equation holds the unit of its concentrations: mol/L for the Debye-Hueckel
// family, mol/kg of water for Pitzer's, whose parameters were fitted on the molal
// scale. Every text that names the unit is formed here from that one place.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/composition.h"
#include "calc/chem/density.h"
#include "calc/chem/ions.h"
#include "calc/chem/pitzer.h"
#include "calc/chem/truesdelljones.h"
#include "calc/chem/water.h"
#include "calc/number/extended.h"

namespace ionetta {

enum class ActivityEquation { extendedDebyeHuckel, limitingLaw, davies, truesdellJones, pitzer };

// A parameter an equation takes for an ion, as its data gives it: the value, and the
// decimals the data writes it with (Kielland's sizes one, as the Radius field shows
// them), or writtenAsGiven for a number that stands as the data wrote it.
struct IonDatum {
    double value;
    int decimals;
};
inline constexpr int writtenAsGiven = -1;

// The ion size a and the coefficient b an equation takes, where it takes them.
struct IonData {
    std::optional<IonDatum> size;
    std::optional<IonDatum> b;
};

// -log10(gamma) of one ion by each equation at ionic strength i with A and B, stored
// as a double: the quotient of the extended Debye-Hueckel equation (the very routine
// of Calculate, with Kielland's size), A z^2 sqrt(i) for the limiting law,
// A z^2 (sqrt(i) / (1 + sqrt(i)) - 0.3 i) for Davies, and the extended Debye-Hueckel
// quotient with the compilation's a less b i for Truesdell-Jones, which raises
// CompositionError for an ion the compilation lacks. gamma is then
// activityFromMinusLog10 of it (calc/chem/actcoeff.h). Pitzer's equations, whose gamma
// depends on the whole mixture, raise CompositionError.
double extendedDebyeHuckelMinusLog10(const Ion& ion, double a, double b, double i);
double limitingLawMinusLog10(const Ion& ion, double a, double b, double i);
double daviesMinusLog10(const Ion& ion, double a, double b, double i);
double truesdellJonesMinusLog10(const Ion& ion, double a, double b, double i);
double pitzerAloneMinusLog10(const Ion& ion, double a, double b, double i);

// What each equation takes for an ion: nothing, Kielland's size, or the
// compilation's a and b (CompositionError for an ion it lacks).
IonData noIonData(const Ion& ion);
IonData kiellandSize(const Ion& ion);
IonData truesdellJonesData(const Ion& ion);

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
    // Whose data the equation takes, for the solution's heading.
    std::string_view dataSource;
    // Each ion's gamma alone at an ionic strength, with A and B...
    double (*minusLog10)(const Ion& ion, double a, double b, double i);
    IonData (*ionData)(const Ion& ion);
    // ...or, for Pitzer's equations, every gamma from the whole mixture at the
    // temperature of the water, with phi and a_w and without A and B.
    bool takesTemperature;
};

// The usual ranges: Stumm and Morgan, Aquatic Chemistry, 3rd ed. (1996), Table 3.3,
// for the first three; Langmuir, Aqueous Environmental Geochemistry (1997), ch. 4,
// for Truesdell-Jones, whose fits to mean activity coefficients hold to about 2 m;
// Harvie, Moller and Weare (1984), whose parameters were fitted to about 6 mol/kg.
inline constexpr std::array<EquationInfo, 5> activityEquations{{
    {ActivityEquation::extendedDebyeHuckel, "edh", "extended Debye-Huckel equation", molarUnit, 0.1,
     "Stumm and Morgan 1996, Table 3.3", "extended Debye-Huckel equation", ionTableCitation,
     extendedDebyeHuckelMinusLog10, kiellandSize, false},
    {ActivityEquation::limitingLaw, "limiting", "Debye-Huckel limiting law", molarUnit, 0.005,
     "Stumm and Morgan 1996, Table 3.3", "Debye-Huckel limiting law", "the charges alone",
     limitingLawMinusLog10, noIonData, false},
    {ActivityEquation::davies, "davies", "Davies equation", molarUnit, 0.5,
     "Stumm and Morgan 1996, Table 3.3", "Davies equation", "the charges alone, with 0.3 I",
     daviesMinusLog10, noIonData, false},
    {ActivityEquation::truesdellJones, "truesdell-jones", "Truesdell-Jones equation", molarUnit, 2,
     "Langmuir 1997, ch. 4", "Truesdell-Jones equation", truesdellJonesCitation,
     truesdellJonesMinusLog10, truesdellJonesData, false},
    {ActivityEquation::pitzer, "pitzer", "Pitzer equations", molalUnit, 6,
     "Harvie, Moller and Weare 1984", "Pitzer (mol/kg)", pitzerCitation, pitzerAloneMinusLog10,
     noIonData, true},
}};

// What every front end's Solution window shows around its results.
inline constexpr std::string_view compositionExample = "0.01 CaCl2 + 0.005 Na2SO4";
inline constexpr std::string_view compositionPrompt =
    "Type a composition, such as 0.01 CaCl2 + 0.005 Na2SO4.";

const EquationInfo& equationInfo(ActivityEquation equation);
// The scale of an equation's concentrations, and the unit of a scale.
ConcentrationScale equationScale(ActivityEquation equation);
const ConcentrationUnit& concentrationUnit(ConcentrationScale scale);
// The equation --model names, or nothing.
const EquationInfo* findEquation(std::string_view name);

// The scales a composition may be typed on, as --concentration names them and the
// Solution windows offer them, the windows' default first (the main window reads mol/L).
struct ScaleInfo {
    ConcentrationScale scale;
    std::string_view name;        // "molar"
    std::string_view choiceText;  // "mol/L of solution"
};
inline constexpr std::array<ScaleInfo, 2> concentrationScales{{
    {ConcentrationScale::molar, "molar", "mol/L of solution"},
    {ConcentrationScale::molal, "molal", "mol/kg of water"},
}};
// The scale --concentration names, or nothing.
const ScaleInfo* findConcentrationScale(std::string_view name);

// The texts that name the unit, each formed from the equation's unit:
// "Ionic strength (mol/kg):"
std::string ionicStrengthLabel(ActivityEquation equation);
// "Terms \u201cconcentration formula\u201d in mol/kg of water, separated by ..."
std::string compositionHelp(ActivityEquation equation);
// What "Use this ionic strength" puts into the main window, whose Ionic_Strength is
// in mol/L, where the equation's unit is another; empty where it is mol/L.
std::string useIonicStrengthNote(ActivityEquation equation);
// The composition's help for terms typed on a scale, whatever the equation.
std::string compositionHelp(ConcentrationScale scale);

// The Solution window's temperature box, which only Pitzer's equations read: its
// label and the tooltip that says so, with the range the core reads it in.
inline constexpr std::string_view solutionTemperatureLabel = "Temperature (\u00b0C):";
// The labels of the results only Pitzer's equations give.
inline constexpr std::string_view osmoticCoefficientLabel = "Osmotic coefficient (\u03c6):";
inline constexpr std::string_view waterActivityLabel = "Water activity (a_w):";
// The scale the composition is typed on, and the density it is converted through.
inline constexpr std::string_view concentrationScaleLabel = "Concentrations in:";
inline constexpr std::string_view densityLabel = "Density (kg/L):";
std::string solutionTemperatureHelp(char separator);
// What the disabled box shows instead of a number with the other equations.
inline constexpr std::string_view solutionTemperatureUnused = "A and B from the main window";

// The formulas an equation can compute, which the composition's completion offers and
// its suggestions come from: Pitzer's equations only those of their data's ions, the
// others every one of Kielland's table.
const FormulaScope& formulaScope(ActivityEquation equation);

// -log10(gamma) of one ion by an equation (its entry's minusLog10).
double equationMinusLog10(ActivityEquation equation, const Ion& ion, double a, double b, double i);

struct SolutionInput {
    std::string composition;
    ActivityEquation equation = ActivityEquation::extendedDebyeHuckel;
    std::string a;  // the texts of ParamA and ParamB, for the Debye-Hueckel family
    std::string b;
    char separator = '.';
    // Degrees Celsius, 0 to 100, for Pitzer's equations, which form A-phi and every
    // parameter at the temperature; read as --temperature is.
    std::string temperature = std::to_string(startWaterTemperature);
    // The scale the concentrations are typed on. None: the equation's own, as the
    // composition has always been read, with no density formed. Given: the density
    // is formed where the table allows, and the concentrations are converted through
    // it where the scale is not the equation's.
    std::optional<ConcentrationScale> scale = std::nullopt;
    // Whether `temperature` was given: the Debye-Hueckel family then forms the density
    // at it, else at 25 degrees; Pitzer's equations always at theirs.
    bool temperatureGiven = false;
};

// One ion of the solution, with what its equation gives it.
struct SolutionIon {
    const Ion* ion;        // its formula and z
    double concentration;  // in the equation's unit
    IonData data;          // the a and b the equation took, where it takes them
    double gamma;          // unrounded
    double log10Gamma;
};

// A salt of the composition, each once, in the order of its first term.
struct SolutionSalt {
    std::string formula;  // as typed
    double meanGamma;     // unrounded
    // The salt's concentration in the equation's unit, its terms' added up.
    double concentration = 0;
};

// What the result notes besides its numbers; each kind is written in
// calc/chem/solutiontext.cpp.
enum class SolutionNoteKind {
    beyondUsualRange,   // value: I, beyond the equation's usualRangeEnd
    chargesUnbalanced,  // value: the sum of c z, in the equation's unit
    acidWithBase,       // H+ and OH- both held, counted side by side
    acidDissociated,    // words: an acid other than the strong ones, split into all
                        // its protons; value: how many
    pitzerData,         // words: a pair without parameters, parameters without
                        // temperature terms, or species the equations do not form
    impossible,         // phi below 0 or a_w above 1: Pitzer's equations far outside
                        // where they hold
    supersaturated,     // value: the highest SI; words: the mineral's name
    // value: the temperature the density was formed at, for the Debye-Hueckel family,
    // which reads no temperature of its own: the one given, or 25 without one.
    densityAtGivenTemperature,
    densityAtStartTemperature,
    densityRange,      // words: a solute's temperature or mass fraction outside the
                       // range its density parameters were fitted in
    densityNotFormed,  // words: why, where no conversion needed it
};

struct SolutionNote {
    SolutionNoteKind kind;
    double value;
    std::string words;
};

// A mineral whose reaction's ions the solution holds, by Pitzer's equations
// (calc/chem/saturation.h): its saturation index, log10 of the ion activity product
// and log10 K at the solution's temperature.
struct SolutionMineral {
    std::string name;     // "Gypsum"
    std::string formula;  // "CaSO4:2H2O"
    double saturationIndex;
    double log10Iap;
    double log10K;
};

struct Solution {
    ActivityEquation equation = ActivityEquation::extendedDebyeHuckel;
    // The composition as typed, which the heading quotes.
    std::string composition;
    // The separator of the input's texts, which the texts of the result are written with.
    char separator = '.';
    // The Debye-Hueckel family: ParamA and ParamB as typed, which the heading quotes.
    std::string a;
    std::string b;
    // Pitzer's equations: the temperature and A-phi at it.
    double celsius = 25;
    std::optional<Extended> osmoticSlope;
    double ionicStrength = 0;  // 1/2 sum c z^2 in the equation's unit, unrounded
    // Pitzer's equations: phi and a_w.
    std::optional<Extended> osmoticCoefficient;
    std::optional<Extended> waterActivity;
    std::vector<SolutionIon> ions;
    std::vector<SolutionSalt> salts;
    std::vector<SolutionNote> notes;
    // Pitzer's equations: the minerals, highest SI first; the one the supersaturated
    // note names, if any, is the first; the minerals' own notes (the carbonate and pH
    // note, log K without temperature terms).
    std::vector<SolutionMineral> minerals;
    bool firstMineralSupersaturated = false;
    std::vector<std::string> mineralNotes;
    // The scale the concentrations were typed on, where the input named one.
    std::optional<ConcentrationScale> typedScale;
    // Where it was formed: the density (kg/L) at densityCelsius and the kg of water a
    // litre of the solution holds, a molarity being the molality times it.
    std::optional<Extended> density;
    std::optional<Extended> waterPerLitre;
    double densityCelsius = 25;
};

// Every concentration of a composition times `factor`, each term's stored once and
// each ion's added up again from its terms as the composition reader adds them.
Composition scaledComposition(const Composition& composition, const Extended& factor);

// The ionic strength as the solution writes it (eight decimals, fixed notation) and
// read back: the Debye-Hueckel family forms every gamma at it, so that Calculate given
// that text agrees, and the range note compares it.
double ionicStrengthAsWritten(double ionicStrength);

// The Debye-Hueckel family: every gamma at the ionic strength as written. Pitzer's
// equations (calc/chem/pitzer.h): every gamma, phi and a_w from the molalities as
// given. Raises CompositionError (an ion the equation has no data for among them,
// with the span of the first term holding it), FieldConversionError for A or B,
// ConversionError or TemperatureRangeError for the temperature, or the arithmetic's
// errors. `a` and `b` are ParamA and ParamB as read (calc/solutioncommand.h reads
// them); Pitzer's equations do not use them.
//
// With a scale given, where it is not the equation's, a composition whose density cannot be formed
// (an ion alone, a salt Laliberte's table lacks) raises CompositionError naming the term; where it
// is, the density is left out with a note saying why.
Solution computeSolution(const SolutionInput& input, double a, double b);

// The same at a composition already read, on the scale `input.scale` names (the
// equation's without one): what a curve computes at each of its factors.
Solution computeSolution(const SolutionInput& input, const Composition& composition, double a,
                         double b);

}  // namespace ionetta
