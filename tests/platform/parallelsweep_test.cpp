// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/parallelsweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/commands.h"
#include "calc/number/errors.h"
#include "tests/calc/foreignarithmetic.h"

namespace ionetta {
namespace {

constexpr std::int32_t chunk = ParallelSweepEngine::chunkPoints;

// The length of the earlier sweep every case runs over, longer than any case, and
// a point late in a sweep. Under an emulator (a cross build's tests) a point costs
// some fifty times more, so there the earlier sweep is shorter, the late point
// earlier and the cases longer than a few chunks are left out; this machine's
// builds run them all.
#if defined(IONETTA_TESTS_UNDER_EMULATOR)
constexpr std::int32_t earlierSweepChunks = 6;
constexpr std::int32_t latePoint = 3 * chunk + 1234;
#else
constexpr std::int32_t earlierSweepChunks = 30;
constexpr std::int32_t latePoint = 17 * chunk + 1234;
#endif

struct SweepCase {
    std::string name;
    std::string imin;
    std::string imax;
    std::string interval;
    std::string z = "1";
};

std::string decimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Descending in steps of 0.5 to point `point`, the first whose ionic strength is
// below zero and fails there; the sweep goes on for two chunks beyond it.
SweepCase failingAt(const std::string& name, std::int32_t point) {
    return {name, decimal((point - 2) * 0.5),
            decimal((point - 2) * 0.5 - (point + 2 * chunk) * 0.5), "-0.5"};
}

// Descending in steps of 0.5 to its last point, `point`, the first below zero.
SweepCase failingLast(const std::string& name, std::int32_t point) {
    return {name, decimal((point - 2) * 0.5), "-0.5", "-0.5"};
}

// From 0 in steps of 0.5 with exactly `points` points.
SweepCase ascending(const std::string& name, std::int32_t points) {
    return {name, "0", decimal((points - 1) * 0.5), "0.5"};
}

std::vector<SweepCase> sweepCases() {
    std::vector<SweepCase> cases = {
        {"start-up texts", "0.000", "1", "0.001"},
        ascending("one point", 1),
        ascending("one chunk", chunk),
        ascending("one chunk and a point", chunk + 1),
        {"no point at all", "1", "0", "1"},
        {"unreadable Imin", "x", "1", "0.1"},
        {"unreadable z after the table is sized", "0", "1", "0.001", "zz"},
        failingAt("fails at the first point", 1),
        failingAt("fails at the second point", 2),
        failingAt("fails at a batch's last point", 64),
        failingAt("fails at a batch's first point", 65),
        failingAt("fails at a chunk's last point", chunk),
        failingAt("fails at a chunk's first point", chunk + 1),
        failingAt("fails at the third chunk's first point", 2 * chunk + 1),
        failingAt("fails late", latePoint),
        failingLast("fails at the last point, in the last chunk", 3 * chunk + 7),
    };
    // The long cases, up to 25 chunks.
    if (earlierSweepChunks > 25) {
        cases.insert(cases.end(), {
                                      ascending("many chunks", 23 * chunk + 7),
                                      {"fine step", "0", "1", "0.00001"},
                                      {"descending", "3", "-0.0000001", "-0.0001"},
                                  });
    }
    return cases;
}

// A table whose rows already hold the texts of an earlier, longer sweep, so that
// rows a sweep leaves alone can be told from rows it wrote.
CalculatorState stateAfterAnEarlierSweep() {
    CalculatorState state;
    state.setText(Field::Imin, "100");
    state.setText(Field::Imax, std::to_string(100 + earlierSweepChunks * chunk));
    state.setText(Field::Iinterval, "1");
    sweep(state, '.');
    return state;
}

struct Outcome {
    CalculatorState state;
    std::string error;  // the error's type and message, empty when none
};

// The sweep in order, or on the threads of `engine`.
Outcome sweepWith(const SweepCase& c, ParallelSweepEngine* engine = nullptr) {
    Outcome outcome{stateAfterAnEarlierSweep(), ""};
    outcome.state.setText(Field::Imin, c.imin);
    outcome.state.setText(Field::Imax, c.imax);
    outcome.state.setText(Field::Iinterval, c.interval);
    outcome.state.setText(Field::zvalue, c.z);
    try {
        if (engine != nullptr) {
            sweep(outcome.state, '.', *engine);
        } else {
            sweep(outcome.state, '.');
        }
    } catch (const Error& error) {
        outcome.error = std::string(typeid(error).name()) + ": " + error.what();
    }
    return outcome;
}

// Every cell the table stores, shown or not.
void expectSameTables(const ResultsTable& expected, const ResultsTable& actual) {
    ASSERT_EQ(actual.rowCount(), expected.rowCount());
    EXPECT_EQ(actual.fixedRowCount(), expected.fixedRowCount());
    const int rows = std::max(expected.rowCount(), earlierSweepChunks * chunk + 2);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < ResultsTable::columnCount; ++column) {
            if (actual.cell(column, row) != expected.cell(column, row)) {
                ADD_FAILURE() << "first difference at row " << row << ", column " << column << ": '"
                              << actual.cell(column, row) << "' instead of '"
                              << expected.cell(column, row) << "'";
                return;
            }
        }
    }
}

TEST(ParallelSweep, GivesTheSingleThreadSweepByteForByte) {
    for (const SweepCase& c : sweepCases()) {
        SCOPED_TRACE(c.name);
        const Outcome expected = sweepWith(c);
        for (unsigned threads : {1u, 2u, 3u, 5u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            WorkerPool pool(threads);
            ParallelSweepEngine engine(pool);
            const Outcome actual = sweepWith(c, &engine);
            EXPECT_EQ(actual.error, expected.error);
            expectSameTables(expected.state.table(), actual.state.table());
        }
    }
}

// Sweeps one over another, with texts of every length, show as on one thread.
TEST(ParallelSweep, StackedSweepsShowAsOnOneThread) {
    const std::vector<SweepCase> sweeps = {
        {"long texts", "100000000.12345678", "100000020", "0.00056"},
        {"short texts over long ones", "0", "10", "0.0003"},
        {"long texts again", "200000000.12345678", "200000001", "0.00002"},
    };
    CalculatorState expected = stateAfterAnEarlierSweep();
    CalculatorState actual = stateAfterAnEarlierSweep();
    WorkerPool pool(3);
    ParallelSweepEngine engine(pool);
    for (const SweepCase& c : sweeps) {
        SCOPED_TRACE(c.name);
        for (CalculatorState* state : {&expected, &actual}) {
            state->setText(Field::Imin, c.imin);
            state->setText(Field::Imax, c.imax);
            state->setText(Field::Iinterval, c.interval);
        }
        sweep(expected, '.');
        sweep(actual, '.', engine);
        expectSameTables(expected.table(), actual.table());
    }
    EXPECT_EQ(actual.table().cell(0, 1), "200000000.123457");
}

// The failing cases must really fail where they say, or the comparison above
// would prove less than it claims.
TEST(ParallelSweep, FailingCasesFailAtTheirPoint) {
    for (std::int32_t point : {1, 65, chunk + 1, latePoint}) {
        SCOPED_TRACE(point);
        const Outcome outcome = sweepWith(failingAt("", point));
        EXPECT_NE(outcome.error.find("InvalidOperationError"), std::string::npos) << outcome.error;
        const ResultsTable& table = outcome.state.table();
        EXPECT_EQ(table.rowCount(), point + 2 * chunk + 2);
        if (point > 1) {
            EXPECT_EQ(table.cell(0, point - 1), "0");
        }
        EXPECT_EQ(table.cell(0, point), std::to_string(100 + point - 1));
    }
}

// A sink that asks for the sweep to stop once it holds `rows` rows, or raises
// an error of its own then.
class StoppingSink : public SweepRowSink {
public:
    enum class Stop { cancel, raise };

    StoppingSink(SweepProgress& progress, std::size_t rows, Stop stop)
        : m_progress(progress), m_rows(rows), m_stop(stop) {}

    void appendRows(std::span<const SweepRow> rows) override {
        for (const SweepRow& row : rows) {
            taken.emplace_back(row.ionicStrength.view());
        }
        if (taken.size() >= m_rows) {
            if (m_stop == Stop::raise) {
                throw std::runtime_error("disk full");
            }
            m_progress.cancelRequested = true;
        }
    }

    std::vector<std::string> taken;

private:
    SweepProgress& m_progress;
    std::size_t m_rows;
    Stop m_stop;
};

SweepPlan planOf(const SweepCase& c) {
    CalculatorState state;
    state.setText(Field::Imin, c.imin);
    state.setText(Field::Imax, c.imax);
    state.setText(Field::Iinterval, c.interval);
    return {readSweepRange(state, '.'), readIonParameters(state, '.'), '.'};
}

// Cancelling ends the sweep before the next chunk, as a failure at that chunk's
// first point would; an error the sink raises ends it the same way and the pool
// serves the next sweep.
TEST(ParallelSweep, CancelOrASinkErrorEndsTheSweepAtAChunkEdge) {
    const SweepPlan plan = planOf(ascending("", 40 * chunk));
    for (unsigned threads : {1u, 2u, 3u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        WorkerPool pool(threads);
        for (std::size_t stopAfter :
             {std::size_t{1}, std::size_t(chunk), std::size_t(5 * chunk + 3)}) {
            SCOPED_TRACE(stopAfter);
            const std::size_t expectedRows = (stopAfter + chunk - 1) / chunk * chunk;

            SweepProgress progress;
            StoppingSink cancelling(progress, stopAfter, StoppingSink::Stop::cancel);
            ParallelSweepEngine engine(pool, &progress);
            EXPECT_THROW(engine.formRowsInto(plan, allPoints(plan.range), cancelling),
                         SweepCancelledError);
            EXPECT_EQ(cancelling.taken.size(), expectedRows);
            EXPECT_EQ(progress.points.load(), 40 * chunk);
            EXPECT_EQ(progress.pointsDone.load(), static_cast<std::int64_t>(expectedRows));

            SweepProgress unused;
            StoppingSink raising(unused, stopAfter, StoppingSink::Stop::raise);
            ParallelSweepEngine uncancelled(pool, &unused);
            EXPECT_THROW(uncancelled.formRowsInto(plan, allPoints(plan.range), raising),
                         std::runtime_error);
            EXPECT_EQ(raising.taken.size(), expectedRows);
        }
        SweepProgress progress;
        StoppingSink whole(progress, 40 * chunk + 1, StoppingSink::Stop::cancel);
        ParallelSweepEngine engine(pool, &progress);
        engine.formRowsInto(plan, allPoints(plan.range), whole);
        ASSERT_EQ(whole.taken.size(), std::size_t(40 * chunk));
        EXPECT_EQ(whole.taken.back(), decimal((40 * chunk - 1) * 0.5));
    }
}

// A run of points that starts anywhere is formed and checked as the same points of
// the whole sweep; a cancel asked before the start ends a check before its first point.
TEST(ParallelSweep, FormsAndChecksAnyRunOfPoints) {
    const SweepPlan plan = planOf(failingAt("", 3 * chunk + 5));
    std::vector<SweepRow> whole(static_cast<std::size_t>(4 * chunk));
    ASSERT_EQ(formSweepRows(plan, 1, 4 * chunk, whole).count, std::size_t(3 * chunk + 4));
    WorkerPool pool(3);
    for (const PointSpan points : {PointSpan{2, 3}, {100, 3 * chunk}, {chunk + 7, 4 * chunk}}) {
        SCOPED_TRACE(points.first);
        SweepProgress progress;
        StoppingSink rows(progress, 5 * chunk, StoppingSink::Stop::raise);
        ParallelSweepEngine engine(pool, &progress);
        const bool fails = points.end > 3 * chunk + 5;
        const std::size_t formedRows =
            fails ? std::size_t(3 * chunk + 5 - points.first) : std::size_t(points.size());
        if (fails) {
            EXPECT_THROW(engine.formRowsInto(plan, points, rows), InvalidOperationError);
        } else {
            engine.formRowsInto(plan, points, rows);
        }
        ASSERT_EQ(rows.taken.size(), formedRows);
        for (std::size_t i = 0; i < formedRows; ++i) {
            ASSERT_EQ(rows.taken[i], whole[points.first - 1 + i].ionicStrength.view()) << i;
        }
        const PointsOutcome checked = engine.checkPoints(plan, points);
        EXPECT_EQ(checked.count, formedRows);
        EXPECT_EQ(checked.failure != nullptr, fails);

        progress.cancelRequested = true;
        const PointsOutcome cancelled = engine.checkPoints(plan, points);
        EXPECT_EQ(cancelled.count, 0u);
        EXPECT_THROW(std::rethrow_exception(cancelled.failure), SweepCancelledError);
    }
}

// The largest sweep a table takes: its last chunk ends at the largest point number,
// where a batch of rows counted on in 32 bits would pass it. Row k's ionic strength
// is k - 1.
TEST(ParallelSweep, FormsTheLastChunksOfTheLargestSweep) {
    const SweepPlan plan = planOf({"largest", "0", "2147483645", "1"});
    ASSERT_EQ(plan.range.points, 2'147'483'646);
    const PointSpan points{plan.range.points + 1 - (2 * chunk + 100), plan.range.points + 1};
    const auto expectStrengths = [&](const std::vector<std::string>& taken) {
        ASSERT_EQ(taken.size(), std::size_t(points.size()));
        for (std::size_t i = 0; i < taken.size(); ++i) {
            ASSERT_EQ(taken[i], std::to_string(points.first - 1 + std::int64_t(i))) << i;
        }
    };
    WorkerPool pool(3);
    SweepProgress progress;
    ParallelSweepEngine engine(pool, &progress);
    StoppingSink rows(progress, std::size_t(points.size()) + 1, StoppingSink::Stop::raise);
    engine.formRowsInto(plan, points, rows);
    expectStrengths(rows.taken);
    const PointsOutcome checked = engine.checkPoints(plan, points);
    EXPECT_EQ(checked.count, std::size_t(points.size()));
    EXPECT_FALSE(checked.failure);

    // The table's reader with this engine, and with the in-order one.
    ResultsTable table;
    table.setRowCount(points.end);
    table.showSweep(plan, points.end);
    for (SweepEngine* reader : {static_cast<SweepEngine*>(&engine), &inOrderSweepEngine()}) {
        std::vector<std::string> read;
        table.readRows(
            points.first, points.end,
            [&](std::string_view strength, std::string_view) { read.emplace_back(strength); },
            *reader);
        expectStrengths(read);
    }
}

// A sweep cancelled before its first chunk is sized and headed as it asked, and
// shows the earlier sweep's rows from its first row on. (Cancels at later chunks are
// tried above through a sink, which the table's check shares.)
TEST(ParallelSweep, CancelledSweepLeavesTheRowsItDidNotReach) {
    const CalculatorState earlier = stateAfterAnEarlierSweep();
    CalculatorState state = stateAfterAnEarlierSweep();
    state.setText(Field::Imin, "0");
    state.setText(Field::Imax, "1");
    state.setText(Field::Iinterval, "0.00001");
    WorkerPool pool(2);
    SweepProgress progress;
    progress.cancelRequested = true;
    ParallelSweepEngine engine(pool, &progress);
    EXPECT_THROW(sweep(state, '.', engine), SweepCancelledError);
    const ResultsTable& table = state.table();
    EXPECT_EQ(table.rowCount(), 100'002);
    EXPECT_EQ(table.cell(0, 0), "Ionic Strength");
    for (int row : {1, 2, chunk + 1, 90'000}) {
        EXPECT_EQ(table.cell(0, row), earlier.table().cell(0, row)) << row;
        EXPECT_EQ(table.cell(1, row), earlier.table().cell(1, row)) << row;
    }
}

// The arithmetic's environment belongs to each thread: every worker sets the
// program's own before it forms a row.
TEST(ParallelSweep, EveryThreadSetsTheProgramsArithmetic) {
    const SweepCase c{"tie at a 53-bit significand", "0", "0.001", "0.000000005", "2"};
    const Outcome expected = sweepWith(c);
    WorkerPool pool(3);
    pool.run([](unsigned thread) {
        if (thread != 0) {
            testing::disturbTheArithmetic(0);
        }
    });
    ParallelSweepEngine engine(pool);
    const Outcome actual = sweepWith(c, &engine);
    EXPECT_EQ(actual.error, expected.error);
    expectSameTables(expected.state.table(), actual.state.table());
    // The double path's modes too, which no result of this sweep would show.
    std::atomic<int> foreign{0};
    pool.run([&](unsigned) {
        if (!testing::doubleArithmeticIsTheProgramsOwn()) {
            ++foreign;
        }
    });
    EXPECT_EQ(foreign, 0);
}

}  // namespace
}  // namespace ionetta
