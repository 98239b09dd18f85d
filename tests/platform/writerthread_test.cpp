// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/writerthread.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace ionetta {
namespace {

// The whole content of the open file.
std::string contentOf(int descriptor) {
    std::string content;
    char block[65536];
    for (off_t at = 0;;) {
        const ssize_t read = pread(descriptor, block, sizeof block, at);
        if (read <= 0) {
            return content;
        }
        content.append(block, static_cast<std::size_t>(read));
        at += read;
    }
}

// Buffers of many sizes, some far below the size that wakes the writer and some
// above it, past two flushes on the way and past the queue's limit, arrive whole
// and in the order handed over; the handed buffers come back empty.
TEST(WriterThread, WritesEveryBufferInOrder) {
    const int descriptor = memfd_create("results", MFD_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    std::string expected;
    {
        WriterThread writer(descriptor, true);
        ByteBuffer bytes;
        const std::size_t sizes[] = {1, 70'000, 3'000'000, 17, 900'000};
        for (int round = 0; expected.size() < WriterThread::queuedBytesLimit + (1 << 20); ++round) {
            const std::size_t size = sizes[round % 5];
            const std::string part(size, static_cast<char>('a' + round % 26));
            bytes.append(part);
            expected += part;
            ASSERT_EQ(writer.hand(bytes), 0);
            ASSERT_TRUE(bytes.empty());
        }
        EXPECT_EQ(writer.finish(), 0);
    }
    EXPECT_EQ(contentOf(descriptor), expected);
    close(descriptor);
}

// A write that fails is reported by the next hand-over or by finish(), with the
// system's error, and nothing handed over after it is written.
TEST(WriterThread, ReportsAFailedWriteAndStops) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    std::signal(SIGPIPE, SIG_IGN);
    {
        WriterThread writer(pipeEnds[1], false);
        ByteBuffer bytes;
        bytes.append("rows\r\n");
        EXPECT_EQ(writer.hand(bytes), 0);
        EXPECT_EQ(writer.finish(), EPIPE);
        bytes.append("more rows\r\n");
        EXPECT_EQ(writer.hand(bytes), EPIPE);
        EXPECT_EQ(writer.finish(), EPIPE);
    }
    std::signal(SIGPIPE, SIG_DFL);
    close(pipeEnds[1]);
}

}  // namespace
}  // namespace ionetta
