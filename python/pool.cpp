// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/pool.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include <pthread.h>

#include <new>

#include <pybind11/pybind11.h>

#include "calc/number/extended.h"
#include "python/failures.h"

namespace ionetta::python {

namespace {

namespace py = pybind11;

// The pool lives until the process ends: its threads are never joined from an
// interpreter that is shutting down. A child forked from the process has none of its
// threads, so it starts a pool of its own at its first use, and a turn of its own,
// which no thread of the child holds.
std::atomic<WorkerPool*> pool{nullptr};
alignas(std::mutex) unsigned char turnStorage[sizeof(std::mutex)];
std::mutex* turnMutex = new (turnStorage) std::mutex;

extern "C" void forgetPoolInChild() {
    pool = nullptr;
    turnMutex = new (turnStorage) std::mutex;
}

// Two threads that find no pool may both start one: the one stored first is kept.
WorkerPool& modulePool() {
    static const bool forgottenInChildren =
        pthread_atfork(nullptr, nullptr, forgetPoolInChild) == 0;
    (void)forgottenInChildren;
    WorkerPool* current = pool.load();
    if (!current) {
        auto started = std::make_unique<WorkerPool>(WorkerPool::processorCount());
        if (pool.compare_exchange_strong(current, started.get())) {
            current = started.release();
        }
    }
    return *current;
}

// One run at a time on the pool, whichever Python thread asks. Taken only while the
// interpreter's lock is released, so that a thread waiting for the pool never holds
// the lock another needs to finish its round.
std::mutex& poolTurn() {
    return *turnMutex;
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
