// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/sweep/blocktext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "calc/number/numberreading.h"

namespace ionetta {
namespace {

SweepPlan planOf(const char* min, const char* interval, std::int32_t points) {
    const ActivityCoefficient coefficient(2, 0.5085, 0.3281, 6);
    return {{readNumberText(min, '.'), readNumberText(interval, '.'), points}, coefficient, '.'};
}

// A table showing a sweep of `points` over rows 1 onwards, under a header row.
ResultsTable sweptTable(std::int32_t points, const char* min = "0",
                        const char* interval = "0.001") {
    ResultsTable table;
    table.setRowCount(points + 1);
    table.setCell(0, 0, "Ionic Strength");
    table.setCell(1, 0, "Activity Coeff");
    table.showSweep(planOf(min, interval, points), points + 1);
    return table;
}

// An engine that fails the test if a row is formed: a refusal at once reads nothing.
class NoFormingEngine : public SweepEngine {
public:
    void formRowsInto(const SweepPlan&, PointSpan, SweepRowSink&) override {
        ADD_FAILURE() << "a row was formed";
    }
    PointsOutcome checkPoints(const SweepPlan&, PointSpan) override { return {}; }
};

std::string refusal(const CopyBound& bound) {
    try {
        throw CopyTooLargeError(bound.characters, bound.holder);
    } catch (const Error& error) {
        return reportText(error.what());
    }
}

TEST(BoundedBlockText, RefusalsPointToFileSave) {
    EXPECT_EQ(refusal(browserClipboard),
              "The selection is too large to copy: its text would be longer than the 536870888 "
              "characters a browser's clipboard takes. Select fewer rows, or save the table with "
              "File › Save.");
    EXPECT_EQ(refusal(desktopClipboard),
              "The selection is too large to copy: its text would be longer than the 2147483647 "
              "characters a desktop clipboard takes. Select fewer rows, or save the table with "
              "File › Save.");
}

// Whether a block is refused before a row is formed: only where its TABs and line
// feeds alone pass the bound.
TEST(BoundedBlockText, RefusesAtOnceOnlyWhatCannotFit) {
    constexpr std::int32_t largestSweep = std::numeric_limits<std::int32_t>::max() - 1;
    const ResultsTable table = sweptTable(largestSweep);
    const int lastRow = table.rowCount() - 1;
    struct Case {
        const char* name;
        CellBlock block;
        CopyBound bound;
        bool refusedAtOnce;
    };
    const Case cases[] = {
        {"Select All of the largest sweep", {0, 1, 0, lastRow}, desktopClipboard, true},
        {"two billion rows of both columns", {0, 1, 1, 2'000'000'000}, desktopClipboard, true},
        {"one column of two billion rows: one line feed a row fits",
         {1, 1, 1, 2'000'000'000},
         desktopClipboard,
         false},
        {"a column of the largest sweep: a line feed a row fits",
         {0, 0, 1, lastRow},
         desktopClipboard,
         false},
        {"10^8 rows of both columns", {0, 1, 1, 100'000'000}, desktopClipboard, false},
        {"10^8 rows of both columns in a browser", {0, 1, 1, 100'000'000}, browserClipboard, false},
        {"3 * 10^8 rows of both columns in a browser",
         {0, 1, 1, 300'000'000},
         browserClipboard,
         true},
        {"one cell of the last row", {1, 1, lastRow, lastRow}, CopyBound{0, "nothing"}, false},
        {"two cells against a bound of one character", {0, 1, 5, 5}, CopyBound{1, "x"}, true},
        {"two cells against a bound of two characters", {0, 1, 5, 5}, CopyBound{2, "x"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refusedAtOnce) {
            EXPECT_THROW(BoundedBlockText(c.block, c.bound), CopyTooLargeError);
        } else {
            EXPECT_NO_THROW(BoundedBlockText(c.block, c.bound));
        }
    }
    NoFormingEngine noForming;
    std::string text;
    EXPECT_THROW(
        appendBoundedBlockText(table, {0, 1, 0, lastRow}, desktopClipboard, text, noForming),
        CopyTooLargeError);
    EXPECT_EQ(text, "");
}

// The shortest text a block's sweeps allow is never longer than the text formed,
// whatever the sweep's decimals, and a block exactly as long as its bound is
// copied whole.
TEST(BoundedBlockText, ShortestLengthNeverPassesTheText) {
    struct Sweep {
        const char* min;
        const char* interval;
        std::int32_t points;
    };
    const Sweep sweeps[] = {
        {"0", "0.001", 10'000},
        {"0", "0.00000001", 1'000'000},
        {"0.00009", "0.00000001", 20'000},   // from E notation into fixed
        {"0.99", "0.00000001", 1'000'000},   // eight decimals across a whole number
        {"0.5", "0.000000001", 100'000},     // ten points a rounded value
        {"0.25", "0.000000000003", 10'000},  // thousands of points a rounded value
        {"1", "0.5", 10'000},                // at most one decimal
        {"3", "0.12345678", 10'000},
        {"0", "0.0001", 100'000},
        {"990", "0.00001", 800'000},  // up to 998: the last range bounded closely
        {"0", "0.3", 10'000},         // past 999: one character a text
        {"0", "0", 10'000},
        {"1200", "0.125", 10'000},  // from past 999
    };
    for (const Sweep& sweep : sweeps) {
        SCOPED_TRACE(std::string(sweep.min) + " by " + sweep.interval + ", " +
                     std::to_string(sweep.points) + " points");
        ResultsTable table = sweptTable(sweep.points, sweep.min, sweep.interval);
        // A text set over a sweep's row after the sweep shows instead of its cell.
        table.setCell(0, 7, "");
        table.setCell(1, 8, "set over the sweep");
        const int lastRow = table.rowCount() - 1;
        const CellBlock blocks[] = {{0, 1, 0, lastRow},
                                    {0, 0, 1, lastRow},
                                    {1, 1, 0, lastRow},
                                    {0, 1, 5, lastRow / 3},
                                    {0, 0, lastRow / 2, lastRow}};
        for (const CellBlock& block : blocks) {
            SCOPED_TRACE("columns " + std::to_string(block.firstColumn) + " to " +
                         std::to_string(block.lastColumn) + ", rows " +
                         std::to_string(block.firstRow) + " to " + std::to_string(block.lastRow));
            std::string whole;
            appendBlockText(table, block, block.firstRow, block.lastRow, whole);
            EXPECT_LE(BoundedBlockText::shortestLength(table, block), whole.size());
            EXPECT_GE(BoundedBlockText::shortestLength(table, block),
                      BoundedBlockText::shortestLength(block));
            std::string bounded;
            appendBoundedBlockText(table, block, CopyBound{whole.size(), "x"}, bounded);
            EXPECT_EQ(bounded, whole);
        }
    }
}

// 10^8 rows of a sweep from 0 to 1 by 10^-8 are longer than a browser's clipboard
// takes, though their TABs and line feeds alone are not: the first part refuses
// them before a row is formed. The coefficients alone, a few characters a row,
// are counted as they are formed.
TEST(BoundedBlockText, RefusesAtOnceTheRowsOfAFineSweep) {
    const ResultsTable table = sweptTable(100'000'000, "0", "0.00000001");
    const int lastRow = table.rowCount() - 1;
    struct Case {
        const char* name;
        CellBlock block;
        bool refusedAtOnce;
    };
    const Case cases[] = {
        {"Select All", {0, 1, 0, lastRow}, true},
        {"both columns of the sweep", {0, 1, 1, lastRow}, true},
        {"the ionic strengths", {0, 0, 1, lastRow}, true},
        {"the coefficients", {1, 1, 1, lastRow}, false},
    };
    NoFormingEngine noForming;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoundedBlockText bounded(c.block, browserClipboard);
        EXPECT_EQ(BoundedBlockText::shortestLength(table, c.block) > browserClipboard.characters,
                  c.refusedAtOnce);
        if (c.refusedAtOnce) {
            std::string text;
            EXPECT_THROW(
                bounded.append(table, c.block.firstRow, c.block.firstRow + 999, text, noForming),
                CopyTooLargeError);
            EXPECT_EQ(text, "");
            EXPECT_EQ(bounded.length(), 0U);
        }
    }
}

// A block counted while it is formed: the text stops before the line that would
// pass the bound, in one go and in parts alike, and a text exactly as long passes.
TEST(BoundedBlockText, StopsAtTheBoundWhileForming) {
    const ResultsTable table = sweptTable(1000);
    const CellBlock block{0, 1, 0, 1000};
    std::string whole;
    appendBlockText(table, block, 0, 1000, whole);
    const std::size_t length = whole.size();

    std::string exact;
    appendBoundedBlockText(table, block, CopyBound{length, "x"}, exact);
    EXPECT_EQ(exact, whole);

    const std::size_t shortest = BoundedBlockText::shortestLength(table, block);
    ASSERT_LT(shortest, length);
    for (const std::size_t bound :
         {std::size_t{0}, shortest - 1, shortest, (shortest + length) / 2, length - 1}) {
        SCOPED_TRACE("bound " + std::to_string(bound));
        if (bound < BoundedBlockText::shortestLength(block)) {
            EXPECT_THROW(BoundedBlockText(block, CopyBound{bound, "x"}), CopyTooLargeError);
            continue;
        }
        if (bound < shortest) {
            std::string refused;
            EXPECT_THROW(appendBoundedBlockText(table, block, CopyBound{bound, "x"}, refused),
                         CopyTooLargeError);
            EXPECT_EQ(refused, "");
            continue;
        }
        std::string inOneGo;
        EXPECT_THROW(appendBoundedBlockText(table, block, CopyBound{bound, "x"}, inOneGo),
                     CopyTooLargeError);
        EXPECT_LE(inOneGo.size(), bound);
        EXPECT_TRUE(whole.starts_with(inOneGo));
        EXPECT_EQ(inOneGo.back(), '\n');

        BoundedBlockText inParts(block, CopyBound{bound, "x"});
        std::string parts;
        bool refused = false;
        for (int first = 0; first <= 1000 && !refused; first += 97) {
            std::string part;
            try {
                inParts.append(table, first, std::min(first + 96, 1000), part);
            } catch (const CopyTooLargeError&) {
                refused = true;
            }
            parts += part;
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(parts, inOneGo);
        EXPECT_EQ(inParts.length(), inOneGo.size());
    }
}

}  // namespace
}  // namespace ionetta
