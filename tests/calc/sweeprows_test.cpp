// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/sweep/sweeprows.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "calc/number/errors.h"
#include "calc/number/extended.h"

namespace ionetta {
namespace {

std::string failureOf(const std::exception_ptr& failure) {
    if (!failure) {
        return "none";
    }
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return typeid(error).name() + std::string(": ") + error.what();
    }
}

// A check passes the points a sweep forms and fails where forming them would, with
// the same error: near each way a point can fail, and across runs the double values
// prove whole.
TEST(CheckSweepPoints, FailsWhereFormingTheRowsFails) {
    struct Case {
        const char* name;
        SweepRange range;
        ActivityCoefficient coefficient;
        bool fails;
    };
    const ActivityCoefficient ordinary(2, 0.5085, 0.3281, 6);
    // b r = 0 and a < 0: gamma = e^(46 sqrt(i)) outgrows the rounding's integers at i = 0.56.
    const ActivityCoefficient growing(2, -5, 0.3281, 0);
    const Case cases[] = {
        {"ordinary, many runs", {0, 0.00001, 100'001}, ordinary, false},
        {"descending through zero", {0.01, -0.0001, 300}, ordinary, true},
        {"a coefficient beyond the rounding's integers", {0, 0.001, 1001}, growing, true},
        {"a strength beyond the rounding's integers", {9e10, 1e8, 5000}, ordinary, true},
        {"negative b r, zero denominator", {0, 0.01, 200}, {1, 0.5, -1, 1}, true},
        {"outside the double path's parameters", {0, 0.001, 1001}, {1e-200, 0.5, 0.3, 4}, false},
        {"a start below every double path's strength",
         {0x1p-1070, 0x1p-1074, 9000},
         ordinary,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useProgramEnvironment();
        for (const PointPath path : {PointPath::fastWhereProven, PointPath::exactOnly}) {
            const SweepPlan plan{c.range, c.coefficient, '.', path};
            std::vector<SweepRow> rows(static_cast<std::size_t>(c.range.points));
            const PointsOutcome formed = formSweepRows(plan, 1, c.range.points + 1, rows);
            const PointsOutcome checked = checkSweepPoints(plan, 1, c.range.points + 1);
            EXPECT_EQ(checked.count, formed.count);
            EXPECT_EQ(failureOf(checked.failure), failureOf(formed.failure));
            EXPECT_EQ(formed.failure != nullptr, c.fails) << failureOf(formed.failure);
            if (path == PointPath::fastWhereProven && !c.fails && c.range.points > 10'000) {
                EXPECT_LT(checked.exactPoints, 10u) << "runs proven whole";
            }
        }
    }
}

}  // namespace
}  // namespace ionetta
