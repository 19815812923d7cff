// The program's own entry under the game harness: what the settings and the command line
// reach, the failures of start-up, the first frames, and the resource loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/task_game_initialize.h"
#include "framework/command_list.h"
#include "framework/debug_text_screen.h"
#include "framework/framework.h"
#include "framework/graphics_device.h"
#include "framework/input/input_manager.h"
#include "framework/sound/sound_engine.h"
#include "framework/texture_table.h"
#include "harness/game_harness.h"
#include "platform/d3d9/d3d9_recording.h"
#include "platform/d3d9_dds_file.h"
#include "platform/dinput/dinput.h"
#include "platform/dsound/dsound_output.h"

namespace {

// Searches all output since the start, so a line once written keeps matching. The added newline
// demands that the line ends there, but text may stand before it.
bool HasLine(const CGameHarness& harness, const std::string& strLine)
{
    return harness.GetDebugOutput().find(strLine + "\n") != std::string::npos;
}

// The frame (counted from the program's first) whose run first wrote the line; 0 if none
// within nMaxFrames.
DWORD RunToLine(CGameHarness& harness, const std::string& strLine, DWORD nMaxFrames)
{
    // A line that is already in the output matches after the first frame run here, so callers
    // should wait for one not yet written.
    for (DWORD i = 0; i < nMaxFrames; ++i) {
        if (!harness.RunFrames(1)) {
            return 0;
        }
        if (HasLine(harness, strLine)) {
            return harness.GetFramesRun();
        }
    }
    return 0;
}

// Takes nLength characters as they stand, blanks included: row 29, column 32, length 15 covers
// columns 32 to 46. There is no range check, so the span must fit in the row.
std::string RowText(CGameHarness& harness, DWORD nRow, DWORD nColumn, size_t nLength)
{
    const std::vector<char>& vecRow = harness.pFramework->pDebugText->vecChars[nRow];
    return std::string(vecRow.begin() + nColumn, vecRow.begin() + nColumn + nLength);
}

TEST(ProgramEntryTest, ScreenModesReachTheDevice)
{
    struct Case {
        const char* pszIni;
        const char* pszCommandLine;
        BOOL bWindowed;
        UINT nInterval;
    };
    // Screen 0 to 3 would pair windowed or full screen with waiting for the refresh or not; a
    // value such as 9 falls back to the default, windowed and waiting. The command line wins over
    // the file: with Screen=1, -ff still gives full screen with waiting. Quotes around a switch
    // make no difference.
    const Case CASES[] = {
        {"", "", TRUE, D3DPRESENT_INTERVAL_ONE},
        {"[Config]\nScreen=1\n", "", TRUE, D3DPRESENT_INTERVAL_IMMEDIATE},
        {"[Config]\nScreen=2\n", "", FALSE, D3DPRESENT_INTERVAL_ONE},
        {"[Config]\nScreen=3\n", "", FALSE, D3DPRESENT_INTERVAL_IMMEDIATE},
        {"[Config]\nScreen=9\n", "", TRUE, D3DPRESENT_INTERVAL_ONE},
        {"", "-f", FALSE, D3DPRESENT_INTERVAL_IMMEDIATE},
        {"[Config]\nScreen=1\n", "-ff", FALSE, D3DPRESENT_INTERVAL_ONE},
        {"", "\"-f\"", FALSE, D3DPRESENT_INTERVAL_IMMEDIATE},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.pszIni) + " / " + c.pszCommandLine);
        CGameHarness harness;
        // Written before Start, which is where the settings are read. An empty string leaves an
        // empty file, which gives the defaults.
        harness.WriteFile("VantorMain.ini", c.pszIni);
        ASSERT_TRUE(harness.Start(c.pszCommandLine));
        const std::vector<D3D9CreateDeviceRecord>& vecLog = D3D9Recording_GetCreateDeviceLog();
        ASSERT_FALSE(vecLog.empty());
        // The last record is the device the game ended up with.
        EXPECT_EQ(vecLog.back().pp.Windowed, c.bWindowed);
        EXPECT_EQ(vecLog.back().pp.PresentationInterval, c.nInterval);
        EXPECT_TRUE(HasLine(harness, "INIfile configured"));
    }
}

TEST(ProgramEntryTest, AnUnclosedQuoteEndsBeforeAnythingIsMade)
{
    CGameHarness harness;
    // The command line holds an opening quote, then -f, and no closing quote.
    EXPECT_FALSE(harness.Start("\"-f"));
    const std::vector<MessageBoxRecord> vecBoxes = harness.GetMessageBoxes();
    ASSERT_EQ(vecBoxes.size(), 1u);
    EXPECT_EQ(vecBoxes[0].strText, "ファイル名が不正です。");
    // The caption is the program's name here, whereas the later start-up failures use "Fatal".
    EXPECT_EQ(vecBoxes[0].strCaption, "VantorMain");
    EXPECT_EQ(vecBoxes[0].uType, (UINT)MB_ICONERROR);
    // An empty device log and no window show that the command line is checked before either is
    // made.
    EXPECT_TRUE(D3D9Recording_GetCreateDeviceLog().empty());
    EXPECT_EQ(harness.GetWindow(), nullptr);
}

TEST(ProgramEntryTest, StartUpFailuresShowTheirBoxAndEndCleanly)
{
    struct Case {
        const char* pszName;
        // A plain function pointer is enough because the lambdas capture nothing. Each one runs
        // between building the harness and Start, so its failure is in place when start-up reaches
        // it.
        void (*pSetUp)(CGameHarness&);
        std::vector<std::string> vecTexts;
    };
    // A failed device shows two boxes, first its own and then the framework's. A failure of
    // DirectInput itself gives the same text as a missing keyboard.
    const Case CASES[] = {
        {"no Direct3D",
         [](CGameHarness&) { D3D9Recording_GetOptions().bFailDirect3DCreate = TRUE; },
         {"フレームワークが作成できませんでした。(D3D9)"}},
        {"no device",
         [](CGameHarness&) { D3D9Recording_GetOptions().nFailCreateDevice = 2; },
         {"D3D9::CreateDeviceに失敗しました。", "フレームワークが作成できませんでした。(D3D9)"}},
        {"no keyboard", [](CGameHarness& h) { h.input.bNoKeyboard = true; }, {"キーボードがありません。"}},
        {"no DirectInput", [](CGameHarness& h) { h.input.bCreateFails = true; }, {"キーボードがありません。"}},
        {"keyboard that cannot open",
         [](CGameHarness& h) { h.input.bKeyboardCreateFails = true; },
         {"キーボードがありません。"}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pszName);
        CGameHarness harness;
        c.pSetUp(harness);
        EXPECT_FALSE(harness.Start(""));
        std::vector<std::string> vecTexts;
        for (const MessageBoxRecord& box : harness.GetMessageBoxes()) {
            vecTexts.push_back(box.strText);
            EXPECT_EQ(box.strCaption, "Fatal");
        }
        // Whole lists are compared, so an extra box, a missing one or a changed order fails.
        EXPECT_EQ(vecTexts, c.vecTexts);
        // After a failed start no root is left and no input device stays open.
        EXPECT_EQ(harness.pRoot, nullptr);
        EXPECT_EQ(harness.input.GetOpenCount(), 0);
    }
}

TEST(ProgramEntryTest, TheControllerIsOpenedOnlyWhenAskedForAndPresent)
{
    {
        // Asked for, but no pad is attached. The log line is the same as in the next case, so it
        // does not tell the two apart.
        CGameHarness harness;
        ASSERT_TRUE(harness.Start("-pad"));
        EXPECT_TRUE(HasLine(harness, "main:pad isnot found or GameControler disabled"));
        EXPECT_EQ(harness.pFramework->pInput->GetDevice(1), nullptr);
    }
    {
        // A pad is attached, but neither the settings nor the command line ask for it.
        CGameHarness harness;
        harness.input.AddJoystick("pad");
        ASSERT_TRUE(harness.Start(""));
        EXPECT_TRUE(HasLine(harness, "main:pad isnot found or GameControler disabled"));
        EXPECT_EQ(harness.pFramework->pInput->GetDevice(1), nullptr);
    }
    {
        // Both conditions hold, with the request coming from the settings file this time instead
        // of -pad.
        CGameHarness harness;
        harness.input.AddJoystick("pad");
        harness.WriteFile("VantorMain.ini", "[Config]\nControler=1\n");
        ASSERT_TRUE(harness.Start(""));
        EXPECT_FALSE(HasLine(harness, "main:pad isnot found or GameControler disabled"));
        CInputDevice* pPad = harness.pFramework->pInput->GetDevice(1);
        ASSERT_NE(pPad, nullptr);
        // The macro keeps just the main type, so the device's subtype cannot upset the comparison.
        EXPECT_EQ(GET_DIDEVICE_TYPE(pPad->GetType()), (DWORD)DI8DEVTYPE_JOYSTICK);
        // In the background the controller still reads; the keyboard does not.
        harness.SetFocus(false);
        ASSERT_TRUE(harness.RunFrames(3));
        EXPECT_GT(harness.input.GetJoystickReads(0), 0u);
    }
}

TEST(StartUpTest, FirstFramesFollowTheTimeline)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Start(""));
    // Start alone constructs the first task, before any frame has run.
    EXPECT_TRUE(HasLine(harness, "Task_Initialize constructed"));
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_FALSE(HasLine(harness, "Task_Initialize destructed"));
    EXPECT_EQ(harness.GetTaskNames(), std::vector<std::string>{"Task_Initialize"});
    EXPECT_EQ(harness.GetPresentCount(), 1u);

    ASSERT_TRUE(harness.RunFrames(1));
    // One search for three joined lines also proves their order: both new tasks are constructed
    // before the old one is destroyed, with no other output between them.
    EXPECT_NE(harness.GetDebugOutput().find("Task_GameInitialize constructed\nTask_GameSequence constructed\n"
                                            "Task_Initialize destructed\n"),
              std::string::npos);
    EXPECT_EQ(harness.GetTaskNames(), (std::vector<std::string>{"Task_GameInitialize", "Task_GameSequence"}));
    CTextureSlot* pFont = harness.pFramework->pGraphics->GetTextureTable()->GetSlot(DEBUG_TEXT_FONT_SLOT);
    ASSERT_NE(pFont, nullptr);
    // The debug font is loaded by the end of frame 2, one frame before the loading text is looked
    // for in other tests.
    EXPECT_NE(pFont->pTexture, nullptr);

    // The loader is constructed in frame 2 and runs for 100 frames, 3 to 102. The title is
    // constructed in that last frame.
    EXPECT_EQ(RunToLine(harness, "Task_GameTitle constructed", 200), 102u);
    EXPECT_TRUE(HasLine(harness, "Task_GameInitialize destructed"));
    // One more frame, after which the loader is out of the task list and the title is in it.
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(harness.GetTaskNames(), (std::vector<std::string>{"Task_GameSequence", "Task_GameTitle"}));
}

TEST(StartUpTest, MissingScriptsEachShowABoxAndTheGameGoesOn)
{
    GameHarnessOptions options;
    options.eData = GAME_DATA_EMPTY;
    CGameHarness harness(options);
    ASSERT_TRUE(harness.Start(""));
    // The same frame as with full data: missing files neither stop the loader nor lengthen it.
    EXPECT_EQ(RunToLine(harness, "Task_GameTitle constructed", 200), 102u);
    // Compared by index with the boxes, so this is the load order; a change to that order must be
    // made here too.
    const char* const SCRIPTS[] = {
        "script_bosspirrow",        "script_bosssmallpirrow", "script_bosssmallbreska", "script_bossbreska",
        "script_bosssmallcorvelle", "script_bosscorvelle",    "script_bossellowin",     "script_bossdawsel",
    };
    const std::vector<MessageBoxRecord> vecBoxes = harness.GetMessageBoxes();
    ASSERT_EQ(vecBoxes.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(vecBoxes[i].strText, "スクリプトのロードに失敗");
        EXPECT_EQ(vecBoxes[i].strCaption, SCRIPTS[i]);
        // MB_OK is a plain box without an icon, unlike the error box for a bad command line.
        EXPECT_EQ(vecBoxes[i].uType, (UINT)MB_OK);
    }
}

TEST(StartUpTest, ScriptsFindTheFunctionsRegisteredWhileTheyLoad)
{
    GameHarnessOptions options;
    options.eData = GAME_DATA_LINKED;
    CGameHarness harness(options);
    // Removed before the new file is written: if the entry is a link, writing to it would change
    // the file it leads to.
    std::filesystem::remove(harness.GetDataFolder() / "script_bosspirrow.lub");
    // The script calls GetPlayerPosition as soon as it runs. Were the function not registered by
    // then, calling nil would raise a Lua error and the line would not be written. Without a world
    // the call returns nil.
    harness.WriteFile("data/script_bosspirrow.lub", "local x = GetPlayerPosition()\n"
                                                    "if x == nil then OutputDebugString(\"no world yet\\n\") end\n");
    ASSERT_TRUE(harness.Start(""));
    // Two frames suffice, as the loader is constructed in the second.
    ASSERT_TRUE(harness.RunFrames(2));
    EXPECT_TRUE(HasLine(harness, "no world yet"));
    for (const MessageBoxRecord& box : harness.GetMessageBoxes()) {
        EXPECT_NE(box.strCaption, "script_bosspirrow");
    }
}

TEST(LoaderTest, EndsInItsHundredthFrameWhateverLoads)
{
    struct Case {
        const char* pszName;
        GameDataKind eData;
        bool bNoSound;
    };
    // The three cases must take equally long, so the loader's length does not depend on what it
    // finds or on a sound device.
    const Case CASES[] = {
        {"built data", GAME_DATA_BUILT, false},
        {"no data", GAME_DATA_EMPTY, false},
        {"no sound", GAME_DATA_BUILT, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pszName);
        GameHarnessOptions options;
        options.eData = c.eData;
        CGameHarness harness(options);
        if (c.bNoSound) {
            // Set after the harness is built and before Start, so that start-up already meets the
            // missing backend.
            DSound_SetBackend(DSOUND_BACKEND_NONE);
        }
        ASSERT_TRUE(harness.Start(""));
        ASSERT_TRUE(harness.RunFrames(3));
        // Frame 3 is the loader's first frame.
        EXPECT_EQ(RowText(harness, 29, 32, 15), "Now Loading 1 0");
        EXPECT_EQ(RunToLine(harness, "Task_GameInitialize destructed", 200), 102u);
        // The backend is a global setting that outlives the harness, so it is put back for the
        // next case and for later tests.
        DSound_SetBackend(DSOUND_BACKEND_OFFLINE);
    }
}

TEST(LoaderTest, UndrawnFramesLengthenItByAsMany)
{
    CGameHarness harness;
    // Screen=1 selects a window with no waiting for the refresh.
    harness.WriteFile("VantorMain.ini", "[Config]\nScreen=1\n");
    ASSERT_TRUE(harness.Start(""));
    ASSERT_TRUE(harness.RunFrames(10));
    const DWORD nPresentsBefore = harness.GetPresentCount();
    // Three separate jumps of the clock, each followed by 12 frames, so that frames go undrawn at
    // several points of the load.
    for (int i = 0; i < 3; ++i) {
        harness.clock.Advance(40);
        ASSERT_TRUE(harness.RunFrames(12));
    }
    const DWORD nEnd = RunToLine(harness, "Task_GameInitialize destructed", 200);
    // Frames run since the tenth less presents since then. An end in frame 105 with 92 presents
    // gives 95 - 92 = 3, and 102 + 3 is 105 again.
    const DWORD nUndrawn = (nEnd - 10) - (harness.GetPresentCount() - nPresentsBefore);
    EXPECT_GE(nUndrawn, 3u);
    EXPECT_EQ(nEnd, 102u + nUndrawn);
}

TEST(LoaderTest, LastDrawnFrameShowsTheGroupStep)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Start(""));
    // Loading ends in frame 102, so 101 is the last one that shows the text. Its first number has
    // gone from 1 in frame 3 to 4.
    ASSERT_TRUE(harness.RunFrames(101));
    EXPECT_EQ(RowText(harness, 29, 32, 15), "Now Loading 4 0");
}

TEST(LoaderTest, EffectsTexturesAndVoiceLimitsAreSet)
{
    GameHarnessOptions options;
    options.eData = GAME_DATA_LINKED;
    CGameHarness harness(options);
    // Texels that name their file, so that each slot shows which picture it holds.
    for (const TextureFileRecord* pRow = TEXTURE_FILE_TABLE; pRow->nSlot != 0; ++pRow) {
        // Removing the entry first keeps the write from going through a link into the file behind
        // it.
        std::filesystem::remove(harness.GetFolder() / pRow->szFileName);
        // All 16 texels are opaque and carry the slot number in the low byte: slot 39 is written
        // as 0xFF000027.
        ASSERT_TRUE(WriteDdsFile((harness.GetFolder() / pRow->szFileName).string(),
                                 MakeArgbDds(4, 4, std::vector<DWORD>(16, 0xFF000000 | pRow->nSlot))));
    }
    ASSERT_TRUE(harness.Start(""));
    ASSERT_EQ(RunToLine(harness, "Task_GameInitialize destructed", 200), 102u);
    for (DWORD i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        const SoundSlot& slot = CSoundEngine::aBank[0].aSlot[i];
        // A negative nBuffer would mean that the effect got no buffer.
        EXPECT_GE(slot.nBuffer, 0);
        EXPECT_EQ(slot.bLoop, SOUND_EFFECT_TABLE[i].bLoop);
        EXPECT_EQ(slot.nLimitGroup, SOUND_EFFECT_TABLE[i].nLimitGroup);
    }
    // One voice limit for each of the nine groups, in the order of GetGroupLimits().
    const int32_t anExpected[9] = {14, 2, 2, 2, 1, 1, 16, 4, 1};
    for (DWORD i = 0; i < 9; ++i) {
        EXPECT_EQ(CSoundEngine::GetGroupLimits()[i].nMaxVoices, anExpected[i]) << i;
    }
    // Slot 36 holds enemy_00 beside 37.
    const DWORD anSlots[11][2] = {{32, 32}, {33, 33}, {34, 34},   {36, 37},   {37, 37},  {38, 38},
                                  {39, 39}, {48, 48}, {128, 128}, {129, 129}, {130, 130}};
    for (const auto& slot : anSlots) {
        SCOPED_TRACE(slot[0]);
        CTextureSlot* pSlot = harness.pFramework->pGraphics->GetTextureTable()->GetSlot(slot[0]);
        ASSERT_TRUE(pSlot != nullptr && pSlot->pTexture != nullptr);
        D3DLOCKED_RECT locked;
        // Locks the top mip level to read the first texel; as all texels of a file are equal, one
        // is enough. The slot number is in the low byte, and each lock is released before the next
        // slot.
        ASSERT_EQ(pSlot->pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(*(const DWORD*)locked.pBits & 0xFF, slot[1]);
        pSlot->pTexture->UnlockRect(0);
    }
}

TEST(LoaderTest, ATextureFrameQueuesItsPreview)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Start(""));
    // Built directly and never added to the task list, so its state can be set by hand and Draw
    // called alone.
    Task_GameInitialize loader(harness.GetTaskList());
    loader.nState = LOAD_TEXTURES;
    loader.bTextureLoaded = 1;
    loader.nTextureSlot = 39;
    CCommandList* pList = harness.pFramework->pGraphics->GetCommandList();
    // Clears what start-up may have queued, so that the count of 4 is Draw's own.
    pList->Clear();
    loader.Draw();
    ASSERT_EQ(pList->vecCommands.size(), 4u);
    const DWORD anKeys[4] = {0, 0, 0x1000003, 0x1000003};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pList->vecCommands[i]->nSortKey, anKeys[i]);
    }
    // The cast gives null for another command type, so the check after it also proves the type.
    // The texture has to be set before the draw that uses it.
    auto* pTextures = dynamic_cast<CTextureListCommand*>(pList->vecCommands[2]);
    ASSERT_NE(pTextures, nullptr);
    ASSERT_EQ(pTextures->vecTextures.size(), 1u);
    EXPECT_EQ(pTextures->vecTextures[0].nSlot, 39);
    auto* pDraw = dynamic_cast<CDrawCommand*>(pList->vecCommands[3]);
    ASSERT_NE(pDraw, nullptr);
    EXPECT_EQ(pDraw->nPrimType, D3DPT_TRIANGLESTRIP);
    ASSERT_EQ(pDraw->vecVertices.size(), 4u);
    // Each row is x, y, u, v. The corners run top left, top right, bottom left, bottom right, the
    // order a triangle strip needs to fill a 64 by 64 square with the whole picture.
    const float afCorner[4][4] = {{0, 0, 0, 0}, {64, 0, 1, 0}, {0, 64, 0, 1}, {64, 64, 1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        const ScreenVertex& v = pDraw->vecVertices[i];
        EXPECT_EQ(v.fX, afCorner[i][0]);
        EXPECT_EQ(v.fY, afCorner[i][1]);
        EXPECT_EQ(v.fU, afCorner[i][2]);
        EXPECT_EQ(v.fV, afCorner[i][3]);
        // This is 3 / 1024, which a float holds exactly, so an exact comparison works.
        EXPECT_EQ(v.fZ, 0.0029296875f);
        EXPECT_EQ(v.nDiffuse, 0xFF000000u);
        EXPECT_EQ(v.nSpecular, 0xFF000000u);
    }
    // Draw clears the flag, so one loaded texture gives one preview and the second Draw queues
    // nothing.
    EXPECT_EQ(loader.bTextureLoaded, 0);
    pList->Clear();
    loader.Draw();
    EXPECT_TRUE(pList->vecCommands.empty());
    pList->Clear();
}

TEST(LoaderTest, APreReadSkipsWhatIsNotARegularFile)
{
    CGameHarness harness;
    // A directory with a picture's extension shows that the kind of entry decides, not its name.
    std::filesystem::create_directory(harness.GetFolder() / "folder.dds");
    EXPECT_FALSE(PreloadFile("folder.dds"));
    EXPECT_FALSE(PreloadFile("missing.dds"));
    // 614,400 bytes of plain text: the pre-read succeeds without the content being a picture.
    harness.WriteFile("small.dds", std::string(600 * 1024, 'x'));
    EXPECT_TRUE(PreloadFile("small.dds"));
}

} // namespace
