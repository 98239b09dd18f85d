// SPDX-License-Identifier: GPL-3.0-or-later
// The two commands on any field texts: Calculate, then one or two sweeps on the
// same calculator state, with the number of points the target lets a sweep
// compute held small.
//
// Input: lines ended by LF. A first line starting with "," selects the comma as
// the decimal separator, any other the point. The next eight lines are the texts
// of zvalue, ParamA, ParamB, Radius, Ionic_Strength, Imin, Imax and Iinterval
// (fields without a line keep their start-up texts); three more lines, when
// present, are Imin, Imax and Iinterval of a second sweep.
//
// Beside the sanitizers, each command is checked for what it promises: every
// failure is one of the program's own errors, a failed command leaves what it
// had not reached, the table keeps its header and row count, and every text
// written reads back as a number written the same way.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/commands.h"
#include "calc/number/errors.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"
#include "calc/state.h"
#include "calc/sweep/resultstable.h"
#include "fuzz/fuzzcheck.h"

namespace {

using ionetta::CalculatorState;
using ionetta::Field;
using ionetta::ResultsTable;
using ionetta::fuzz::check;
using ionetta::fuzz::fail;
using ionetta::fuzz::shown;

// The longest sweep the target runs.
constexpr std::int32_t mostPoints = 2000;
constexpr std::array sweepFields{Field::Imin, Field::Imax, Field::Iinterval};

struct Input {
    char separator = '.';
    std::vector<std::string_view> fieldTexts;   // in the order of ionetta::allFields
    std::vector<std::string_view> secondSweep;  // Imin, Imax, Iinterval
};

Input inputOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    Input input;
    if (!lines.empty() && lines[0].starts_with(',')) {
        input.separator = ',';
    }
    for (std::size_t i = 1; i < lines.size() && i <= 8; ++i) {
        input.fieldTexts.push_back(lines[i]);
    }
    for (std::size_t i = 9; i < lines.size() && i <= 11; ++i) {
        input.secondSweep.push_back(lines[i]);
    }
    return input;
}

std::string fieldsShown(const CalculatorState& state) {
    std::string text;
    for (const Field field : ionetta::allFields) {
        text += std::string(ionetta::fieldName(field)) + "=" + shown(state.text(field)) + " ";
    }
    return text;
}

// The kind of a failure; anything but the program's own kinds is a finding.
enum class Kind { none, conversion, invalidOperation, divisionByZero, overflow, sweepTooLarge };

Kind kindOf(const ionetta::Error& error) {
    if (dynamic_cast<const ionetta::ConversionError*>(&error)) {
        return Kind::conversion;
    }
    if (dynamic_cast<const ionetta::InvalidOperationError*>(&error)) {
        return Kind::invalidOperation;
    }
    if (dynamic_cast<const ionetta::DivisionByZeroError*>(&error)) {
        return Kind::divisionByZero;
    }
    if (dynamic_cast<const ionetta::OverflowError*>(&error)) {
        return Kind::overflow;
    }
    if (dynamic_cast<const ionetta::SweepTooLargeError*>(&error)) {
        return Kind::sweepTooLarge;
    }
    fail("every error is one of the program's kinds", error.what());
}

// Decimals a number text shows: those after the separator, less the exponent.
long long decimalsShown(std::string_view text, char separator) {
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find(separator);
    const long long fraction =
        point == std::string_view::npos ? 0 : static_cast<long long>(mantissa.size() - point - 1);
    const long long exponent =
        e == std::string_view::npos ? 0 : std::stoll(std::string(text.substr(e + 1)));
    return fraction - exponent;
}

// Where in the state a text stands, spelled out only for a report.
struct Place {
    const std::string& fields;
    std::string_view what;
    int row = -1;

    std::string shownWith(std::string_view text) const {
        return std::string(what) + (row >= 0 ? " row " + std::to_string(row) : "") + " " +
               shown(text) + " after " + fields;
    }
};

// A text a command wrote for a value rounded to `decimals`: it reads back, shows
// no more decimals than that, and the double it reads as writes as the same text.
double checkRoundedText(std::string_view text, char separator, int decimals, const Place& place) {
    double value = 0;
    try {
        value = ionetta::readNumberText(text, separator);
    } catch (const ionetta::Error& error) {
        fail("a text a command wrote reads back", place.shownWith(text) + ": " + error.what());
    }
    if (ionetta::writeNumberText(value, separator) != text) {
        fail("a text a command wrote reads as a double written the same way",
             place.shownWith(text));
    }
    if (decimalsShown(text, separator) > decimals) {
        fail("a rounded value shows no more decimals", place.shownWith(text));
    }
    return value;
}

void runCalculate(CalculatorState& state, char separator) {
    const std::string before = state.text(Field::activity_coeff);
    try {
        ionetta::calculate(state, separator);
    } catch (const ionetta::Error& error) {
        check(kindOf(error) != Kind::sweepTooLarge, "Calculate raises no sweep error",
              fieldsShown(state));
        check(state.text(Field::activity_coeff) == before,
              "a failed Calculate leaves the result field as it was", fieldsShown(state));
        return;
    }
    const std::string fields = fieldsShown(state);
    const std::string& result = state.text(Field::activity_coeff);
    const double gamma = checkRoundedText(result, separator, 4, {fields, "activity_coeff"});
    check(gamma >= 0, "an activity coefficient is not negative", fields);
}

using Row = std::array<std::string, 2>;

struct Snapshot {
    int rowCount;
    int fixedRowCount;
    std::vector<Row> rows;
};

Snapshot snapshotOf(const ResultsTable& table, int rows) {
    Snapshot snapshot{table.rowCount(), table.fixedRowCount(), {}};
    for (int row = 0; row < rows; ++row) {
        snapshot.rows.push_back({std::string(table.cell(0, row)), std::string(table.cell(1, row))});
    }
    return snapshot;
}

bool rowIs(const ResultsTable& table, int row, std::string_view column0, std::string_view column1) {
    return table.cell(0, row) == column0 && table.cell(1, row) == column1;
}

void checkUntouched(const ResultsTable& table, const Snapshot& before, const std::string& where) {
    check(table.rowCount() == before.rowCount && table.fixedRowCount() == before.fixedRowCount,
          "a sweep that fails before sizing the table leaves its row count", where);
    for (std::size_t row = 0; row < before.rows.size(); ++row) {
        if (!rowIs(table, static_cast<int>(row), before.rows[row][0], before.rows[row][1])) {
            fail("a sweep that fails before sizing the table leaves its texts",
                 where + " row " + std::to_string(row));
        }
    }
}

// The rows a sweep should leave, computed with the command's own steps: its
// texts up to the first failing point, and the kind of that failure.
struct ExpectedRows {
    std::vector<ionetta::SweepRow> rows;
    Kind failure = Kind::none;
};

ExpectedRows expectedRows(const CalculatorState& state, const ionetta::SweepRange& range,
                          char separator) {
    ExpectedRows expected;
    try {
        const ionetta::SweepPlan plan{range, ionetta::readIonParameters(state, separator),
                                      separator};
        ionetta::SweepRow row[1];
        for (std::int32_t point = 1; point <= range.points; ++point) {
            const ionetta::PointsOutcome formed =
                ionetta::formSweepRows(plan, point, point + 1, row);
            if (formed.failure) {
                std::rethrow_exception(formed.failure);
            }
            expected.rows.push_back(row[0]);
        }
    } catch (const ionetta::Error& error) {
        expected.failure = kindOf(error);
    }
    return expected;
}

// The rows of a finished sweep: readable texts, ionic strengths in the order of
// the step's sign, coefficients not negative, and the first point the same as
// Calculate gives for the start value.
void checkFinishedRows(const CalculatorState& state, const ionetta::SweepRange& range,
                       char separator, const std::string& where) {
    const ResultsTable& table = state.table();
    double previous = 0;
    for (int row = 1; row <= range.points; ++row) {
        const double strength =
            checkRoundedText(table.cell(0, row), separator, 8, {where, "ionic strength", row});
        const double gamma =
            checkRoundedText(table.cell(1, row), separator, 4, {where, "coefficient", row});
        if (gamma < 0) {
            fail("an activity coefficient is not negative", where + " row " + std::to_string(row));
        }
        if (row > 1 && (range.interval > 0 ? previous > strength : previous < strength)) {
            fail("the ionic strengths follow the step", where + " row " + std::to_string(row));
        }
        previous = strength;
    }
    if (range.points < 1) {
        return;
    }
    check(table.cell(0, 1) ==
              ionetta::writeNumberText(ionetta::roundToDecimals(range.min, 8).value(), separator),
          "the first ionic strength is the start value rounded to eight decimals", where);
    CalculatorState single;
    for (const Field field : ionetta::allFields) {
        single.setText(field, state.text(field));
    }
    single.setText(Field::Ionic_Strength, state.text(Field::Imin));
    try {
        ionetta::calculate(single, separator);
    } catch (const ionetta::Error& error) {
        fail("Calculate succeeds where the sweep's first point did", where + ": " + error.what());
    }
    check(single.text(Field::activity_coeff) == table.cell(1, 1),
          "Calculate and the sweep's first point agree", where);
}

class SweepRunner {
public:
    explicit SweepRunner(char separator) : m_separator(separator) {}

    void run(CalculatorState& state) {
        ResultsTable& table = state.table();
        const std::string where = fieldsShown(state);
        std::optional<ionetta::SweepRange> range;
        Kind rangeFailure = Kind::none;
        try {
            range = ionetta::readSweepRange(state, m_separator);
        } catch (const ionetta::Error& error) {
            rangeFailure = kindOf(error);
        }
        // A longer sweep shows nothing a shorter one does not, at a fuzzer's cost.
        if (range && range->points > mostPoints) {
            return;
        }
        const int newRowCount = range ? std::max(range->points + 1, 1) : 0;
        const Snapshot before = snapshotOf(table, std::max(m_rowsSeen, newRowCount));
        Kind failure = Kind::none;
        try {
            ionetta::sweep(state, m_separator);
        } catch (const ionetta::Error& error) {
            failure = kindOf(error);
        }
        if (!range) {
            check(failure == rangeFailure,
                  "a sweep that cannot size its table fails as reading its range does", where);
            checkUntouched(table, before, where);
            return;
        }
        checkSizedTable(table, before, newRowCount, where);
        m_rowsSeen = std::max(m_rowsSeen, newRowCount);
        const ExpectedRows expected = expectedRows(state, *range, m_separator);
        check(failure == expected.failure, "the sweep fails where its steps fail", where);
        const int written = static_cast<int>(expected.rows.size());
        for (int row = 1; row <= written; ++row) {
            const ionetta::SweepRow& texts = expected.rows[row - 1];
            if (!rowIs(table, row, texts.ionicStrength.view(), texts.coefficient.view())) {
                fail("each point computed is in its row", where + " row " + std::to_string(row));
            }
        }
        for (int row = written + 1; row < static_cast<int>(before.rows.size()); ++row) {
            if (!rowIs(table, row, before.rows[row][0], before.rows[row][1])) {
                fail("rows the sweep did not reach keep their texts",
                     where + " row " + std::to_string(row));
            }
        }
        if (failure == Kind::none) {
            checkFinishedRows(state, *range, m_separator, where);
        }
    }

private:
    static void checkSizedTable(const ResultsTable& table, const Snapshot& before, int rowCount,
                                const std::string& where) {
        check(table.rowCount() == rowCount, "the table has a row per point and the header", where);
        check(rowCount == 1 ? table.fixedRowCount() == 0
                            : table.fixedRowCount() == before.fixedRowCount,
              "the header stays fixed until the table is cut to one row, and never again", where);
        check(rowIs(table, 0, ionetta::ionicStrengthHeader, ionetta::activityCoeffHeader),
              "the header texts are in row 0", where);
    }

    char m_separator;
    int m_rowsSeen = ResultsTable::startupRowCount;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = inputOf({reinterpret_cast<const char*>(data), size});
    CalculatorState state;
    for (std::size_t i = 0; i < input.fieldTexts.size(); ++i) {
        state.setText(ionetta::allFields[i], std::string(input.fieldTexts[i]));
    }
    runCalculate(state, input.separator);
    SweepRunner sweeps(input.separator);
    sweeps.run(state);
    if (!input.secondSweep.empty()) {
        for (std::size_t i = 0; i < input.secondSweep.size(); ++i) {
            state.setText(sweepFields[i], std::string(input.secondSweep[i]));
        }
        sweeps.run(state);
    }
    return 0;
}
