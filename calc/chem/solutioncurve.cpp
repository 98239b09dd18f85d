// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/solutioncurve.h"

#include <algorithm>

#include "calc/chem/datatable.h"
#include "calc/chem/solutiontext.h"
#include "calc/chem/water.h"
#include "calc/number/errors.h"
#include "calc/number/fixedtext.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace data {
// data/nacl-hamer-wu-1972.tsv and data/mean-activity-25C.tsv as compiled in.
extern const std::string_view hamerWuTableText;
extern const std::string_view meanActivityTableText;
}  // namespace data

double readCurveTop(std::string_view text, char separator) {
    const double top = readNumberText(text, separator);
    if (!(top > 0)) {
        throw CompositionError("the top factor of a curve lies above 0, not " +
                               quoteForMessage(text));
    }
    return top;
}

double curveFactor(double top, int steps, int row) {
    return storeAsDouble(Extended(top) * Extended(row) / Extended(steps));
}

CurveInput curveInput(SolutionInput input, double a, double b) {
    useProgramEnvironment();
    input.scale = input.scale.value_or(equationScale(input.equation));
    CurveInput curve{input, {}, a, b};
    curve.composition =
        readComposition(input.composition, input.separator, concentrationUnit(*input.scale));
    return curve;
}

Solution curvePoint(const CurveInput& curve, double factor) {
    useProgramEnvironment();
    return computeSolution(curve.input, scaledComposition(curve.composition, Extended(factor)),
                           curve.a, curve.b);
}

std::vector<Solution> solutionCurve(const CurveInput& curve, double top, int steps) {
    std::vector<Solution> rows;
    for (int k = 0; k <= steps; ++k) {
        rows.push_back(curvePoint(curve, curveFactor(top, steps, k)));
    }
    return rows;
}

namespace {

std::string curveHeading(const Solution& top, double topFactor, int steps) {
    const SolutionCells cells = solutionCells(top);
    const char separator = top.separator;
    return "# " + cells.heading + '\n' + "# the concentrations typed times a factor from 0 to " +
           writeNumberText(topFactor, separator) + " in " + std::to_string(steps) + " steps\n";
}

std::string headerRow(const Solution& top, bool withDensity) {
    const EquationInfo& info = equationInfo(top.equation);
    std::string row = "factor\tionic strength (" + std::string(info.unit.symbol) + ")";
    if (top.osmoticCoefficient) {
        row += "\tosmotic coefficient\twater activity";
    }
    if (withDensity) {
        row += "\tdensity (kg/L)";
    }
    for (const SolutionSalt& salt : top.salts) {
        row += "\tmean gamma " + salt.formula;
    }
    return row + '\n';
}

std::string rowText(const Solution& solution, double factor, bool withDensity) {
    const SolutionCells cells = solutionCells(solution);
    std::string row = writeNumberText(factor, solution.separator) + '\t' + cells.ionicStrength;
    if (!cells.osmoticCoefficient.empty()) {
        row += '\t' + cells.osmoticCoefficient + '\t' + cells.waterActivity;
    }
    if (withDensity) {
        row += '\t' + cells.density;
    }
    for (const auto& salt : cells.salts) {
        row += '\t' + salt[1];
    }
    return row + '\n';
}

}  // namespace

std::string curveText(const std::vector<Solution>& rows, double top, int steps) {
    if (rows.empty()) {
        return {};
    }
    const bool withDensity = std::any_of(
        rows.begin(), rows.end(), [](const Solution& row) { return row.density.has_value(); });
    std::string text = curveHeading(rows.back(), top, steps) + headerRow(rows.back(), withDensity);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        text += rowText(rows[k], curveFactor(top, steps, static_cast<int>(k)), withDensity);
    }
    return text;
}

double molalMeanGamma(double molarMeanGamma, const Extended& waterPerLitre, double celsius) {
    const Extended waterKilogramsPerLitre = waterDensity(Extended(celsius)) / 1000;
    return storeAsDouble(Extended(molarMeanGamma) * waterPerLitre / waterKilogramsPerLitre);
}

std::optional<double> molalityOf(const Solution& solution, const SolutionSalt& salt) {
    if (equationScale(solution.equation) == ConcentrationScale::molal) {
        return salt.concentration;
    }
    if (!solution.waterPerLitre) {
        return std::nullopt;
    }
    return storeAsDouble(Extended(salt.concentration) / *solution.waterPerLitre);
}

std::optional<double> molalMeanGammaOf(const Solution& solution, const SolutionSalt& salt) {
    if (equationScale(solution.equation) == ConcentrationScale::molal) {
        return salt.meanGamma;
    }
    if (!solution.waterPerLitre) {
        return std::nullopt;
    }
    return molalMeanGamma(salt.meanGamma, *solution.waterPerLitre, solution.densityCelsius);
}

namespace {

const std::string measuredTableName = "measured mean activity coefficients: ";

// The "# " lines of a data file, which name its source, as one text.
std::string headerComment(std::string_view text) {
    std::string comment;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with('#')) {
            break;
        }
        comment +=
            (comment.empty() ? "" : " ") + std::string(line.substr(line.find_first_not_of("# ")));
    }
    return comment;
}

double measuredNumber(std::string_view field, std::size_t lineNumber) {
    const std::optional<double> value = readNumberTextIfAny(field, '.');
    if (!value || !(*value > 0)) {
        throw IonTableError(
            lineNumber, measuredTableName + "'" + std::string(field) + "' is no positive number");
    }
    return *value;
}

MeasuredSeries hamerWuSeries() {
    MeasuredSeries series{
        "NaCl", "Hamer and Wu 1972", headerComment(data::hamerWuTableText), 25, {}};
    forEachTableRow(
        data::hamerWuTableText, "m (mol/kg)\tmean gamma", measuredTableName,
        [&](std::string_view line, std::size_t lineNumber) {
            const auto fields = splitTabFields(line);
            if (fields.size() != 2) {
                throw IonTableError(lineNumber, measuredTableName + "a row has 2 fields");
            }
            series.points.push_back(
                {measuredNumber(fields[0], lineNumber), measuredNumber(fields[1], lineNumber)});
        });
    return series;
}

// One series per salt, in the order the table first names them.
std::vector<MeasuredSeries> handbookSeries() {
    std::vector<MeasuredSeries> series;
    const std::string citation = headerComment(data::meanActivityTableText);
    forEachTableRow(
        data::meanActivityTableText, "salt\tmolality\tmean_gamma", measuredTableName,
        [&](std::string_view line, std::size_t lineNumber) {
            const auto fields = splitTabFields(line);
            if (fields.size() != 3) {
                throw IonTableError(lineNumber, measuredTableName + "a row has 3 fields");
            }
            const std::string salt(fields[0]);
            if (series.empty() || series.back().salt != salt) {
                series.push_back({salt, "CRC Handbook, 92nd ed.", citation, 25, {}});
            }
            series.back().points.push_back(
                {measuredNumber(fields[1], lineNumber), measuredNumber(fields[2], lineNumber)});
        });
    return series;
}

bool sameSaltAs(const CompositionTerm& term, const std::string& formula) {
    const std::optional<SaltSplit> salt = splitSalt(formula);
    if (!salt || term.parts.size() != 1) {
        return false;
    }
    const SaltSplit& part = term.parts.front();
    return part.cation == salt->cation && part.anion == salt->anion;
}

}  // namespace

const std::vector<MeasuredSeries>& measuredMeanGammas() {
    static const std::vector<MeasuredSeries> all = [] {
        std::vector<MeasuredSeries> series{hamerWuSeries()};
        for (MeasuredSeries& handbook : handbookSeries()) {
            series.push_back(std::move(handbook));
        }
        return series;
    }();
    return all;
}

std::vector<const MeasuredSeries*> measuredSeriesFor(const Composition& composition,
                                                     double celsius) {
    std::vector<const MeasuredSeries*> found;
    if (composition.terms.size() != 1 || !composition.terms.front().isSalt) {
        return found;
    }
    for (const MeasuredSeries& series : measuredMeanGammas()) {
        if (series.celsius == celsius && sameSaltAs(composition.terms.front(), series.salt)) {
            found.push_back(&series);
        }
    }
    return found;
}

}  // namespace ionetta
