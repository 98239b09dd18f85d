// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The records a front end is handed besides the calculator's: the ion table and its
// menu, water's A and B, the Solution window's results and texts, and the texts of
// the front end's own services, each with the front end's decimal separator (a text
// of one character, as a binding passes it).

#include <string>
#include <vector>

#include "calc/chem/composition.h"
#include "calc/chem/solution.h"
#include "calc/chem/solutioncurve.h"
#include "calc/chem/solutiontext.h"
#include "calc/programtexts.h"

namespace ionetta::session {

struct IonEntry {
    std::string name;
    std::string formula;
    int charge;
    std::string chargeText;
    std::string sizeText;
    std::string label;       // the Ion menu's entry: "calcium (Ca²⁺)"
    std::string sizeDetail;  // its size on the right: "6.0", "4.0 (4–4.5)"
};

// A charge's submenu of the Ion menu, in the menu's order.
struct ChargeGroup {
    int charge;
    std::string title;
};

// A and B of water at one temperature as field texts, or the error box's text; and
// the Water menu's entry for it.
struct WaterTexts {
    std::string a;
    std::string b;
    std::string error;
    std::string label;
    std::string detail;
};

// The edit boxes' tooltips, by the fields' names.
struct FieldTooltips {
    std::string zvalue;
    std::string ParamA;
    std::string ParamB;
    std::string Radius;
    std::string Ionic_Strength;
};

// The texts of the page's own services, its field menus, its progress and its
// plot: the window's own, from calc/programtexts.
struct PageTexts {
    std::string temperaturePrompt;  // the Temperature dialog's
    std::string startTemperature;   // and its first text
    FieldTooltips tooltips;
    std::string ionMenuTitle;
    std::string waterMenuTitle;
    std::string temperatureItem;
    std::string fromSolutionItem;
    std::string sweepCaption;
    std::string copyCaption;
    std::string saveCaption;
    std::string usualRangeLegend;
    int plotTickDigits;
    std::string clipboardRefused;
    std::string copyImageRefused;
    // For a request the page's Worker answered with a reply of another kind.
    std::string wrongReply;
};

// The Solution window's results for a composition, the prompt while it holds no
// term, or the error it shows with the term it names (in bytes of UTF-8; -1 for none).
struct SolutionResult {
    SolutionCells solution;
    std::string text;  // as Copy puts it on the clipboard
    std::string prompt;
    std::string error;
    int errorStart = -1;
    int errorLength = 0;
    // What "Use this ionic strength" puts into the main window (mol/L) and its note.
    std::string useIonicStrength;
    std::string useNote;
};

// A scale the Solution window offers beside the composition, by --concentration
// name, with the composition's help on it.
struct ScaleTexts {
    std::string name;
    std::string choice;
    std::string help;
};

// A set of measured mean activity coefficients to draw beside a curve.
struct MeasuredTexts {
    std::string salt;
    std::string source;  // for the legend
    std::string citation;
    std::vector<double> molalities;
    std::vector<double> meanGammas;
};

// A composition along its concentration axis (calc/chem/solutioncurve.h), one entry
// per factor; NaN where a row has no such number. Or the error box's text.
struct CurveData {
    std::string error;
    std::vector<std::string> salts;
    std::string unit;      // of the ionic strength and the salts' concentrations
    double usualRangeEnd;  // of the equation, in its unit
    std::vector<double> factors;
    std::vector<double> ionicStrengths;
    std::vector<double> osmoticCoefficients;  // Pitzer's equations
    std::vector<double> waterActivities;
    std::vector<double> densities;  // kg/L
    // Per salt, per factor: its concentration and gamma+- on the equation's scale,
    // and its molality and molal gamma+-, which the measurements are drawn against.
    std::vector<std::vector<double>> concentrations;
    std::vector<std::vector<double>> meanGammas;
    std::vector<std::vector<double>> molalities;
    std::vector<std::vector<double>> molalMeanGammas;
    std::vector<MeasuredTexts> measured;  // where the composition is one salt at 25 °C
    std::string text;                     // as `ionetta-cli curve` prints it
};

// An equation the Solution window offers, by --model name, with the texts that
// follow it: every one that names the unit, and whether it reads the temperature.
struct EquationTexts {
    std::string name;
    std::string choice;
    std::string help;
    std::string ionicStrengthLabel;
    std::vector<std::string> ionColumns;
    std::string useNote;
    bool takesTemperature;
};

// What the Solution window shows around its results, as the desktop's shows it.
struct SolutionTexts {
    std::string example;
    std::string prompt;
    std::vector<std::string> saltColumns;
    std::string temperatureLabel;
    std::string temperatureHelp;
    std::string startTemperature;
    std::string osmoticCoefficientLabel;
    std::string waterActivityLabel;
    // What the temperature box says with the equations that take A and B instead.
    std::string temperatureUnused;
    // Pitzer's equations: the minerals table's caption and columns, and what opens
    // the windows it leads to.
    std::string mineralsCaption;
    std::vector<std::string> mineralColumns;
    std::string solubilityItem;
    std::string evaporationItem;
    std::string evaporationCaption;
    std::string scaleLabel;  // beside the scale the composition is typed on
    std::string densityLabel;
};

// A window the minerals table opens: its caption and the text the command line
// prints, or the error that takes its place.
struct MineralText {
    std::string caption;
    std::string text;
    std::string error;
};

// The About and References windows' lines.
using ionetta::aboutLines;
using ionetta::referenceLines;

// The window the References window's context menu opens: the item that opens it,
// its caption, and its text, every data file's source and the notices.
struct DataSourcesTexts {
    std::string item;
    std::string caption;
    std::string text;
};
DataSourcesTexts dataSources();

// The separator for a locale's decimal point, by the core's one rule.
std::string separatorFor(const std::string& localePoint);
std::vector<std::string> fieldNames();

std::vector<IonEntry> ions(const std::string& separator);
std::vector<ChargeGroup> ionMenuGroups();
std::string ionNote(const std::string& separator);

std::vector<int> waterTemperatures();
// A and B at one of waterTemperatures().
WaterTexts waterTexts(double celsius, const std::string& separator);
// A and B at the Temperature dialog's text, read by the core's one temperature reader.
WaterTexts waterTextsAt(const std::string& temperature, const std::string& separator);

PageTexts pageTexts(const std::string& separator);
// The error box's text for a failure outside the core's commands, as the browser
// names it (`what`).
std::string pageFailureText(const std::string& what);

SolutionResult solution(const std::string& composition, const std::string& equationName,
                        const std::string& a, const std::string& b, const std::string& temperature,
                        const std::string& separator);
// The same with the scale the composition is typed on ("molar", "molal"; "" for
// the equation's own) and whether the temperature was given, at which the
// Debye-Hueckel family then forms the density.
SolutionResult solutionOnScale(const std::string& composition, const std::string& equationName,
                               const std::string& scaleName, const std::string& a,
                               const std::string& b, const std::string& temperature,
                               bool temperatureGiven, const std::string& separator);
std::vector<ScaleTexts> concentrationScales();
// The curve from 0 to `top` (a number text) times the concentrations in `steps`
// steps, on this thread (the page's Worker).
CurveData solutionCurve(const std::string& composition, const std::string& equationName,
                        const std::string& scaleName, const std::string& a, const std::string& b,
                        const std::string& temperature, bool temperatureGiven,
                        const std::string& top, int steps, const std::string& separator);
std::vector<EquationTexts> equations();
// The formulas the composition box offers for the word that ends the text before
// the cursor, and where that word starts (in bytes of UTF-8).
// Those of the equation named, as it can compute them.
FormulaCompletion formulasFor(const std::string& beforeCursor, const std::string& equationName,
                              const std::string& separator);
// The solubility of `mineral` in the composition, and the composition's evaporation
// table, at the temperature by Pitzer's equations.
MineralText solubilityInSolution(const std::string& composition, const std::string& temperature,
                                 const std::string& mineral, const std::string& separator);
MineralText evaporationOfSolution(const std::string& composition, const std::string& temperature,
                                  const std::string& separator);
SolutionTexts solutionTexts(const std::string& separator);

}  // namespace ionetta::session
