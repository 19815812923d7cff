// Replacing a stored file whole, and what is left when the write fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness/scratch_folder.h"
#include "platform/crt/crt_file.h"
#include "platform/win32/debug_output.h"
#include "process_helper.h"

namespace fs = std::filesystem;

namespace {

// Replaces a file in a scratch folder with crt_replace_file, then looks at its mode, its content
// and the debug text. Each test gets a new folder and an emptied text, so entry counts and
// messages come from that test alone. The failing cases cover both a write that breaks off and a
// path that cannot exist.
class CrtFileTest : public ::testing::Test {
protected:
    void SetUp() override { DebugOutput_Clear(); }
    std::string Read() const { return folder.Read("Vantor.sav"); }

    // Declared before path, which is built from it.
    CScratchFolder folder;
    fs::path path = folder / "Vantor.sav";
};

TEST_F(CrtFileTest, ANewFileTakesTheUmasksMode)
{
    // Mode 0666 under a mask of 022 gives 0644, the permissions expected below.
    const mode_t nMask = umask(022);
    ASSERT_TRUE(crt_replace_file(path.c_str(), "abc", 3));
    umask(nMask);
    EXPECT_EQ(Read(), "abc");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(CrtFileTest, AWriteCutShortLeavesTheOldFileAndNoTemporary)
{
    std::ofstream(path, std::ios::binary) << "old record";
    // The limit of 4 is below the 8 bytes to write. Exit code 1 means the replacement returned
    // false.
    const ChildResult result = RunInChild([&] { return crt_replace_file(path.c_str(), "12345678", 8) ? 0 : 1; }, 4);
    ASSERT_TRUE(result.bExited);
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_EQ(Read(), "old record");
    EXPECT_EQ(folder.CountEntries(), 1u);
}

TEST_F(CrtFileTest, AFailureNamesTheFileAndTheReason)
{
    std::ofstream(path, std::ios::binary) << "x";
    // The parent is a plain file, so no file can be made under it.
    const fs::path inside = path / "child";
    EXPECT_FALSE(crt_replace_file(inside.c_str(), "12345678", 8));
    const std::string strOutput = DebugOutput_GetText();
    EXPECT_NE(strOutput.find(inside.string()), std::string::npos) << strOutput;
    EXPECT_NE(strOutput.find("Not a directory"), std::string::npos) << strOutput;
}

} // namespace
