// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/texts.h"

#include <algorithm>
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

SolutionResult solution(const std::string& composition, const std::string& equationName,
                        const std::string& a, const std::string& b, const std::string& temperature,
                        const std::string& separator) {
    SolutionResult result;
    if (holdsNoTerm(composition)) {
        result.prompt = compositionPrompt;
        return result;
    }
    result.error = runCommand([&] {
                       const EquationInfo* found = findEquation(equationName);
                       const ActivityEquation equation =
                           found ? found->equation : ActivityEquation::extendedDebyeHuckel;
                       try {
                           result.solution = solutionCells(computeSolution(
                               {composition, equation, a, b, separator.front(), temperature}));
                       } catch (const CompositionError& error) {
                           if (error.term()) {
                               result.errorStart = static_cast<int>(error.term()->start);
                               result.errorLength = static_cast<int>(error.term()->length);
                           }
                           throw;
                       }
                       result.text = solutionText(result.solution, equation);
                   }).error;
    return result;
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

ActivityEquation equationNamed(const std::string& name) {
    const EquationInfo* found = findEquation(name);
    return found ? found->equation : ActivityEquation::extendedDebyeHuckel;
}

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
            std::string(evaporationCaption)};
}

}  // namespace ionetta::session
