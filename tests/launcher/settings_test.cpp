// The launcher's settings: where the file is, what Load makes of its values, and what Save
// and the profile writer leave in it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "flow/settings.h"
#include "framework/input/button_state.h"
#include "harness/scratch_folder.h"
#include "launcher/launcher_settings.h"
#include "platform/process_helper.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/module.h"
#include "platform/win32/profile.h"

namespace {

// Checks how the launcher finds its folder, which values Load accepts and the exact bytes that
// Save and WritePrivateProfileStringA leave. The fixture gives each test its own scratch folder
// and an emptied debug text. Settings() returns a new object with default values aimed at that
// folder, and Load() can write the file before reading it. Since no object is shared, saved values
// reach the next reader, be it another settings object or the game's ReadSettings, only through
// the file.
class LauncherSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { DebugOutput_Clear(); }

    // The name VantorBoot matters here: with another one the settings would fall back to "./" and
    // the test would write in the working folder.
    CLauncherSettings Settings() const { return CLauncherSettings((folder.path.string() + "/VantorBoot").c_str()); }
    CLauncherSettings Load(const char* pszFile)
    {
        // Null leaves the folder as it is, so a file from an earlier step would still be read. An
        // empty string is different: it makes an empty file.
        if (pszFile != nullptr) {
            folder.Write("VantorMain.ini", pszFile);
        }
        CLauncherSettings settings = Settings();
        settings.Load();
        return settings;
    }

    CScratchFolder folder;
};

// The folder is kept only when the last part of the path is exactly VantorBoot, case included, and
// a folder stands before it. The name elsewhere in the path does not count, as in
// "/opt/VantorBoot/x", and the bare name has no folder to keep.
TEST(LauncherFolderTest, OnlyAProgramNamedVantorBootKeepsItsOwnFolder)
{
    const struct {
        const char* pszPath;
        const char* pszFolder;
    } CASES[] = {
        {"/opt/vantor/bin/VantorBoot", "/opt/vantor/bin/"},
        {"/opt/VantorBoot/bin/VantorBoot", "/opt/VantorBoot/bin/"},
        {"/opt/VantorBootleg/bin/launcher", "./"},
        {"/opt/bin/VantorBootleg", "./"},
        {"/opt/bin/vantorboot", "./"},
        {"/opt/VantorBoot/x", "./"},
        {"VantorBoot", "./"},
        {"", "./"},
    };
    for (const auto& test : CASES) {
        EXPECT_EQ(CLauncherSettings(test.pszPath).strDirectory, test.pszFolder) << test.pszPath;
    }
    // Both paths are the kept folder plus a fixed name, which takes the place of the program's
    // own.
    CLauncherSettings settings("/games/v/VantorBoot");
    EXPECT_EQ(settings.GetSettingsPath(), "/games/v/VantorMain.ini");
    EXPECT_EQ(settings.GetGamePath(), "/games/v/VantorMain");
    // The test program is not VantorBoot, so it works in the working folder.
    EXPECT_EQ(g_LauncherSettings.strDirectory, "./");
}

// A rejected value falls back to the default of its own key and leaves the others alone:
// GameControlerTrigger1=9 becomes 1, while GameControlerTrigger2=5 in the same file stays 5.
// Screen passes at 3 and fails at 4, Controler passes at 1 and fails at 2. Negative numbers are
// rejected too and reported with their sign. Keyboard codes are not range checked here, so 999
// comes through unreported.
TEST_F(LauncherSettingsTest, LoadReplacesOutOfRangeValuesAndSaysWhich)
{
    // The rows also fix how names are read: section and key match in any case, and spaces around
    // "=" are ignored, so "keyboardtrigger2 = 30" under [CONFIG] gives 30. A key in another
    // section is not seen.
    const struct {
        const char* pszFile; // NULL: no file
        UINT nScreen, nControler;
        UINT anKeys[3];
        UINT anPads[3];
        const char* pszDiagnostic; // "": none
    } CASES[] = {
        {nullptr, 0, 0, {44, 45, 46}, {0, 1, 2}, ""},
        {"[Config]\nScreen=3\n", 3, 0, {44, 45, 46}, {0, 1, 2}, ""},
        {"[Config]\nScreen=4\n", 0, 0, {44, 45, 46}, {0, 1, 2}, "VantorMain.ini: Screen=4 is out of range, using 0\n"},
        {"[Config]\nScreen=-1\n",
         0,
         0,
         {44, 45, 46},
         {0, 1, 2},
         "VantorMain.ini: Screen=-1 is out of range, using 0\n"},
        {"[Config]\nControler=1\n", 0, 1, {44, 45, 46}, {0, 1, 2}, ""},
        {"[Config]\nControler=2\n",
         0,
         0,
         {44, 45, 46},
         {0, 1, 2},
         "VantorMain.ini: Controler=2 is out of range, using 0\n"},
        {"[Config]\nGameControlerTrigger1=9\nGameControlerTrigger2=5\n",
         0,
         0,
         {44, 45, 46},
         {0, 1, 5},
         "VantorMain.ini: GameControlerTrigger1=9 is out of range, using 1\n"},
        {"[Config]\nGameControlerTrigger0=-3\n",
         0,
         0,
         {44, 45, 46},
         {0, 1, 2},
         "VantorMain.ini: GameControlerTrigger0=-3 is out of range, using 0\n"},
        // Codes the table lacks wait for the dialog.
        {"[Config]\nKeyboardTrigger0=999\n", 0, 0, {999, 45, 46}, {0, 1, 2}, ""},
        {"[CONFIG]\nkeyboardtrigger2 = 30\nKEYBOARDTRIGGER1=2\n", 0, 0, {44, 2, 30}, {0, 1, 2}, ""},
        {"[Other]\nScreen=2\n", 0, 0, {44, 45, 46}, {0, 1, 2}, ""},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.pszFile != nullptr ? test.pszFile : "(no file)");
        // Each row starts without a file, so none can read the values of the row before it.
        folder.Write("VantorMain.ini", "");
        std::filesystem::remove(folder / "VantorMain.ini");
        // SetUp clears the text once per test, but each row compares the whole text, so it has to
        // be emptied for each row.
        DebugOutput_Clear();
        CLauncherSettings settings = Load(test.pszFile);
        EXPECT_EQ(settings.nScreen, test.nScreen);
        EXPECT_EQ(settings.nControler, test.nControler);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(settings.anKeyboardTrigger[i], test.anKeys[i]) << i;
            EXPECT_EQ(settings.anGameControlerTrigger[i], test.anPads[i]) << i;
        }
        EXPECT_EQ(DebugOutput_GetText(), test.pszDiagnostic);
    }
}

// The triggers are written in pairs, keyboard then pad for each index, which is not the order of
// the two arrays in the object. The six values not set here come out as their defaults.
TEST_F(LauncherSettingsTest, SaveFromNoFileWritesTheEightKeysInOrder)
{
    CLauncherSettings settings = Settings();
    settings.nScreen = 3;
    settings.nControler = 1;
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(folder.Read("VantorMain.ini"), "[Config]\nScreen=3\nControler=1\nKeyboardTrigger0=44\n"
                                             "GameControlerTrigger0=0\nKeyboardTrigger1=45\nGameControlerTrigger1=1\n"
                                             "KeyboardTrigger2=46\nGameControlerTrigger2=2\n");
    // The settings file is the only entry, so no temporary is left beside it.
    EXPECT_EQ(folder.CountEntries(), 1u);
}

TEST_F(LauncherSettingsTest, SaveChangesOnlyTheValuesOfAnEditedFile)
{
    // One file with the things a hand edit can bring: a byte order mark, a spaced and lower-case
    // section name, the same key in another section, a key given twice, CRLF endings and no
    // newline at the end.
    folder.Write("VantorMain.ini", "\xEF\xBB\xBF; my settings\r\n"
                                   "[Sound]\r\nScreen=9\r\n\r\n"
                                   "[ config ]\r\n"
                                   "  screen = 1 \r\n"
                                   "Volume=7\r\n"
                                   "keyboardTrigger2=30\r\n"
                                   "KeyboardTrigger0=16\r\n"
                                   "KeyboardTrigger0=17\r\n"
                                   "; the pad\r\n"
                                   "[Other]\r\nA=1");
    CLauncherSettings settings = Settings();
    settings.nScreen = 2;
    settings.anKeyboardTrigger[0] = 57;
    settings.anKeyboardTrigger[2] = 28;
    EXPECT_TRUE(settings.Save());
    // In a replaced line everything up to "=" and the line ending stay, and the spaces around the
    // old value go: "  screen = 1 " becomes "  screen =2". Of the two KeyboardTrigger0 lines only
    // the first changes, 16 to 57. Missing keys go in after the last key of the section, before
    // the comment that follows it, and end in a plain "\n" even among CRLF lines.
    EXPECT_EQ(folder.Read("VantorMain.ini"), "\xEF\xBB\xBF; my settings\r\n"
                                             "[Sound]\r\nScreen=9\r\n\r\n"
                                             "[ config ]\r\n"
                                             "  screen =2\r\n"
                                             "Volume=7\r\n"
                                             "keyboardTrigger2=28\r\n"
                                             "KeyboardTrigger0=57\r\n"
                                             "KeyboardTrigger0=17\r\n"
                                             "Controler=0\n"
                                             "GameControlerTrigger0=0\n"
                                             "KeyboardTrigger1=45\n"
                                             "GameControlerTrigger1=1\n"
                                             "GameControlerTrigger2=2\n"
                                             "; the pad\r\n"
                                             "[Other]\r\nA=1");
    // Reading back shows that reader and writer pick the same line of a doubled key: 57, not 17.
    CLauncherSettings loaded = Settings();
    loaded.Load();
    EXPECT_EQ(loaded.nScreen, 2u);
    EXPECT_EQ(loaded.anKeyboardTrigger[0], 57u);
    EXPECT_EQ(loaded.anKeyboardTrigger[2], 28u);
}

TEST_F(LauncherSettingsTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    const std::string strOld = "[Config]\nScreen=1\n";
    folder.Write("VantorMain.ini", strOld);
    // Any new file of more than a few bytes cannot be written.
    const ChildResult result = RunInChild(
        [&] {
            CLauncherSettings settings = Settings();
            settings.nScreen = 3;
            // The exit code carries the result out of the child: 1 means Save returned false.
            return settings.Save() ? 0 : 1;
        },
        8);
    // Checked before the code, so that a child killed by a signal does not pass for a failure that
    // Save reported.
    EXPECT_TRUE(result.bExited);
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_EQ(folder.Read("VantorMain.ini"), strOld);
    EXPECT_EQ(folder.CountEntries(), 1u);

    // The folder "gone" does not exist. Save has to fail without creating it, so the count below
    // is still one.
    CLauncherSettings missing((folder.path.string() + "/gone/VantorBoot").c_str());
    EXPECT_FALSE(missing.Save());
    EXPECT_EQ(folder.CountEntries(), 1u);
}

TEST_F(LauncherSettingsTest, TheGameReadsWhatTheLauncherWrote)
{
    // ReadSettings changes the global button maps, so they are copied here and put back at the
    // end; later tests in this process would otherwise run with these bindings. The ASSERT on Save
    // comes before the maps are touched, so leaving there needs no restore.
    DWORD anKeyboard[BUTTON_COUNT];
    memcpy(anKeyboard, KeyboardButtonMap, sizeof(anKeyboard));
    const JoystickButtonMapping joystick = JoystickButtonMap;

    CLauncherSettings settings = Settings();
    settings.nScreen = 1;
    settings.nControler = 1;
    // None of the six values is the default of its key, and neither list is in rising order, so a
    // value that was not read, or landed on the wrong button, shows.
    const UINT anKeys[3] = {57, 28, 201};
    const UINT anPads[3] = {5, 3, 4};
    memcpy(settings.anKeyboardTrigger, anKeys, sizeof(anKeys));
    memcpy(settings.anGameControlerTrigger, anPads, sizeof(anPads));
    ASSERT_TRUE(settings.Save());
    GameSettings game = {};
    ReadSettings(settings.GetSettingsPath().c_str(), &game);
    // The single Screen number reaches the game as two flags, and 1 leaves both off.
    EXPECT_EQ(game.bFullScreen, FALSE);
    EXPECT_EQ(game.bSync, FALSE);
    EXPECT_EQ(game.bController, TRUE);
    // The trigger index picks the button: 0 is shot, 1 is bomb, 2 is barrier.
    EXPECT_EQ(KeyboardButtonMap[BUTTON_SHOT], 57u);
    EXPECT_EQ(KeyboardButtonMap[BUTTON_BOMB], 28u);
    EXPECT_EQ(KeyboardButtonMap[BUTTON_BARRIER], 201u);
    EXPECT_EQ(JoystickButtonMap.anButton[BUTTON_SHOT], 5u);
    EXPECT_EQ(JoystickButtonMap.anButton[BUTTON_BOMB], 3u);
    EXPECT_EQ(JoystickButtonMap.anButton[BUTTON_BARRIER], 4u);

    memcpy(KeyboardButtonMap, anKeyboard, sizeof(anKeyboard));
    JoystickButtonMap = joystick;
}

// Random files of sections, keys, comments and blank lines: one write changes the value the
// reader finds, or adds one line, and keeps every other line as it was.
TEST_F(LauncherSettingsTest, OneWriteChangesOneValueAndKeepsEveryOtherLine)
{
    // A fixed seed gives the same numbers on each run, so a failing round can be repeated.
    std::mt19937 random(19);
    // Names that differ only in case or outer spaces are mixed on purpose, so the writer must find
    // lines that are not spelled like its arguments.
    const char* const SECTIONS[] = {"Config", "config", "Sound", " Other "};
    const char* const KEYS[] = {"Screen", "screen ", "Controler", "Key", "x"};
    const char* const ENDINGS[] = {"\n", "\r\n"};
    const std::string strPath = (folder / "VantorMain.ini").string();
    for (int nRound = 0; nRound < 150; ++nRound) {
        std::vector<std::string> vecLines;
        // From 0 to 11 lines. With none the file is empty, and the write has to add both the
        // section and the key.
        const int nLines = (int)(random() % 12);
        for (int i = 0; i < nLines; ++i) {
            const std::string strEnd = ENDINGS[random() % 2];
            switch (random() % 5) {
            case 0:
                vecLines.push_back(std::string("[") + SECTIONS[random() % 4] + "]" + strEnd);
                break;
            case 1:
                vecLines.push_back("; note=" + std::to_string(random() % 100) + strEnd);
                break;
            case 2:
                vecLines.push_back(strEnd);
                break;
            default:
                vecLines.push_back(std::string(KEYS[random() % 5]) + "=" + std::to_string(random() % 100) + strEnd);
                break;
            }
        }
        std::string strOld;
        for (const std::string& strLine : vecLines) {
            strOld += strLine;
        }
        folder.Write("VantorMain.ini", strOld);
        const std::string strSection = SECTIONS[random() % 4];
        const std::string strKey = KEYS[random() % 5];
        // The old lines hold numbers up to 99, so a value from 1000 to 1999 can only stand in the
        // line this write made.
        const int nValue = 1000 + (int)(random() % 1000);
        SCOPED_TRACE("[" + strSection + "] " + strKey + " in:\n" + strOld);
        ASSERT_TRUE(WritePrivateProfileStringA(strSection.c_str(), strKey.c_str(), std::to_string(nValue).c_str(),
                                               strPath.c_str()));
        // A key that is not found gives -1, which as a UINT is never in that range.
        EXPECT_EQ(GetPrivateProfileIntA(strSection.c_str(), strKey.c_str(), -1, strPath.c_str()), (UINT)nValue);

        // The lines of the new file that differ from the old ones: the old file's lines
        // must appear in order, with at most one of them changed and at most two added.
        const std::string strNew = folder.Read("VantorMain.ini");
        std::vector<std::string> vecNew;
        // Each line keeps its ending, so a "\r\n" turned into "\n" counts as a change. A last line
        // without a newline runs to the end of the file.
        for (size_t nStart = 0; nStart < strNew.size();) {
            size_t nEnd = strNew.find('\n', nStart);
            nEnd = nEnd == std::string::npos ? strNew.size() : nEnd + 1;
            vecNew.push_back(strNew.substr(nStart, nEnd - nStart));
            nStart = nEnd;
        }
        size_t nOld = 0;
        int nChanged = 0;
        // nOld is the next old line still to be met and moves on only when that line is found or
        // replaced, so the order is checked as well. Take "[Config]", "Screen=5" and a write of
        // Screen=1234: the header matches and nOld is 1, then the new value is found, nChanged is
        // 1 and the equal key text moves nOld to 2.
        for (const std::string& strLine : vecNew) {
            if (nOld < vecLines.size() && (strLine == vecLines[nOld] || strLine == vecLines[nOld] + "\n")) {
                ++nOld;
            } else if (strLine.find(std::to_string(nValue)) != std::string::npos) {
                ++nChanged;
                // Tells a replaced line from an added one. A replaced line keeps the old text
                // before "=", so "screen =5" turns into "screen =1234" and uses up the old line;
                // an added line leaves nOld where it is.
                if (nOld < vecLines.size() && vecLines[nOld].find('=') != std::string::npos &&
                    strLine.compare(0, strLine.find('='), vecLines[nOld], 0, vecLines[nOld].find('=')) == 0) {
                    ++nOld; // replaced in place
                }
            } else {
                // What remains can only be the header of a section the file did not have.
                EXPECT_TRUE(strLine.front() == '[' && strLine.ends_with("]\n")) << "an unexpected line: " << strLine;
            }
        }
        // A lost line stops nOld for good, since nothing after it can match, so the total falls
        // short.
        EXPECT_EQ(nOld, vecLines.size()) << "an old line is lost or changed:\n" << strNew;
        EXPECT_EQ(nChanged, 1) << strNew;
    }
}

} // namespace
