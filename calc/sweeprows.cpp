// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/sweeprows.h"

#include <algorithm>
#include <array>

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/fastpoint.h"

namespace ionetta {

namespace {

// Each point comes from its index rather than from adding steps, so no error
// accumulates along the table; the coefficient uses the unrounded ionic strength.
PointNumbers computePoint(const SweepRange& range, const ActivityCoefficient& coefficient,
                          std::int32_t point) {
    const Extended exact = Extended(point - 1) * range.interval + range.min;
    const double i1 = storeAsDouble(exact);
    const RoundedValue value = roundToDecimals(coefficient(i1), 4);
    return {roundToDecimals(i1, 8), value};
}

FastPoints fastPointsOf(const SweepPlan& plan) {
    return plan.path == PointPath::fastWhereProven
               ? FastPoints(plan.coefficient.ion(), plan.range.min, plan.range.interval)
               : FastPoints();
}

// The numbers of a whole batch are formed before any of its texts: the long x87
// chains of many points then overlap instead of each waiting for the texts of the
// point before.
constexpr std::int32_t batchSize = 64;

// A run whose ends prove it free of failures is passed whole; a run they cannot
// prove is checked point by point, so it is kept short.
constexpr std::int32_t checkBlockSize = 4096;

}  // namespace

PointsOutcome formSweepRows(const SweepPlan& plan, std::int32_t first, std::int32_t last,
                            std::span<SweepRow> rows) {
    PointsOutcome formed;
    const FastPoints fast = fastPointsOf(plan);
    std::array<PointNumbers, batchSize> numbers;
    // In 64 bits: the batch after the last may begin beyond the largest point number.
    for (std::int64_t batchFirst = first; batchFirst < last; batchFirst += batchSize) {
        const auto count =
            static_cast<std::int32_t>(std::min<std::int64_t>(batchSize, last - batchFirst));
        std::int32_t computed = 0;
        try {
            for (; computed < count; ++computed) {
                const auto point = static_cast<std::int32_t>(batchFirst + computed);
                if (!fast.compute(point, numbers[computed])) {
                    ++formed.exactPoints;
                    numbers[computed] = computePoint(plan.range, plan.coefficient, point);
                }
            }
        } catch (const Error&) {
            formed.failure = std::current_exception();
        }
        for (std::int32_t i = 0; i < computed; ++i) {
            SweepRow& row = rows[formed.count + i];
            writeNumberText(numbers[i].ionicStrength, plan.separator, row.ionicStrength);
            // With four decimals the coefficient changes only every few points.
            if (i > 0 && numbers[i].coefficient.units == numbers[i - 1].coefficient.units) {
                row.coefficient = rows[formed.count + i - 1].coefficient;
            } else {
                writeNumberText(numbers[i].coefficient, plan.separator, row.coefficient);
            }
        }
        formed.count += static_cast<std::size_t>(computed);
        if (formed.failure) {
            break;
        }
    }
    return formed;
}

PointsOutcome checkSweepPoints(const SweepPlan& plan, std::int32_t first, std::int32_t last) {
    PointsOutcome checked;
    const FastPoints fast = fastPointsOf(plan);
    for (std::int32_t blockFirst = first; blockFirst < last;) {
        const auto blockLast = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{blockFirst} + checkBlockSize, last));
        if (fast.provesRunFormsWithoutError(blockFirst, blockLast)) {
            checked.count += static_cast<std::size_t>(blockLast - blockFirst);
        } else {
            for (std::int32_t point = blockFirst; point < blockLast; ++point, ++checked.count) {
                if (fast.provesPointFormsWithoutError(point)) {
                    continue;
                }
                ++checked.exactPoints;
                try {
                    computePoint(plan.range, plan.coefficient, point);
                } catch (const Error&) {
                    checked.failure = std::current_exception();
                    return checked;
                }
            }
        }
        blockFirst = blockLast;
    }
    return checked;
}

namespace {

class InOrderSweepEngine : public SweepEngine {
public:
    void formRowsInto(const SweepPlan& plan, PointSpan points, SweepRowSink& sink) override {
        std::array<SweepRow, batchSize> rows;
        for (std::int32_t first = points.first; first < points.end;) {
            const auto last = static_cast<std::int32_t>(
                std::min<std::int64_t>(std::int64_t{first} + batchSize, points.end));
            const PointsOutcome formed = formSweepRows(plan, first, last, rows);
            sink.appendRows({rows.data(), formed.count});
            if (formed.failure) {
                std::rethrow_exception(formed.failure);
            }
            first = last;
        }
    }

    PointsOutcome checkPoints(const SweepPlan& plan, PointSpan points) override {
        return points.first < points.end ? checkSweepPoints(plan, points.first, points.end)
                                         : PointsOutcome{};
    }
};

}  // namespace

SweepEngine& inOrderSweepEngine() {
    static InOrderSweepEngine engine;
    return engine;
}

}  // namespace ionetta
