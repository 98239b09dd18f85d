// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/commands.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "calc/chem/actcoeff.h"
#include "calc/number/errors.h"
#include "calc/number/extended.h"

namespace ionetta {

double readFieldText(std::string_view text, Field field, char separator) {
    try {
        return readNumberText(text, separator);
    } catch (const ConversionError& error) {
        throw FieldConversionError(error, field);
    }
}

namespace {

double readField(const CalculatorState& state, Field field, char separator) {
    return readFieldText(state.text(field), field, separator);
}

// The number of whole steps from min to max, rounded to the nearest.
std::int64_t stepCount(double min, double max, double interval) {
    const Extended difference = Extended(max) - min;
    if (interval == 0) {
        if (difference == 0) {
            throw InvalidOperationError();
        }
        throw DivisionByZeroError();
    }
    return roundHalfEven(difference / interval);
}

// The table counts its rows, header included, in a signed 32-bit number.
constexpr std::int64_t mostPoints = std::numeric_limits<std::int32_t>::max() - 1;
constexpr std::int64_t fewestPoints = std::numeric_limits<std::int32_t>::min();

}  // namespace

void calculate(CalculatorState& state, char separator) {
    useProgramEnvironment();
    const ActivityCoefficient coefficient = readIonParameters(state, separator);
    const double i1 = readField(state, Field::Ionic_Strength, separator);
    const double value = roundTo4Decimals(coefficient(i1));
    state.setText(Field::activity_coeff, writeNumberText(value, separator));
}

namespace {

[[noreturn]] void refuseSweepOf(const std::string& points) {
    throw SweepTooLargeError("A sweep of " + points +
                             " points does not fit in the table, which holds at most " +
                             std::to_string(mostPoints) + " points");
}

}  // namespace

void refuseUncountableSweep(const CalculatorState& state, char separator) {
    const double min = readField(state, Field::Imin, separator);
    const double max = readField(state, Field::Imax, separator);
    const double interval = readField(state, Field::Iinterval, separator);
    if (interval == 0) {
        return;
    }
    const Extended steps = (Extended(max) - min) / interval;
    // Where stepCount's rounding to a whole number fails.
    if (isInfinite(steps) || !(steps >= integerLimit || steps < smallestInteger)) {
        return;
    }
    // A count beyond the doubles is told by the largest of them.
    const double largest = std::numeric_limits<double>::max();
    const Extended count = abs(steps);
    const std::string sign = steps < 0 ? "-" : "";
    refuseSweepOf(count > Extended(largest) ? (steps < 0 ? "less than -" : "more than ") +
                                                  writeNumberText(largest, separator)
                                            : sign + writeNumberText(count.toDouble(), separator));
}

SweepRange readSweepRange(const CalculatorState& state, char separator) {
    const double min = readField(state, Field::Imin, separator);
    const double max = readField(state, Field::Imax, separator);
    const double interval = readField(state, Field::Iinterval, separator);
    const std::int64_t steps = stepCount(min, max, interval);
    // Checked before the first point is added, so that the count itself cannot overflow.
    if (steps > mostPoints - 1 || steps < fewestPoints - 1) {
        const std::string points = steps >= 0
                                       ? std::to_string(static_cast<std::uint64_t>(steps) + 1)
                                       : std::to_string(steps + 1);
        refuseSweepOf(points);
    }
    return {min, interval, static_cast<std::int32_t>(steps + 1)};
}

ActivityCoefficient readIonParameters(const CalculatorState& state, char separator) {
    const double z1 = readField(state, Field::zvalue, separator);
    const double a1 = readField(state, Field::ParamA, separator);
    const double b1 = readField(state, Field::ParamB, separator);
    const double r1 = readField(state, Field::Radius, separator);
    return {z1, a1, b1, r1};
}

void runSweep(const CalculatorState& state, char separator, SweepSink& sink, SweepEngine& engine) {
    useProgramEnvironment();
    const SweepRange range = readSweepRange(state, separator);
    sink.begin(range);
    sink.take({range, readIonParameters(state, separator), separator}, engine);
}

void TableSink::begin(const SweepRange& range) {
    m_table.setRowCount(range.points + 1);
    m_table.setCell(0, 0, ionicStrengthHeader);
    m_table.setCell(1, 0, activityCoeffHeader);
}

void TableSink::take(const SweepPlan& plan, SweepEngine& engine) {
    const PointSpan points = allPoints(plan.range);
    const PointsOutcome checked = engine.checkPoints(plan, points);
    m_table.showSweep(plan, points.first + static_cast<std::int32_t>(checked.count));
    if (checked.failure) {
        std::rethrow_exception(checked.failure);
    }
}

void sweep(CalculatorState& state, char separator, SweepEngine& engine) {
    TableSink table(state.table());
    runSweep(state, separator, table, engine);
}

void sweep(CalculatorState& state, char separator) {
    sweep(state, separator, inOrderSweepEngine());
}

}  // namespace ionetta
