// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/texts.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "calc/chem/ions.h"
#include "calc/chem/water.h"
#include "calc/number/decimalseparator.h"
#include "calc/number/errors.h"
#include "calc/number/numberwriting.h"
#include "calc/programtexts.h"
#include "calc/solutioncommand.h"
#include "calc/state.h"
#include "plotdata/plotframe.h"
#include "session/outcome.h"

namespace ionetta::session {

std::string separatorFor(const std::string& localePoint) {
    return std::string(1, decimalSeparatorFor(localePoint));
}

std::vector<std::string> fieldNames() {
    std::vector<std::string> names;
    for (Field field : allFields) {
        names.emplace_back(fieldName(field));
    }
    return names;
}

std::vector<IonEntry> ions(const std::string& separator) {
    std::vector<IonEntry> entries;
    for (const Ion& ion : ionTable()) {
        entries.push_back({ion.name, ion.formula, ion.charge, chargeText(ion),
                           sizeText(ion, separator.front()), ionMenuLabel(ion),
                           ionMenuSize(ion, separator.front())});
    }
    return entries;
}

std::vector<ChargeGroup> ionMenuGroups() {
    std::vector<ChargeGroup> groups;
    for (const int charge : ionMenuCharges()) {
        groups.push_back({charge, ionMenuChargeTitle(charge)});
    }
    return groups;
}

std::string ionNote(const std::string& separator) {
    return ionMenuNote(separator.front());
}

std::vector<int> waterTemperatures() {
    return {tabulatedWaterTemperatures.begin(), tabulatedWaterTemperatures.end()};
}

WaterTexts waterTextsAt(const std::string& temperature, const std::string& separator) {
    WaterTexts texts;
    texts.error = runCommand([&] {
                      const WaterConstantTexts constants = waterConstantTexts(
                          readWaterTemperature(temperature, separator.front()), separator.front());
                      texts.a = constants.a;
                      texts.b = constants.b;
                  }).error;
    return texts;
}

WaterTexts waterTexts(double celsius, const std::string& separator) {
    WaterTexts texts;
    const Outcome outcome = runCommand([&] {
        const WaterConstantTexts constants = waterConstantTexts(celsius, separator.front());
        texts.a = constants.a;
        texts.b = constants.b;
        WaterMenuEntry entry = waterMenuEntry(celsius, separator.front());
        texts.label = std::move(entry.label);
        texts.detail = std::move(entry.detail);
    });
    texts.error = outcome.error;
    return texts;
}

DataSourcesTexts dataSources() {
    std::string text;
    for (const std::string& line : dataSourcesLines()) {
        text += text.empty() ? "" : "\n";
        text += line;
    }
    return {std::string(dataSourcesItem), std::string(dataSourcesCaption), text};
}

PageTexts pageTexts(const std::string& separator) {
    return {waterTemperaturePrompt(separator.front()),
            startWaterTemperatureText(separator.front()),
            {fieldTooltip(Field::zvalue), fieldTooltip(Field::ParamA), fieldTooltip(Field::ParamB),
             fieldTooltip(Field::Radius), fieldTooltip(Field::Ionic_Strength)},
            std::string(ionMenuTitle),
            std::string(waterMenuTitle),
            std::string(waterTemperatureItem),
            std::string(fromSolutionItem),
            std::string(sweepProgressTexts.caption),
            std::string(copyProgressTexts.caption),
            std::string(saveProgressTexts.caption),
            plotUsualRangeLegend(separator.front()),
            plotTickDigits,
            reportText(clipboardRefusedMessage),
            reportText(copyImageRefusedMessage),
            pageFailureText(std::string(wrongReplyFailure))};
}

std::string pageFailureText(const std::string& what) {
    return reportText(std::string(pageFailureMessage) + (what.empty() ? "" : ": " + what));
}

namespace {

ActivityEquation equationNamed(const std::string& name) {
    const EquationInfo* found = findEquation(name);
    return found ? found->equation : ActivityEquation::extendedDebyeHuckel;
}

SolutionInput inputOf(const std::string& composition, const std::string& equationName,
                      const std::string& scaleName, const std::string& a, const std::string& b,
                      const std::string& temperature, bool temperatureGiven,
                      const std::string& separator) {
    SolutionInput input{composition, equationNamed(equationName), a,
                        b,           separator.front(),           temperature};
    if (const ScaleInfo* scale = findConcentrationScale(scaleName)) {
        input.scale = scale->scale;
    }
    input.temperatureGiven = temperatureGiven;
    return input;
}

// A composition error's term, in bytes of UTF-8, for the window to select.
template <typename Step>
void selectingTheTerm(SolutionResult& result, Step step) {
    try {
        step();
    } catch (const CompositionError& error) {
        if (error.term()) {
            result.errorStart = static_cast<int>(error.term()->start);
            result.errorLength = static_cast<int>(error.term()->length);
        }
        throw;
    }
}

std::optional<double> numberOf(const std::optional<Extended>& value) {
    return value ? std::optional<double>(storeAsDouble(*value)) : std::nullopt;
}

// The temperature the measurements must have been made at to be drawn beside the
// curve: Pitzer's, or the one the Debye-Hueckel family took the density at.
double temperatureOf(const Solution& solution) {
    return equationInfo(solution.equation).takesTemperature ? solution.celsius
                                                            : solution.densityCelsius;
}

std::vector<MeasuredTexts> measuredTextsFor(const Composition& composition, double celsius) {
    std::vector<MeasuredTexts> list;
    for (const MeasuredSeries* series : measuredSeriesFor(composition, celsius)) {
        MeasuredTexts measured{series->salt, series->source, series->citation, {}, {}};
        for (const MeasuredPoint& point : series->points) {
            measured.molalities.push_back(point.molality);
            measured.meanGammas.push_back(point.meanGamma);
        }
        list.push_back(std::move(measured));
    }
    return list;
}

void addRow(CurveData& data, double factor, const Solution& row) {
    data.factors.push_back(factor);
    data.ionicStrengths.push_back(row.ionicStrength);
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    data.osmoticCoefficients.push_back(numberOf(row.osmoticCoefficient).value_or(nan));
    data.waterActivities.push_back(numberOf(row.waterActivity).value_or(nan));
    data.densities.push_back(numberOf(row.density).value_or(nan));
    for (std::size_t s = 0; s < row.salts.size(); ++s) {
        const SolutionSalt& salt = row.salts[s];
        data.concentrations[s].push_back(salt.concentration);
        data.meanGammas[s].push_back(salt.meanGamma);
        data.molalities[s].push_back(molalityOf(row, salt).value_or(nan));
        data.molalMeanGammas[s].push_back(molalMeanGammaOf(row, salt).value_or(nan));
    }
}

}  // namespace

SolutionResult solutionOnScale(const std::string& composition, const std::string& equationName,
                               const std::string& scaleName, const std::string& a,
                               const std::string& b, const std::string& temperature,
                               bool temperatureGiven, const std::string& separator) {
    SolutionResult result;
    if (holdsNoTerm(composition)) {
        result.prompt = compositionPrompt;
        return result;
    }
    const SolutionInput input = inputOf(composition, equationName, scaleName, a, b, temperature,
                                        temperatureGiven, separator);
    result.error = runCommand([&] {
                       selectingTheTerm(result, [&] {
                           const Solution solution = computeSolution(input);
                           result.solution = solutionCells(solution);
                           const MainWindowIonicStrength use = mainWindowIonicStrength(solution);
                           result.useIonicStrength = use.text;
                           result.useNote = use.note;
                       });
                       result.text = solutionText(result.solution, input.equation);
                   }).error;
    return result;
}

SolutionResult solution(const std::string& composition, const std::string& equationName,
                        const std::string& a, const std::string& b, const std::string& temperature,
                        const std::string& separator) {
    return solutionOnScale(composition, equationName, "", a, b, temperature, false, separator);
}

std::vector<ScaleTexts> concentrationScales() {
    std::vector<ScaleTexts> list;
    for (const ScaleInfo& info : ionetta::concentrationScales) {
        list.push_back(
            {std::string(info.name), std::string(info.choiceText), compositionHelp(info.scale)});
    }
    return list;
}

CurveData solutionCurve(const std::string& composition, const std::string& equationName,
                        const std::string& scaleName, const std::string& a, const std::string& b,
                        const std::string& temperature, bool temperatureGiven,
                        const std::string& topText, int steps, const std::string& separator) {
    CurveData data;
    const SolutionInput input = inputOf(composition, equationName, scaleName, a, b, temperature,
                                        temperatureGiven, separator);
    const EquationInfo& info = equationInfo(input.equation);
    data.unit = info.unit.symbol;
    data.usualRangeEnd = info.usualRangeEnd;
    data.error =
        runCommand([&] {
            const double top = readCurveTop(topText, separator.front());
            if (steps < 1 || steps > maxCurveSteps) {
                throw CompositionError("a curve takes 1 to " + std::to_string(maxCurveSteps) +
                                       " steps");
            }
            const CurveInput curve = curveInput(input);
            std::vector<Solution> rows;
            for (int k = 0; k <= steps; ++k) {
                rows.push_back(curvePoint(curve, curveFactor(top, steps, k)));
            }
            for (const SolutionSalt& salt : rows.back().salts) {
                data.salts.push_back(salt.formula);
            }
            const std::size_t salts = data.salts.size();
            data.concentrations.assign(salts, {});
            data.meanGammas.assign(salts, {});
            data.molalities.assign(salts, {});
            data.molalMeanGammas.assign(salts, {});
            for (int k = 0; k <= steps; ++k) {
                addRow(data, curveFactor(top, steps, k), rows[static_cast<std::size_t>(k)]);
            }
            data.measured = measuredTextsFor(curve.composition, temperatureOf(rows.back()));
            data.text = curveText(rows, top, steps);
        }).error;
    return data;
}

std::vector<EquationTexts> equations() {
    std::vector<EquationTexts> list;
    for (const EquationInfo& info : activityEquations) {
        const auto ionColumns = solutionIonColumns(info.equation);
        list.push_back({std::string(info.name),
                        std::string(info.choiceText),
                        compositionHelp(info.equation),
                        ionicStrengthLabel(info.equation),
                        {ionColumns.begin(), ionColumns.end()},
                        useIonicStrengthNote(info.equation),
                        info.takesTemperature});
    }
    return list;
}

namespace {

SolutionInput pitzerInput(const std::string& composition, const std::string& temperature,
                          const std::string& separator) {
    return {composition, ActivityEquation::pitzer, "", "", separator.front(), temperature};
}

}  // namespace

FormulaCompletion formulasFor(const std::string& beforeCursor, const std::string& equationName,
                              const std::string& separator) {
    return completeFormula(beforeCursor, beforeCursor.size(), separator.front(),
                           formulaScope(equationNamed(equationName)));
}

MineralText solubilityInSolution(const std::string& composition, const std::string& temperature,
                                 const std::string& mineral, const std::string& separator) {
    MineralText result{solubilityCaption(mineral), {}, {}};
    result.error = runCommand([&] {
                       result.text = ionetta::solubilityInSolution(
                           pitzerInput(composition, temperature, separator), mineral);
                   }).error;
    return result;
}

MineralText evaporationOfSolution(const std::string& composition, const std::string& temperature,
                                  const std::string& separator) {
    MineralText result{std::string(evaporationCaption), {}, {}};
    result.error = runCommand([&] {
                       result.text = ionetta::evaporationOfSolution(
                           pitzerInput(composition, temperature, separator));
                   }).error;
    return result;
}

SolutionTexts solutionTexts(const std::string& separator) {
    return {std::string(compositionExample),
            std::string(compositionPrompt),
            {solutionSaltColumns.begin(), solutionSaltColumns.end()},
            std::string(solutionTemperatureLabel),
            solutionTemperatureHelp(separator.front()),
            SolutionInput().temperature,
            std::string(osmoticCoefficientLabel),
            std::string(waterActivityLabel),
            std::string(solutionTemperatureUnused),
            std::string(mineralsCaption),
            {solutionMineralColumns.begin(), solutionMineralColumns.end()},
            std::string(solubilityItem),
            std::string(evaporationItem),
            std::string(evaporationCaption),
            std::string(concentrationScaleLabel),
            std::string(densityLabel)};
}

}  // namespace ionetta::session
