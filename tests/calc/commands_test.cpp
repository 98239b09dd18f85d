// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calc/number/errors.h"
#include "tests/calc/foreignarithmetic.h"

namespace ionetta {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

CalculatorState stateWith(std::initializer_list<std::pair<Field, const char*>> texts) {
    CalculatorState state;
    for (const auto& [field, text] : texts) {
        state.setText(field, text);
    }
    return state;
}

Rows dataRows(const ResultsTable& table) {
    Rows rows;
    for (int row = 1; row < table.rowCount(); ++row) {
        rows.emplace_back(table.cell(0, row), table.cell(1, row));
    }
    return rows;
}

std::string errorOf(void (*command)(CalculatorState&, char), CalculatorState& state,
                    char separator = '.') {
    try {
        command(state, separator);
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

TEST(Calculate, GivesTheRoundedCoefficient) {
    struct Case {
        const char* name;
        Field field;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"start-up texts", Field::zvalue, "1", "0.7696"},
        {"zero ionic strength", Field::Ionic_Strength, "0", "1"},
        {"divalent ion", Field::zvalue, "2", "0.3508"},
        {"negative charge", Field::zvalue, "-2", "0.3508"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorState state = stateWith({{c.field, c.text}});
        calculate(state, '.');
        EXPECT_EQ(state.text(Field::activity_coeff), c.expected);
        calculate(state, '.');  // pressing again replaces the result with the same
        EXPECT_EQ(state.text(Field::activity_coeff), c.expected);
    }
}

TEST(Calculate, FailureLeavesTheResultAndStopsAtTheFirstBadField) {
    CalculatorState state = stateWith({{Field::Ionic_Strength, "-0.1"}});
    EXPECT_THROW(calculate(state, '.'), InvalidOperationError);
    EXPECT_EQ(state.text(Field::activity_coeff), "0");

    state = stateWith({{Field::ParamA, "abc"}, {Field::Radius, "xyz"}});
    EXPECT_EQ(errorOf(calculate, state), "'abc' is not a valid number");

    state = stateWith({{Field::Ionic_Strength, "1e400"}});
    EXPECT_THROW(calculate(state, '.'), OverflowError);
}

// An arithmetic environment left by other code must not change a result: each
// command sets the program's environment first. With a 53-bit significand the
// middle point's product below would be an exact tie and read 0.
TEST(Commands, SetTheirOwnArithmeticEnvironment) {
    const auto expected = [] {
        CalculatorState state = stateWith({{Field::zvalue, "2"}});
        calculate(state, '.');
        return state.text(Field::activity_coeff);
    }();
    for (int variant = 0; variant < testing::disturbances; ++variant) {
        SCOPED_TRACE(variant);
        CalculatorState state = stateWith({{Field::zvalue, "2"},
                                           {Field::Imin, "0"},
                                           {Field::Imax, "0.00000001"},
                                           {Field::Iinterval, "0.000000005"}});
        testing::disturbTheArithmetic(variant);
        calculate(state, '.');
        EXPECT_EQ(state.text(Field::activity_coeff), expected);
        EXPECT_TRUE(testing::doubleArithmeticIsTheProgramsOwn());
        testing::disturbTheArithmetic(variant);
        sweep(state, '.');
        EXPECT_EQ(state.table().cell(0, 2), "1E-8");
        EXPECT_TRUE(testing::doubleArithmeticIsTheProgramsOwn());
    }
}

// Under a comma locale the start-up texts are written with commas, so the first
// press of either button works; a full-stop locale keeps them byte for byte.
TEST(StartupTexts, AreWrittenWithTheSeparatorInForce) {
    struct Case {
        char separator;
        std::vector<std::string> texts;  // zvalue to activity_coeff
        const char* coefficient;
        const char* secondStrength;
    };
    const Case cases[] = {
        {'.',
         {"1", "0.5092", "0.3286", "4.0", "0.1", "0.000", "1", "0.001", "0"},
         "0.7696",
         "0.001"},
        {',',
         {"1", "0,5092", "0,3286", "4,0", "0,1", "0,000", "1", "0,001", "0"},
         "0,7696",
         "0,001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separator);
        CalculatorState state(c.separator);
        for (std::size_t i = 0; i < allFields.size(); ++i) {
            EXPECT_EQ(state.text(allFields[i]), c.texts[i]);
        }
        calculate(state, c.separator);
        EXPECT_EQ(state.text(Field::activity_coeff), c.coefficient);
        sweep(state, c.separator);
        EXPECT_EQ(state.table().rowCount(), 1002);
        EXPECT_EQ(state.table().cell(0, 2), c.secondStrength);
    }
}

// The error names the field it could not read: the first unreadable one in the
// command's order of reading.
TEST(Commands, ConversionErrorNamesItsField) {
    struct Case {
        const char* name;
        void (*command)(CalculatorState&, char);
        std::vector<Field> unreadable;
        Field reported;
    };
    const Case cases[] = {
        {"calculate, ion parameter",
         calculate,
         {Field::Radius, Field::Ionic_Strength},
         Field::Radius},
        {"calculate, ionic strength", calculate, {Field::Ionic_Strength}, Field::Ionic_Strength},
        {"sweep, range before parameters",
         sweep,
         {Field::zvalue, Field::Iinterval},
         Field::Iinterval},
        {"sweep, parameter", sweep, {Field::ParamB}, Field::ParamB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorState state;
        for (const Field field : c.unreadable) {
            state.setText(field, "x");
        }
        try {
            c.command(state, '.');
            ADD_FAILURE() << "no error";
        } catch (const FieldConversionError& error) {
            EXPECT_EQ(error.field(), c.reported);
            EXPECT_STREQ(error.what(), "'x' is not a valid number");
        }
    }
}

TEST(Calculate, FollowsTheDecimalSeparator) {
    CalculatorState state;
    EXPECT_EQ(errorOf(calculate, state, ','), "'0.5092' is not a valid number");
    state = stateWith({{Field::ParamA, "0,5092"},
                       {Field::ParamB, "0,3286"},
                       {Field::Radius, "4,0"},
                       {Field::Ionic_Strength, "0,1"}});
    calculate(state, ',');
    EXPECT_EQ(state.text(Field::activity_coeff), "0,7696");
}

TEST(Sweep, StartUpTextsFillTheDefaultTable) {
    CalculatorState state;
    sweep(state, '.');
    const ResultsTable& table = state.table();
    ASSERT_EQ(table.rowCount(), 1002);
    EXPECT_EQ(table.fixedRowCount(), 1);
    EXPECT_EQ(table.cell(0, 0), "Ionic Strength");
    EXPECT_EQ(table.cell(1, 0), "Activity Coeff");
    const std::vector<std::tuple<int, const char*, const char*>> expected{
        {1, "0", "1"},          {2, "0.001", "0.965"},  {3, "0.002", "0.9517"},
        {4, "0.003", "0.9419"}, {101, "0.1", "0.7696"}, {1001, "1", "0.6025"},
    };
    for (const auto& [row, ionic, coefficient] : expected) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.cell(0, row), ionic);
        EXPECT_EQ(table.cell(1, row), coefficient);
    }
    EXPECT_EQ(state.text(Field::activity_coeff), "0");
}

TEST(Sweep, PointCountRoundsToTheNearestWholeStep) {
    struct Case {
        const char* name;
        const char* min;
        const char* max;
        const char* interval;
        Rows rows;
    };
    const Case cases[] = {
        {"one point", "0.5", "0.5", "0.1", {{"0.5", "0.6507"}}},
        {"stops short of the end",
         "0",
         "1",
         "0.3",
         {{"0", "1"}, {"0.3", "0.6884"}, {"0.6", "0.6376"}, {"0.9", "0.6096"}}},
        {"passes the end", "0", "1", "0.6", {{"0", "1"}, {"0.6", "0.6376"}, {"1.2", "0.5907"}}},
        {"quotient a hair under the tie",
         "0",
         "1",
         "0.4",
         {{"0", "1"}, {"0.4", "0.667"}, {"0.8", "0.6175"}}},
        {"eight-decimal product above the tie",
         "0",
         "0.00000001",
         "0.000000005",
         {{"0", "1"}, {"1E-8", "0.9999"}, {"1E-8", "0.9999"}}},
        {"eight-decimal exact tie",
         "0",
         "0.001953125",
         "0.001953125",
         {{"0", "1"}, {"0.00195312", "0.9522"}}},
        {"descending with an exact step",
         "1",
         "0",
         "-0.25",
         {{"1", "0.6025"}, {"0.75", "0.622"}, {"0.5", "0.6507"}, {"0.25", "0.702"}, {"0", "1"}}},
        {"descending step whose error cancels",
         "0.2",
         "0",
         "-0.1",
         {{"0.2", "0.7188"}, {"0.1", "0.7696"}, {"0", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorState state =
            stateWith({{Field::Imin, c.min}, {Field::Imax, c.max}, {Field::Iinterval, c.interval}});
        sweep(state, '.');
        EXPECT_EQ(dataRows(state.table()), c.rows);
    }
}

TEST(Sweep, DescendingToZeroByAnInexactStepFailsAtTheLastPoint) {
    CalculatorState state;
    sweep(state, '.');  // the last row of the default table, to see it survive
    state = stateWith({{Field::Imin, "1"}, {Field::Imax, "0"}, {Field::Iinterval, "-0.1"}});
    state.table().setCell(0, 11, "old");
    EXPECT_THROW(sweep(state, '.'), InvalidOperationError);
    const ResultsTable& table = state.table();
    ASSERT_EQ(table.rowCount(), 12);
    const char* coefficients[] = {"0.6025", "0.6096", "0.6175", "0.6268", "0.6376",
                                  "0.6507", "0.667",  "0.6884", "0.7188", "0.7696"};
    const char* strengths[] = {"1", "0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"};
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(table.cell(0, row), strengths[row - 1]);
        EXPECT_EQ(table.cell(1, row), coefficients[row - 1]);
    }
    EXPECT_EQ(table.cell(0, 11), "old");
    EXPECT_EQ(table.cell(1, 11), "");

    // A smaller step ends a hair above zero instead, and so succeeds.
    state = stateWith({{Field::Imin, "0.1"}, {Field::Imax, "0"}, {Field::Iinterval, "-0.01"}});
    sweep(state, '.');
    EXPECT_EQ(state.table().cell(0, 11), "0");
}

TEST(Sweep, NegativePointCountCutsTheTableToItsHeader) {
    CalculatorState state =
        stateWith({{Field::Imin, "1"}, {Field::Imax, "0"}, {Field::Iinterval, "0.1"}});
    sweep(state, '.');
    EXPECT_EQ(state.table().rowCount(), 1);
    EXPECT_EQ(state.table().fixedRowCount(), 0);
    EXPECT_EQ(state.table().cell(0, 0), "Ionic Strength");

    state.setText(Field::zvalue, "z");  // parameters are still read
    EXPECT_EQ(errorOf(sweep, state), "'z' is not a valid number");
}

TEST(Sweep, BadRangeLeavesTheTableUntouched) {
    struct Case {
        const char* name;
        const char* min;
        const char* max;
        const char* interval;
        std::string error;
    };
    const Case cases[] = {
        {"zero step", "0", "1", "0", "Floating-point division by zero"},
        {"zero step on an empty range", "1", "1", "0", "Invalid floating-point operation"},
        {"step count beyond 64 bits", "0", "1e300", "1e-300", "Invalid floating-point operation"},
        {"unreadable field", "0", "x", "0.1", "'x' is not a valid number"},
        {"more rows than the table counts", "0", "2147483646", "1",
         "A sweep of 2147483647 points does not fit in the table, which holds at most "
         "2147483646 points"},
        {"step count at the top of the 64-bit range", "1", "9223372036854775808", "1",
         "A sweep of 9223372036854775808 points does not fit in the table, which holds at "
         "most 2147483646 points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorState state =
            stateWith({{Field::Imin, c.min}, {Field::Imax, c.max}, {Field::Iinterval, c.interval}});
        state.table().setCell(0, 1, "kept");
        EXPECT_EQ(errorOf(sweep, state), c.error);
        EXPECT_EQ(state.table().rowCount(), 5);
        EXPECT_EQ(state.table().cell(0, 0), "");
        EXPECT_EQ(state.table().cell(0, 1), "kept");
    }
}

// The table keeps a sweep as its plan, so a sweep of any length fits it.
TEST(Sweep, AHundredMillionPointsFitTheTable) {
    CalculatorState state = stateWith({{Field::Iinterval, "0.00000001"}});
    sweep(state, '.');
    ASSERT_EQ(state.table().rowCount(), 100'000'002);
    EXPECT_EQ(state.table().cell(0, 100'000'001), "1");
    EXPECT_EQ(state.table().cell(0, 12'345'679), "0.12345678");
    CalculatorState atTheEnd = stateWith({{Field::Ionic_Strength, "1"}});
    calculate(atTheEnd, '.');
    EXPECT_EQ(state.table().cell(1, 100'000'001), atTheEnd.text(Field::activity_coeff));
}

TEST(Sweep, FailureInARowKeepsTheRowsBefore) {
    CalculatorState state = stateWith({{Field::Imin, "-0.5"}});
    state.table().setCell(1, 1, "old");
    EXPECT_THROW(sweep(state, '.'), InvalidOperationError);
    EXPECT_EQ(state.table().rowCount(), 1502);
    EXPECT_EQ(state.table().cell(0, 0), "Ionic Strength");
    EXPECT_EQ(state.table().cell(1, 1), "old");
    EXPECT_EQ(state.table().cell(0, 2), "");
}

// Rows are formed a batch at a time; a failure inside a later batch still leaves
// every row before it written, the same texts as each point gives on its own.
TEST(Sweep, FailureInsideALaterBatchKeepsEveryRowBeforeIt) {
    CalculatorState state = stateWith(
        {{Field::Imin, "0.0995"}, {Field::Imax, "-0.0105"}, {Field::Iinterval, "-0.001"}});
    for (int row = 1; row <= 111; ++row) {
        state.table().setCell(0, row, "old");
    }
    EXPECT_THROW(sweep(state, '.'), InvalidOperationError);
    const SweepRange range = readSweepRange(state, '.');
    ASSERT_EQ(range.points, 111);
    const SweepPlan plan{range, readIonParameters(state, '.'), '.'};
    SweepRow expected[1];
    for (int row = 1; row <= 100; ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(formSweepRows(plan, row, row + 1, expected).count, 1u);
        EXPECT_EQ(state.table().cell(0, row), expected[0].ionicStrength.view());
        EXPECT_EQ(state.table().cell(1, row), expected[0].coefficient.view());
    }
    EXPECT_EQ(state.table().cell(0, 100), "0.0005");
    EXPECT_EQ(state.table().cell(0, 101), "old");
    EXPECT_EQ(state.table().cell(0, 111), "old");
}

TEST(Sweep, ShorterAndFailedSweepsLeaveOlderTextsInPlace) {
    CalculatorState state;
    sweep(state, '.');
    state.setText(Field::Imax, "0.01");
    sweep(state, '.');
    EXPECT_EQ(state.table().rowCount(), 12);
    state.setText(Field::Imax, "1");
    state.setText(Field::zvalue, "bad");
    EXPECT_THROW(sweep(state, '.'), ConversionError);
    const ResultsTable& table = state.table();
    EXPECT_EQ(table.rowCount(), 1002);
    EXPECT_EQ(table.cell(0, 11), "0.01");
    EXPECT_EQ(table.cell(1, 11), "0.9016");
    EXPECT_EQ(table.cell(0, 12), "0.011");
    EXPECT_EQ(table.cell(0, 1001), "1");
}

TEST(Sweep, FollowsTheDecimalSeparator) {
    CalculatorState state;
    state.table().setCell(0, 1, "kept");
    EXPECT_EQ(errorOf(sweep, state, ','), "'0.000' is not a valid number");
    EXPECT_EQ(state.table().cell(0, 1), "kept");
    state = stateWith({{Field::Imin, "0"},
                       {Field::Imax, "0,002"},
                       {Field::Iinterval, "0,001"},
                       {Field::ParamA, "0,5092"},
                       {Field::ParamB, "0,3286"},
                       {Field::Radius, "4"}});
    sweep(state, ',');
    EXPECT_EQ(dataRows(state.table()), (Rows{{"0", "1"}, {"0,001", "0,965"}, {"0,002", "0,9517"}}));
}

}  // namespace
}  // namespace ionetta
