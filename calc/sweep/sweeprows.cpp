// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/sweep/sweeprows.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/sweep/fastpoint.h"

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

PointsOutcome formSweepNumbers(const SweepPlan& plan, std::int32_t first, std::int32_t last,
                               std::span<PointNumbers> numbers) {
    PointsOutcome formed;
    const FastPoints fast = fastPointsOf(plan);
    try {
        for (std::int32_t point = first; point < last; ++point, ++formed.count) {
            PointNumbers& pointNumbers = numbers[formed.count];
            if (!fast.compute(point, pointNumbers)) {
                ++formed.exactPoints;
                pointNumbers = computePoint(plan.range, plan.coefficient, point);
            }
        }
    } catch (const Error&) {
        formed.failure = std::current_exception();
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

// Point p's ionic strength I_p is the double of x_p = min + (p - 1) * interval
// (or the fast path's same number), written from U_p, I_p * 10^8 rounded to whole
// units. Where 0 <= min and every x_p of the span is at most 999, each of these
// roundings is off by less than 10^-12 in I, so:
//  - U_p never falls as p grows (every step is monotone), so every U of a run lies
//    between its first and its last. Two points sharing a U lie less than
//    10^-8 + 4 * 10^-12 apart in x, so at most floor(1.001e-8 / interval) + 1
//    points share a U. The quotient's own rounding may lose one: `sharing` adds 2.
//  - U_last - U_first <= (last - first) * interval * 10^8 + 2.
//  - U from 10^4 to below 10^15 is written in fixed notation: at least one whole
//    digit, and, unless U is a multiple of 10^8, the separator and d decimals, the
//    last of them not zero, so U is a multiple of 10^(8 - j) exactly when d <= j.
//    A U below 10^4 (0 or an E notation) is at least one character; where min is
//    0.0002 or more, every U is above 2 * 10^4 - 1 and there is none.
// Then the points whose U is a multiple of m = 10^(8 - j), or below 10^4, number at
// most sharing * (floor(span / m) + 2 + low), where low is the 10^4 values below
// 10^4, or none as above: a run of whole numbers of length span
// holds at most floor(span / m) + 1 multiples of m, and one more covers the
// quotient's rounding. Every other point has d > j, and going from d = j to d = j + 1
// adds a character (two from d = 0 to d = 1, the separator with the digit). So any
// `shown` of the points have texts of at least
//     shown + sum over j = 0..7 of step_j * max(0, shown - atMost_j) characters.
std::uint64_t shortestIonicStrengthLength(const SweepRange& range, PointSpan points,
                                          std::int64_t shown) {
    if (shown <= 0) {
        return 0;
    }
    const auto oneEach = static_cast<std::uint64_t>(shown);
    const std::int64_t count = points.size();
    const double min = range.min;
    const double interval = range.interval;
    if (count <= 0 || !std::isfinite(min) || !std::isfinite(interval) || !(min >= 0) ||
        !(interval > 0) || !(min + double(points.end - 2) * interval <= 999)) {
        return oneEach;
    }
    // Beyond 2^32 points sharing a U, no point is sure to have a decimal.
    const double shareQuotient = 1.001e-8 / interval;
    if (!(shareQuotient < 4294967296.0)) {
        return oneEach;
    }
    const auto sharing = static_cast<std::int64_t>(std::floor(shareQuotient)) + 2;
    const double span = double(count - 1) * interval * 1e8 * (1 + 1e-9) + 2;
    const double low = min < 0.0002 ? 10'000 : 0;
    std::uint64_t total = oneEach;
    double multiple = 1e8;
    for (int j = 0; j < 8; ++j, multiple /= 10) {
        // span / multiple is at most 10^11 here, so these are exact whole numbers.
        const double values = std::floor(span / multiple) + 2 + low;
        const double atMost = double(sharing) * values;
        if (atMost < double(shown)) {
            const auto longer = static_cast<std::uint64_t>(shown - std::int64_t(atMost));
            total += (j == 0 ? 2 : 1) * longer;
        }
    }
    return total;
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
