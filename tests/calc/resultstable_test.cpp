// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/sweep/resultstable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/commands.h"
#include "calc/number/errors.h"
#include "calc/number/numberreading.h"
#include "calc/state.h"

namespace ionetta {
namespace {

TEST(ResultsTable, StartsWithFiveEmptyRowsUnderOneFixedRow) {
    const ResultsTable table;
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.fixedRowCount(), 1);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < ResultsTable::columnCount; ++column) {
            EXPECT_EQ(table.cell(column, row), "");
        }
    }
}

TEST(ResultsTable, RowCountRules) {
    ResultsTable table;
    table.setRowCount(5);  // unchanged count leaves the fixed row alone
    EXPECT_EQ(table.fixedRowCount(), 1);
    table.setRowCount(-4);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.fixedRowCount(), 0);
    table.setRowCount(0);  // already one row: nothing happens
    EXPECT_EQ(table.rowCount(), 1);
    table.setRowCount(1001);
    EXPECT_EQ(table.rowCount(), 1001);
    EXPECT_EQ(table.fixedRowCount(), 0);  // never raised again
}

TEST(ResultsTable, TextsCutOffByASmallerCountComeBack) {
    ResultsTable table;
    table.setCell(0, 3, "0.003");
    table.setCell(1, 4, "0.9419");
    table.setRowCount(3);
    EXPECT_EQ(table.fixedRowCount(), 1);
    table.setRowCount(5);
    EXPECT_EQ(table.cell(0, 3), "0.003");
    EXPECT_EQ(table.cell(1, 4), "0.9419");
}

TEST(ResultsTable, KeepsTextsOfAnyLength) {
    ResultsTable table;
    const std::string longText = "-1.23456789012345E-300";
    const std::string exactlyInline(15, 'x');
    table.setCell(0, 1, longText);
    table.setCell(1, 1, exactlyInline);
    table.setCell(0, 2, longText + "!");
    EXPECT_EQ(table.cell(0, 1), longText);
    EXPECT_EQ(table.cell(1, 1), exactlyInline);
    table.setCell(0, 1, "short");  // a long text replaced by a short one and back
    EXPECT_EQ(table.cell(0, 1), "short");
    table.setCell(0, 1, std::string(1000, 'y'));
    EXPECT_EQ(table.cell(0, 1), std::string(1000, 'y'));
    EXPECT_EQ(table.cell(0, 2), longText + "!");
    table.setCell(0, 7, "beyond the rows");
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.cell(0, 7), "beyond the rows");
    EXPECT_EQ(table.cell(0, 100), "");
}

// What a table of sweeps must show, kept the plain way: every row's texts, formed
// when its sweep runs and overwritten by later sweeps up to their end.
class EagerTable {
public:
    void sweep(const SweepPlan& plan, std::int32_t endRow) {
        std::vector<SweepRow> rows(static_cast<std::size_t>(std::max(endRow - 1, 0)));
        ASSERT_EQ(formSweepRows(plan, 1, endRow, rows).count, rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            m_rows[static_cast<int>(i) + 1] = {std::string(rows[i].ionicStrength.view()),
                                               std::string(rows[i].coefficient.view())};
        }
    }
    void setCell(int column, int row, const std::string& text) {
        (column == 0 ? m_rows[row].first : m_rows[row].second) = text;
    }
    std::string cell(int column, int row) const {
        const auto found = m_rows.find(row);
        return found == m_rows.end() ? ""
               : column == 0         ? found->second.first
                                     : found->second.second;
    }

private:
    std::map<int, std::pair<std::string, std::string>> m_rows;
};

SweepPlan planOf(const char* min, const char* interval, std::int32_t points, char separator = '.') {
    const ActivityCoefficient coefficient(2, 0.5085, 0.3281, 6);
    return {
        {readNumberText(min, '.'), readNumberText(interval, '.'), points}, coefficient, separator};
}

// Every row up to `rows`, by cell and by readRows, equals the plain table's texts.
void expectTexts(const ResultsTable& table, const EagerTable& expected, int rows) {
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(table.cell(0, row), expected.cell(0, row));
        EXPECT_EQ(table.cell(1, row), expected.cell(1, row));
    }
    int row = 0;
    table.readRows(0, rows, [&](std::string_view first, std::string_view second) {
        SCOPED_TRACE("read row " + std::to_string(row));
        EXPECT_EQ(first, expected.cell(0, row));
        EXPECT_EQ(second, expected.cell(1, row));
        ++row;
    });
    EXPECT_EQ(row, rows);
}

// Each step: a sweep shown up to endRow, or a text set into a cell.
struct Step {
    std::optional<SweepPlan> plan;
    std::int32_t endRow = 0;
    int column = 0;
    int row = 0;
    const char* text = "";
};

Step sweepTo(const SweepPlan& plan, std::int32_t endRow) {
    return {plan, endRow};
}

Step text(int column, int row, const char* text) {
    return {std::nullopt, 0, column, row, text};
}

TEST(ResultsTable, ShowsEachRowFromTheNewestSweepOrTextOverIt) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a shorter sweep over a longer one leaves the rest in place",
         {sweepTo(planOf("0", "0.001", 1001), 1002), sweepTo(planOf("0.5", "0.01", 20), 21)}},
        {"a sweep failing early over a longer one",
         {sweepTo(planOf("0", "0.001", 5000), 5001), sweepTo(planOf("0.2", "0.0001", 5000), 7)}},
        {"a longer sweep hides the shorter ones wholly",
         {sweepTo(planOf("0", "0.01", 30), 31), sweepTo(planOf("0", "0.1", 10), 11),
          sweepTo(planOf("1", "0.5", 50), 51)}},
        {"the comma between two sweeps",
         {sweepTo(planOf("0", "0.25", 40, ','), 41), sweepTo(planOf("0", "0.125", 9, '.'), 10)}},
        {"texts set over a sweep, and a later sweep over them",
         {sweepTo(planOf("0", "0.001", 100), 101), text(0, 0, "Ionic Strength"),
          text(1, 50, "kept"), text(0, 120, "beyond"), sweepTo(planOf("0", "0.5", 20), 21),
          text(1, 10, "over the newest")}},
        {"many sweeps, each shorter than the one before",
         [] {
             std::vector<Step> steps;
             for (std::int32_t end = 300; end > 1; end -= 7) {
                 steps.push_back(sweepTo(planOf("0.001", "0.003", end, end % 2 ? ',' : '.'), end));
             }
             return steps;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsTable table;
        EagerTable expected;
        int rows = 0;
        for (const Step& step : c.steps) {
            if (!step.plan) {
                table.setCell(step.column, step.row, step.text);
                expected.setCell(step.column, step.row, step.text);
                rows = std::max(rows, step.row + 1);
            } else {
                table.showSweep(*step.plan, step.endRow);
                expected.sweep(*step.plan, step.endRow);
                rows = std::max(rows, step.endRow);
            }
        }
        expectTexts(table, expected, rows + 2);
    }
}

// Reading rows from the middle of a sweep or beyond it gives the same texts as
// reading them with the rest.
TEST(ResultsTable, ReadsAnyRunOfRows) {
    ResultsTable table;
    table.setCell(0, 0, "head");
    table.showSweep(planOf("0", "0.001", 10000), 10001);
    table.showSweep(planOf("0.3", "0.0007", 100), 51);
    table.setCell(1, 60, "set");
    for (const auto& [first, last] :
         {std::pair{0, 1}, {7, 8}, {49, 53}, {5000, 10010}, {9999, 10001}}) {
        int row = first;
        table.readRows(first, last, [&](std::string_view a, std::string_view b) {
            EXPECT_EQ(a, table.cell(0, row)) << row;
            EXPECT_EQ(b, table.cell(1, row)) << row;
            ++row;
        });
        EXPECT_EQ(row, last);
    }
    EXPECT_EQ(table.cell(1, 60), "set");
    EXPECT_EQ(table.cell(0, 10000), "9.999");
}

// The largest sweep a table takes, 2 147 483 646 points: row k shows point k, whose
// ionic strength k - 1 is a whole number, so Calculate given that text gives the
// row's coefficient. Only the rows read are formed, so its last rows cost little.
constexpr std::int32_t mostPoints = 2'147'483'646;

std::pair<std::string, std::string> maximalSweepRow(int row) {
    CalculatorState state('.');
    state.setText(Field::zvalue, "2");
    state.setText(Field::ParamA, "0.5085");
    state.setText(Field::ParamB, "0.3281");
    state.setText(Field::Radius, "6");
    state.setText(Field::Ionic_Strength, std::to_string(row - 1));
    calculate(state, '.');
    return {std::to_string(row - 1), state.text(Field::activity_coeff)};
}

TEST(ResultsTable, ReadsTheLastRowsOfTheLargestSweep) {
    ResultsTable table;
    table.setRowCount(mostPoints + 1);
    table.showSweep(planOf("0", "1", mostPoints), mostPoints + 1);
    // The last rows, from the first whose batch of rows would end past the largest
    // point number.
    const int first = mostPoints - 70;
    for (int row = first; row <= mostPoints; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const auto [strength, coefficient] = maximalSweepRow(row);
        ASSERT_EQ(table.cell(0, row), strength);
        ASSERT_EQ(table.cell(1, row), coefficient);
    }
    int row = first;
    table.readRows(first, mostPoints + 1,
                   [&](std::string_view strength, std::string_view coefficient) {
                       SCOPED_TRACE("read row " + std::to_string(row));
                       const auto expected = maximalSweepRow(row);
                       EXPECT_EQ(strength, expected.first);
                       EXPECT_EQ(coefficient, expected.second);
                       ++row;
                   });
    EXPECT_EQ(row, mostPoints + 1);
    // Beyond the sweep: the end of the rows a table counts.
    EXPECT_EQ(table.cell(0, mostPoints + 1), "");
}

// A kept sweep is one whose points were checked; a row that fails to form anyway
// must not show as an empty cell.
TEST(ResultsTable, ARowOfAKeptSweepThatFailsIsNoEmptyCell) {
    ResultsTable table;
    // Kept unchecked: from I = -0.25 on, the points fail until I reaches 0.
    table.showSweep(planOf("-0.25", "0.125", 5), 6);
    EXPECT_EQ(table.cell(0, 3), "0");
    if constexpr (stopsWhereACheckedRowFails) {
        EXPECT_DEATH(table.cell(1, 1), "row 1 of a sweep the table keeps failed to form");
    } else {
        EXPECT_THROW(table.cell(1, 1), Error);
    }
}

}  // namespace
}  // namespace ionetta
