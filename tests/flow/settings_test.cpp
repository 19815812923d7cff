// The settings file, the folder it is looked for in, and the command line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/command_line.h"
#include "flow/settings.h"
#include "framework/input/button_state.h"
#include "harness/scratch_folder.h"
#include "platform/win32/debug_output.h"

namespace {

// Checks how an INI text becomes GameSettings and entries in the two global button maps, how the
// settings folder follows from the program's path, and how a command line is split into tokens and
// then applied as switches. ReadSettings changes process-wide maps, so the fixture saves them
// before a test and puts them back afterwards. Read writes a text to a scratch file and reads it
// back, and the table test compares flags, maps and debug output row by row.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        memcpy(anKeyboard, KeyboardButtonMap, sizeof(anKeyboard));
        joystick = JoystickButtonMap;
        DebugOutput_Clear();
    }
    // Runs even after a failed assertion, so changed maps do not leak into the next test.
    void TearDown() override
    {
        memcpy(KeyboardButtonMap, anKeyboard, sizeof(anKeyboard));
        JoystickButtonMap = joystick;
    }
    GameSettings Read(const std::string& strText, bool bWrite = true)
    {
        if (bWrite) {
            // Binary mode keeps the line ends as the row has them. The temporary stream closes at
            // the end of this statement, so the text is written out before ReadSettings opens the
            // file.
            std::ofstream(path, std::ios::binary) << strText;
        }
        GameSettings settings = {};
        ReadSettings(path.c_str(), &settings);
        return settings;
    }

    DWORD anKeyboard[BUTTON_COUNT];
    JoystickButtonMapping joystick;
    CScratchFolder folder;
    // Must stay below folder: members are initialised in order of declaration, and this one is
    // built from it.
    std::filesystem::path path = folder / "VantorMain.ini";
};

struct SettingsCase {
    const char* pszName;
    const char* pszFile; // NULL: no file
    BOOL bFullScreen, bSync, bController;
    // What is allowed depends on the button: 208 falls back to 44 for the shot but is kept for the
    // bomb.
    DWORD nShot, nBomb, nBarrier;
    DWORD nPadShot, nPadBomb, nPadBarrier;
    // False does not mean that a value was taken: an empty value or a key in another section
    // leaves the default without such a line.
    bool bRejected; // a value was replaced by its default, with a line saying so
};

// The "no file" row holds the defaults, and the others differ from it only where their text takes
// effect. Screen packs two flags: 2 adds full screen and 1 turns sync off, so 3 gives TRUE and
// FALSE. A value outside 0 to 3 gives the defaults.
const SettingsCase SETTINGS_CASES[] = {
    {"no file", nullptr, FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, false},
    {"screen 0", "[Config]\nScreen=0\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, false},
    {"screen 1", "[Config]\nScreen=1\n", FALSE, FALSE, FALSE, 44, 45, 46, 0, 1, 2, false},
    {"screen 2", "[Config]\nScreen=2\n", TRUE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, false},
    {"screen 3", "[Config]\nScreen=3\n", TRUE, FALSE, FALSE, 44, 45, 46, 0, 1, 2, false},
    {"screen 7", "[Config]\nScreen=7\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
    {"screen -1", "[Config]\nScreen=-1\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
    {"controller 1", "[Config]\nControler=1\n", FALSE, TRUE, TRUE, 44, 45, 46, 0, 1, 2, false},
    {"controller 2", "[Config]\nControler=2\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
    {"all keys",
     "[Config]\nKeyboardTrigger0=30\nKeyboardTrigger1=31\nkeyboardTrigger2=32\nGameControlerTrigger0=3\n"
     "GameControlerTrigger1=4\nGameControlerTrigger2=5\n",
     FALSE, TRUE, FALSE, 30, 31, 32, 3, 4, 5, false},
    {"launcher's spelling", "[Config]\nKeyboardTrigger2=57\n", FALSE, TRUE, FALSE, 44, 45, 57, 0, 1, 2, false},
    {"key 300", "[Config]\nKeyboardTrigger0=300\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
    {"key -1", "[Config]\nKeyboardTrigger1=-1\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
    {"button 32", "[Config]\nGameControlerTrigger2=32\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
    {"shot on down", "[Config]\nKeyboardTrigger0=208\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
    {"shot on F8", "[Config]\nKeyboardTrigger0=66\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
    {"pad shot on F8", "[Config]\nGameControlerTrigger0=8\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
    {"bomb on down", "[Config]\nKeyboardTrigger1=208\n", FALSE, TRUE, FALSE, 44, 208, 46, 0, 1, 2, false},
    {"lower-case section", "[config]\nScreen=3\n", TRUE, FALSE, FALSE, 44, 45, 46, 0, 1, 2, false},
    {"comments, CRLF, blanks", "; the game\r\n[ Config ]\r\n;Screen=3\r\n  Screen =  1 \r\n", FALSE, FALSE, FALSE, 44,
     45, 46, 0, 1, 2, false},
    {"byte-order mark", "\xEF\xBB\xBF[Config]\nScreen=2\n", TRUE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, false},
    {"first key wins", "[Config]\nScreen=3\nScreen=1\n", TRUE, FALSE, FALSE, 44, 45, 46, 0, 1, 2, false},
    {"empty value", "[Config]\nScreen=\nKeyboardTrigger0=\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, false},
    {"digits then text", "[Config]\nKeyboardTrigger0=12abc\n", FALSE, TRUE, FALSE, 12, 45, 46, 0, 1, 2, false},
    {"other section", "[Other]\nScreen=3\n[Config]\nControler=1\n", FALSE, TRUE, TRUE, 44, 45, 46, 0, 1, 2, false},
    {"beyond 32 bits", "[Config]\nScreen=99999999999\n", FALSE, TRUE, FALSE, 44, 45, 46, 0, 1, 2, true},
};

TEST_F(SettingsTest, FilesReadIntoFlagsAndMaps)
{
    for (const SettingsCase& c : SETTINGS_CASES) {
        SCOPED_TRACE(c.pszName);
        // SetUp runs once for the whole loop, so each row restores the maps itself; otherwise the
        // 30, 31 and 32 of "all keys" could show up in the row after it.
        memcpy(KeyboardButtonMap, anKeyboard, sizeof(anKeyboard));
        JoystickButtonMap = joystick;
        std::filesystem::remove(path);
        // "screen -1" leaves a replacement line in the output, and the next row expects none.
        DebugOutput_Clear();
        // A std::string must not be built from a null pointer, so a row without a file passes ""
        // and tells Read not to write.
        GameSettings settings = Read(c.pszFile != nullptr ? c.pszFile : "", c.pszFile != nullptr);
        EXPECT_EQ(settings.bFullScreen, c.bFullScreen);
        EXPECT_EQ(settings.bSync, c.bSync);
        EXPECT_EQ(settings.bController, c.bController);
        EXPECT_EQ(KeyboardButtonMap[BUTTON_SHOT], c.nShot);
        EXPECT_EQ(KeyboardButtonMap[BUTTON_BOMB], c.nBomb);
        EXPECT_EQ(KeyboardButtonMap[BUTTON_BARRIER], c.nBarrier);
        EXPECT_EQ(JoystickButtonMap.anButton[BUTTON_SHOT], c.nPadShot);
        EXPECT_EQ(JoystickButtonMap.anButton[BUTTON_BOMB], c.nPadBomb);
        EXPECT_EQ(JoystickButtonMap.anButton[BUTTON_BARRIER], c.nPadBarrier);
        const std::string strOutput = DebugOutput_GetText();
        EXPECT_EQ(strOutput.find("is used\n") != std::string::npos, c.bRejected) << strOutput;
        // Guards the next line: with shorter output the unsigned subtraction would wrap and substr
        // would throw.
        ASSERT_GE(strOutput.size(), strlen("INIfile configured\n"));
        EXPECT_EQ(strOutput.substr(strOutput.size() - strlen("INIfile configured\n")), "INIfile configured\n");
    }
}

// The last path component must match exactly, in case and without an extension. A parent folder of
// the same name does not count, and any mismatch shown here gives "./".
TEST(SettingsFolderTest, OnlyTheProgramsOwnNameGivesItsFolder)
{
    EXPECT_EQ(GetSettingsFolder("/opt/game/bin/VantorMain"), "/opt/game/bin/");
    EXPECT_EQ(GetSettingsFolder("/opt/VantorMain/bin/other"), "./");
    EXPECT_EQ(GetSettingsFolder("/opt/game/vantormain"), "./");
    EXPECT_EQ(GetSettingsFolder("/opt/game/VantorMain.exe"), "./");
    EXPECT_EQ(GetSettingsFolder(""), "./");
}

struct CommandLineCase {
    const char* pszLine;
    std::vector<std::string> vecTokens;
    BOOL bFullScreen, bSync, bController;
};

TEST(CommandLineTest, TokensAndSwitches)
{
    // A quote delimits a token only while no unquoted token has come before it: after x, the
    // quotes stay in the text. Two spaces yield an empty token, a trailing space yields none, and
    // a closing quote ends its token even with x right behind it.
    const CommandLineCase CASES[] = {
        {"", {}, FALSE, TRUE, FALSE},
        {"-f", {"-f"}, TRUE, FALSE, FALSE},
        {"\"-f\"", {"-f"}, TRUE, FALSE, FALSE},
        {"\"-f\" -pad", {"-f", "-pad"}, TRUE, FALSE, TRUE},
        {"-f  -pad", {"-f", "", "-pad"}, TRUE, FALSE, TRUE},
        {"-F", {"-F"}, FALSE, TRUE, FALSE},
        {"-fff", {"-fff"}, FALSE, TRUE, FALSE},
        {"-ff -f", {"-ff", "-f"}, TRUE, FALSE, FALSE},
        {"-f -ff", {"-f", "-ff"}, TRUE, TRUE, FALSE},
        {"-pad ", {"-pad"}, FALSE, TRUE, TRUE},
        {"\"a b\" \"-ff\"x -pad", {"a b", "-ff", "x", "-pad"}, TRUE, TRUE, TRUE},
        {"x \"-f\"", {"x", "\"-f\""}, FALSE, TRUE, FALSE},
    };
    for (const CommandLineCase& c : CASES) {
        SCOPED_TRACE(c.pszLine);
        std::vector<std::string> vecTokens;
        ASSERT_TRUE(SplitCommandLine(c.pszLine, &vecTokens));
        EXPECT_EQ(vecTokens, c.vecTokens);
        // Sync starts TRUE, so -f is seen clearing it. Only "-f -ff" proves that -ff sets it again
        // and that the later switch wins.
        BOOL bFullScreen = FALSE, bSync = TRUE, bController = FALSE;
        ApplyCommandLineSwitches(vecTokens, &bFullScreen, &bSync, &bController);
        EXPECT_EQ(bFullScreen, c.bFullScreen);
        EXPECT_EQ(bSync, c.bSync);
        EXPECT_EQ(bController, c.bController);
    }
}

TEST(CommandLineTest, AnUnclosedLeadingQuoteIsRefused)
{
    // Filled beforehand to show that a refusal empties the vector.
    std::vector<std::string> vecTokens = {"old"};
    EXPECT_FALSE(SplitCommandLine("\"-f", &vecTokens));
    EXPECT_TRUE(vecTokens.empty());
    EXPECT_FALSE(SplitCommandLine("\"a\" \"b", &vecTokens));
}

} // namespace
