// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A solution along its concentration axis: the composition's concentrations times a
// factor f = F k / N for k = 0..N, each row a whole solution (calc/chem/solution.h)
// computed as `ionetta-cli solution` computes it at those concentrations, so that
// a row and the solution agree to the last digit. What a front end draws against
// concentration: each salt's mean gamma, I, phi and a_w, the density; and the
// measured mean activity coefficients the program ships, to draw beside them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/composition.h"
#include "calc/chem/solution.h"
#include "calc/number/extended.h"

namespace ionetta {

// The rows a curve has at most, so that its text stays within a few megabytes.
inline constexpr int maxCurveSteps = 100000;
inline constexpr int defaultCurveSteps = 100;

// The top factor F as typed: a number text above 0 (ConversionError for a text that
// is no number, CompositionError for one not above 0).
double readCurveTop(std::string_view text, char separator);

// f of row k: F k / N, formed in extended precision and stored once.
double curveFactor(double top, int steps, int row);

// The input's composition, read once on the scale the input names (the equation's
// without one), and the A and B it is computed with: what every row shares.
struct CurveInput {
    SolutionInput input;
    Composition composition;
    double a = 0;
    double b = 0;
};

// The composition read and a scale set where the input named none (the equation's
// own), so that each row forms the density where the table allows.
CurveInput curveInput(SolutionInput input, double a, double b);

// One row: the solution at the composition's concentrations times `factor`. Raises
// what computeSolution raises. Rows are independent, so a front end may compute
// them on as many threads as it likes.
Solution curvePoint(const CurveInput& curve, double factor);

// Every row in order, on the calling thread.
std::vector<Solution> solutionCurve(const CurveInput& curve, double top, int steps);

// The texts of `ionetta-cli curve`: "# " heading, the header row naming the columns
// and their units, and one row per factor, tab-separated, each number written as
// `ionetta-cli solution` writes it. The density's column is there where any row has
// a density; a row without one leaves its cell empty.
std::string curveText(const std::vector<Solution>& rows, double top, int steps);

// ---- What the plot of a curve needs -------------------------------------------------

// A salt's molality in a solution: its concentration where the equation reads
// mol/kg, else through the density; none where no density was formed.
std::optional<double> molalityOf(const Solution& solution, const SolutionSalt& salt);
// Its mean activity coefficient on the molal scale, which the measurements and
// Pitzer's equations give: Pitzer's as it is, the Debye-Hueckel family's y+-
// converted by molalMeanGamma; none where no density was formed.
std::optional<double> molalMeanGammaOf(const Solution& solution, const SolutionSalt& salt);

// gamma+- on the molal scale from the molar-scale y+- of the Debye-Hueckel family:
// y+- c / (m rho_w), c / m being the kg of water a litre of the solution holds and
// rho_w pure water's density in kg/L at the temperature.
double molalMeanGamma(double molarMeanGamma, const Extended& waterPerLitre, double celsius);

// A measured mean activity coefficient of a salt at a molality.
struct MeasuredPoint {
    double molality;  // mol/kg of water
    double meanGamma;
};

// A set of measurements of one salt at one temperature, with the source the legend
// names.
struct MeasuredSeries {
    std::string salt;      // as the composition reader reads it: "NaCl"
    std::string source;    // "Hamer and Wu 1972"
    std::string citation;  // the data file's header, in full
    double celsius;
    std::vector<MeasuredPoint> points;
};

// Every series the program ships, read at first use from data/nacl-hamer-wu-1972.tsv
// and data/mean-activity-25C.tsv (the CRC Handbook's values, one series per salt).
const std::vector<MeasuredSeries>& measuredMeanGammas();

// The series to draw beside a solution's curve: those of its one salt, where the
// composition is one salt alone at their temperature; none else.
std::vector<const MeasuredSeries*> measuredSeriesFor(const Composition& composition,
                                                     double celsius);

}  // namespace ionetta
