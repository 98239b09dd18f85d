#include "platform/parallelsweep.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "calc/errors.h"
#include "calc/extended.h"

namespace ionetta {

namespace {

// The chunks of one sweep: which are formed, which were handed to the sink, and
// the rows of those in between. Chunk k holds points k * chunkPoints + 1 onwards
// and lives in slot k % slots until it is handed out, so a thread never runs more
// than `slots` chunks ahead of the sink.
class SweepChunks {
public:
    static constexpr std::int32_t chunkPoints = ParallelSweepEngine::chunkPoints;

    SweepChunks(const SweepPlan& plan, unsigned threads)
        : m_plan(plan),
          m_chunkCount(plan.range.points > 0
                           ? (std::int64_t{plan.range.points} + chunkPoints - 1) / chunkPoints
                           : 0),
          m_slots(2 * threads + 2) {}

    std::int64_t chunkCount() const noexcept { return m_chunkCount; }

    // A worker thread: forms chunks until none is left or the sweep has ended.
    void formChunks() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock,
                           [this] { return m_ended || m_nextToForm >= m_lastChunk || canClaim(); });
            if (m_ended || m_nextToForm >= m_lastChunk) {
                return;
            }
            formNext(lock);
        }
    }

    // The calling thread: hands the chunks to the sink in order, forming chunks
    // itself while the next one in order is not ready.
    void handOut(SweepSink& sink, SweepProgress* progress) {
        for (std::int64_t chunk = 0; chunk < m_chunkCount; ++chunk) {
            if (progress && progress->cancelRequested.load(std::memory_order_relaxed)) {
                throw SweepCancelledError();
            }
            Slot& slot = slotOf(chunk);
            waitUntilFormed(slot);
            sink.take({slot.rows.data(), slot.formed.count});
            if (progress) {
                progress->pointsDone.fetch_add(static_cast<std::int64_t>(slot.formed.count),
                                               std::memory_order_relaxed);
            }
            if (slot.formed.failure) {
                std::rethrow_exception(slot.formed.failure);
            }
            release(slot);
        }
    }

    // Lets the worker threads go, whatever state the sweep ended in.
    void end() {
        {
            const std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_changed.notify_all();
    }

private:
    struct Slot {
        std::vector<SweepRow> rows = std::vector<SweepRow>(chunkPoints);
        FormedRows formed;
        bool ready = false;
    };

    Slot& slotOf(std::int64_t chunk) {
        return m_slots[static_cast<std::size_t>(chunk % m_slots.size())];
    }

    bool canClaim() const noexcept {
        return m_nextToForm < m_lastChunk &&
               m_nextToForm < m_nextToHandOut + static_cast<std::int64_t>(m_slots.size());
    }

    // Called with the lock held; forms the next chunk without it.
    void formNext(std::unique_lock<std::mutex>& lock) {
        const std::int64_t chunk = m_nextToForm++;
        Slot& slot = slotOf(chunk);
        lock.unlock();
        const auto first = static_cast<std::int32_t>(chunk * chunkPoints + 1);
        const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(
            first + std::int64_t{chunkPoints}, m_plan.range.points + std::int64_t{1}));
        FormedRows formed;
        try {
            formed = formSweepRows(m_plan, first, last, slot.rows);
        } catch (...) {
            formed.failure = std::current_exception();
        }
        lock.lock();
        slot.formed = std::move(formed);
        slot.ready = true;
        // No chunk after a failing one is ever handed out.
        if (slot.formed.failure) {
            m_lastChunk = std::min(m_lastChunk, chunk + 1);
        }
        m_changed.notify_all();
    }

    void waitUntilFormed(Slot& slot) {
        std::unique_lock lock(m_mutex);
        while (!slot.ready) {
            if (canClaim()) {
                formNext(lock);
            } else {
                m_changed.wait(lock);
            }
        }
    }

    void release(Slot& slot) {
        {
            const std::lock_guard lock(m_mutex);
            slot.ready = false;
            slot.formed = {};
            ++m_nextToHandOut;
        }
        m_changed.notify_all();
    }

    const SweepPlan& m_plan;
    const std::int64_t m_chunkCount;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_nextToForm = 0;
    std::int64_t m_nextToHandOut = 0;
    std::int64_t m_lastChunk = m_chunkCount;  // one past the last chunk worth forming
    bool m_ended = false;
};

}  // namespace

void ParallelSweepEngine::formRows(const SweepPlan& plan, SweepSink& sink) {
    if (m_progress) {
        m_progress->points.store(plan.range.points > 0 ? plan.range.points : 0);
        m_progress->pointsDone.store(0);
    }
    SweepChunks chunks(plan, m_pool.threadCount());
    if (chunks.chunkCount() <= 1 || m_pool.threadCount() == 1) {
        chunks.handOut(sink, m_progress);
        return;
    }
    m_pool.run([&](unsigned thread) {
        // The control word is each thread's own.
        useProgramEnvironment();
        if (thread != 0) {
            chunks.formChunks();
            return;
        }
        try {
            chunks.handOut(sink, m_progress);
        } catch (...) {
            chunks.end();
            throw;
        }
        chunks.end();
    });
}

}  // namespace ionetta
