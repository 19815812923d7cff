// The save file: what reads as a high score, and a write that replaces the file whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "flow/save_data.h"
#include "harness/scratch_folder.h"
#include "platform/win32/debug_output.h"

namespace fs = std::filesystem;

namespace {

// Checks reading and writing of the eight-byte save record against real files in a scratch folder.
// Each test puts bytes in place, lets SaveData read or write them, then compares the file, the
// folder and the diagnostic text. That text is shared by the process, so SetUp clears it before
// each test.
class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override { DebugOutput_Clear(); }
    void Put(const std::string& strBytes) { folder.Write("Vantor.sav", strBytes); }
    std::string Get() const { return folder.Read("Vantor.sav"); }

    CScratchFolder folder;
    fs::path path = folder / "Vantor.sav";
};

TEST_F(SaveDataTest, OnlyAWholeRecordOfThisVersionGivesAHighScore)
{
    // Version, then score, both low byte first: 39 30 is 0x3039, or 12345. The length is given
    // because the bytes contain zeros.
    const std::string RECORD("\x00\x01\x00\x00\x39\x30\x00\x00", 8);
    struct Case {
        std::string strBytes;
        DWORD nHighScore;
        bool bDiagnostic;
    };
    // Bytes after the record are ignored; another version or a short record reads as 0 with one
    // line of diagnostics, and so does an empty file.
    const Case CASES[] = {
        {RECORD, 12345, false},
        {RECORD + "more", 12345, false},
        {std::string("\x01\x00\x00\x00\x39\x30\x00\x00", 8), 0, true},
        {"", 0, true},
        {RECORD.substr(0, 1), 0, true},
        {RECORD.substr(0, 3), 0, true},
        {RECORD.substr(0, 4), 0, true},
        {RECORD.substr(0, 5), 0, true},
        {RECORD.substr(0, 7), 0, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.strBytes.size());
        Put(c.strBytes);
        DebugOutput_Clear();
        EXPECT_EQ(SaveData(path.c_str()).nHighScore, c.nHighScore);
        // Reading must leave even a bad file as it was.
        EXPECT_EQ(Get(), c.strBytes);
        const std::string strOutput = DebugOutput_GetText();
        EXPECT_EQ(std::count(strOutput.begin(), strOutput.end(), '\n'), c.bDiagnostic ? 1 : 0) << strOutput;
        // The same bytes in memory read the same, with the same diagnostic.
        DebugOutput_Clear();
        EXPECT_EQ(SaveData((const BYTE*)c.strBytes.data(), c.strBytes.size(), path.c_str()).nHighScore, c.nHighScore);
        EXPECT_EQ(DebugOutput_GetText(), strOutput);
    }
}

TEST_F(SaveDataTest, AMissingFileReadsAsZeroAndStaysMissing)
{
    SaveData save(path.c_str());
    EXPECT_EQ(save.nVersion, (DWORD)SAVE_VERSION);
    EXPECT_EQ(save.nHighScore, 0u);
    EXPECT_FALSE(fs::exists(path));
    // Unlike an empty file, a missing one is no error and stays silent.
    EXPECT_EQ(DebugOutput_GetText(), "");
}

TEST_F(SaveDataTest, WriteReplacesTheFileAndKeepsItsMode)
{
    ASSERT_TRUE(SaveData(0u).Write(path.c_str()));
    EXPECT_EQ(Get(), std::string("\x00\x01\x00\x00\x00\x00\x00\x00", 8));

    // Longer than a record, so an overwrite that did not shorten the file would show.
    Put("an older, longer file of another kind");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Four different bytes, so a wrong byte order cannot pass.
    ASSERT_TRUE(SaveData(0x04030201u).Write(path.c_str()));
    EXPECT_EQ(Get(), std::string("\x00\x01\x00\x00\x01\x02\x03\x04", 8));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(SaveData(path.c_str()).nHighScore, 0x04030201u);
    // No helper file may remain beside the save.
    EXPECT_EQ(folder.CountEntries(), 1u);
}

TEST_F(SaveDataTest, AFailedWriteSaysSoAndLeavesNothing)
{
    // A folder that is a regular file: nothing can be made inside it.
    Put("keep");
    const fs::path inside = path / "Vantor.sav";
    EXPECT_FALSE(SaveData(5u).Write(inside.c_str()));
    // The message must name the path that failed.
    EXPECT_NE(DebugOutput_GetText().find(inside.string()), std::string::npos);
    EXPECT_EQ(Get(), "keep");
    EXPECT_EQ(folder.CountEntries(), 1u);
}

} // namespace
