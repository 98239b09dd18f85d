// Runs the real ionetta-cli and checks its output bytes and exit statuses.

#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/commands.h"
#include "files/resultsfile.h"

extern char** environ;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string readAll(int descriptor) {
    std::string text;
    char buffer[65536];
    ssize_t got;
    while ((got = read(descriptor, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Standard error goes to a file so that neither pipe can fill and stall the child.
Outcome runCli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), IONETTA_CLI);
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    char errPath[] = "/tmp/ionetta-cli-stderr-XXXXXX";
    const int err = mkstemp(errPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child;
    EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Outcome outcome;
    outcome.out = readAll(out[0]);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    lseek(err, 0, SEEK_SET);
    outcome.err = readAll(err);
    close(err);
    unlink(errPath);
    return outcome;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool localeInstalled(const char* name) {
    const locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
    if (locale == nullptr) {
        return false;
    }
    freelocale(locale);
    return true;
}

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

TEST_F(CliTest, CalculatePrintsTheResultFieldText) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"calculate"}, "0.7696\n"},
        {{"--z", "-2", "calculate"}, "0.3508\n"},
        {{"--z=-2", "calculate"}, "0.3508\n"},
        {{"calculate", "--ionic-strength", "  0  "}, "1\n"},
        {{"--decimal-separator", ",", "--A=0,5092", "--B", "0,3286", "--radius", "4",
          "--ionic-strength=0,1", "calculate"},
         "0,7696\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const Outcome outcome = runCli(c.arguments);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
    }
}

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
    EXPECT_EQ(outcome.out, fileBytes(m_folder / "saved.txt"));
    EXPECT_NE(outcome.out.find("Param A = 0.51\r\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("\r\n0.125\t"), std::string::npos);
}

TEST_F(CliTest, DefaultSweepToAFile) {
    const auto path = m_folder / "table.txt";
    const Outcome outcome = runCli({"sweep", "-o", path.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    const std::string bytes = fileBytes(path);
    const std::string start =
        "Z value = 1\r\nParam A = 0.5092\r\nParam B = 0.3286\r\nRadius = 4.0    10<8>xa \r\n"
        "min, max, interval = 0.000, 1, 0.001\r\n\r\n\r\nIonic Strength\tActivity Coeff\r\n";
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
        {{"--A=", "calculate"}, "'' is not a valid number.\n"},
        {{"--ionic-strength", "-0.1", "calculate"}, "Invalid floating-point operation.\n"},
        {{"--interval", "0", "sweep", "-o", existing.string()},
         "Floating-point division by zero.\n"},
        {{"--imin", "1", "--imax", "0", "--interval", "-0.1", "sweep", "-o", existing.string()},
         "Invalid floating-point operation.\n"},
        {{"--z", "zz", "sweep", "-o", absent.string()}, "'zz' is not a valid number.\n"},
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
    EXPECT_EQ(fileBytes(existing), "keep me");
    EXPECT_FALSE(std::filesystem::exists(absent));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1);
}

TEST_F(CliTest, MalformedCommandLinesGiveUsage) {
    const std::vector<std::vector<std::string>> cases{
        {},
        {"--bogus", "calculate"},
        {"calculate", "sweep"},
        {"calculate", "-o", "x"},
        {"--z"},
        {"--decimal-separator", "ab", "calculate"},
        {"--decimal-separator", "", "calculate"},
        {"--decimal-separator", "5", "calculate"},
        {"--decimal-separator", "e", "calculate"},
        {"--decimal-separator", "-", "calculate"},
        {"--decimal-separator", " ", "calculate"},
        {"--decimal-separator", "\xc3\xa9", "calculate"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments.front());
        const Outcome outcome = runCli(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("Usage: ionetta-cli"), std::string::npos);
    }
}

// The window's separator rule, applied to the locale's decimal point.
TEST_F(CliTest, SeparatorFollowsTheLocale) {
    struct Case {
        const char* locale;
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {"de_DE.UTF-8",
         {"--A=0,5092", "--B=0,3286", "--radius=4", "--ionic-strength=0,1", "calculate"},
         "0,7696\n"},
        {"de_DE.UTF-8", {"--decimal-separator=.", "calculate"}, "0.7696\n"},
        // Pashto's decimal point is U+066B, two bytes in UTF-8: the full stop serves.
        {"ps_AF.UTF-8", {"calculate"}, "0.7696\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ASSERT_TRUE(localeInstalled(c.locale)) << c.locale << ": run scripts/install-deps";
        setenv("LC_ALL", c.locale, 1);
        const Outcome outcome = runCli(c.arguments);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(CliTest, HelpAndVersion) {
    const Outcome help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: ionetta-cli", 0), 0u);
    const Outcome version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "1.0.0.0\n");
}

}  // namespace
