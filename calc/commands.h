#pragma once

// The steps of the two calculation commands, as functions of the calculator state.
// Each raises the first failure where it arises and leaves the state as far as it
// got: which fields were read and which rows hold new texts is part of the contract.

#include <cstdint>
#include <string_view>

#include "actcoeff.h"
#include "numbers.h"
#include "state.h"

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
// The texts of point number `point` (1-based).
void computeSweepRow(const SweepRange& range, const ActivityCoefficient& coefficient,
                     std::int32_t point, char separator, SweepRow& row);

}  // namespace ionetta
