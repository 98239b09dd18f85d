// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/parallelsweep.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <tuple>
#include <vector>

#include "calc/number/errors.h"
#include "calc/number/extended.h"

namespace ionetta {

namespace {

// The chunks of one sweep and the state of each. Chunk k holds points
// first + k * chunkPoints onwards and lives in slot k % slots from the moment a
// thread starts forming it until it has been handed on, so forming never runs more
// than `slots` chunks ahead of the sink. Without a sink the chunks are only
// checked, and handing one on counts its points. Every thread, the calling one
// included, runs work(): the state below, behind one lock, says what is due.
//
// No thread waits for a chunk to be formed: the thread that finishes the next chunk
// to go hands it on, and the one handing on goes on with each later chunk already
// formed. A thread waits only for a slot to form its next chunk in, and the hand-out
// that frees that slot wakes one such thread, not all of them.
class SweepChunks {
public:
    static constexpr std::int32_t chunkPoints = ParallelSweepEngine::chunkPoints;

    SweepChunks(const SweepPlan& plan, PointSpan points, SweepRowSink* sink,
                SweepProgress* progress, unsigned threads)
        : m_plan(plan),
          m_points(points),
          m_sink(sink),
          m_bytes(sink ? sink->asBytesSink() : nullptr),
          m_progress(progress),
          m_chunkCount(points.size() > 0 ? (points.size() + chunkPoints - 1) / chunkPoints : 0),
          m_slots(2 * threads + 2) {}

    std::int64_t chunkCount() const noexcept { return m_chunkCount; }

    // Forms chunks and hands formed ones on until nothing is left for this
    // thread to do: the chunks still being formed then go on from the threads
    // that form them.
    void work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (canHandOut()) {
                handOutFormed(lock);
            } else if (canForm()) {
                formNext(lock);
            } else if (m_nextToForm >= m_lastChunk) {
                return;
            } else {
                ++m_waitingForSlot;
                m_slotFreed.wait(lock);
                --m_waitingForSlot;
            }
        }
    }

    // The points handed on, and what ended the sweep early: the first in the order
    // of the points, none when every point was handed on.
    PointsOutcome outcome() const { return {m_pointsHandedOn, m_end.failure, m_exactPoints}; }

private:
    enum class SlotState { free, forming, formed };

    struct Slot {
        std::vector<SweepRow> rows;  // with a sink that takes rows
        ByteBuffer bytes;            // with a sink that takes bytes
        PointsOutcome formed;
        SlotState state = SlotState::free;
    };

    // Where and how a sweep ends early: a cancel seen before chunk k goes to the
    // sink, an error the sink raised while taking chunk k, or the failure of a
    // point in chunk k after the rows before it. The earliest of these decides.
    enum class EndKind { cancelled, sinkError, pointFailure };
    struct End {
        std::int64_t chunk = 0;
        EndKind kind = EndKind::pointFailure;
        std::exception_ptr failure;
    };

    Slot& slotOf(std::int64_t chunk) {
        return m_slots[static_cast<std::size_t>(chunk % static_cast<std::int64_t>(m_slots.size()))];
    }

    bool canForm() {
        return m_nextToForm < m_lastChunk && slotOf(m_nextToForm).state == SlotState::free;
    }

    // In order and one chunk at a time.
    bool canHandOut() {
        return !m_handingOut && m_nextToHandOut < m_lastChunk &&
               slotOf(m_nextToHandOut).state == SlotState::formed;
    }

    // Called with the lock held; forms the next chunk without it, its bytes too
    // where the sink takes bytes, so that handing it on is only a hand-over.
    void formNext(std::unique_lock<std::mutex>& lock) {
        const std::int64_t chunk = m_nextToForm++;
        Slot& slot = slotOf(chunk);
        slot.state = SlotState::forming;
        // The threads waiting for a slot now have nothing left to form.
        if (m_nextToForm == m_lastChunk && m_waitingForSlot > 0) {
            m_slotFreed.notify_all();
        }
        lock.unlock();
        PointsOutcome formed = formChunk(chunk, slot);
        lock.lock();
        slot.formed = std::move(formed);
        slot.state = SlotState::formed;
        // No chunk after a failing one is ever formed or handed out.
        if (slot.formed.failure) {
            endAt({chunk, EndKind::pointFailure, slot.formed.failure});
        }
    }

    PointsOutcome formChunk(std::int64_t chunk, Slot& slot) {
        const std::int32_t first = firstPointOf(chunk);
        const auto last = static_cast<std::int32_t>(
            std::min<std::int64_t>(first + std::int64_t{chunkPoints}, m_points.end));
        PointsOutcome formed;
        try {
            if (!m_sink) {
                return checkSweepPoints(m_plan, first, last);
            }
            if (!m_bytes) {
                // A reader of a few rows, such as the grid's paint, takes room for those.
                slot.rows.resize(
                    std::max(slot.rows.size(), static_cast<std::size_t>(last - first)));
                return formSweepRows(m_plan, first, last, slot.rows);
            }
            slot.bytes.clear();
            formBytes(first, last, formed, slot.bytes);
        } catch (...) {
            formed.failure = std::current_exception();
        }
        return formed;
    }

    // A chunk's rows are formed a part at a time on this thread's stack, each
    // turned into bytes while it is still in the cache.
    void formBytes(std::int32_t first, std::int32_t last, PointsOutcome& formed,
                   ByteBuffer& bytes) const {
        constexpr std::int32_t partPoints = 1024;
        std::array<SweepRow, partPoints> rows;
        for (std::int32_t partFirst = first; partFirst < last; partFirst += partPoints) {
            const std::int32_t partLast = std::min(last, partFirst + partPoints);
            PointsOutcome part = formSweepRows(m_plan, partFirst, partLast, rows);
            m_bytes->encodeRows({rows.data(), part.count}, bytes);
            formed.count += part.count;
            formed.exactPoints += part.exactPoints;
            if (part.failure) {
                formed.failure = std::move(part.failure);
                return;
            }
        }
    }

    // Called with the lock held and the next chunk formed; hands it on without
    // the lock, and every later chunk that is formed by then.
    void handOutFormed(std::unique_lock<std::mutex>& lock) {
        m_handingOut = true;
        while (m_nextToHandOut < m_lastChunk &&
               slotOf(m_nextToHandOut).state == SlotState::formed) {
            const std::int64_t chunk = m_nextToHandOut;
            if (m_progress && m_progress->cancelRequested.load(std::memory_order_relaxed)) {
                endAt({chunk, EndKind::cancelled, std::make_exception_ptr(SweepCancelledError())});
                break;
            }
            ++m_nextToHandOut;
            Slot& slot = slotOf(chunk);
            lock.unlock();
            std::exception_ptr sinkError = handOn(slot);
            lock.lock();
            if (sinkError) {
                endAt({chunk, EndKind::sinkError, sinkError});
            }
            m_pointsHandedOn += slot.formed.count;
            m_exactPoints += slot.formed.exactPoints;
            slot.formed = {};
            slot.state = SlotState::free;
            if (m_waitingForSlot > 0 && canForm()) {
                m_slotFreed.notify_one();
            }
        }
        m_handingOut = false;
    }

    // Called without the lock.
    std::exception_ptr handOn(Slot& slot) {
        std::exception_ptr sinkError;
        try {
            if (m_bytes) {
                m_bytes->takeBytes(slot.bytes);
            } else if (m_sink) {
                m_sink->appendRows({slot.rows.data(), slot.formed.count});
            }
        } catch (...) {
            sinkError = std::current_exception();
        }
        if (m_progress) {
            m_progress->pointsDone.fetch_add(static_cast<std::int64_t>(slot.formed.count),
                                             std::memory_order_relaxed);
        }
        return sinkError;
    }

    // Called with the lock held. Chunks up to the end's own are still handed out,
    // except after a cancel. The threads waiting for a slot may now have nothing
    // left to form: they all look again, once.
    void endAt(End end) {
        const auto order = [](const End& e) { return std::tuple(e.chunk, e.kind); };
        if (m_end.failure && order(m_end) <= order(end)) {
            return;
        }
        m_lastChunk = end.kind == EndKind::cancelled ? end.chunk : end.chunk + 1;
        m_end = std::move(end);
        m_slotFreed.notify_all();
    }

    std::int32_t firstPointOf(std::int64_t chunk) const {
        return static_cast<std::int32_t>(m_points.first + chunk * chunkPoints);
    }

    const SweepPlan& m_plan;
    const PointSpan m_points;
    SweepRowSink* const m_sink;     // none: the points are only checked
    SweepBytesSink* const m_bytes;  // none: the sink takes rows
    SweepProgress* m_progress;
    const std::int64_t m_chunkCount;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_slotFreed;
    int m_waitingForSlot = 0;
    std::int64_t m_nextToForm = 0;
    std::int64_t m_nextToHandOut = 0;
    std::int64_t m_lastChunk = m_chunkCount;  // one past the last chunk worth forming
    bool m_handingOut = false;
    std::size_t m_pointsHandedOn = 0;
    std::size_t m_exactPoints = 0;
    End m_end;
};

}  // namespace

namespace {

PointsOutcome runChunks(const SweepPlan& plan, PointSpan points, SweepRowSink* sink,
                        WorkerPool& pool, SweepProgress* progress) {
    if (progress) {
        progress->points.store(std::max<std::int64_t>(points.size(), 0));
        progress->pointsDone.store(0);
    }
    SweepChunks chunks(plan, points, sink, progress, pool.threadCount());
    if (chunks.chunkCount() <= 1 || pool.threadCount() == 1) {
        chunks.work();
    } else {
        pool.run([&](unsigned) {
            // The control word is each thread's own.
            useProgramEnvironment();
            chunks.work();
        });
    }
    return chunks.outcome();
}

}  // namespace

void ParallelSweepEngine::formRowsInto(const SweepPlan& plan, PointSpan points,
                                       SweepRowSink& sink) {
    const PointsOutcome formed = runChunks(plan, points, &sink, m_pool, m_progress);
    if (formed.failure) {
        std::rethrow_exception(formed.failure);
    }
}

PointsOutcome ParallelSweepEngine::checkPoints(const SweepPlan& plan, PointSpan points) {
    return runChunks(plan, points, nullptr, m_pool, m_progress);
}

}  // namespace ionetta
