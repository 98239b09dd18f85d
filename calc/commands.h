// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of the two calculation commands, as functions of the calculator state.
// Each raises the first failure where it arises and leaves the state as far as it
// got: which fields were read and which rows hold new texts is part of the contract.
//
// The commands — calculate, sweep and runSweep — are where the arithmetic's
// environment is set: each sets the program's own (useProgramEnvironment,
// calc/number/extended.h) before its first number, so whatever other code left behind
// never changes a result. The steps below them, and the water constants and the
// ion table, run in the environment their caller's command or entry point set.

#include <string_view>

#include "calc/chem/actcoeff.h"
#include "calc/number/errors.h"
#include "calc/state.h"
#include "calc/sweep/sweeprows.h"

namespace ionetta {

// A field text that is not a number text, and the field it stands in, so that the
// user can be taken to it. The message is ConversionError's.
class FieldConversionError : public ConversionError {
public:
    FieldConversionError(const ConversionError& error, Field field)
        : ConversionError(error), m_field(field) {}
    Field field() const noexcept { return m_field; }

private:
    Field m_field;
};

inline constexpr std::string_view ionicStrengthHeader = "Ionic Strength";
inline constexpr std::string_view activityCoeffHeader = "Activity Coeff";

// The Calculate button: gamma for Ionic_Strength into activity_coeff.
void calculate(CalculatorState& state, char separator);

// The Compute Multi-Values button: one table row per ionic strength from Imin to
// Imax in steps of Iinterval, under a header row, its points checked by `engine`
// (platform/parallelsweep.h spreads them over threads), or in order where the
// caller runs.
void sweep(CalculatorState& state, char separator, SweepEngine& engine);
void sweep(CalculatorState& state, char separator);

// Where a sweep goes, once its fields are read.
class SweepSink {
public:
    virtual ~SweepSink() = default;
    // Once the range is read, before the ion's parameters are: the table takes its
    // size and header here, a results file its parameters and header.
    virtual void begin(const SweepRange& range) = 0;
    // The sweep's every point, by `engine`: a results file forms and writes each
    // row, the table checks each point and keeps the plan. A point that fails raises
    // its error once the sink has taken what comes before it.
    virtual void take(const SweepPlan& plan, SweepEngine& engine) = 0;
};

// The results table as a sweep's sink: the header row, then point p as row p. Its
// rows are kept as the sweep's plan (ResultsTable::showSweep); the points are only
// checked, for the first that fails.
class TableSink : public SweepSink {
public:
    explicit TableSink(ResultsTable& table) : m_table(table) {}

    void begin(const SweepRange& range) override;
    void take(const SweepPlan& plan, SweepEngine& engine) override;

private:
    ResultsTable& m_table;
};

// Reads Imin, Imax and Iinterval and counts the points. Raises SweepTooLargeError
// when the table's row count (points plus header) would not fit a 32-bit count.
SweepRange readSweepRange(const CalculatorState& state, char separator);
// Reads zvalue, ParamA, ParamB and Radius, in that order.
ActivityCoefficient readIonParameters(const CalculatorState& state, char separator);
// Reads one field's text; an unreadable one raises FieldConversionError naming the field.
double readFieldText(std::string_view text, Field field, char separator);

// The sweep driver, shared by the window's table and the command-line companion,
// which streams the rows to a file instead: reads the sweep's fields and hands the
// sweep to `sink`, its points formed or checked by `engine`.
void runSweep(const CalculatorState& state, char separator, SweepSink& sink,
              SweepEngine& engine = inOrderSweepEngine());

}  // namespace ionetta
