// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/sweep/sweeprows.h"

namespace ionetta {

// Whether the program stops at once when a row of a sweep, checked to form without
// failing, fails all the same (a fault of the program, not of what was typed),
// rather than raising the row's error: in debug builds and sanitizer builds, where
// such a stop is what the tests are to catch.
#if !defined(NDEBUG) || defined(IONETTA_SANITIZED)
inline constexpr bool stopsWhereACheckedRowFails = true;
#else
inline constexpr bool stopsWhereACheckedRowFails = false;
#endif

// The two-column results table (the window's StringGrid1). Cell texts are kept
// independently of the row count: rows cut off by a smaller count keep their
// texts out of sight and show them again when a larger count brings them back.
//
// A sweep may cover two billion rows, yet every row of it is a function of the
// sweep's plan and the row's index. So the table keeps what its texts mean rather
// than the texts: each sweep as its plan, whose rows are formed when they are
// read, by the one row former every sweep uses; and the few texts set one by one
// (the header, the start-up rows). A table of any length takes a few hundred
// bytes, and reading a row takes the same time wherever it lies.
class ResultsTable {
public:
    static constexpr int columnCount = 2;
    static constexpr int startupRowCount = 5;

    int rowCount() const noexcept { return m_rowCount; }
    int fixedRowCount() const noexcept { return m_fixedRowCount; }

    // A count of zero or below becomes 1; a count not above the fixed rows lowers
    // them, and nothing ever raises them again.
    void setRowCount(int count);

    // The empty text for a cell never written. A sweep's row that fails to form,
    // although the sweep was checked before showSweep kept it, stops debug and
    // sanitizer builds (stopsWhereACheckedRowFails); others raise the point's error,
    // as readRows does.
    std::string cell(int column, int row) const;
    void setCell(int column, int row, std::string_view text);

    // From now on rows 1 to endRow - 1 show the points of the same numbers of the
    // sweep `plan`; the caller has checked (by the sweep engine) that each of them
    // forms without failing. The rows from endRow on keep what they showed.
    void showSweep(const SweepPlan& plan, std::int32_t endRow);

    // Takes a row's two texts, which live until it returns.
    using RowVisitor = std::function<void(std::string_view, std::string_view)>;
    // Hands rows first to last - 1 to `visit`, in order; a sweep's rows are formed
    // by `engine`, which may form them on other threads but hands them over one at
    // a time.
    void readRows(int first, int last, const RowVisitor& visit,
                  SweepEngine& engine = inOrderSweepEngine()) const;
    // The same rows in the same order, where a sweep's rows under no text set one by
    // one go to `sweepRows` as the engine forms them, so that a file's writer takes
    // them as it takes a sweep's; every other row goes to `visit`.
    void readRows(int first, int last, const RowVisitor& visit, SweepRowSink& sweepRows,
                  SweepEngine& engine) const;

    // The least total length the texts of `column` in rows first to last - 1 can
    // have, found from the sweeps' plans and the texts set one by one without
    // forming a row: so a block too long for the clipboard is refused at once.
    std::uint64_t shortestColumnLength(int column, int first, int last) const;

    // The first row from `from` on, and the last row before `before`, that holds a
    // text (a sweep's or one set); -1 where there is none. So a reader skips the empty
    // stretches of a table in one step.
    int firstRowWithText(int from) const;
    int lastRowWithText(int before) const;

    // Forming a sweep's rows needs the program's arithmetic environment: cell and
    // readRows set it on the calling thread, as the commands do.

private:
    struct Sweep {
        SweepPlan plan;
        std::int32_t endRow;
    };
    using TextKey = std::pair<int, int>;  // row, column

    // The newest sweep over `row`, or none.
    const Sweep* sweepOver(int row) const;
    // Rows first to last - 1 with no sweep under them: the texts set one by one.
    void readTextRows(int first, int last, const RowVisitor& visit) const;
    // Rows first to last - 1 in order: the stretches with no sweep under them go to
    // `visit`, each stretch of one sweep (its rows from, to - 1) to `readSweepRows`.
    using SweepStretchReader = std::function<void(const Sweep& sweep, int from, int to)>;
    void readStretches(int first, int last, const RowVisitor& visit,
                       const SweepStretchReader& readSweepRows) const;

    int m_rowCount = startupRowCount;
    int m_fixedRowCount = 1;
    // Oldest first. Each covers fewer rows than every older one: a sweep that covers
    // as many as an older one hides all of it, and the older one is dropped. So the
    // sweep of a row is found by a binary search, and the list never outgrows the
    // distinct lengths of the sweeps still in sight.
    std::vector<Sweep> m_sweeps;
    // The texts set one by one, each newer than any sweep over its row (a sweep
    // drops the texts of the rows it covers).
    std::map<TextKey, std::string> m_texts;
};

}  // namespace ionetta
