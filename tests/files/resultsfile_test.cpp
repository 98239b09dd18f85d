// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/resultsfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "calc/commands.h"
#include "files/ioerror.h"
#include "platform/parallelsweep.h"
#include "platform/writerthread.h"
#include "tests/files/filetestsupport.h"

namespace ionetta {
namespace {

using testing::folderEntries;
using testing::readBytes;
using testing::writeBytes;

std::string withParameters(std::string_view tableLines) {
    return testing::startupParameters() + std::string(tableLines);
}

std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    EXPECT_EQ(start, bytes.size()) << "text after the last CR LF";
    return lines;
}

class ResultsFileTest : public testing::FilesTest {
protected:
    std::string saved(const CalculatorState& state) {
        writeResultsFile(state, path);
        return readBytes(path);
    }

    const std::string path = folder / "run1.txt";
};

TEST_F(ResultsFileTest, BeforeAnySweepEachOfTheFiveEmptyRowsIsASingleTab) {
    const CalculatorState state;
    EXPECT_EQ(saved(state), testing::startupResultsFile());
}

TEST_F(ResultsFileTest, AfterASweepEveryRowFollowsTheParameters) {
    CalculatorState state;
    sweep(state, '.');
    const std::vector<std::string> lines = crlfLines(saved(state));
    ASSERT_EQ(lines.size(), 1009u);
    EXPECT_EQ(lines[7], "Ionic Strength\tActivity Coeff");
    EXPECT_EQ(lines[8], "0\t1");
    EXPECT_EQ(lines[9], "0.001\t0.965");
    EXPECT_EQ(lines[107], "0.099\t0.7703");
    EXPECT_EQ(lines[508], "0.5\t0.6507");
    EXPECT_EQ(lines[1007], "0.999\t0.6026");
    EXPECT_EQ(lines[1008], "1\t0.6025");
}

TEST_F(ResultsFileTest, SweepCutToTheHeaderRowLeavesTheHeaderLineAlone) {
    CalculatorState state;
    sweep(state, '.');
    state.setText(Field::Imin, "1");
    state.setText(Field::Imax, "0");
    sweep(state, '.');
    EXPECT_EQ(saved(state),
              "Z value = 1\r\n"
              "Param A = 0.5092\r\n"
              "Param B = 0.3286\r\n"
              "Radius = 4.0    10<8>xa \r\n"
              "min, max, interval = 1, 0, 0.001\r\n"
              "\r\n"
              "\r\n"
              "Ionic Strength\tActivity Coeff\r\n");
}

TEST_F(ResultsFileTest, FieldTextsGoOutAsTheyStand) {
    struct Case {
        const char* name;
        Field field;
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {"not a number", Field::Imin, "abc", "min, max, interval = abc, 1, 0.001"},
        {"empty", Field::zvalue, "", "Z value = "},
        {"spaces kept", Field::ParamA, " 0.5 ", "Param A =  0.5 "},
        {"comma decimal", Field::Radius, "4,0", "Radius = 4,0    10<8>xa "},
        {"UTF-8 under a UTF-8 locale", Field::ParamB, "0.3\xc2\xb7", "Param B = 0.3\xc2\xb7"},
        {"longer than the write buffer", Field::Iinterval, std::string(3 << 20, '7'),
         "min, max, interval = 0.000, 1, " + std::string(3 << 20, '7')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorState state;
        state.setText(c.field, c.text);
        const std::vector<std::string> lines = crlfLines(saved(state));
        ASSERT_EQ(lines.size(), 12u);
        EXPECT_EQ(std::count(lines.begin(), lines.begin() + 5, c.line), 1);
    }
}

TEST_F(ResultsFileTest, UnderAnAsciiLocaleTextsTakeTheirLookAlikes) {
    const testing::CharacterSetKeeper ascii("C");
    CalculatorState state;
    state.setText(Field::zvalue,
                  "\xe2\x80\x9c"
                  "2\xe2\x80\x9d");
    state.table().setCell(0, 0, "\xe4\xb8\xad");
    EXPECT_EQ(crlfLines(saved(state))[0], "Z value = \"2\"");
    EXPECT_EQ(crlfLines(saved(state))[7], "?\t");
}

TEST_F(ResultsFileTest, OnlyRowsWithinTheRowCountAreSaved) {
    CalculatorState state;
    state.table().setCell(0, 4, "last");
    state.table().setCell(1, 5, "hidden");
    EXPECT_EQ(saved(state), withParameters("\t\r\n\t\r\n\t\r\n\t\r\nlast\t\r\n"));
}

TEST_F(ResultsFileTest, SavingTwiceReplacesTheFile) {
    CalculatorState state;
    sweep(state, '.');
    saved(state);
    state.table().setRowCount(2);
    EXPECT_EQ(saved(state), withParameters("Ionic Strength\tActivity Coeff\r\n0\t1\r\n"));
}

TEST_F(ResultsFileTest, StreamedRowsToADescriptorMatchTheSavedFile) {
    CalculatorState state;
    sweep(state, '.');
    const std::string streamed = folder / "streamed";
    const int descriptor = open(streamed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    {
        ResultsFileWriter writer(descriptor, "standard output");
        writer.writeParameters(state);
        for (int row = 0; row < state.table().rowCount(); ++row) {
            writer.writeRow(state.table().cell(0, row), state.table().cell(1, row));
        }
        writer.commit();
    }
    close(descriptor);
    EXPECT_EQ(readBytes(streamed), saved(state));
}

// A sweep's rows formed and turned into bytes on the engine's threads, and handed
// to the writer thread as bytes, give the file that the same table gives written
// row by row on the calling thread.
TEST_F(ResultsFileTest, RowsFormedOnTheEnginesThreadsGiveTheFileOfRowByRow) {
    struct Case {
        const char* name;
        std::string imin;
        std::string imax;
        std::string interval;
        int rowSetByHand = 0;
        std::size_t longerThan = 0;
    };
    const std::string chunk = std::to_string(ParallelSweepEngine::chunkPoints);
    const Case cases[] = {
        {"no point", "1", "0", "1"},
        {"one point", "0.5", "0.5", "1"},
        {"a chunk and a point", "0", chunk, "1"},
        {"a text set over a sweep's row", "0", "1", "0.0001", 7},
        {"past the writer's first flush", "0", "1.5", "0.000001", 0, WriterThread::flushStep},
    };
    WorkerPool pool(3);
    ParallelSweepEngine engine(pool);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorState state;
        state.setText(Field::Imin, c.imin);
        state.setText(Field::Imax, c.imax);
        state.setText(Field::Iinterval, c.interval);
        sweep(state, '.', engine);
        if (c.rowSetByHand > 0) {
            state.table().setCell(1, c.rowSetByHand, "by hand");
        }
        writeResultsFile(state, path, engine);
        const std::string threaded = readBytes(path);
        writeResultsFile(state, path);
        const std::string rowByRow = readBytes(path);
        EXPECT_GT(rowByRow.size(), c.longerThan);
        EXPECT_EQ(threaded.size(), rowByRow.size());
        EXPECT_TRUE(threaded == rowByRow)
            << "first difference at byte "
            << std::mismatch(threaded.begin(), threaded.end(), rowByRow.begin(), rowByRow.end())
                       .first -
                   threaded.begin();
    }
}

// Runs in a child process: every write past 1 MiB fails as on a full disk. With
// threads, a sweep's rows go to the file as bytes from the writer thread.
[[noreturn]] void saveWithFileSizeLimit(const CalculatorState& state, const std::string& path,
                                        unsigned threads = 1) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
        WorkerPool pool(threads);
        ParallelSweepEngine engine(pool);
        writeResultsFile(state, path, engine);
    } catch (const IoError& error) {
        std::fputs(error.what(), stderr);
        std::_Exit(1);
    }
    std::_Exit(0);
}

// The disk fills up in the middle of a save of about 7 MiB.
TEST_F(ResultsFileTest, DiskFullInTheMiddleOfASaveKeepsTheOldFileWhole) {
    const std::string old = "the old results\r\n";
    writeBytes(path, old);
    CalculatorState state;
    state.table().setRowCount(400000);
    for (int row = 0; row < 400000; ++row) {
        state.table().setCell(0, row, "0.1234567");
        state.table().setCell(1, row, "0.7696");
    }
    EXPECT_EXIT(saveWithFileSizeLimit(state, path), ::testing::ExitedWithCode(1),
                "Cannot write '.*/run1.txt': File too large");
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"run1.txt"});
}

// The same with a sweep of about 1.6 MB saved on three threads: the failed write,
// met on the writer thread, is the save's error.
TEST_F(ResultsFileTest, DiskFullInTheMiddleOfAThreadedSweepsSaveKeepsTheOldFileWhole) {
    const std::string old = "the old results\r\n";
    writeBytes(path, old);
    CalculatorState state;
    state.setText(Field::Imax, "1");
    state.setText(Field::Iinterval, "0.00001");
    sweep(state, '.');
    EXPECT_EXIT(saveWithFileSizeLimit(state, path, 3), ::testing::ExitedWithCode(1),
                "Cannot write '.*/run1.txt': File too large");
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"run1.txt"});
}

}  // namespace
}  // namespace ionetta
