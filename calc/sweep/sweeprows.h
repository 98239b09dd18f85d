// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sweep's rows as functions of its plan: the one row former that the results
// file, the results table and every reader of the table use, so a row's texts are
// the same bytes wherever and whenever they are formed. Each point comes from its
// own index alone, so separate runs of points may be formed apart, in any order or
// long after the sweep, and give the same texts.

#include <cstdint>
#include <exception>
#include <span>

#include "calc/chem/actcoeff.h"
#include "calc/number/numberwriting.h"
#include "calc/sweep/bytebuffer.h"

namespace ionetta {

struct SweepRange {
    double min;
    double interval;
    std::int32_t points;  // zero or below: no point at all
};

struct SweepRow {
    NumberText ionicStrength;
    NumberText coefficient;
};

// How a sweep's points are formed: in double precision where that provably gives
// the numbers of the extended steps (calc/sweep/fastpoint.h), by those steps elsewhere; or
// by the extended steps alone, for the runs that check the double path.
enum class PointPath { fastWhereProven, exactOnly };

// All a point's row depends on.
struct SweepPlan {
    SweepRange range;
    ActivityCoefficient coefficient;
    char separator;
    PointPath path = PointPath::fastWhereProven;
};

// The points first to end - 1 of a sweep (points count from 1).
struct PointSpan {
    std::int32_t first;
    std::int32_t end;

    std::int64_t size() const noexcept { return std::int64_t{end} - first; }
};

// Every point of the range.
inline PointSpan allPoints(const SweepRange& range) {
    return {1, range.points > 0 ? range.points + 1 : 1};
}

// What forming or checking a run of points came to: how many points formSweepRows
// formed, or checkSweepPoints passed, in order from the first: all it was asked
// for, or those before the first point that failed, whose failure is then held here.
struct PointsOutcome {
    std::size_t count = 0;
    std::exception_ptr failure;
    // How many of the points took the extended steps, the failing one included.
    std::size_t exactPoints = 0;
};

// The rows of points first to last - 1 into rows[0] onwards, which has room for them.
PointsOutcome formSweepRows(const SweepPlan& plan, std::int32_t first, std::int32_t last,
                            std::span<SweepRow> rows);

struct PointNumbers;

// The rounded numbers of points first to last - 1 into numbers[0] onwards, which
// has room for them: the numbers formSweepRows writes as its rows' texts, for a
// caller that takes the table's values rather than its texts.
PointsOutcome formSweepNumbers(const SweepPlan& plan, std::int32_t first, std::int32_t last,
                               std::span<PointNumbers> numbers);

// Whether points first to last - 1 form without failing, and else which fails
// first and how: the outcome formSweepRows would have, without forming a text.
// Where the double values prove a whole run free of failures, its points are not
// computed one by one.
PointsOutcome checkSweepPoints(const SweepPlan& plan, std::int32_t first, std::int32_t last);

// The least total length the ionic-strength texts of any `shown` of the points
// can have, found from the range alone in a few steps, without forming a point;
// where the range is not one whose texts it can bound closely, one character a text.
std::uint64_t shortestIonicStrengthLength(const SweepRange& range, PointSpan points,
                                          std::int64_t shown);

class SweepBytesSink;

// Where formed rows go, in the order of their points.
class SweepRowSink {
public:
    virtual void appendRows(std::span<const SweepRow> rows) = 0;

    // The same sink taking rows as the bytes they become, where it can: an engine
    // that forms rows on several threads then turns them into bytes there too, and
    // hands on bytes in place of rows.
    virtual SweepBytesSink* asBytesSink() noexcept { return nullptr; }

protected:
    ~SweepRowSink() = default;
};

// A sink that keeps rows only as bytes, such as the lines of a file.
class SweepBytesSink {
public:
    // Appends the bytes `rows` become to `bytes`. Called on any thread, on several
    // at once, for runs of rows in any order.
    virtual void encodeRows(std::span<const SweepRow> rows, ByteBuffer& bytes) const = 0;
    // Takes the bytes of the next rows in order, as encodeRows formed them, and
    // leaves `bytes` empty: perhaps holding the room of a buffer taken earlier.
    virtual void takeBytes(ByteBuffer& bytes) = 0;

protected:
    ~SweepBytesSink() = default;
};

// How a sweep's points are formed or checked: one batch after another
// (inOrderSweepEngine()), or in chunks spread over threads by
// platform/parallelsweep.h. Either way the outcome is that of the points in order.
class SweepEngine {
public:
    virtual ~SweepEngine() = default;
    // The sink takes every row before the first failing point, in order, and then
    // that point's error is raised.
    virtual void formRowsInto(const SweepPlan& plan, PointSpan points, SweepRowSink& sink) = 0;
    // checkSweepPoints over the whole span; count is from points.first.
    virtual PointsOutcome checkPoints(const SweepPlan& plan, PointSpan points) = 0;
};

// The batches in order, where the caller runs.
SweepEngine& inOrderSweepEngine();

}  // namespace ionetta
