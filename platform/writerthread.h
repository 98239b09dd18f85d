// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bytes written to an open file by a thread of their own, so that the threads
// forming them never wait for the disk: they hand over full buffers, which the
// writer takes in order. A file that will be flushed before it is named is also
// flushed every few megabytes on the way, from the writer's thread, so that the
// flush at the end waits only for the last part; each step's bytes start on their
// way to the disk as soon as they are written, so that the flush itself is short.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "calc/sweep/bytebuffer.h"

namespace ionetta {

class WriterThread {
public:
    // Bytes handed over and not yet written at which hand() waits: enough for the
    // formers to go on through a flush on the way.
    static constexpr std::size_t queuedBytesLimit = std::size_t{32} << 20;
    static constexpr std::size_t flushStep = std::size_t{16} << 20;
    static constexpr std::size_t writeBackStep = std::size_t{4} << 20;
    // Bytes handed over at which an idle writer is woken: it then writes all it
    // holds, so that it wakes once for many of a sweep's small chunks.
    static constexpr std::size_t wakeBytes = std::size_t{1} << 20;

    // Writes to `descriptor`, which must stay open while the writer lives; with
    // `flushOnTheWay`, flushes the file's data to the disk every flushStep bytes.
    // `replacedFile`, where given, is an open descriptor of the file the new one
    // will replace: the writer first drops its pages from the cache, which would
    // otherwise be freed at the rename after the last row, and closes it.
    WriterThread(int descriptor, bool flushOnTheWay, int replacedFile = -1);
    // Stops after the write under way: bytes not yet written are dropped.
    ~WriterThread();

    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

    // Takes the bytes, to be written after all those handed over before, and leaves
    // `bytes` empty, perhaps with the room of a buffer already written. Waits while
    // the writer is far behind. Returns the error number of a failed write or
    // flush, 0 while there is none; after one, nothing more is written. One thread
    // at a time.
    int hand(ByteBuffer& bytes);
    // Waits until every byte handed over is written; returns as hand() does.
    int finish();

private:
    void run();
    int writeOut(const ByteBuffer& bytes);
    void startWriteBack() noexcept;

    const int m_descriptor;
    const bool m_flushOnTheWay;
    int m_replacedFile;
    // The writer's own counts of the bytes written, started to the disk and flushed.
    std::size_t m_written = 0;
    std::size_t m_writtenBack = 0;
    std::size_t m_flushed = 0;

    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::condition_variable m_taken;
    std::deque<ByteBuffer> m_queue;
    std::vector<ByteBuffer> m_spare;
    std::size_t m_queuedBytes = 0;  // in the queue and being written
    bool m_writerIdle = false;
    bool m_handerWaiting = false;
    bool m_stopping = false;
    int m_failure = 0;
    // Last, so that it starts once everything above is ready.
    std::thread m_thread;
};

}  // namespace ionetta
