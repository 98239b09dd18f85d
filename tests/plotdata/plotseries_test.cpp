// SPDX-License-Identifier: GPL-3.0-or-later
#include "plotdata/plotseries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"
#include "calc/sweep/resultstable.h"
#include "platform/workerpool.h"

namespace ionetta {
namespace {

TEST(PlotSeries, SkipsRowsWhoseCellsAreNoNumbers) {
    struct Case {
        const char* name;
        std::vector<std::string> cells;  // column 0, column 1, row after row
        bool fixedRow;
        char separator;
        std::vector<PlotPoint> points;
    };
    const Case cases[] = {
        {"header, empty and text cells",
         {"Ionic Strength", "Activity Coeff", "0", "1", "", "0.9", "0.002", "", "abc", "0.5",
          "0.003", "0.9419"},
         true,
         '.',
         {{0, 1}, {0.003, 0.9419}}},
        {"cut header as an ordinary row",
         {"Ionic Strength", "Activity Coeff", "0.001", "0.965"},
         false,
         '.',
         {{0.001, 0.965}}},
        {"comma separator",
         {"Ionic Strength", "Activity Coeff", "0,001", "0,965", "0.002", "0,9517"},
         true,
         ',',
         {{0.001, 0.965}}},
        {"only the header", {"Ionic Strength", "Activity Coeff", "", ""}, true, '.', {}},
    };
    WorkerPool callingThreadOnly(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsTable table;
        const int rows = static_cast<int>(c.cells.size() / 2);
        table.setRowCount(rows);
        if (!c.fixedRow) {
            table.setRowCount(1);
            table.setRowCount(rows);
        }
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            table.setCell(static_cast<int>(i % 2), static_cast<int>(i / 2), c.cells[i]);
        }
        const PlotSeries series = readPlotSeries(table, c.separator, 100, callingThreadOnly);
        EXPECT_EQ(series.points, c.points);
        EXPECT_EQ(series.rowsPlotted, static_cast<std::int64_t>(c.points.size()));
        EXPECT_EQ(hasPlotPoint(table, c.separator), !c.points.empty());
    }
}

// A table of a few hundred thousand rows, enough for several parts on each thread,
// written as a sweep writes: ionic strengths with eight decimals, coefficients with
// four, here and there a cell that is no number.
//
// Or kept as sweeps do: a cancelled one over most rows, a shorter one over it, and
// a few texts set over both; the last rows are empty.
ResultsTable tableOfShape(const std::string& shape, char separator) {
    constexpr int rows = 400'001;
    std::mt19937 random(2026);
    ResultsTable table;
    table.setRowCount(rows);
    table.setCell(0, 0, "Ionic Strength");
    table.setCell(1, 0, "Activity Coeff");
    if (shape == "swept") {
        const ActivityCoefficient ion(2, 0.5085, 0.3281, 6);
        table.showSweep({{0, 0.00001, rows - 1}, ion, separator}, rows - 20'000);
        table.showSweep({{0.5, -0.000001, 100'000}, ion, separator}, 90'001);
        for (int row = 3; row < rows; row += 39'997) {
            table.setCell(row % 2, row, row % 3 ? "" : "abc");
        }
        return table;
    }
    const auto write = [&](int column, int row, std::int64_t units, int decimals) {
        NumberText text;
        writeNumberText(RoundedValue{units, decimals}, separator, text);
        table.setCell(column, row, text.view());
    };
    for (int row = 1; row < rows; ++row) {
        std::int64_t x = row * 250;
        // Few values, so that columns hold equal extremes in several parts.
        std::int64_t y = 9'000 - row / 40 + static_cast<std::int64_t>(random() % 3);
        if (shape == "descending") {
            x = (rows - row) * 250;
        } else if (shape == "unordered") {
            x = static_cast<std::int64_t>(random() % 100'000'000);
        } else if (shape == "beyond the ends") {
            x = row == 1 || row == rows - 1 ? 50'000'000 + row : row * 250;
        } else if (shape == "spikes and steps") {
            y = row % 50'021 == 0 ? 20'000 : 1'000 * (row / 100'000);
        }
        write(0, row, x, 8);
        write(1, row, y, 4);
    }
    for (int row = 1; row < rows; row += 997) {
        // The last is a number with the other separator.
        const char* const noNumbers[] = {"", "abc", "Ionic Strength", "1.5.2",
                                         separator == '.' ? "0,5" : "0.5"};
        table.setCell(row % 2, row, noNumbers[(row / 997) % 5]);
    }
    if (shape == "cut") {
        // The rows below the cut keep their texts out of sight; the header row becomes
        // an ordinary row.
        table.setRowCount(1);
        table.setRowCount(rows - 100'000);
        table.setCell(1, 7, "1.5");
    }
    return table;
}

class PlotSeriesOfShape : public testing::TestWithParam<std::tuple<std::string, char>> {};

// The reading in parts on several threads, with the quick number reader, against
// the plainest one: the full reader row after row, then the decimation.
TEST_P(PlotSeriesOfShape, ReadingInPartsIsTheRowByRowReading) {
    const auto& [shape, separator] = GetParam();
    const ResultsTable table = tableOfShape(shape, separator);
    std::vector<PlotPoint> points;
    for (int row = table.fixedRowCount(); row < table.rowCount(); ++row) {
        const auto x = readNumberTextIfAny(table.cell(0, row), separator);
        const auto y = readNumberTextIfAny(table.cell(1, row), separator);
        if (x && y) {
            points.push_back({*x, *y});
        }
    }
    ASSERT_GT(points.size(), 250'000U);
    const auto [lowestX, highestX] =
        std::minmax_element(points.begin(), points.end(),
                            [](const PlotPoint& a, const PlotPoint& b) { return a.x < b.x; });
    const auto [lowestY, highestY] =
        std::minmax_element(points.begin(), points.end(),
                            [](const PlotPoint& a, const PlotPoint& b) { return a.y < b.y; });

    WorkerPool fourThreads(4);
    WorkerPool callingThreadOnly(1);
    for (const int columns : {7, 1920}) {
        SCOPED_TRACE(columns);
        MinMaxDecimator expected(lowestX->x, highestX->x, columns);
        for (const PlotPoint& point : points) {
            expected.add(point.x, point.y);
        }
        for (WorkerPool* pool : {&fourThreads, &callingThreadOnly}) {
            SCOPED_TRACE(pool->threadCount());
            const PlotSeries series = readPlotSeries(table, separator, columns, *pool);
            EXPECT_EQ(series.points, expected.points());
            EXPECT_EQ(series.rowsPlotted, static_cast<std::int64_t>(points.size()));
            EXPECT_EQ(series.xMin, lowestX->x);
            EXPECT_EQ(series.xMax, highestX->x);
            EXPECT_EQ(series.yMin, lowestY->y);
            EXPECT_EQ(series.yMax, highestY->y);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlotSeriesOfShape,
                         testing::Combine(testing::Values("sweep", "swept", "spikes and steps",
                                                          "descending", "unordered",
                                                          "beyond the ends", "cut"),
                                          testing::Values('.', ',')),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name + (std::get<1>(info.param) == '.' ? "_point" : "_comma");
                         });

}  // namespace
}  // namespace ionetta
