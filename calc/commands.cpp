#include "calc/commands.h"

#include <limits>
#include <string>
#include <utility>

#include "calc/actcoeff.h"
#include "calc/errors.h"
#include "calc/x87.h"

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
    x87::useProgramEnvironment();
    const ActivityCoefficient coefficient = readIonParameters(state, separator);
    const double i1 = readField(state, Field::Ionic_Strength, separator);
    const double value = roundTo4Decimals(coefficient(i1));
    state.setText(Field::activity_coeff, writeNumberText(value, separator));
}

SweepRange readSweepRange(const CalculatorState& state, char separator) {
    x87::useProgramEnvironment();
    const double min = readField(state, Field::Imin, separator);
    const double max = readField(state, Field::Imax, separator);
    const double interval = readField(state, Field::Iinterval, separator);
    const std::int64_t steps = stepCount(min, max, interval);
    // Checked before the first point is added, so that the count itself cannot overflow.
    if (steps > mostPoints - 1 || steps < fewestPoints - 1) {
        const std::string points = steps >= 0
                                       ? std::to_string(static_cast<std::uint64_t>(steps) + 1)
                                       : std::to_string(steps + 1);
        throw SweepTooLargeError("A sweep of " + points +
                                 " points does not fit in the table, which holds at most " +
                                 std::to_string(mostPoints) + " points");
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

SweepRows::SweepRows(const SweepRange& range, const ActivityCoefficient& coefficient,
                     char separator)
    : m_range(range), m_coefficient(coefficient), m_separator(separator) {}

namespace {

// Each point comes from its index rather than from adding steps, so no error
// accumulates along the table; the coefficient uses the unrounded ionic strength.
SweepRows::Point computePoint(const SweepRange& range, const ActivityCoefficient& coefficient,
                              std::int32_t point) {
    const long double exact = static_cast<long double>(point - 1) * range.interval + range.min;
    const double i1 = storeAsDouble(exact);
    const RoundedValue value = roundToDecimals(coefficient(i1), 4);
    return {roundToDecimals(i1, 8), value};
}

void writeRow(const SweepRows::Point& numbers, char separator, SweepRow& row) {
    writeNumberText(numbers.ionicStrength, separator, row.ionicStrength);
    writeNumberText(numbers.coefficient, separator, row.coefficient);
}

}  // namespace

void computeSweepRow(const SweepRange& range, const ActivityCoefficient& coefficient,
                     std::int32_t point, char separator, SweepRow& row) {
    writeRow(computePoint(range, coefficient, point), separator, row);
}

std::span<const SweepRow> SweepRows::next() {
    if (m_failure) {
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    }
    const std::int32_t left = m_range.points - m_nextPoint + 1;
    const int count = left > batchSize ? batchSize : left > 0 ? static_cast<int>(left) : 0;
    int computed = 0;
    try {
        for (; computed < count; ++computed) {
            m_points[computed] = computePoint(m_range, m_coefficient, m_nextPoint + computed);
        }
    } catch (const Error&) {
        m_failure = std::current_exception();
    }
    for (int i = 0; i < computed; ++i) {
        writeRow(m_points[i], m_separator, m_rows[i]);
    }
    m_nextPoint += computed;
    if (computed == 0 && m_failure) {
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    }
    return {m_rows.data(), static_cast<std::size_t>(computed)};
}

void sweep(CalculatorState& state, char separator) {
    const SweepRange range = readSweepRange(state, separator);
    ResultsTable& table = state.table();
    const std::int32_t rowCount = range.points + 1;
    table.reserveRows(rowCount);
    table.setRowCount(rowCount);
    table.setCell(0, 0, ionicStrengthHeader);
    table.setCell(1, 0, activityCoeffHeader);
    SweepRows rows(range, readIonParameters(state, separator), separator);
    std::int32_t ii = 1;
    for (auto batch = rows.next(); !batch.empty(); batch = rows.next()) {
        for (const SweepRow& row : batch) {
            table.setCell(0, ii, row.ionicStrength.view());
            table.setCell(1, ii, row.coefficient.view());
            ++ii;
        }
    }
}

}  // namespace ionetta
