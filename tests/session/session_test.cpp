// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/commands.h"
#include "files/resultsfile.h"
#include "session/texts.h"
#include "tests/files/filetestsupport.h"

namespace ionetta::session {
namespace {

using FieldTexts = std::vector<std::pair<std::string, std::string>>;

void setTexts(Calculator& calculator, const FieldTexts& texts) {
    for (const auto& [field, text] : texts) {
        calculator.setText(field, text);
    }
}

CalculatorState stateWith(const FieldTexts& texts) {
    CalculatorState state('.');
    for (const auto& [name, text] : texts) {
        for (Field field : allFields) {
            if (fieldName(field) == name) {
                state.setText(field, text);
            }
        }
    }
    return state;
}

// A sweep run slice by slice and stopped after some of them, as the page's Cancel
// stops it, against the same fields swept in one command. The failing sweep is the CLI's
// (tests/cli/cases.txt): its fourth point, I = -0.001, fails.
struct SlicedSweepCase {
    const char* name;
    FieldTexts texts;
    std::int32_t points;             // that beginSweep reports
    std::vector<std::int32_t> cuts;  // where each slice ends (excluded)
    std::string error;               // of the last slice run
};

std::vector<SlicedSweepCase> slicedSweepCases() {
    const FieldTexts tenPoints{{"Imin", "0.01"}, {"Imax", "0.1"}, {"Iinterval", "0.01"}};
    const FieldTexts failingAtFour{{"Imin", "0.002"}, {"Imax", "-1"}, {"Iinterval", "-0.001"}};
    return {
        {"cancelled after two slices", tenPoints, 10, {4, 7}, ""},
        {"every slice run", tenPoints, 10, {2, 3, 11}, ""},
        {"one point a slice, cancelled after the first", tenPoints, 10, {2}, ""},
        {"the slice holding a failing point ends the sweep",
         failingAtFour,
         1003,
         {3, 6},
         "Invalid floating-point operation."},
    };
}

TEST(SessionTest, ASweepInSlicesLeavesTheTableAsFarAsItGot) {
    for (const SlicedSweepCase& test : slicedSweepCases()) {
        SCOPED_TRACE(test.name);
        Calculator calculator(".");
        setTexts(calculator, test.texts);
        const SweepStart start = calculator.beginSweep();
        EXPECT_EQ(start.outcome.error, "");
        EXPECT_EQ(start.points, test.points);
        Outcome outcome;
        std::int32_t first = 1;
        for (const std::int32_t end : test.cuts) {
            outcome = calculator.runSweepSlice(first, end);
            first = end;
        }
        EXPECT_EQ(outcome.error, test.error);

        // The whole sweep in one command: the table keeps its size, and the rows past
        // the point the slices reached stay empty.
        CalculatorState whole = stateWith(test.texts);
        try {
            sweep(whole, '.');
        } catch (const Error&) {
        }
        const int reached = test.error.empty() ? whole.table().fixedRowCount() + first - 1
                                               : whole.table().rowCount();
        ASSERT_EQ(calculator.rowCount(), whole.table().rowCount());
        std::string expected;
        appendBlockText(whole.table(), {0, 1, 0, reached - 1}, 0, reached - 1, expected);
        for (int row = reached; row < whole.table().rowCount(); ++row) {
            expected += "\t\n";
        }
        EXPECT_EQ(calculator.rowLines(0, calculator.rowCount() - 1), expected);
    }
}

class SessionSaveTest : public testing::FilesTest {};

// File › Save written a few rows a slice gives the file one Save writes.
TEST_F(SessionSaveTest, ASaveInSlicesWritesTheWholeFile) {
    struct Case {
        const char* name;
        FieldTexts texts;
        bool swept;
        int rowsASlice;
    };
    const FieldTexts shortSweep{{"Imin", "0.01"}, {"Imax", "0.5"}, {"Iinterval", "0.01"}};
    const Case cases[] = {
        {"the start-up table, two rows a slice", {}, false, 2},
        {"a sweep, seven rows a slice", shortSweep, true, 7},
        {"a sweep, all rows in one slice", shortSweep, true, 1000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Calculator calculator(".");
        setTexts(calculator, test.texts);
        CalculatorState whole = stateWith(test.texts);
        if (test.swept) {
            const SweepStart start = calculator.beginSweep();
            ASSERT_EQ(calculator.runSweepSlice(1, start.points + 1).error, "");
            sweep(whole, '.');
        }
        const std::string sliced = folder / "sliced.txt";
        ASSERT_EQ(calculator.beginSave(sliced).error, "");
        SaveStep step;
        int slices = 0;
        do {
            step = calculator.saveRows(test.rowsASlice);
            ASSERT_EQ(step.outcome.error, "");
            ++slices;
        } while (step.rows < calculator.rowCount());
        EXPECT_EQ(slices, (calculator.rowCount() + test.rowsASlice - 1) / test.rowsASlice);
        ASSERT_EQ(calculator.endSave().error, "");

        const std::string once = folder / "once.txt";
        writeResultsFile(whole, once);
        EXPECT_EQ(testing::readBytes(sliced), testing::readBytes(once));
        if (!test.swept) {
            EXPECT_EQ(testing::readBytes(sliced), testing::startupResultsFile());
        }
    }
}

// A failure reaches the front end as the error box's text, with the field to take
// the user to where a field's text could not be read.
TEST_F(SessionSaveTest, AFailureBecomesTheErrorBoxText) {
    const std::string missing = folder / "no such folder/results.txt";
    struct Case {
        const char* name;
        FieldTexts texts;
        Outcome (*command)(Calculator&, const std::string&);
        Outcome expected;
    };
    const Case cases[] = {
        {"a field text that is no number names its field",
         {{"zvalue", "abc"}},
         [](Calculator& calculator, const std::string&) { return calculator.calculate(); },
         {"'abc' is not a valid number.", "zvalue"}},
        {"a sweep's range that is no number",
         {{"Imax", "1,5"}},
         [](Calculator& calculator, const std::string&) { return calculator.beginSweep().outcome; },
         {"'1,5' is not a valid number.", "Imax"}},
        {"a file that cannot be made names its path and the system's reason",
         {},
         [](Calculator& calculator, const std::string& path) { return calculator.beginSave(path); },
         {"Cannot create '" + missing + "': No such file or directory.", ""}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Calculator calculator(".");
        setTexts(calculator, test.texts);
        const Outcome outcome = test.command(calculator, missing);
        EXPECT_EQ(outcome.error, test.expected.error);
        EXPECT_EQ(outcome.field, test.expected.field);
    }
    EXPECT_EQ(waterTextsAt("150", ".").error,
              "'150' is outside 0 to 100 degrees Celsius, where A and B of water are known.");
}

}  // namespace
}  // namespace ionetta::session

namespace ionetta::session {
namespace {

TEST(SessionSolutionTest, ATypedScaleGivesTheDensityAndTheMolarIonicStrength) {
    // 2 mol/L CaCl2: I = 6 mol/L; 1.16626 kg/L by tests/calc/solutioncurve_reference.py.
    const SolutionResult result =
        solutionOnScale("2 CaCl2", "pitzer", "molar", "", "", "25", false, ".");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.solution.density, "1.16626");
    EXPECT_EQ(result.useIonicStrength, "6.00000000");
    EXPECT_NE(result.useNote.find("converted from mol/kg"), std::string::npos);
    const SolutionResult refused =
        solutionOnScale("0.1 NaCl 0.1 RbCl", "pitzer", "molar", "", "", "25", false, ".");
    EXPECT_NE(refused.error.find("RbCl"), std::string::npos);
    EXPECT_EQ(refused.errorStart, 9);
    EXPECT_EQ(refused.errorLength, 8);
}

TEST(SessionSolutionTest, ACurveOfOneSaltAt25DegreesComesWithItsMeasurements) {
    const CurveData curve = solutionCurve("1 NaCl", "pitzer", "", "", "", "25", false, "6", 6, ".");
    ASSERT_EQ(curve.error, "");
    EXPECT_EQ(curve.factors, (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(curve.salts, std::vector<std::string>{"NaCl"});
    EXPECT_EQ(curve.molalities[0], curve.factors);
    EXPECT_EQ(curve.meanGammas[0], curve.molalMeanGammas[0]);
    EXPECT_NEAR(curve.densities[1], 1.03612, 5e-6);
    ASSERT_EQ(curve.measured.size(), 2u);
    EXPECT_EQ(curve.measured[0].source, "Hamer and Wu 1972");
    EXPECT_EQ(curve.measured[0].molalities.size(), curve.measured[0].meanGammas.size());
    EXPECT_DOUBLE_EQ(curve.usualRangeEnd, 6);

    // The Debye-Hueckel family's y+- drawn against molality is converted: c / (m rho_w)
    // is 0.98180672212656608 at 1 mol/kg NaCl.
    const CurveData davies =
        solutionCurve("1 NaCl", "davies", "molal", "0.5092", "0.3286", "25", false, "1", 1, ".");
    ASSERT_EQ(davies.error, "");
    EXPECT_NEAR(davies.molalities[0][1], 1, 1e-12);
    EXPECT_NEAR(davies.molalMeanGammas[0][1] / davies.meanGammas[0][1], 0.98180672212656608, 1e-12);

    EXPECT_NE(solutionCurve("1 NaCl", "pitzer", "", "", "", "25", false, "6", 0, ".").error, "");
    EXPECT_NE(solutionCurve("1 NaCl", "pitzer", "", "", "", "25", false, "0", 5, ".").error, "");
}

}  // namespace
}  // namespace ionetta::session
