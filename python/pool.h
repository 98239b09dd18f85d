// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The module's threads: one worker pool for all it computes, with a thread for each
// processor, started at its first use. Long work runs on it in rounds: the
// interpreter's lock is released for each round and taken again between rounds,
// where a Ctrl+C ends the work with KeyboardInterrupt. Several Python threads may
// call the module at once: they take the pool in turn, a round at a time.

#include <cstdint>
#include <functional>

#include "calc/sweep/sweeprows.h"
#include "platform/parallelsweep.h"
#include "platform/workerpool.h"

namespace ionetta::python {

// Calls work(first, last) for parts of [0, count) of at most `chunk` items each, on
// every thread of the pool, the program's arithmetic environment set on each. A
// small count is worked on the calling thread alone, the lock kept. Called with the
// interpreter's lock; raises KeyboardInterrupt between rounds, and what `work`
// raised after its round.
void forEachChunk(std::int64_t count, std::int64_t chunk,
                  const std::function<void(std::int64_t first, std::int64_t last)>& work);

// A sweep's points checked or formed on the pool by the parallel sweep engine, in
// slices of points between which a Ctrl+C is read, as forEachChunk does. For use
// with the interpreter's lock released; it takes the lock only between slices.
class InterruptibleSweepEngine : public SweepEngine {
public:
    void formRowsInto(const SweepPlan& plan, PointSpan points, SweepRowSink& sink) override;
    PointsOutcome checkPoints(const SweepPlan& plan, PointSpan points) override;
};

}  // namespace ionetta::python
