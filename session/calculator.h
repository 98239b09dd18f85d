// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One calculator state with its table, and its commands as the front end runs them:
// Compute Multi-Values, File › Save and Copy each in slices, between which the front
// end reads its messages (Cancel among them).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/state.h"
#include "calc/sweep/blocktext.h"
#include "files/resultsfile.h"
#include "platform/workerpool.h"
#include "plotdata/plotframe.h"
#include "session/outcome.h"

namespace ionetta::session {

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

// The curve with what the plot draws around it, by the plot's rules (plotdata/plotframe).
struct PlotData {
    std::vector<double> xy;  // x0, y0, x1, y1, ...
    double rowsPlotted;
    PlotFrame frame;
    std::string title;
    std::string curveName;
};

class Calculator {
public:
    explicit Calculator(const std::string& separator);
    ~Calculator();

    std::string separator() const { return std::string(1, m_separator); }

    // A field's text by its name (zvalue, ParamA, ...).
    std::string text(const std::string& field) const;
    void setText(const std::string& field, const std::string& text);

    Outcome calculate();

    // Compute Multi-Values: beginSweep reads the range and sizes the table; each
    // runSweepSlice computes the points first to last (excluded), 1 the first. The
    // table shows the sweep up to the end of the last slice run, so a Cancel between
    // slices leaves it as far as it got, and a failing point ends it where one whole
    // sweep would.
    SweepStart beginSweep();
    Outcome runSweepSlice(std::int32_t first, std::int32_t last);

    int rowCount() const { return m_state.table().rowCount(); }
    int fixedRowCount() const { return m_state.table().fixedRowCount(); }

    // The lines of rows first to last, both columns, for the grid to show.
    std::string rowLines(int first, int last) const;

    // Copy: the block's text is handed over part after part, each the lines of the
    // next rows: copyPart forms the next part, or the error box's text that ends
    // the copy, and copiedPart shows its bytes until the next call; an empty part
    // ends the text.
    void beginCopy(const CellBlock& block);
    std::string copyPart();
    std::string_view copiedPart() const { return m_copyPart; }
    // The rows of the block copied so far.
    int copiedRows() const { return m_copyNextRow - m_copy.firstRow; }

    // File › Save to `path`, in slices: beginSave writes the parameters, saveRows
    // the next `count` rows (the rows written so far, rowCount() once all are), and
    // endSave ends the file. The rows are those of writeResultsFile.
    Outcome beginSave(const std::string& path);
    SaveStep saveRows(int count);
    Outcome endSave();

    bool hasPlotPoint() const;
    PlotData plot(int columns);

private:
    std::int32_t sweepSlice(PointSpan slice);

    char m_separator;
    CalculatorState m_state;
    std::unique_ptr<ResultsFileWriter> m_saver;
    int m_saveNextRow = 0;
    CellBlock m_copy{0, -1, 0, -1};
    int m_copyNextRow = 0;
    std::optional<BoundedBlockText> m_copyText;
    std::string m_copyRefusal;
    std::string m_copyPart;
    // One thread, the caller's own: a page has no threads without cross-origin
    // isolation, which a file opened from disk does not have.
    WorkerPool m_plotThreads{1};
};

}  // namespace ionetta::session
