#include "commands.h"

#include <cmath>
#include <limits>

#include "actcoeff.h"
#include "errors.h"

namespace ionetta {

namespace {

double readField(const CalculatorState& state, Field field, char separator) {
    return readNumberText(state.text(field), separator);
}

// The number of whole steps from min to max, rounded to the nearest.
std::int64_t stepCount(double min, double max, double interval) {
    const long double difference = static_cast<long double>(max) - min;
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
    const double z1 = readField(state, Field::zvalue, separator);
    const double a1 = readField(state, Field::ParamA, separator);
    const double b1 = readField(state, Field::ParamB, separator);
    const double r1 = readField(state, Field::Radius, separator);
    const double i1 = readField(state, Field::Ionic_Strength, separator);
    const double value = roundTo4Decimals(actcoeff(z1, a1, b1, r1, i1));
    state.setText(Field::activity_coeff, writeNumberText(value, separator));
}

SweepRange readSweepRange(const CalculatorState& state, char separator) {
    const double min = readField(state, Field::Imin, separator);
    const double max = readField(state, Field::Imax, separator);
    const double interval = readField(state, Field::Iinterval, separator);
    const std::int64_t points = stepCount(min, max, interval) + 1;
    if (points > mostPoints || points < fewestPoints) {
        throw SweepTooLargeError("A sweep of " + std::to_string(points) +
                                 " points does not fit in the table, which holds at most " +
                                 std::to_string(mostPoints) + " points");
    }
    return {min, interval, static_cast<std::int32_t>(points)};
}

ActivityCoefficient readIonParameters(const CalculatorState& state, char separator) {
    const double z1 = readField(state, Field::zvalue, separator);
    const double a1 = readField(state, Field::ParamA, separator);
    const double b1 = readField(state, Field::ParamB, separator);
    const double r1 = readField(state, Field::Radius, separator);
    return {z1, a1, b1, r1};
}

// Each point comes from its index rather than from adding steps, so no error
// accumulates along the table; the coefficient uses the unrounded ionic strength.
void computeSweepRow(const SweepRange& range, const ActivityCoefficient& coefficient,
                     std::int32_t point, char separator, SweepRow& row) {
    const long double exact = static_cast<long double>(point - 1) * range.interval + range.min;
    const double i1 = static_cast<double>(exact);
    if (std::isinf(i1)) {
        throw OverflowError();
    }
    const RoundedValue value = roundToDecimals(coefficient(i1), 4);
    writeNumberText(roundToDecimals(i1, 8), separator, row.ionicStrength);
    writeNumberText(value, separator, row.coefficient);
}

void sweep(CalculatorState& state, char separator) {
    const SweepRange range = readSweepRange(state, separator);
    ResultsTable& table = state.table();
    const std::int32_t rowCount = range.points + 1;
    table.reserveRows(rowCount);
    table.setRowCount(rowCount);
    table.setCell(0, 0, ionicStrengthHeader);
    table.setCell(1, 0, activityCoeffHeader);
    const ActivityCoefficient coefficient = readIonParameters(state, separator);
    SweepRow row;
    for (std::int32_t ii = 1; ii <= range.points; ++ii) {
        computeSweepRow(range, coefficient, ii, separator, row);
        table.setCell(0, ii, row.ionicStrength.view());
        table.setCell(1, ii, row.coefficient.view());
    }
}

}  // namespace ionetta
