// Runs the real ionetta-cli and checks its output bytes and exit statuses.

#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdint>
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

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts ionetta-cli; returns its process id. A cross build's tests run under an
// emulator (qemu-user), and so does the program they start. A library preloaded
// for the test is then the emulated program's: qemu's -E hands it over, as the
// emulator itself, a program of this machine, could not load it.
pid_t spawnCli(const std::vector<std::string>& arguments,
               const posix_spawn_file_actions_t& actions) {
    std::vector<std::string> command;
    std::istringstream emulator(IONETTA_CLI_EMULATOR);
    for (std::string word; emulator >> word;) {
        command.push_back(word);
    }
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (!command.empty() && entry.starts_with("LD_PRELOAD=")) {
            command.insert(command.end(), {"-E", entry});
        } else {
            environment.push_back(entry);
        }
    }
    command.push_back(IONETTA_CLI);
    command.insert(command.end(), arguments.begin(), arguments.end());
    pid_t child = -1;
    EXPECT_EQ(posix_spawnp(&child, command[0].c_str(), &actions, nullptr,
                           pointersTo(command).data(), pointersTo(environment).data()),
              0);
    return child;
}

// Standard error goes to a file so that neither pipe can fill and stall the child.
Outcome runCli(const std::vector<std::string>& arguments) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    char errPath[] = "/tmp/ionetta-cli-stderr-XXXXXX";
    const int err = mkstemp(errPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const pid_t child = spawnCli(arguments, actions);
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

// Starts ionetta-cli with its output thrown away; returns its process id.
pid_t startCli(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const pid_t child = spawnCli(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The bytes a running process has handed to write() so far.
std::uint64_t bytesWrittenBy(pid_t process) {
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") {
            return value;
        }
    }
    return 0;
}

// These tests also run where no folder gives unnamed files; this says which run
// this is.
bool folderGivesUnnamedFiles(const std::filesystem::path& folder) {
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    close(descriptor);
    return true;
}

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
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
        {{"--A=", "calculate"}, "ionetta-cli: --A: '' is not a valid number.\n"},
        {{"--ionic-strength", "-0.1", "calculate"}, "Invalid floating-point operation.\n"},
        {{"--interval", "0", "sweep", "-o", existing.string()},
         "Floating-point division by zero.\n"},
        {{"--imin", "1", "--imax", "0", "--interval", "-0.1", "sweep", "-o", existing.string()},
         "Invalid floating-point operation.\n"},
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
    EXPECT_EQ(fileBytes(existing), "keep me");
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
            EXPECT_EQ(fileBytes(path), old);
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

// One line saying what is wrong, and where to look, instead of the whole help.
TEST_F(CliTest, MalformedCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::string separatorRefused =
        "ionetta-cli: --decimal-separator takes one ASCII character that is not a digit, sign, "
        "letter or blank\nTry 'ionetta-cli --help'.\n";
    const std::string threadsRefused =
        "ionetta-cli: --threads takes a whole number from 1 to 64\nTry 'ionetta-cli --help'.\n";
    const Case cases[] = {
        {{},
         "ionetta-cli: give a command: calculate, sweep, ions or constants\n"
         "Try 'ionetta-cli --help'.\n"},
        {{"--bogus", "calculate"},
         "ionetta-cli: unknown argument '--bogus'\nTry 'ionetta-cli --help'.\n"},
        {{"calculate", "sweep"}, "ionetta-cli: give one command\nTry 'ionetta-cli --help'.\n"},
        {{"calculate", "-o", "x"}, "ionetta-cli: -o goes with sweep\nTry 'ionetta-cli --help'.\n"},
        {{"--z"}, "ionetta-cli: --z needs a value\nTry 'ionetta-cli --help'.\n"},
        {{"--decimal-separator", "ab", "calculate"}, separatorRefused},
        {{"--decimal-separator", "", "calculate"}, separatorRefused},
        {{"--decimal-separator", "5", "calculate"}, separatorRefused},
        {{"--decimal-separator", "e", "calculate"}, separatorRefused},
        {{"--decimal-separator", "-", "calculate"}, separatorRefused},
        {{"--decimal-separator", "+", "calculate"}, separatorRefused},
        {{"--decimal-separator", " ", "calculate"}, separatorRefused},
        {{"--decimal-separator", "\t", "calculate"}, separatorRefused},
        {{"--decimal-separator", "\xc3\xa9", "calculate"}, separatorRefused},
        {{"--threads", "0", "sweep"}, threadsRefused},
        {{"--threads", "65", "sweep"}, threadsRefused},
        {{"--threads", "2x", "sweep"}, threadsRefused},
        {{"--threads", "-1", "sweep"}, threadsRefused},
        {{"--threads", "", "sweep"}, threadsRefused},
        {{"--threads", "2", "calculate"},
         "ionetta-cli: --threads goes with sweep\nTry 'ionetta-cli --help'.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "no arguments" : c.arguments.front());
        const Outcome outcome = runCli(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
}

// Under a comma locale the start-up texts are written with commas: the README's
// first example works as it stands.
TEST_F(CliTest, StartupTextsFollowTheSeparatorOfTheCommand) {
    ASSERT_TRUE(localeInstalled("de_DE.UTF-8")) << "run scripts/install-deps";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    const Outcome calculated = runCli({"calculate"});
    EXPECT_EQ(calculated.status, 0);
    EXPECT_EQ(calculated.out, "0,7696\n");
    EXPECT_EQ(calculated.err, "");

    const Outcome swept = runCli({"--imax", "0,002", "sweep"});
    EXPECT_EQ(swept.status, 0) << swept.err;
    EXPECT_EQ(swept.out,
              "Z value = 1\r\nParam A = 0,5092\r\nParam B = 0,3286\r\n"
              "Radius = 4,0    10<8>xa \r\nmin, max, interval = 0,000, 0,002, 0,001\r\n\r\n\r\n"
              "Ionic Strength\tActivity Coeff\r\n0\t1\r\n0,001\t0,965\r\n0,002\t0,9517\r\n");

    // The separator given on the command line decides, not the locale's.
    const Outcome given = runCli({"--decimal-separator", ".", "--imax", "0.001", "sweep"});
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_NE(given.out.find("Param A = 0.5092\r\n"), std::string::npos);
    EXPECT_NE(given.out.find("min, max, interval = 0.000, 0.001, 0.001\r\n"), std::string::npos);
    setenv("LC_ALL", "C", 1);
    const Outcome byComma = runCli({"--decimal-separator=,", "calculate"});
    EXPECT_EQ(byComma.out, "0,7696\n");
}

TEST_F(CliTest, ConversionErrorNamesTheOption) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"--A", "abc", "calculate"}, "ionetta-cli: --A: 'abc' is not a valid number.\n"},
        {{"--imin", "0", "--interval=x", "--z=y", "sweep"},
         "ionetta-cli: --interval: 'x' is not a valid number.\n"},
        {{"--decimal-separator", ",", "--ionic-strength", "0.1", "calculate"},
         "ionetta-cli: --ionic-strength: '0.1' is not a valid number.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const Outcome outcome = runCli(c.arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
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

// The first lines of a one-row sweep to standard output: the field texts a command
// line gave.
std::string parameterLines(const Outcome& outcome) {
    const std::size_t end = outcome.out.find("min, max");
    return end == std::string::npos ? outcome.out : outcome.out.substr(0, end);
}

TEST_F(CliTest, IonAndTemperatureGiveTheTextsOfTyping) {
    const Outcome fromTables = runCli({"--ion", "Ca2+", "--temperature", "37", "calculate"});
    const Outcome typed =
        runCli({"--z", "2", "--radius", "6.0", "--A", "0.5210", "--B", "0.3312", "calculate"});
    EXPECT_EQ(fromTables.status, 0) << fromTables.err;
    EXPECT_EQ(fromTables.out, "0.3938\n");
    EXPECT_EQ(fromTables.out, typed.out);
    EXPECT_EQ(fromTables.err, "");
}

TEST_F(CliTest, FieldOptionsWinOverIonAndTemperature) {
    struct Case {
        std::vector<std::string> arguments;
        std::string parameters;
    };
    const std::string calciumAt37 =
        "Z value = 2\r\nParam A = 0.5210\r\nParam B = 0.3312\r\nRadius = 6.0    10<8>xa \r\n";
    const Case cases[] = {
        {{"--ion", "Ca2+", "--temperature", "37"}, calciumAt37},
        {{"--temperature=37", "--ion=calcium"}, calciumAt37},
        {{"--z", "1", "--ion", "Ca++", "--temperature", "37", "--A", "0.5"},
         "Z value = 1\r\nParam A = 0.5\r\nParam B = 0.3312\r\nRadius = 6.0    10<8>xa \r\n"},
        {{"--ion", "Ca+2", "--z", "1", "--B=0.33", "--temperature", "37"},
         "Z value = 1\r\nParam A = 0.5210\r\nParam B = 0.33\r\nRadius = 6.0    10<8>xa \r\n"},
        {{"--radius", "9", "--ion", "SO4--"},
         "Z value = -2\r\nParam A = 0.5092\r\nParam B = 0.3286\r\nRadius = 9    10<8>xa \r\n"},
        {{"--ion", "H2PO4-", "--decimal-separator", ",", "--temperature", "37,5"},
         "Z value = -1\r\nParam A = 0,5215\r\nParam B = 0,3313\r\nRadius = 4,0    10<8>xa \r\n"},
        {{"--temperature", "0", "--ion", "Th4+"},
         "Z value = 4\r\nParam A = 0.4883\r\nParam B = 0.3241\r\nRadius = 11.0    10<8>xa \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        std::vector<std::string> arguments = c.arguments;
        const bool comma = std::find(arguments.begin(), arguments.end(), ",") != arguments.end();
        for (const char* argument : {"--imin", comma ? "0,1" : "0.1", "--imax",
                                     comma ? "0,1" : "0.1", "--interval", "1", "sweep"}) {
            arguments.emplace_back(argument);
        }
        const Outcome outcome = runCli(arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(parameterLines(outcome), c.parameters);
    }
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

TEST_F(CliTest, ConstantsPrintsAAndBOfWater) {
    const std::string heading =
        "# A and B of water, molar scale: Manov, Bates, Hamer and Acree (1943), dielectric "
        "constant of Wyman and Ingalls (1938)\n"
        "t (degrees Celsius)\tA\tB\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string rows;
    };
    const Case cases[] = {
        {{"constants"},
         "0\t0.4883\t0.3241\n5\t0.4921\t0.3249\n10\t0.4960\t0.3258\n15\t0.5002\t0.3267\n"
         "20\t0.5046\t0.3276\n25\t0.5092\t0.3286\n30\t0.5139\t0.3297\n35\t0.5189\t0.3307\n"
         "40\t0.5241\t0.3318\n45\t0.5295\t0.3330\n50\t0.5351\t0.3341\n55\t0.5410\t0.3353\n"
         "60\t0.5471\t0.3366\n65\t0.5534\t0.3379\n70\t0.5600\t0.3392\n75\t0.5668\t0.3406\n"
         "80\t0.5739\t0.3420\n85\t0.5814\t0.3435\n90\t0.5891\t0.3450\n95\t0.5972\t0.3466\n"
         "100\t0.6057\t0.3482\n"},
        {{"--temperature", "37", "constants"}, "37\t0.5210\t0.3312\n"},
        {{"constants", "--temperature=37.0"}, "37\t0.5210\t0.3312\n"},
        {{"--decimal-separator", ",", "--temperature", "36,6", "constants"},
         "36,6\t0,5206\t0,3311\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const Outcome outcome = runCli(c.arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, heading + c.rows);
    }
}

TEST_F(CliTest, UnknownIonsAndTemperaturesAreUsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"--ion", "calcum", "calculate"},
         "ionetta-cli: --ion: 'calcum' is no ion of Kielland's table; the closest are calcium "
         "(Ca+2), cesium (Cs+) and barium (Ba+2)"},
        {{"--ion", "Ca3+", "--z", "3", "--radius", "6", "sweep"},
         "ionetta-cli: --ion: 'Ca3+' is no ion of Kielland's table; the closest are calcium "
         "(Ca+2), chromium(III) (Cr+3) and lanthanum (La+3)"},
        {{"--temperature", "101", "calculate"},
         "ionetta-cli: --temperature: '101' is outside 0 to 100 degrees Celsius, where A and "
         "B of water are known"},
        {{"--temperature", "-0.5", "--A", "0.5", "--B", "0.3", "calculate"},
         "ionetta-cli: --temperature: '-0.5' is outside 0 to 100 degrees Celsius, where A and "
         "B of water are known"},
        {{"--temperature", "37,5", "calculate"},
         "ionetta-cli: --temperature: '37,5' is not a valid number"},
        {{"--temperature", "hot", "constants"},
         "ionetta-cli: --temperature: 'hot' is not a valid number"},
        {{"--temperature", "200", "constants"},
         "ionetta-cli: --temperature: '200' is outside 0 to 100 degrees Celsius, where A and "
         "B of water are known"},
        {{"calculate", "--ion"}, "ionetta-cli: --ion needs a value"},
        {{"ions", "constants"}, "ionetta-cli: give one command"},
        {{"ions", "-o", "x"}, "ionetta-cli: -o goes with sweep"},
        {{"--ion", "Ca2+", "constants"}, "ionetta-cli: --ion goes with calculate or sweep"},
        {{"ions", "--ion=Ca2+"}, "ionetta-cli: --ion goes with calculate or sweep"},
        {{"--temperature", "37", "ions"},
         "ionetta-cli: --temperature goes with calculate, sweep or constants"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        const Outcome outcome = runCli(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.firstLine);
    }
}

TEST_F(CliTest, HelpShowsTheIonExample) {
    const Outcome help = runCli({"--help"});
    EXPECT_NE(help.out.find("\n  ionetta-cli --ion Ca2+ --temperature 37 calculate\n"),
              std::string::npos);
}

}  // namespace
