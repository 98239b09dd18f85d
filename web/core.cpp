// SPDX-License-Identifier: GPL-3.0-or-later
// web/core: the embind binding of session/ for the page's Worker, which holds one
// Calculator and asks the session for every text the page shows of a number, a
// message or a file. It declares nothing of its own but how the copied bytes
// reach the page: web/src/core.d.ts is how the Worker sees it, and
// web/check-core-types.mjs checks the two agree.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <clocale>
#include <string>
#include <string_view>

#include "session/calculator.h"
#include "session/texts.h"

namespace {

// The part Copy formed last, as a view of the core's memory that the Worker copies
// out before its next call.
emscripten::val copiedPartBytes(const ionetta::session::Calculator& calculator) {
    const std::string_view part = calculator.copiedPart();
    return emscripten::val(emscripten::typed_memory_view(
        part.size(), reinterpret_cast<const unsigned char*>(part.data())));
}

}  // namespace

EMSCRIPTEN_BINDINGS(ionetta) {
    using namespace emscripten;
    using namespace ionetta;
    using namespace ionetta::session;
    // Files are written as the desktop writes them under a UTF-8 locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    register_vector<std::string>("StringVector");
    register_vector<double>("DoubleVector");
    register_vector<int>("IntVector");
    register_vector<ChargeGroup>("ChargeGroupVector");
    register_vector<IonEntry>("IonVector");
    value_object<Outcome>("Outcome")
        .field("error", &Outcome::error)
        .field("field", &Outcome::field);
    value_object<CellBlock>("CellBlock")
        .field("firstColumn", &CellBlock::firstColumn)
        .field("lastColumn", &CellBlock::lastColumn)
        .field("firstRow", &CellBlock::firstRow)
        .field("lastRow", &CellBlock::lastRow);
    value_object<SweepStart>("SweepStart")
        .field("outcome", &SweepStart::outcome)
        .field("points", &SweepStart::points);
    value_object<SaveStep>("SaveStep")
        .field("outcome", &SaveStep::outcome)
        .field("rows", &SaveStep::rows);
    value_object<IonEntry>("IonEntry")
        .field("name", &IonEntry::name)
        .field("formula", &IonEntry::formula)
        .field("charge", &IonEntry::charge)
        .field("chargeText", &IonEntry::chargeText)
        .field("sizeText", &IonEntry::sizeText)
        .field("label", &IonEntry::label)
        .field("sizeDetail", &IonEntry::sizeDetail);
    value_object<SolutionTexts>("SolutionTexts")
        .field("example", &SolutionTexts::example)
        .field("prompt", &SolutionTexts::prompt)
        .field("saltColumns", &SolutionTexts::saltColumns)
        .field("temperatureLabel", &SolutionTexts::temperatureLabel)
        .field("temperatureHelp", &SolutionTexts::temperatureHelp)
        .field("startTemperature", &SolutionTexts::startTemperature)
        .field("osmoticCoefficientLabel", &SolutionTexts::osmoticCoefficientLabel)
        .field("waterActivityLabel", &SolutionTexts::waterActivityLabel)
        .field("temperatureUnused", &SolutionTexts::temperatureUnused)
        .field("mineralsCaption", &SolutionTexts::mineralsCaption)
        .field("mineralColumns", &SolutionTexts::mineralColumns)
        .field("solubilityItem", &SolutionTexts::solubilityItem)
        .field("evaporationItem", &SolutionTexts::evaporationItem)
        .field("evaporationCaption", &SolutionTexts::evaporationCaption)
        .field("scaleLabel", &SolutionTexts::scaleLabel)
        .field("densityLabel", &SolutionTexts::densityLabel);
    value_object<MineralText>("MineralText")
        .field("caption", &MineralText::caption)
        .field("text", &MineralText::text)
        .field("error", &MineralText::error);
    register_vector<EquationTexts>("EquationTextsVector");
    value_object<EquationTexts>("EquationTexts")
        .field("name", &EquationTexts::name)
        .field("choice", &EquationTexts::choice)
        .field("help", &EquationTexts::help)
        .field("ionicStrengthLabel", &EquationTexts::ionicStrengthLabel)
        .field("ionColumns", &EquationTexts::ionColumns)
        .field("useNote", &EquationTexts::useNote)
        .field("takesTemperature", &EquationTexts::takesTemperature);
    value_object<ChargeGroup>("ChargeGroup")
        .field("charge", &ChargeGroup::charge)
        .field("title", &ChargeGroup::title);
    value_object<WaterTexts>("WaterTexts")
        .field("a", &WaterTexts::a)
        .field("b", &WaterTexts::b)
        .field("error", &WaterTexts::error)
        .field("label", &WaterTexts::label)
        .field("detail", &WaterTexts::detail);
    value_object<FieldTooltips>("FieldTooltips")
        .field("zvalue", &FieldTooltips::zvalue)
        .field("ParamA", &FieldTooltips::ParamA)
        .field("ParamB", &FieldTooltips::ParamB)
        .field("Radius", &FieldTooltips::Radius)
        .field("Ionic_Strength", &FieldTooltips::Ionic_Strength);
    value_object<DataSourcesTexts>("DataSourcesTexts")
        .field("item", &DataSourcesTexts::item)
        .field("caption", &DataSourcesTexts::caption)
        .field("text", &DataSourcesTexts::text);
    value_object<PageTexts>("PageTexts")
        .field("temperaturePrompt", &PageTexts::temperaturePrompt)
        .field("startTemperature", &PageTexts::startTemperature)
        .field("tooltips", &PageTexts::tooltips)
        .field("ionMenuTitle", &PageTexts::ionMenuTitle)
        .field("waterMenuTitle", &PageTexts::waterMenuTitle)
        .field("temperatureItem", &PageTexts::temperatureItem)
        .field("fromSolutionItem", &PageTexts::fromSolutionItem)
        .field("sweepCaption", &PageTexts::sweepCaption)
        .field("copyCaption", &PageTexts::copyCaption)
        .field("saveCaption", &PageTexts::saveCaption)
        .field("usualRangeLegend", &PageTexts::usualRangeLegend)
        .field("plotTickDigits", &PageTexts::plotTickDigits)
        .field("clipboardRefused", &PageTexts::clipboardRefused)
        .field("copyImageRefused", &PageTexts::copyImageRefused)
        .field("wrongReply", &PageTexts::wrongReply);
    value_object<AxisRange>("AxisRange")
        .field("low", &AxisRange::low)
        .field("high", &AxisRange::high);
    value_object<PlotFrame>("PlotFrame")
        .field("x", &PlotFrame::x)
        .field("y", &PlotFrame::y)
        .field("shaded", &PlotFrame::shaded)
        .field("shading", &PlotFrame::shading);
    value_object<PlotData>("PlotData")
        .field("xy", &PlotData::xy)
        .field("rowsPlotted", &PlotData::rowsPlotted)
        .field("frame", &PlotData::frame)
        .field("title", &PlotData::title)
        .field("curveName", &PlotData::curveName);

    register_vector<std::vector<std::string>>("StringVectorVector");
    value_object<SolutionCells>("SolutionCells")
        .field("heading", &SolutionCells::heading)
        .field("ionicStrength", &SolutionCells::ionicStrength)
        .field("density", &SolutionCells::density)
        .field("osmoticCoefficient", &SolutionCells::osmoticCoefficient)
        .field("waterActivity", &SolutionCells::waterActivity)
        .field("ions", &SolutionCells::ions)
        .field("salts", &SolutionCells::salts)
        .field("notes", &SolutionCells::notes)
        .field("composition", &SolutionCells::composition)
        .field("minerals", &SolutionCells::minerals)
        .field("supersaturatedMinerals", &SolutionCells::supersaturatedMinerals)
        .field("mostSupersaturated", &SolutionCells::mostSupersaturated)
        .field("mineralNotes", &SolutionCells::mineralNotes);
    value_object<SolutionResult>("SolutionResult")
        .field("solution", &SolutionResult::solution)
        .field("text", &SolutionResult::text)
        .field("prompt", &SolutionResult::prompt)
        .field("error", &SolutionResult::error)
        .field("errorStart", &SolutionResult::errorStart)
        .field("errorLength", &SolutionResult::errorLength)
        .field("useIonicStrength", &SolutionResult::useIonicStrength)
        .field("useNote", &SolutionResult::useNote);
    register_vector<ScaleTexts>("ScaleTextsVector");
    value_object<ScaleTexts>("ScaleTexts")
        .field("name", &ScaleTexts::name)
        .field("choice", &ScaleTexts::choice)
        .field("help", &ScaleTexts::help);
    register_vector<std::vector<double>>("DoubleVectorVector");
    register_vector<MeasuredTexts>("MeasuredTextsVector");
    value_object<MeasuredTexts>("MeasuredTexts")
        .field("salt", &MeasuredTexts::salt)
        .field("source", &MeasuredTexts::source)
        .field("citation", &MeasuredTexts::citation)
        .field("molalities", &MeasuredTexts::molalities)
        .field("meanGammas", &MeasuredTexts::meanGammas);
    value_object<CurveData>("CurveData")
        .field("error", &CurveData::error)
        .field("salts", &CurveData::salts)
        .field("unit", &CurveData::unit)
        .field("usualRangeEnd", &CurveData::usualRangeEnd)
        .field("factors", &CurveData::factors)
        .field("ionicStrengths", &CurveData::ionicStrengths)
        .field("osmoticCoefficients", &CurveData::osmoticCoefficients)
        .field("waterActivities", &CurveData::waterActivities)
        .field("densities", &CurveData::densities)
        .field("concentrations", &CurveData::concentrations)
        .field("meanGammas", &CurveData::meanGammas)
        .field("molalities", &CurveData::molalities)
        .field("molalMeanGammas", &CurveData::molalMeanGammas)
        .field("measured", &CurveData::measured)
        .field("text", &CurveData::text);
    value_object<FormulaCompletion>("FormulaCompletion")
        .field("wordStart", &FormulaCompletion::wordStart)
        .field("formulas", &FormulaCompletion::formulas);

    class_<Calculator>("Calculator")
        .constructor<std::string>()
        .function("separator", &Calculator::separator)
        .function("text", &Calculator::text)
        .function("setText", &Calculator::setText)
        .function("calculate", &Calculator::calculate)
        .function("beginSweep", &Calculator::beginSweep)
        .function("sweepSlice", &Calculator::runSweepSlice)
        .function("rowCount", &Calculator::rowCount)
        .function("fixedRowCount", &Calculator::fixedRowCount)
        .function("rowLines", &Calculator::rowLines)
        .function("beginCopy", &Calculator::beginCopy)
        .function("copyPart", &Calculator::copyPart)
        .function("copiedPart", &copiedPartBytes)
        .function("copiedRows", &Calculator::copiedRows)
        .function("beginSave", &Calculator::beginSave)
        .function("saveRows", &Calculator::saveRows)
        .function("endSave", &Calculator::endSave)
        .function("hasPlotPoint", &Calculator::hasPlotPoint)
        .function("plot", &Calculator::plot);
    function("separatorFor", &separatorFor);
    function("fieldNames", &fieldNames);
    function("ions", &ions);
    function("ionMenuGroups", &ionMenuGroups);
    function("ionMenuNote", &ionNote);
    function("waterTemperatures", &waterTemperatures);
    function("aboutLines", &aboutLines);
    function("referenceLines", &referenceLines);
    function("dataSources", &dataSources);
    function("solution", &solution);
    function("solutionOnScale", &solutionOnScale);
    function("concentrationScales", &ionetta::session::concentrationScales);
    function("solutionCurve", &ionetta::session::solutionCurve);
    function("equations", &equations);
    function("formulasFor", &formulasFor);
    function("solutionTexts", &solutionTexts);
    function("solubilityInSolution", &solubilityInSolution);
    function("evaporationOfSolution", &evaporationOfSolution);
    function("waterTexts", &waterTexts);
    function("waterTextsAt", &waterTextsAt);
    function("pageTexts", &pageTexts);
    function("pageFailureText", &pageFailureText);
}
