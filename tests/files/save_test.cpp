#include "files/save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "tests/files/filetestsupport.h"

namespace ionetta {
namespace {

using testing::currentDirectoryPath;
using testing::folderEntries;
using testing::readBytes;

// The parameters and the five empty rows of the start-up state.
constexpr std::string_view startupFile =
    "Z value = 1\r\n"
    "Param A = 0.5092\r\n"
    "Param B = 0.3286\r\n"
    "Radius = 4.0    10<8>xa \r\n"
    "min, max, interval = 0.000, 1, 0.001\r\n"
    "\r\n"
    "\r\n"
    "\t\r\n\t\r\n\t\r\n\t\r\n\t\r\n";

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
    EXPECT_EQ(readBytes(folder / "run1.txt"), startupFile);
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
    EXPECT_EQ(readBytes(start / "dirinfo"), startupFile);
    FolderMemory nextRun;
    nextRun.load();
    EXPECT_EQ(nextRun.initialFolder(), "Z value = 1");
}

}  // namespace
}  // namespace ionetta
