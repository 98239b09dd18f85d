// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/writerthread.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ionetta {

namespace {

// Written buffers kept for the hander to fill again, so that a long sweep's
// buffers are allocated once.
constexpr std::size_t spareBuffers = 16;

}  // namespace

WriterThread::WriterThread(int descriptor, bool flushOnTheWay, int replacedFile)
    : m_descriptor(descriptor),
      m_flushOnTheWay(flushOnTheWay),
      m_replacedFile(replacedFile),
      m_thread(&WriterThread::run, this) {}

WriterThread::~WriterThread() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_handed.notify_one();
    m_thread.join();
}

int WriterThread::hand(ByteBuffer& bytes) {
    std::unique_lock lock(m_mutex);
    if (bytes.empty() || m_failure != 0) {
        bytes.clear();
        return m_failure;
    }
    if (m_queuedBytes >= queuedBytesLimit) {
        m_handerWaiting = true;
        m_taken.wait(lock, [this] { return m_queuedBytes < queuedBytesLimit || m_failure != 0; });
        m_handerWaiting = false;
    }
    m_queuedBytes += bytes.size();
    m_queue.push_back(std::move(bytes));
    if (!m_spare.empty()) {
        bytes = std::move(m_spare.back());
        m_spare.pop_back();
    } else {
        bytes = ByteBuffer();
    }
    if (m_writerIdle && m_queuedBytes >= wakeBytes) {
        m_handed.notify_one();
    }
    return m_failure;
}

int WriterThread::finish() {
    std::unique_lock lock(m_mutex);
    m_handerWaiting = true;
    if (m_writerIdle) {
        m_handed.notify_one();
    }
    m_taken.wait(lock, [this] { return m_queuedBytes == 0; });
    m_handerWaiting = false;
    return m_failure;
}

void WriterThread::run() {
    if (m_replacedFile >= 0) {
        posix_fadvise(m_replacedFile, 0, 0, POSIX_FADV_DONTNEED);
        close(m_replacedFile);
    }
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_queue.empty() && !m_stopping) {
            m_writerIdle = true;
            m_handed.wait(lock, [this] {
                return m_stopping ||
                       (!m_queue.empty() && (m_handerWaiting || m_queuedBytes >= wakeBytes));
            });
            m_writerIdle = false;
        }
        if (m_stopping) {
            return;
        }
        ByteBuffer bytes = std::move(m_queue.front());
        m_queue.pop_front();
        const bool failed = m_failure != 0;
        lock.unlock();
        const int failure = failed ? 0 : writeOut(bytes);
        lock.lock();
        if (failure != 0) {
            m_failure = failure;
        }
        m_queuedBytes -= bytes.size();
        if (m_spare.size() < spareBuffers) {
            bytes.clear();
            m_spare.push_back(std::move(bytes));
        }
        if (m_handerWaiting) {
            m_taken.notify_one();
        }
    }
}

// A write that takes nothing is a full disk by another name.
int WriterThread::writeOut(const ByteBuffer& bytes) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_descriptor, next, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : ENOSPC;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    m_written += bytes.size();
    if (!m_flushOnTheWay) {
        return 0;
    }
    if (m_written - m_flushed >= flushStep) {
        if (fdatasync(m_descriptor) != 0) {
            return errno;
        }
        m_flushed = m_written;
        m_writtenBack = m_written;
    } else if (m_written - m_writtenBack >= writeBackStep) {
        startWriteBack();
    }
    return 0;
}

// Advice only: where the system cannot, the next flush does it all.
void WriterThread::startWriteBack() noexcept {
#if defined(__linux__)
    sync_file_range(m_descriptor, static_cast<off_t>(m_writtenBack),
                    static_cast<off_t>(m_written - m_writtenBack), SYNC_FILE_RANGE_WRITE);
#endif
    m_writtenBack = m_written;
}

}  // namespace ionetta
