#pragma once

// The steps of the two calculation commands, as functions of the calculator state.
// Each raises the first failure where it arises and leaves the state as far as it
// got: which fields were read and which rows hold new texts is part of the contract.

#include <array>
#include <cstdint>
#include <exception>
#include <span>
#include <string_view>

#include "calc/actcoeff.h"
#include "calc/numbers.h"
#include "calc/state.h"

namespace ionetta {

inline constexpr std::string_view ionicStrengthHeader = "Ionic Strength";
inline constexpr std::string_view activityCoeffHeader = "Activity Coeff";

// The Calculate button: gamma for Ionic_Strength into activity_coeff.
void calculate(CalculatorState& state, char separator);

// The Compute Multi-Values button: one table row per ionic strength from Imin to
// Imax in steps of Iinterval, under a header row.
void sweep(CalculatorState& state, char separator);

// The pieces of a sweep, shared with the command-line companion, which streams the
// rows to a file instead of keeping them in a table.
struct SweepRange {
    double min;
    double interval;
    std::int32_t points;  // zero or below: no point at all
};

struct SweepRow {
    NumberText ionicStrength;
    NumberText coefficient;
};

// Reads Imin, Imax and Iinterval and counts the points. Raises SweepTooLargeError
// when the table's row count (points plus header) would not fit a 32-bit count.
SweepRange readSweepRange(const CalculatorState& state, char separator);
// Reads zvalue, ParamA, ParamB and Radius, in that order.
ActivityCoefficient readIonParameters(const CalculatorState& state, char separator);
// The texts of point number `point` (1-based), on its own.
void computeSweepRow(const SweepRange& range, const ActivityCoefficient& coefficient,
                     std::int32_t point, char separator, SweepRow& row);

// The rows of a sweep, point 1 to the last, a batch at a time. The numbers of a
// whole batch are formed before any of its texts: the long x87 chains of many points
// then overlap instead of each waiting for the texts of the point before.
class SweepRows {
public:
    static constexpr int batchSize = 64;

    SweepRows(const SweepRange& range, const ActivityCoefficient& coefficient, char separator);

    // The next rows in order, none at the end. A point that fails ends its batch just
    // before it, so every row before the failure is handed out; the next call then
    // raises the failure.
    std::span<const SweepRow> next();

    // A point's two numbers, rounded but not yet written.
    struct Point {
        RoundedValue ionicStrength;
        RoundedValue coefficient;
    };

private:
    SweepRange m_range;
    ActivityCoefficient m_coefficient;
    char m_separator;
    std::int32_t m_nextPoint = 1;
    std::exception_ptr m_failure;
    std::array<Point, batchSize> m_points;
    std::array<SweepRow, batchSize> m_rows;
};

}  // namespace ionetta
