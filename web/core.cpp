// SPDX-License-Identifier: GPL-3.0-or-later
// web/core: the binding of the web edition. The page's Worker holds one Calculator,
// the calculator state with its table, and runs the commands of calc/ and files/ on
// it; every text the page shows of a number, a message or a file comes from here.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/chem/ions.h"
#include "calc/chem/water.h"
#include "calc/commands.h"
#include "calc/number/decimalseparator.h"
#include "calc/number/errors.h"
#include "calc/number/numberwriting.h"
#include "calc/programtexts.h"
#include "calc/solutioncommand.h"
#include "calc/state.h"
#include "calc/sweep/blocktext.h"
#include "files/resultsfile.h"
#include "platform/workerpool.h"
#include "plotdata/plotseries.h"

namespace ionetta::web {

namespace {

// What a command leaves for the page: the error box's text (empty after success)
// and, for a text that could not be read, the field to take the user to.
struct Outcome {
    std::string error;
    std::string field;
};

// The one place of the web edition where a command's failure becomes the error
// box's text, as the window's command guard makes it.
template <typename Command>
Outcome runCommand(Command&& command) {
    try {
        command();
        return {};
    } catch (const FieldConversionError& error) {
        return {reportText(error.what()), std::string(fieldName(error.field()))};
    } catch (const std::bad_alloc&) {
        return {reportText(outOfMemoryMessage), {}};
    } catch (const std::exception& error) {
        return {reportText(error.what()), {}};
    }
}

// The page runs a sweep as slices of its points, one command each, and reads its
// messages (Cancel among them) between them. Every slice is the one sweep driver
// over the same fields, so it sizes the table and writes the header alike; its
// engine checks only the slice's points and answers as if every point before them
// had passed. So each slice leaves the table showing the sweep up to the end of the
// slice (the next slice's plan covers more and replaces it), a failing point ends
// it exactly where one whole sweep would, and a Cancel between slices leaves the
// sweep as far as it got.
class SliceEngine : public SweepEngine {
public:
    explicit SliceEngine(PointSpan slice) : m_slice(slice) {}

    void formRowsInto(const SweepPlan& plan, PointSpan points, SweepRowSink& sink) override {
        inOrderSweepEngine().formRowsInto(plan, points, sink);
    }

    PointsOutcome checkPoints(const SweepPlan& plan, PointSpan points) override {
        m_points = plan.range.points;
        const std::int32_t first = std::max(m_slice.first, points.first);
        const std::int32_t end = std::min(m_slice.end, points.end);
        if (first >= end) {
            return {static_cast<std::size_t>(std::max(0, end - points.first)), {}, 0};
        }
        PointsOutcome checked = inOrderSweepEngine().checkPoints(plan, {first, end});
        checked.count += static_cast<std::size_t>(first - points.first);
        return checked;
    }

    std::int32_t points() const { return m_points; }

private:
    PointSpan m_slice;
    std::int32_t m_points = 0;
};

// A copied block is handed to the page in parts of so many rows, so that the core's
// memory never holds more than one part, however large the block.
constexpr int copyPartRows = 1 << 16;

Field fieldNamed(const std::string& name) {
    for (Field field : allFields) {
        if (fieldName(field) == name) {
            return field;
        }
    }
    throw std::invalid_argument("no field " + name);
}

}  // namespace

// The sweep's first step: the range read and the table sized, no row yet.
struct SweepStart {
    Outcome outcome;
    std::int32_t points = 0;
};

// A slice of File › Save: what failed, and the rows written so far.
struct SaveStep {
    Outcome outcome;
    int rows = 0;
};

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

struct PlotData {
    std::vector<double> xy;  // x0, y0, x1, y1, ...
    double rowsPlotted;
    double xMin;
    double xMax;
    double yMin;
    double yMax;
};

class Calculator {
public:
    explicit Calculator(const std::string& separator)
        : m_separator(separator.empty() ? '.' : separator.front()), m_state(m_separator) {
        // Files are written as the desktop writes them under a UTF-8 locale.
        std::setlocale(LC_ALL, "C.UTF-8");
    }

    std::string separator() const { return std::string(1, m_separator); }

    std::string text(const std::string& field) const { return m_state.text(fieldNamed(field)); }
    void setText(const std::string& field, const std::string& text) {
        m_state.setText(fieldNamed(field), text);
    }

    Outcome calculate() {
        return runCommand([this] { ionetta::calculate(m_state, m_separator); });
    }

    SweepStart beginSweep() {
        SweepStart start;
        start.outcome = runCommand([&] { start.points = sweepSlice({1, 1}); });
        return start;
    }

    Outcome runSweepSlice(std::int32_t first, std::int32_t last) {
        return runCommand([&] { sweepSlice({first, last}); });
    }

    int rowCount() const { return m_state.table().rowCount(); }
    int fixedRowCount() const { return m_state.table().fixedRowCount(); }

    // The lines of rows first to last, both columns, for the grid to show.
    std::string rowLines(int first, int last) const {
        std::string text;
        appendBlockText(m_state.table(), {0, 1, first, last}, first, last, text);
        return text;
    }

    // Copy: the block's text is handed over part after part, each the lines of the
    // next rows: copyPart forms the next part, or the error box's text that ends
    // the copy, and copiedPart shows its bytes until the next call; an empty part
    // ends the text.
    void beginCopy(const CellBlock& block) {
        m_copy = block;
        m_copyNextRow = block.firstColumn <= block.lastColumn ? block.firstRow : block.lastRow + 1;
        m_copyText.reset();
        // A block too large from the start is refused by the first part.
        m_copyRefusal = runCommand([&] { m_copyText.emplace(block, browserClipboard); }).error;
    }

    std::string copyPart() {
        m_copyPart.clear();
        if (!m_copyRefusal.empty()) {
            m_copyNextRow = m_copy.lastRow + 1;
            return std::exchange(m_copyRefusal, {});
        }
        if (m_copyNextRow > m_copy.lastRow || !m_copyText) {
            return {};
        }
        const int last = static_cast<int>(
            std::min<std::int64_t>(std::int64_t{m_copyNextRow} + copyPartRows - 1, m_copy.lastRow));
        const std::string error =
            runCommand([&] {
                m_copyText->append(m_state.table(), m_copyNextRow, last, m_copyPart);
            }).error;
        m_copyNextRow = last + 1;
        if (!error.empty()) {
            m_copyPart.clear();
            m_copyNextRow = m_copy.lastRow + 1;
        }
        return error;
    }

    // The rows of the block copied so far.
    int copiedRows() const { return m_copyNextRow - m_copy.firstRow; }

    emscripten::val copiedPart() const {
        return emscripten::val(emscripten::typed_memory_view(
            m_copyPart.size(), reinterpret_cast<const unsigned char*>(m_copyPart.data())));
    }

    // File › Save, streamed to `path`: the page's device that hands the bytes on
    // to the download part by part, so no copy of the whole file is ever kept here.
    // It is written as the Worker's slices: beginSave writes the parameters,
    // saveRows the next rows, and endSave ends the file; the page reads its messages
    // (Cancel among them) between slices. The rows are those of writeResultsFile.
    Outcome beginSave(const std::string& path) {
        m_saveNextRow = 0;
        return runCommand([&] {
            m_saver = std::make_unique<ResultsFileWriter>(path);
            m_saver->writeParameters(m_state);
        });
    }

    // `count` more rows; the rows written so far, rowCount() once all are.
    SaveStep saveRows(int count) {
        const ResultsTable& table = m_state.table();
        const int end = static_cast<int>(
            std::min<std::int64_t>(std::int64_t{m_saveNextRow} + count, table.rowCount()));
        SaveStep step;
        step.outcome = runCommand([&] {
            table.readRows(m_saveNextRow, end,
                           [this](std::string_view first, std::string_view second) {
                               m_saver->writeRow(first, second);
                           });
        });
        m_saveNextRow = step.outcome.error.empty() ? end : table.rowCount();
        step.rows = m_saveNextRow;
        return step;
    }

    Outcome endSave() {
        Outcome outcome = runCommand([&] { m_saver->commit(); });
        m_saver.reset();
        return outcome;
    }

    bool hasPlotPoint() const { return ionetta::hasPlotPoint(m_state.table(), m_separator); }

    PlotData plot(int columns) {
        const PlotSeries series =
            readPlotSeries(m_state.table(), m_separator, columns, m_plotThreads);
        PlotData data{{},          static_cast<double>(series.rowsPlotted),
                      series.xMin, series.xMax,
                      series.yMin, series.yMax};
        data.xy.reserve(series.points.size() * 2);
        for (const PlotPoint& point : series.points) {
            data.xy.push_back(point.x);
            data.xy.push_back(point.y);
        }
        return data;
    }

private:
    // Compute Multi-Values as far as the end of `slice`; the sweep's point count.
    std::int32_t sweepSlice(PointSpan slice) {
        TableSink table(m_state.table());
        SliceEngine engine(slice);
        runSweep(m_state, m_separator, table, engine);
        return engine.points();
    }

    char m_separator;
    CalculatorState m_state;
    std::unique_ptr<ResultsFileWriter> m_saver;
    int m_saveNextRow = 0;
    CellBlock m_copy{0, -1, 0, -1};
    int m_copyNextRow = 0;
    std::optional<BoundedBlockText> m_copyText;
    std::string m_copyRefusal;
    std::string m_copyPart;
    // One thread, the Worker's own: a page has no threads without cross-origin
    // isolation, which a file opened from disk does not have.
    WorkerPool m_plotThreads{1};
};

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

// A and B of water at `celsius` as field texts, or the error box's text.
struct WaterTexts {
    std::string a;
    std::string b;
    std::string error;
};

// The Temperature dialog's text, read by the core's one temperature reader.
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
    });
    texts.error = outcome.error;
    return texts;
}

// The texts of the page's own services and of its plot, with the page's separator.
struct PageTexts {
    std::string temperaturePrompt;  // the Temperature dialog's
    std::string startTemperature;   // and its first text
    double usualRangeEnd;
    std::string usualRangeLegend;
    std::string clipboardRefused;
    std::string copyImageRefused;
};

PageTexts pageTexts(const std::string& separator) {
    return {waterTemperaturePrompt(separator.front()),
            writeNumberText(25.0, separator.front()),
            plotUsualRangeEnd(),
            plotUsualRangeLegend(separator.front()),
            reportText(clipboardRefusedMessage),
            reportText(copyImageRefusedMessage)};
}

// The error box's text for a failure outside the core's commands, as the browser
// names it.
std::string pageFailureText(const std::string& what) {
    return reportText(std::string(pageFailureMessage) + (what.empty() ? "" : ": " + what));
}

// The Solution window's results for a composition, the prompt while it holds no
// term, or the error it shows with the term it names (in bytes of UTF-8; -1 for none).
struct SolutionResult {
    SolutionCells solution;
    std::string text;  // as Copy puts it on the clipboard
    std::string prompt;
    std::string error;
    int errorStart = -1;
    int errorLength = 0;
};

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

// The formulas the composition box offers for the word that ends the text before
// the cursor, and where that word starts (in bytes of UTF-8).
FormulaCompletion formulasFor(const std::string& beforeCursor, const std::string& separator) {
    return completeFormula(beforeCursor, beforeCursor.size(), separator.front());
}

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
};

SolutionTexts solutionTexts(const std::string& separator) {
    return {std::string(compositionExample),
            std::string(compositionPrompt),
            {solutionSaltColumns.begin(), solutionSaltColumns.end()},
            std::string(solutionTemperatureLabel),
            solutionTemperatureHelp(separator.front()),
            SolutionInput().temperature,
            std::string(osmoticCoefficientLabel),
            std::string(waterActivityLabel)};
}

}  // namespace ionetta::web

EMSCRIPTEN_BINDINGS(ionetta) {
    using namespace emscripten;
    using namespace ionetta;
    using namespace ionetta::web;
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
        .field("waterActivityLabel", &SolutionTexts::waterActivityLabel);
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
        .field("error", &WaterTexts::error);
    value_object<PageTexts>("PageTexts")
        .field("temperaturePrompt", &PageTexts::temperaturePrompt)
        .field("startTemperature", &PageTexts::startTemperature)
        .field("usualRangeEnd", &PageTexts::usualRangeEnd)
        .field("usualRangeLegend", &PageTexts::usualRangeLegend)
        .field("clipboardRefused", &PageTexts::clipboardRefused)
        .field("copyImageRefused", &PageTexts::copyImageRefused);
    value_object<PlotData>("PlotData")
        .field("xy", &PlotData::xy)
        .field("rowsPlotted", &PlotData::rowsPlotted)
        .field("xMin", &PlotData::xMin)
        .field("xMax", &PlotData::xMax)
        .field("yMin", &PlotData::yMin)
        .field("yMax", &PlotData::yMax);

    register_vector<std::vector<std::string>>("StringVectorVector");
    value_object<SolutionCells>("SolutionCells")
        .field("heading", &SolutionCells::heading)
        .field("ionicStrength", &SolutionCells::ionicStrength)
        .field("osmoticCoefficient", &SolutionCells::osmoticCoefficient)
        .field("waterActivity", &SolutionCells::waterActivity)
        .field("ions", &SolutionCells::ions)
        .field("salts", &SolutionCells::salts)
        .field("notes", &SolutionCells::notes);
    value_object<SolutionResult>("SolutionResult")
        .field("solution", &SolutionResult::solution)
        .field("text", &SolutionResult::text)
        .field("prompt", &SolutionResult::prompt)
        .field("error", &SolutionResult::error)
        .field("errorStart", &SolutionResult::errorStart)
        .field("errorLength", &SolutionResult::errorLength);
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
        .function("copiedPart", &Calculator::copiedPart)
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
    function("pitzerNoticeLines", &pitzerNoticeLines);
    function("solution", &solution);
    function("equations", &equations);
    function("formulasFor", &formulasFor);
    function("solutionTexts", &solutionTexts);
    function("waterTexts", &waterTexts);
    function("waterTextsAt", &waterTextsAt);
    function("pageTexts", &pageTexts);
    function("pageFailureText", &pageFailureText);
}
