// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/calculator.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "calc/commands.h"
#include "plotdata/plotseries.h"

namespace ionetta::session {

namespace {

// The front end runs a sweep as slices of its points, one command each, and reads its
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

// A copied block is handed over in parts of so many rows, so that memory never
// holds more than one part, however large the block.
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

Calculator::Calculator(const std::string& separator)
    : m_separator(separator.empty() ? '.' : separator.front()), m_state(m_separator) {}

Calculator::~Calculator() = default;

std::string Calculator::text(const std::string& field) const {
    return m_state.text(fieldNamed(field));
}

void Calculator::setText(const std::string& field, const std::string& text) {
    m_state.setText(fieldNamed(field), text);
}

Outcome Calculator::calculate() {
    return runCommand([this] { ionetta::calculate(m_state, m_separator); });
}

SweepStart Calculator::beginSweep() {
    SweepStart start;
    start.outcome = runCommand([&] { start.points = sweepSlice({1, 1}); });
    return start;
}

Outcome Calculator::runSweepSlice(std::int32_t first, std::int32_t last) {
    return runCommand([&] { sweepSlice({first, last}); });
}

std::string Calculator::rowLines(int first, int last) const {
    std::string text;
    appendBlockText(m_state.table(), {0, 1, first, last}, first, last, text);
    return text;
}

void Calculator::beginCopy(const CellBlock& block) {
    m_copy = block;
    m_copyNextRow = block.firstColumn <= block.lastColumn ? block.firstRow : block.lastRow + 1;
    m_copyText.reset();
    // A block too large from the start is refused by the first part.
    m_copyRefusal = runCommand([&] { m_copyText.emplace(block, browserClipboard); }).error;
}

std::string Calculator::copyPart() {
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

Outcome Calculator::beginSave(const std::string& path) {
    m_saveNextRow = 0;
    return runCommand([&] {
        m_saver = std::make_unique<ResultsFileWriter>(path);
        m_saver->writeParameters(m_state);
    });
}

SaveStep Calculator::saveRows(int count) {
    const ResultsTable& table = m_state.table();
    const int end = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{m_saveNextRow} + count, table.rowCount()));
    SaveStep step;
    step.outcome = runCommand([&] {
        table.readRows(m_saveNextRow, end, [this](std::string_view first, std::string_view second) {
            m_saver->writeRow(first, second);
        });
    });
    m_saveNextRow = step.outcome.error.empty() ? end : table.rowCount();
    step.rows = m_saveNextRow;
    return step;
}

Outcome Calculator::endSave() {
    Outcome outcome = runCommand([&] { m_saver->commit(); });
    m_saver.reset();
    return outcome;
}

bool Calculator::hasPlotPoint() const {
    return ionetta::hasPlotPoint(m_state.table(), m_separator);
}

PlotData Calculator::plot(int columns) {
    const PlotSeries series = readPlotSeries(m_state.table(), m_separator, columns, m_plotThreads);
    PlotData data{{},
                  static_cast<double>(series.rowsPlotted),
                  plotFrame(series),
                  plotTitle(m_state),
                  plotCurveName(series.rowsPlotted)};
    data.xy.reserve(series.points.size() * 2);
    for (const PlotPoint& point : series.points) {
        data.xy.push_back(point.x);
        data.xy.push_back(point.y);
    }
    return data;
}

// Compute Multi-Values as far as the end of `slice`; the sweep's point count.
std::int32_t Calculator::sweepSlice(PointSpan slice) {
    TableSink table(m_state.table());
    SliceEngine engine(slice);
    runSweep(m_state, m_separator, table, engine);
    return engine.points();
}

}  // namespace ionetta::session
