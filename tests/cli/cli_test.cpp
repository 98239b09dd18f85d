// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real ionetta-cli where more than its output is at stake: the files it
// writes, its signals and its threads. A case of arguments, output and exit status
// alone goes into tests/cli/cases.txt.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/commands.h"
#include "files/resultsfile.h"
#include "tests/cli/runcli.h"
#include "tests/files/filetestsupport.h"

namespace {

using ionetta::testing::bytesWrittenBy;
using ionetta::testing::folderEntries;
using ionetta::testing::folderGivesUnnamedFiles;
using ionetta::testing::Outcome;
using ionetta::testing::readBytes;
using ionetta::testing::runCli;
using ionetta::testing::startCli;

class CliTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("LC_ALL", "C", 1);
        m_folder = std::filesystem::temp_directory_path() /
                   ("ionetta-cli-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

TEST_F(CliTest, SweepWritesTheBytesASaveWritesAfterTheSameSweep) {
    const std::vector<std::string> arguments{"--imin",     "0.5",    "--imax",   "0",
                                             "--interval", "-0.125", "--A=0.51", "sweep"};
    const Outcome outcome = runCli(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    ionetta::CalculatorState state;
    state.setText(ionetta::Field::Imin, "0.5");
    state.setText(ionetta::Field::Imax, "0");
    state.setText(ionetta::Field::Iinterval, "-0.125");
    state.setText(ionetta::Field::ParamA, "0.51");
    ionetta::sweep(state, '.');
    ionetta::writeResultsFile(state, m_folder / "saved.txt");
    EXPECT_EQ(outcome.out, readBytes(m_folder / "saved.txt"));
    EXPECT_NE(outcome.out.find("Param A = 0.51\r\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("\r\n0.125\t"), std::string::npos);
}

TEST_F(CliTest, DefaultSweepToAFile) {
    const auto path = m_folder / "table.txt";
    const Outcome outcome = runCli({"sweep", "-o", path.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    const std::string bytes = readBytes(path);
    const std::string start =
        ionetta::testing::startupParameters() + "Ionic Strength\tActivity Coeff\r\n";
    EXPECT_EQ(bytes.substr(0, start.size()), start);
    EXPECT_NE(bytes.find("\r\n0.003\t0.9419\r\n"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\r\n1\t0.6025\r\n"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1009);
}

TEST_F(CliTest, ErrorsLeaveTheOutputFileAlone) {
    const auto existing = m_folder / "existing.txt";
    std::ofstream(existing) << "keep me";
    const auto absent = m_folder / "absent.txt";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"--A=", "calculate"}, "ionetta-cli: --A: '' is not a valid number.\n"},
        {{"--ionic-strength", "-0.1", "calculate"},
         "ionetta-cli: Invalid floating-point operation.\n"},
        {{"--interval", "0", "sweep", "-o", existing.string()},
         "ionetta-cli: Floating-point division by zero.\n"},
        {{"--imin", "1", "--imax", "0", "--interval", "-0.1", "sweep", "-o", existing.string()},
         "ionetta-cli: Invalid floating-point operation.\n"},
        {{"--z", "zz", "sweep", "-o", absent.string()},
         "ionetta-cli: --z: 'zz' is not a valid number.\n"},
        {{"sweep", "-o", (m_folder / "no-such-folder" / "t.txt").string()}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const Outcome outcome = runCli(c.arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        if (!c.err.empty()) {
            EXPECT_EQ(outcome.err, c.err);
        } else {
            EXPECT_NE(outcome.err.find("no-such-folder"), std::string::npos) << outcome.err;
        }
    }
    EXPECT_EQ(readBytes(existing), "keep me");
    EXPECT_FALSE(std::filesystem::exists(absent));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1);
}

// A sweep stopped while it writes keeps the old file whole and leaves no other
// file beside it. A named temporary file (where unnamed ones do not exist) can be
// removed on the signals that can be caught, not on SIGKILL.
TEST_F(CliTest, InterruptedSweepLeavesTheOldFileWholeAndNothingElse) {
    const auto path = m_folder / "table.txt";
#if defined(IONETTA_TESTS_UNDER_EMULATOR)
    // Under an emulator a point costs some fifty times more: a sweep a twelfth as
    // long, 500,001 points, interrupted at the same shares of it.
    const std::uint64_t share = 12;
    const std::string imax = "0.1";
#else
    // 6,000,001 points: about 106 MB of rows.
    const std::uint64_t share = 1;
    const std::string imax = "1.2";
#endif
    const std::vector<std::string> arguments{"--interval", "0.0000002", "--imax",     imax,
                                             "sweep",      "-o",        path.string()};
    struct Moment {
        const char* name;
        std::uint64_t afterBytes;
    };
    const Moment moments[] = {
        {"at the start", 0},
        {"after the first buffer", std::uint64_t{1} << 20},
        {"midway", (std::uint64_t{24} << 20) / share},
        {"near the end", (std::uint64_t{48} << 20) / share},
    };
    std::vector<int> signals{SIGTERM, SIGINT, SIGHUP};
    if (folderGivesUnnamedFiles(m_folder)) {
        signals.push_back(SIGKILL);
    }
    const std::string old = "an older table\r\n";
    for (const Moment& moment : moments) {
        for (int signal : signals) {
            SCOPED_TRACE(std::string(moment.name) + ", signal " + std::to_string(signal));
            std::ofstream(path, std::ios::binary) << old;
            const pid_t child = startCli(arguments);
            int status = 0;
            while (bytesWrittenBy(child) < moment.afterBytes &&
                   waitpid(child, &status, WNOHANG) == 0) {
                usleep(100);
            }
            ASSERT_EQ(kill(child, signal), 0) << "the sweep ended before the signal";
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(readBytes(path), old);
            EXPECT_EQ(folderEntries(m_folder), std::vector<std::string>{"table.txt"});
        }
    }
}

// The threads change how fast a sweep is, never its bytes, its error or its exit
// status; a failing point is found in order whatever thread formed it.
TEST_F(CliTest, SweepIsTheSameForAnyNumberOfThreads) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {"default sweep", {"sweep"}, 0},
        {"100,001 points", {"--interval", "0.00001", "sweep"}, 0},
        {"fails after 200,001 points",
         {"--imin", "2", "--imax", "-1", "--interval", "-0.00001", "sweep"},
         1},
        {"fails next to a chunk's edge",
         {"--imin", "0.04096", "--imax", "-1", "--interval", "-0.00001", "sweep"},
         1},
        {"fails before any row", {"--z", "zz", "sweep"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto single = c.arguments;
        single.insert(single.begin(), {"--threads", "1"});
        const Outcome expected = runCli(single);
        EXPECT_EQ(expected.status, c.status);
        for (const char* threads : {"2", "3", ""}) {
            SCOPED_TRACE(threads);
            auto arguments = c.arguments;
            if (*threads != '\0') {
                arguments.insert(arguments.begin(), {"--threads", threads});
            }
            const Outcome outcome = runCli(arguments);
            EXPECT_EQ(outcome.status, expected.status);
            EXPECT_TRUE(outcome.out == expected.out) << "the rows differ";
            EXPECT_EQ(outcome.err, expected.err);
        }
    }
}

// A standard output that is full or closed is an error that names it, whatever
// the command, as a sweep's file is.
TEST_F(CliTest, StandardOutputThatCannotBeWrittenIsAnError) {
    struct Output {
        const char* name;
        std::string path;  // empty: closed
        std::string err;
    };
    const Output outputs[] = {
        {"full", "/dev/full",
         "ionetta-cli: Cannot write 'standard output': No space left on device.\n"},
        {"closed", "", "ionetta-cli: Cannot write 'standard output': Bad file descriptor.\n"},
    };
    const std::vector<std::string> commands[] = {
        {"calculate"}, {"--imax", "0.001", "sweep"}, {"ions"}, {"constants"}, {"--version"},
        {"--help"},
    };
    for (const Output& output : outputs) {
        for (const auto& arguments : commands) {
            SCOPED_TRACE(std::string(output.name) + ": " + arguments.back());
            const Outcome outcome = ionetta::testing::runCliWritingTo(output.path, arguments);
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.err, output.err);
        }
    }
}

// Memory that runs out is a message and exit status 1, not an abort.
TEST_F(CliTest, MemoryThatRunsOutIsReported) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator stands in for the failing one";
#endif
    setenv("LD_PRELOAD", IONETTA_FAIL_BIG_ALLOCATIONS, 1);
    const Outcome failed = runCli({"--ion", std::string(100'000, 'x'), "calculate"});
    const Outcome small = runCli({"calculate"});
    unsetenv("LD_PRELOAD");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "ionetta-cli: Not enough memory.\n");
    // The same run with small requests only is untouched.
    EXPECT_EQ(small.status, 0) << small.err;
    EXPECT_EQ(small.out, "0.7696\n");
}

TEST_F(CliTest, IonsPrintsKiellandsTable) {
    const Outcome outcome = runCli({"ions"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string start =
        "# Ion sizes of Kielland (1937), J. Am. Chem. Soc. 59, 1675; a group Kielland printed "
        "as 4-4.5 is used as 4.0\n"
        "name\tformula\tz\tsize\tkielland\tsources\n"
        "hydrogen ion\tH+\t1\t9.0\t9\tReaktoro; LLNL; Freeze&Cherry-common; "
        "Freeze&Cherry-Kielland; White2013; Tissue(0.9 nm); phreeqc/wateq4f/minteq.dat 9\n";
    EXPECT_EQ(outcome.out.substr(0, start.size()), start);
    EXPECT_NE(outcome.out.find("\nsodium\tNa+\t1\t4.0\t4-4.5\t"), std::string::npos);
    EXPECT_NE(outcome.out.find("\nsulfate\tSO4-2\t-2\t4.0\t4\t"), std::string::npos);
    EXPECT_TRUE(outcome.out.ends_with(
        "\nhydrogen citrate\tHC6H5O7-2\t-2\t4.5\t4.5\tFreeze&Cherry-Kielland (row 4.5)\n"));
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 2 + 93);

    const Outcome comma = runCli({"--decimal-separator", ",", "ions"});
    EXPECT_NE(comma.out.find("\nrubidium\tRb+\t1\t2,5\t2.5\t"), std::string::npos);
}

}  // namespace

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// What `solution` prints after a label and a tab, such as "density".
std::string valueAfter(const std::vector<std::string>& lines, const std::string& label) {
    for (const std::string& line : lines) {
        if (line.starts_with(label + "\t")) {
            return line.substr(label.size() + 1);
        }
    }
    return "(none)";
}

// The row of `curve` that `solution` at the same concentrations gives: the factor,
// I, phi and a_w with Pitzer's equations, the density, each salt's mean gamma.
std::string rowFromSolution(const std::string& factor, const std::string& solutionOutput,
                            bool pitzer, const std::vector<std::string>& salts) {
    const std::vector<std::string> lines = linesOf(solutionOutput);
    std::string row = factor + "\t" + valueAfter(lines, "ionic strength");
    if (pitzer) {
        row += "\t" + valueAfter(lines, "osmotic coefficient") + "\t" +
               valueAfter(lines, "water activity");
    }
    row += "\t" + valueAfter(lines, "density");
    for (const std::string& salt : salts) {
        row += "\t" + valueAfter(lines, salt);
    }
    return row;
}

}  // namespace

TEST_F(CliTest, CurveRowsAreTheSolutionAtTheirConcentrationsByteForByte) {
    // Each case: the options, the composition's salts and concentrations, the top
    // factor and steps, and each row's factor and concentrations as decimal texts.
    struct Case {
        std::vector<std::string> options;
        bool pitzer;
        std::vector<std::string> salts;
        std::vector<std::string> composition;
        std::string top;
        std::string steps;
        std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    };
    const std::vector<Case> cases = {
        {{"--model", "pitzer"},
         true,
         {"NaCl", "KCl"},
         {"1", "NaCl", "0.5", "KCl"},
         "3",
         "4",
         {{"0", {"0", "0"}},
          {"0.75", {"0.75", "0.375"}},
          {"1.5", {"1.5", "0.75"}},
          {"2.25", {"2.25", "1.125"}},
          {"3", {"3", "1.5"}}}},
        {{"--model", "pitzer", "--concentration", "molar", "--temperature", "40"},
         true,
         {"CaCl2"},
         {"2", "CaCl2"},
         "1",
         "2",
         {{"0", {"0"}}, {"0.5", {"1"}}, {"1", {"2"}}}},
        {{"--concentration", "molal"},
         false,
         {"NaCl"},
         {"1", "NaCl"},
         "2",
         "4",
         {{"0", {"0"}}, {"0.5", {"0.5"}}, {"1", {"1"}}, {"1.5", {"1.5"}}, {"2", {"2"}}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> curve = c.options;
        curve.insert(curve.end(), {"curve", "--to", c.top, "--steps", c.steps});
        curve.insert(curve.end(), c.composition.begin(), c.composition.end());
        SCOPED_TRACE(testing::PrintToString(curve));
        const Outcome curveOutcome = runCli(curve);
        ASSERT_EQ(curveOutcome.status, 0) << curveOutcome.err;
        std::vector<std::string> rows;
        for (const std::string& line : linesOf(curveOutcome.out)) {
            if (!line.starts_with("#") && !line.starts_with("factor")) {
                rows.push_back(line);
            }
        }
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            std::vector<std::string> solution = c.options;
            if (std::find(solution.begin(), solution.end(), "--concentration") == solution.end()) {
                // The curve forms the density on the equation's own scale.
                solution.insert(solution.end(), {"--concentration", c.pitzer ? "molal" : "molar"});
            }
            solution.push_back("solution");
            for (std::size_t s = 0; s < c.salts.size(); ++s) {
                solution.insert(solution.end(), {c.rows[k].second[s], c.salts[s]});
            }
            const Outcome solutionOutcome = runCli(solution);
            ASSERT_EQ(solutionOutcome.status, 0) << solutionOutcome.err;
            EXPECT_EQ(rows[k],
                      rowFromSolution(c.rows[k].first, solutionOutcome.out, c.pitzer, c.salts));
        }
    }
}
