// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/commands.h"
#include "calc/number/errors.h"
#include "files/resultsfile.h"
#include "platform/parallelsweep.h"
#include "tests/files/filetestsupport.h"

namespace ionetta {
namespace {

using testing::currentDirectoryPath;
using testing::folderEntries;
using testing::readBytes;
using testing::writeBytes;

class SaveCommandTest : public testing::FilesTest {
protected:
    SaveCommandTest() {
        EXPECT_EQ(chdir(start.path().c_str()), 0);
        memory.load();
    }

    testing::TemporaryFolder start;
    FolderMemory memory;
    CalculatorState state;
};

TEST_F(SaveCommandTest, FolderMemoryIsUpdatedAndTheResultsFileWritten) {
    saveResults(state, memory, folder / "run1.txt");
    EXPECT_EQ(readBytes(start / "dirinfo"), folder.path() + "\r\n");
    EXPECT_EQ(memory.initialFolder(), folder.path());
    EXPECT_EQ(currentDirectoryPath(), folder.path());
    EXPECT_EQ(readBytes(folder / "run1.txt"), testing::startupResultsFile());
}

TEST_F(SaveCommandTest, RelativePathIsTakenFromTheCurrentDirectoryBeforeItMoves) {
    std::filesystem::create_directory(start / "sub");
    saveResults(state, memory, "sub/run1.txt");
    EXPECT_EQ(memory.rememberedFolder(), start / "sub");
    EXPECT_TRUE(std::filesystem::exists(start / "sub/run1.txt"));
    EXPECT_FALSE(std::filesystem::exists(start / "sub/sub"));
}

TEST_F(SaveCommandTest, FailureAtTheMemoryFileEndsTheSaveBeforeTheResultsFile) {
    std::filesystem::create_directory(start / "dirinfo");
    EXPECT_THROW(saveResults(state, memory, folder / "run1.txt"), IoError);
    EXPECT_EQ(memory.rememberedFolder(), folder.path());
    EXPECT_EQ(currentDirectoryPath(), folder.path());
    EXPECT_TRUE(folderEntries(folder.path()).empty());
}

TEST_F(SaveCommandTest, ResultsFileNamedDirinfoInTheStartUpFolderReplacesTheMemoryFile) {
    saveResults(state, memory, start / "dirinfo");
    EXPECT_EQ(readBytes(start / "dirinfo"), testing::startupResultsFile());
    FolderMemory nextRun;
    nextRun.load();
    EXPECT_EQ(nextRun.initialFolder(), "Z value = 1");
}

// The window's engine, whose Cancel the user presses once the save has handed
// `rowsBeforeCancel` of the sweep's rows to the file: as rows, or as the bytes
// the engine's threads formed, a whole chunk at a time.
class CancellingEngine : public SweepEngine {
public:
    CancellingEngine(WorkerPool& pool, std::int64_t rowsBeforeCancel, bool asBytes)
        : m_engine(pool, &m_progress), m_rowsBeforeCancel(rowsBeforeCancel), m_asBytes(asBytes) {
        cancelWhenDue();
    }

    void formRowsInto(const SweepPlan& plan, PointSpan points, SweepRowSink& sink) override {
        struct Counting : SweepRowSink, SweepBytesSink {
            CancellingEngine& engine;
            SweepRowSink& sink;
            Counting(CancellingEngine& engine, SweepRowSink& sink) : engine(engine), sink(sink) {}
            void appendRows(std::span<const SweepRow> rows) override {
                sink.appendRows(rows);
                engine.counted(static_cast<std::int64_t>(rows.size()));
            }
            SweepBytesSink* asBytesSink() noexcept override {
                return engine.m_asBytes && sink.asBytesSink() ? this : nullptr;
            }
            void encodeRows(std::span<const SweepRow> rows, ByteBuffer& bytes) const override {
                sink.asBytesSink()->encodeRows(rows, bytes);
            }
            void takeBytes(ByteBuffer& bytes) override {
                sink.asBytesSink()->takeBytes(bytes);
                engine.counted(ParallelSweepEngine::chunkPoints);
            }
        } counting(*this, sink);
        m_engine.formRowsInto(plan, points, counting);
    }
    PointsOutcome checkPoints(const SweepPlan& plan, PointSpan points) override {
        return m_engine.checkPoints(plan, points);
    }

private:
    void counted(std::int64_t rows) {
        m_rows += rows;
        cancelWhenDue();
    }
    void cancelWhenDue() {
        if (m_rows >= m_rowsBeforeCancel) {
            m_progress.cancelRequested = true;
        }
    }

    SweepProgress m_progress;
    ParallelSweepEngine m_engine;
    std::int64_t m_rowsBeforeCancel;
    bool m_asBytes;
    std::int64_t m_rows = 0;
};

// A cancelled save, wherever it stops, leaves the file that was there as it was and
// nothing beside it, after the folder memory took the folder as it always does
// first. The tests run again without unnamed files, so both ways a save writes
// are tried.
TEST_F(SaveCommandTest, CancelledSaveLeavesTheOldFileAndNothingElse) {
    // 100 001 points, some 7 chunks of the engine.
    constexpr std::int32_t points = 100001;
    state.setText(Field::Imin, "0");
    state.setText(Field::Imax, "10");
    state.setText(Field::Iinterval, "0.0001");
    sweep(state, '.');
    ASSERT_EQ(state.table().rowCount(), points + 1);
    const std::string path = folder / "run1.txt";
    const std::string old = "the old results\r\n";
    WorkerPool pool(4);
    const std::vector<std::int64_t> moments = {0, ParallelSweepEngine::chunkPoints, points / 2,
                                               points - 2 * ParallelSweepEngine::chunkPoints};
    writeResultsFile(state, start / "whole.txt");
    for (const bool asBytes : {false, true}) {
        SCOPED_TRACE(asBytes ? "rows as bytes" : "rows");
        for (const std::int64_t rows : moments) {
            SCOPED_TRACE("cancelled after " + std::to_string(rows) + " rows");
            writeBytes(path, old);
            CancellingEngine engine(pool, rows, asBytes);
            EXPECT_THROW(saveResults(state, memory, path, engine), SweepCancelledError);
            EXPECT_EQ(readBytes(path), old);
            EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"run1.txt"});
            EXPECT_EQ(readBytes(start / "dirinfo"), folder.path() + "\r\n");
        }
        // Not cancelled, the same save replaces the file.
        CancellingEngine never(pool, std::int64_t{points} + 1, asBytes);
        saveResults(state, memory, path, never);
        EXPECT_EQ(readBytes(path), readBytes(start / "whole.txt"));
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"run1.txt"});
    }
}

}  // namespace
}  // namespace ionetta
