// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/pool.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include <pybind11/pybind11.h>

#include "calc/number/extended.h"
#include "python/failures.h"

namespace ionetta::python {

namespace {

namespace py = pybind11;

// The pool lives until the process ends: its threads are never joined from an
// interpreter that is shutting down.
WorkerPool& modulePool() {
    static WorkerPool* pool = new WorkerPool(WorkerPool::processorCount());
    return *pool;
}

// One run at a time on the pool, whichever Python thread asks. Taken only while the
// interpreter's lock is released, so that a thread waiting for the pool never holds
// the lock another needs to finish its round.
std::mutex& poolTurn() {
    static std::mutex turn;
    return turn;
}

// A round keeps every thread busy with several chunks and is over within a few
// milliseconds, so a Ctrl+C is answered at once.
constexpr std::int64_t chunksPerThreadAndRound = 8;

// Points a sweep's slice holds between two readings of Ctrl+C.
constexpr std::int32_t slicePoints = 1 << 20;

void runRound(std::int64_t first, std::int64_t last, std::int64_t chunk,
              const std::function<void(std::int64_t, std::int64_t)>& work) {
    std::atomic<std::int64_t> next{first};
    py::gil_scoped_release unlocked;
    const std::lock_guard turn(poolTurn());
    modulePool().run([&](unsigned) {
        useProgramEnvironment();
        for (std::int64_t start = next.fetch_add(chunk); start < last;
             start = next.fetch_add(chunk)) {
            work(start, std::min(start + chunk, last));
        }
    });
}

// Takes the interpreter's lock to read a Ctrl+C, from a sweep run without it.
void raiseIfSignalledUnlocked() {
    py::gil_scoped_acquire locked;
    raiseIfSignalled();
}

}  // namespace

void forEachChunk(std::int64_t count, std::int64_t chunk,
                  const std::function<void(std::int64_t, std::int64_t)>& work) {
    useProgramEnvironment();
    if (count <= chunk) {
        if (count > 0) {
            work(0, count);
        }
        return;
    }
    const std::int64_t round = chunk * chunksPerThreadAndRound * modulePool().threadCount();
    for (std::int64_t first = 0; first < count; first += round) {
        runRound(first, std::min(first + round, count), chunk, work);
        raiseIfSignalled();
    }
}

void InterruptibleSweepEngine::formRowsInto(const SweepPlan& plan, PointSpan points,
                                            SweepRowSink& sink) {
    for (std::int32_t first = points.first; first < points.end;) {
        const auto end = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{first} + slicePoints, points.end));
        {
            const std::lock_guard turn(poolTurn());
            ParallelSweepEngine(modulePool()).formRowsInto(plan, {first, end}, sink);
        }
        raiseIfSignalledUnlocked();
        first = end;
    }
}

PointsOutcome InterruptibleSweepEngine::checkPoints(const SweepPlan& plan, PointSpan points) {
    PointsOutcome checked;
    for (std::int32_t first = points.first; first < points.end;) {
        const auto end = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{first} + slicePoints, points.end));
        PointsOutcome slice;
        {
            const std::lock_guard turn(poolTurn());
            slice = ParallelSweepEngine(modulePool()).checkPoints(plan, {first, end});
        }
        checked.count += slice.count;
        checked.exactPoints += slice.exactPoints;
        if (slice.failure) {
            checked.failure = slice.failure;
            return checked;
        }
        raiseIfSignalledUnlocked();
        first = end;
    }
    return checked;
}

}  // namespace ionetta::python
