// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/sweep/resultstable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "calc/number/extended.h"

namespace ionetta {

namespace {

using RowTexts = std::array<std::string_view, ResultsTable::columnCount>;
using TextIterator = std::map<std::pair<int, int>, std::string>::const_iterator;

// Lays the texts set one by one in `row` over its cells. `text` is the first text
// of this row or a later one, and ends at the first of a later row.
void layTextsOver(int row, TextIterator& text, TextIterator end, RowTexts& cells) {
    for (; text != end && text->first.first == row; ++text) {
        cells[static_cast<std::size_t>(text->first.second)] = text->second;
    }
}

// Hands a sweep's rows on as they are formed, each under the texts set one by one
// over it.
class RowsUnderTexts final : public SweepRowSink {
public:
    RowsUnderTexts(int firstRow, TextIterator texts, TextIterator textsEnd,
                   const ResultsTable::RowVisitor& visit)
        : m_row(firstRow), m_text(texts), m_textsEnd(textsEnd), m_visit(visit) {}

    void appendRows(std::span<const SweepRow> rows) override {
        for (const SweepRow& row : rows) {
            RowTexts cells{row.ionicStrength.view(), row.coefficient.view()};
            layTextsOver(m_row, m_text, m_textsEnd, cells);
            m_visit(cells[0], cells[1]);
            ++m_row;
        }
    }

private:
    int m_row;
    TextIterator m_text;
    const TextIterator m_textsEnd;
    const ResultsTable::RowVisitor& m_visit;
};

// A kept sweep's row failed to form: the check that let the table keep the sweep
// was wrong. Left unsaid, the row's cells would simply be empty.
[[noreturn]] void checkedRowFailed(int row, const std::exception_ptr& failure) {
    if constexpr (stopsWhereACheckedRowFails) {
        std::string error;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::fprintf(stderr, "ionetta: row %d of a sweep the table keeps failed to form: %s\n", row,
                     error.c_str());
        std::abort();
    }
    std::rethrow_exception(failure);
}

}  // namespace

void ResultsTable::setRowCount(int count) {
    if (count <= 0) {
        count = 1;
    }
    if (m_fixedRowCount >= count) {
        m_fixedRowCount = count - 1;
    }
    m_rowCount = count;
}

std::string ResultsTable::cell(int column, int row) const {
    if (column < 0 || column >= columnCount || row < 0) {
        return {};
    }
    if (const auto text = m_texts.find({row, column}); text != m_texts.end()) {
        return text->second;
    }
    const Sweep* sweep = sweepOver(row);
    if (!sweep) {
        return {};
    }
    useProgramEnvironment();
    SweepRow formed;
    const PointsOutcome outcome = formSweepRows(sweep->plan, row, row + 1, {&formed, 1});
    if (outcome.failure) {
        checkedRowFailed(row, outcome.failure);
    }
    return std::string(column == 0 ? formed.ionicStrength.view() : formed.coefficient.view());
}

void ResultsTable::setCell(int column, int row, std::string_view text) {
    if (column < 0 || column >= columnCount || row < 0) {
        return;
    }
    m_texts.insert_or_assign({row, column}, std::string(text));
}

void ResultsTable::showSweep(const SweepPlan& plan, std::int32_t endRow) {
    if (endRow <= 1) {
        return;
    }
    while (!m_sweeps.empty() && m_sweeps.back().endRow <= endRow) {
        m_sweeps.pop_back();
    }
    m_sweeps.push_back({plan, endRow});
    m_texts.erase(m_texts.lower_bound({1, 0}), m_texts.lower_bound({endRow, 0}));
}

const ResultsTable::Sweep* ResultsTable::sweepOver(int row) const {
    if (row < 1) {
        return nullptr;
    }
    const auto hidden = std::partition_point(m_sweeps.begin(), m_sweeps.end(),
                                             [row](const Sweep& s) { return s.endRow > row; });
    return hidden == m_sweeps.begin() ? nullptr : &*std::prev(hidden);
}

std::uint64_t ResultsTable::shortestColumnLength(int column, int first, int last) const {
    std::uint64_t total = 0;
    for (int row = std::max(first, 0); row < last;) {
        const Sweep* sweep = sweepOver(row);
        const int end =
            !sweep ? (row == 0 && !m_sweeps.empty() ? 1 : last) : std::min(last, sweep->endRow);
        // The texts set over these rows count as they are; a sweep's row under one
        // is not shown.
        std::int64_t shown = std::int64_t{end} - row;
        for (auto text = m_texts.lower_bound({row, 0}), texts = m_texts.lower_bound({end, 0});
             text != texts; ++text) {
            if (text->first.second == column) {
                total += text->second.size();
                --shown;
            }
        }
        if (sweep) {
            // A sweep's cell is never empty: "0" at the least.
            total += column == 0 ? shortestIonicStrengthLength(sweep->plan.range, {row, end}, shown)
                                 : static_cast<std::uint64_t>(shown);
        }
        row = end;
    }
    return total;
}

int ResultsTable::firstRowWithText(int from) const {
    from = std::max(from, 0);
    int first = -1;
    if (const auto text = m_texts.lower_bound({from, 0}); text != m_texts.end()) {
        first = text->first.first;
    }
    const int swept = std::max(from, 1);
    if (!m_sweeps.empty() && swept < m_sweeps.front().endRow && (first < 0 || swept < first)) {
        first = swept;
    }
    return first;
}

int ResultsTable::lastRowWithText(int before) const {
    int last = -1;
    if (const auto text = m_texts.lower_bound({before, 0}); text != m_texts.begin()) {
        last = std::prev(text)->first.first;
    }
    if (!m_sweeps.empty() && before > 1) {
        last = std::max(last, std::min(before, m_sweeps.front().endRow) - 1);
    }
    return last;
}

void ResultsTable::readStretches(int first, int last, const RowVisitor& visit,
                                 const SweepStretchReader& readSweepRows) const {
    useProgramEnvironment();
    for (int row = std::max(first, 0); row < last;) {
        const Sweep* sweep = sweepOver(row);
        if (!sweep) {
            // Row 0 lies before every sweep, any other row after them all.
            const int end = row == 0 && !m_sweeps.empty() ? 1 : last;
            readTextRows(row, end, visit);
            row = end;
            continue;
        }
        const int end = std::min(last, sweep->endRow);
        readSweepRows(*sweep, row, end);
        row = end;
    }
}

void ResultsTable::readRows(int first, int last, const RowVisitor& visit,
                            SweepEngine& engine) const {
    readStretches(first, last, visit, [&](const Sweep& sweep, int from, int to) {
        RowsUnderTexts rows(from, m_texts.lower_bound({from, 0}), m_texts.lower_bound({to, 0}),
                            visit);
        engine.formRowsInto(sweep.plan, {from, to}, rows);
    });
}

void ResultsTable::readRows(int first, int last, const RowVisitor& visit, SweepRowSink& sweepRows,
                            SweepEngine& engine) const {
    readStretches(first, last, visit, [&](const Sweep& sweep, int from, int to) {
        for (int row = from; row < to;) {
            const auto text = m_texts.lower_bound({row, 0});
            const int textRow = text != m_texts.end() ? std::min(text->first.first, to) : to;
            if (row < textRow) {
                engine.formRowsInto(sweep.plan, {row, textRow}, sweepRows);
                row = textRow;
            } else {
                RowsUnderTexts under(row, text, m_texts.lower_bound({row + 1, 0}), visit);
                engine.formRowsInto(sweep.plan, {row, row + 1}, under);
                ++row;
            }
        }
    });
}

void ResultsTable::readTextRows(int first, int last, const RowVisitor& visit) const {
    TextIterator text = m_texts.lower_bound({first, 0});
    for (int row = first; row < last; ++row) {
        // Empty texts that still point somewhere, as every text a reader is handed does.
        RowTexts cells{"", ""};
        layTextsOver(row, text, m_texts.end(), cells);
        visit(cells[0], cells[1]);
    }
}

}  // namespace ionetta
