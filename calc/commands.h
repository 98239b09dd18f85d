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

// Where a sweep's rows go: the results table, or a results file.
class SweepSink {
public:
    virtual ~SweepSink() = default;
    // Called once Imin, Imax and Iinterval are read, before zvalue, ParamA, ParamB and
    // Radius are: the table sets its row count and writes its header row here, a
    // results file writes its parameter lines and its header.
    virtual void begin(const SweepRange& range) = 0;
    // Called with all that the sweep's rows depend on (`plan`) and the engine that
    // computes its points: a results file has each row's texts formed and writes
    // them; the table only checks that every point computes without failing and keeps
    // `plan`, from which a row's texts are formed when the row is read. At a point
    // that fails, the rows before it are written or kept first, then its error is
    // raised.
    virtual void take(const SweepPlan& plan, SweepEngine& engine) = 0;
};

// The results table as a sweep's sink: the header row, then point p as row p. The
// table keeps what the rows depend on (ResultsTable::showSweep) instead of their
// texts; the points are only computed to find the first that fails.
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

// For the command line, which names what the window's fixed texts leave unnamed: a
// sweep whose count of points passes any whole number the count is rounded in
// (2^63 points and more, where readSweepRange raises InvalidOperationError) raises
// SweepTooLargeError with the count. Nothing for any other sweep.
void refuseUncountableSweep(const CalculatorState& state, char separator);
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
