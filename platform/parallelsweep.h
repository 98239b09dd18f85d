// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sweep's points formed or checked on all the threads of a worker pool. The
// points are cut into chunks that the threads take in turn, forming (or checking)
// a chunk or handing a finished one on, whichever is due. A chunk is handed on only
// once every chunk before it has been finished without failure, strictly in order
// and one at a time, so the rows, a failure and the rows before it are exactly
// those of the points in order. Only a few chunks are held at a time, whatever the
// sweep's size.

#include <atomic>
#include <cstdint>

#include "calc/commands.h"
#include "platform/workerpool.h"

namespace ionetta {

// How far a running sweep has got, and the request to stop it, shared between
// the thread that runs the sweep and the one that watches it.
struct SweepProgress {
    std::atomic<std::int64_t> points{0};
    std::atomic<std::int64_t> pointsDone{0};
    std::atomic<bool> cancelRequested{false};
};

class ParallelSweepEngine : public SweepEngine {
public:
    // Points per chunk: small enough that a cancel is seen within a few
    // milliseconds, large enough that the threads seldom meet at the lock.
    static constexpr std::int32_t chunkPoints = 16384;

    // With `progress`, the sweep reports its points done after every chunk, and a
    // cancel request ends it with SweepCancelledError before the next chunk is
    // handed on, as a failure at that chunk's first point would. What the sink
    // raises ends the sweep the same way after that chunk.
    explicit ParallelSweepEngine(WorkerPool& pool, SweepProgress* progress = nullptr)
        : m_pool(pool), m_progress(progress) {}

    void formRowsInto(const SweepPlan& plan, PointSpan points, SweepRowSink& sink) override;
    PointsOutcome checkPoints(const SweepPlan& plan, PointSpan points) override;

private:
    WorkerPool& m_pool;
    SweepProgress* m_progress;
};

}  // namespace ionetta
