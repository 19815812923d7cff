// The whole game under faults at the platform's edge: one scripted game (title, six short
// stages, the clear screen, the title again, quit) whose screens and save are compared
// with a clean run, or whose failure ends the way the program promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/debug_text_screen.h"
#include "framework/graphics_device.h"
#include "framework/texture_table.h"
#include "harness/game_harness.h"
#include "harness/scratch_folder.h"
#include "platform/d3d9/d3d9.h"
#include "platform/dinput/dinput_keys.h"
#include "platform/dsound/dsound_output.h"
#include "platform/process_helper.h"
#include "world/stage_event_builder.h"

namespace fs = std::filesystem;

namespace {

const DWORD STAGE_LENGTH = 90;
// Bounds the frame loop in PlayGame, so that a game stuck on a screen still comes to an end.
const DWORD FRAME_BUDGET = 20000;
// Screens wait a few frames before they read a shot.
const DWORD KEY_DELAY = 30;

// The task names that count as screens; CurrentScreen passes over every other running task.
const std::vector<std::string> SCREENS = {"Task_GameTitle", "Task_GameMain", "Task_GameClear", "Task_GameOver"};

struct GameOutcome {
    // Each screen with the frame it first ran in.
    std::vector<std::pair<std::string, DWORD>> vecScreens;
    std::vector<uint8_t> vecSave;
    std::vector<std::string> vecBoxes;
    bool bQuit = false;

    // Compares every member, including the frame each screen began in, so a run that shows the
    // same screens one frame later is not equal.
    bool operator==(const GameOutcome&) const = default;
};

// Used by GoogleTest when outcomes differ. It gives only the size of the save and the number of
// boxes, so a difference in their contents does not show here.
void PrintTo(const GameOutcome& outcome, std::ostream* pOut)
{
    for (const auto& screen : outcome.vecScreens) {
        *pOut << screen.first << "@" << screen.second << " ";
    }
    *pOut << "save " << outcome.vecSave.size() << " bytes, " << outcome.vecBoxes.size() << " boxes, quit "
          << outcome.bQuit;
}

// Returns the first running task, in list order, whose name is in SCREENS, or an empty string when
// there is no task list or no match.
std::string CurrentScreen(CGameHarness& game)
{
    CTaskList* pTasks = game.GetTaskList();
    if (pTasks == nullptr) {
        return "";
    }
    for (const CTaskRef& task : pTasks->lstRunning) {
        for (const std::string& strScreen : SCREENS) {
            if (strScreen == task->pszName) {
                return strScreen;
            }
        }
    }
    return "";
}

// The usual options of these tests. nStartMs is where the clock begins, and the device log stays
// off unless a test needs to count presents.
GameHarnessOptions LinkedData(DWORD nStartMs = 0)
{
    GameHarnessOptions options;
    options.eData = GAME_DATA_LINKED;
    options.bDeviceLog = false;
    options.nStartMs = nStartMs;
    return options;
}

// Every stage's table ends after STAGE_LENGTH frames.
void WriteShortStages(CGameHarness& game)
{
    for (int i = 1; i <= 6; ++i) {
        const std::string strName = "eventtable" + std::to_string(i) + ".bin";
        // The entry may be a link to the built data. Removing it first makes WriteFile create a
        // new file in the harness's folder instead of writing through the link.
        fs::remove(game.GetDataFolder() / strName);
        const std::vector<BYTE> vecBytes = CStageEventBuilder().End(STAGE_LENGTH).Bytes();
        game.WriteFile("data/" + strName, std::string(vecBytes.begin(), vecBytes.end()));
    }
}

// The player's part: start at the first title, shot through the end screens, F8 at the
// second title. onFrame runs before every frame with the screen and its frame count.
GameOutcome PlayGame(CGameHarness& game, const std::function<void(const std::string&, DWORD)>& onFrame = {})
{
    GameOutcome outcome;
    // Cleared before the start so that vecBoxes holds this run's boxes only.
    MessageBox_ClearRecords();
    // When the start fails, the outcome has no screens and bQuit stays false, but the save and the
    // boxes are still collected below.
    if (game.Start("")) {
        int nTitles = 0;
        DWORD nOnScreen = 0;
        std::string strLast;
        for (DWORD i = 0; i < FRAME_BUDGET; ++i) {
            const std::string strScreen = CurrentScreen(game);
            // An empty name is not a change of screen. If the stage task, a gap and the stage task
            // again follow each other, that is one entry, and nOnScreen keeps counting through the
            // gap.
            if (strScreen != strLast && !strScreen.empty()) {
                outcome.vecScreens.emplace_back(strScreen, game.GetFramesRun());
                nTitles += strScreen == "Task_GameTitle" ? 1 : 0;
                nOnScreen = 0;
                strLast = strScreen;
            }
            // The hook runs before the keys are set and before the frame, so it sees a count of 0
            // ahead of a new screen's first frame here.
            if (onFrame) {
                onFrame(strScreen, nOnScreen);
            }
            const bool bEndScreen = strScreen == "Task_GameClear" || strScreen == "Task_GameOver";
            // With a delay of 30 the key goes down at counts 29, 59, 89 and so on, for as long as
            // the screen stays.
            const bool bTap = (strScreen == "Task_GameTitle" || bEndScreen) && nOnScreen % KEY_DELAY == KEY_DELAY - 1;
            const int nKey = (strScreen == "Task_GameTitle" && nTitles > 1) ? DIK_F8 : DIK_Z;
            // Both keys are released before each frame, so a tap lasts one frame and the next one
            // is a fresh press rather than a key held down.
            game.SetKey(DIK_Z, false);
            game.SetKey(DIK_F8, false);
            if (bTap) {
                game.SetKey(nKey, true);
            }
            ++nOnScreen;
            if (!game.RunFrames(1)) {
                outcome.bQuit = true;
                break;
            }
        }
        // bQuit keeps its false value even when closing the window works, which tells a run that
        // had to be stopped from one that quit by itself.
        if (!outcome.bQuit) {
            // Out of budget: the player closes the window.
            game.CloseWindow();
            game.RunUntilQuit(100);
        }
        game.End();
    }
    // A folder of this name, or no file at all, leaves vecSave empty.
    if (fs::is_regular_file(game.GetFolder() / "Vantor.sav")) {
        outcome.vecSave = game.GetSaveBytes();
    }
    for (const MessageBoxRecord& box : game.GetMessageBoxes()) {
        outcome.vecBoxes.push_back(box.strText + " / " + box.strCaption);
    }
    return outcome;
}

using FrameHook = std::function<void(CGameHarness&, const std::string&, DWORD)>;

// setUp runs once the harness's backends are in place, before the program starts.
GameOutcome PlayShortGame(const GameHarnessOptions& options = LinkedData(), const FrameHook& onFrame = {},
                          const std::function<void(CGameHarness&)>& setUp = {})
{
    CGameHarness game(options);
    WriteShortStages(game);
    // Runs after the short tables are written, so that a test can remove or replace those too.
    if (setUp) {
        setUp(game);
    }
    return PlayGame(game, [&](const std::string& strScreen, DWORD nOnScreen) {
        if (onFrame) {
            onFrame(game, strScreen, nOnScreen);
        }
    });
}

const std::vector<uint8_t> EMPTY_SAVE = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// The clean run is played once for the whole suite and only read afterwards. The platform faults
// are global to the process, so TearDown lifts them even when a fatal assertion has left a test
// early.
class FaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { clean = PlayShortGame(); }
    void TearDown() override
    {
        D3D9_SetPresentFault(D3D_OK);
        D3D9_SetCreateTextureFault(D3D_OK);
    }

    static GameOutcome clean;
};

GameOutcome FaultTest::clean;

// Pins down the reference itself; the tests that compare with clean prove little if this one
// fails.
TEST_F(FaultTest, CleanRunPlaysTheWholeGameAndSaves)
{
    std::vector<std::string> vecNames;
    for (const auto& screen : clean.vecScreens) {
        vecNames.push_back(screen.first);
    }
    // One stage task runs the six stages in turn.
    const std::vector<std::string> vecExpected = {"Task_GameTitle", "Task_GameMain", "Task_GameClear", "Task_GameOver",
                                                  "Task_GameTitle"};
    EXPECT_EQ(vecNames, vecExpected);
    EXPECT_TRUE(clean.bQuit);
    EXPECT_EQ(clean.vecSave, EMPTY_SAVE);
    EXPECT_TRUE(clean.vecBoxes.empty());
}

// Faults the game must ride out with the same screens at the same frames.
TEST_F(FaultTest, SameOutcomeUnderFaultsTheGameRidesOut)
{
    struct Case {
        const char* pszName;
        DWORD nStartMs;
        std::function<void(CGameHarness&)> setUp;
        FrameHook onFrame;
    };
    // An empty setUp or onFrame means the case has no such step. The timer case starts the clock
    // at 0xFFFF0000, which is 65536 ms short of the 32-bit wrap.
    const Case CASES[] = {
        {"no audio device", 0, [](CGameHarness&) { DSound_SetBackend(DSOUND_BACKEND_NONE); }, {}},
        {"texture creation fails from the start",
         0,
         [](CGameHarness&) { D3D9_SetCreateTextureFault(D3DERR_OUTOFVIDEOMEMORY); },
         {}},
        {"texture creation fails from the first stage on",
         0,
         {},
         [](CGameHarness&, const std::string& strScreen, DWORD nOnScreen) {
             if (strScreen == "Task_GameMain" && nOnScreen == 0) {
                 D3D9_SetCreateTextureFault(D3DERR_OUTOFVIDEOMEMORY);
             }
         }},
        {"recording device refuses textures in the stage",
         0,
         {},
         [](CGameHarness& game, const std::string& strScreen, DWORD nOnScreen) {
             if (strScreen == "Task_GameMain" && nOnScreen == 10) {
                 // Set on this game's own device, while the two cases before it use the global
                 // fault.
                 game.GetDevice()->SetCallResult(D3D9_CALL_CREATETEXTURE, D3DERR_OUTOFVIDEOMEMORY);
             }
         }},
        {"timer wraps mid-game", 0xFFFF0000u, {}, {}},
        {"focus lost in a stage for 300 frames",
         0,
         {},
         [](CGameHarness& game, const std::string& strScreen, DWORD nOnScreen) {
             if (strScreen == "Task_GameMain" && nOnScreen == 20) {
                 game.SetFocus(false);
             }
             // Focus goes at count 20 and returns at 320, which makes the 300 frames. The count
             // runs on from one stage to the next because the stage task stays the same.
             if (strScreen == "Task_GameMain" && nOnScreen == 320) {
                 game.SetFocus(true);
             }
         }},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pszName);
        // The sound backend outlives a game, so each case puts back what it found. The texture
        // fault is lifted in the loop as well, since TearDown comes only after the last case.
        const DSOUND_BACKEND eSound = DSound_GetBackend();
        const GameOutcome outcome = PlayShortGame(LinkedData(c.nStartMs), c.onFrame, c.setUp);
        DSound_SetBackend(eSound);
        D3D9_SetCreateTextureFault(D3D_OK);
        EXPECT_EQ(outcome, clean);
    }
}

// With the controller chosen, pulling it out in the stage neither crashes nor stops the
// game: the stages run to their ends; the clear screen then waits for a shot that nothing
// can give, until the window is closed.
TEST_F(FaultTest, ControllerUnpluggedInAStageGoesOn)
{
    bool bUnplugged = false;
    const GameOutcome outcome = PlayShortGame(
        LinkedData(),
        [&](CGameHarness& game, const std::string& strScreen, DWORD nOnScreen) {
            DIJOYSTATE state = {};
            // Pressed at count 29 of the title, the frame of the first keyboard tap in PlayGame,
            // so the stage can begin on the same frame as in the clean run.
            state.rgbButtons[0] = strScreen == "Task_GameTitle" && nOnScreen == KEY_DELAY - 1 ? 0x80 : 0;
            game.input.SetJoystickState(0, state);
            if (strScreen == "Task_GameMain" && nOnScreen == 30) {
                game.input.UnplugJoystick(0);
                bUnplugged = true;
            }
        },
        [](CGameHarness& game) {
            game.input.AddJoystick("Pad");
            game.WriteFile("VantorMain.ini", "[Config]\nControler=1\n");
        });
    // Shows that the run got as far as pulling the controller out; without that, the checks below
    // would say nothing about it.
    EXPECT_TRUE(bUnplugged);
    // Guards the two indexed entries. Only the stage and the clear screen are compared, as the run
    // never gets past the latter.
    ASSERT_GE(outcome.vecScreens.size(), 3u);
    EXPECT_EQ(outcome.vecScreens[1], clean.vecScreens[1]);
    EXPECT_EQ(outcome.vecScreens[2], clean.vecScreens[2]);
    EXPECT_EQ(outcome.vecSave, EMPTY_SAVE);
    EXPECT_TRUE(outcome.vecBoxes.empty());
}

// Counts the filled slots among the first 256. A slot may itself be null, so both pointers are
// tested.
int CountTextures(CGameHarness& game)
{
    int nCount = 0;
    for (DWORD n = 0; n < 256; ++n) {
        CTextureSlot* pSlot = game.pFramework->pGraphics->GetTextureTable()->GetSlot(n);
        nCount += pSlot != nullptr && pSlot->pTexture != nullptr ? 1 : 0;
    }
    return nCount;
}

// The fault is seen by the game: after the first few textures, the title's slots stay empty.
TEST_F(FaultTest, TextureFaultLeavesLaterSlotsEmpty)
{
    int anCounts[2] = {0, 0};
    // The first pass is the normal start, the second the faulted one. The fault is set before
    // Start, so it already applies while the title loads its textures.
    for (int nFault = 0; nFault < 2; ++nFault) {
        CGameHarness game(LinkedData());
        if (nFault != 0) {
            D3D9_SetCreateTextureFault(D3DERR_OUTOFVIDEOMEMORY, 2);
        }
        ASSERT_TRUE(game.Start(""));
        ASSERT_TRUE(game.RunFrames(110));
        anCounts[nFault] = CountTextures(game);
        D3D9_SetCreateTextureFault(D3D_OK);
    }
    // Without more than 2 textures in the normal run, the limit on the faulted run would prove
    // nothing.
    EXPECT_GT(anCounts[0], 2);
    EXPECT_LE(anCounts[1], 2);
}

// After an 11-second stall every frame is drawn again: no burst of undrawn catch-up frames.
TEST_F(FaultTest, ClockStallCausesNoCatchUpBurst)
{
    const DWORD STALL_AT = 40;
    DWORD nPresentsBefore = 0;
    DWORD nFramesBefore = 0;
    DWORD nPresentsAfter = 0;
    DWORD nFramesAfter = 0;
    GameHarnessOptions options = LinkedData();
    options.bDeviceLog = true; // the log counts the presents
    const GameOutcome outcome =
        PlayShortGame(options, [&](CGameHarness& game, const std::string& strScreen, DWORD nOnScreen) {
            if (strScreen != "Task_GameMain") {
                return;
            }
            if (nOnScreen == STALL_AT) {
                // The clock jumps between two frames, and the counts are taken before the next
                // frame runs. Any undrawn frames that followed would show as more frames than
                // presents over the next 20 counts.
                game.clock.Advance(11000);
                nPresentsBefore = game.GetPresentCount();
                nFramesBefore = game.GetFramesRun();
            } else if (nOnScreen == STALL_AT + 20) {
                nPresentsAfter = game.GetPresentCount();
                nFramesAfter = game.GetFramesRun();
            }
        });
    EXPECT_EQ(nFramesAfter - nFramesBefore, 20u);
    EXPECT_EQ(nPresentsAfter - nPresentsBefore, 20u);
    EXPECT_EQ(outcome, clean);
}

TEST_F(FaultTest, FailedPresentInTheSecondStageEndsTheProgramAndStillSaves)
{
    DWORD nStages = 0;
    const GameOutcome outcome =
        PlayShortGame(LinkedData(), [&](CGameHarness&, const std::string& strScreen, DWORD nOnScreen) {
            if (strScreen == "Task_GameMain" && nOnScreen == 0) {
                ++nStages;
            }
            // The count runs through all stages, so 90 + 40 = 130 lies beyond the first stage's 90
            // frames.
            if (strScreen == "Task_GameMain" && nOnScreen == STAGE_LENGTH + 40) {
                D3D9_SetPresentFault(D3DERR_DEVICELOST);
            }
        });
    EXPECT_TRUE(outcome.bQuit);
    // Just the title and the stage: the program must end where the present failed and not move on
    // to another screen.
    ASSERT_EQ(outcome.vecScreens.size(), 2u);
    EXPECT_EQ(outcome.vecScreens.back().first, "Task_GameMain");
    EXPECT_EQ(outcome.vecBoxes,
              std::vector<std::string>{"描画環境を維持できなくなったため強制終了します。 / 強制終了"});
    EXPECT_EQ(outcome.vecSave, EMPTY_SAVE);
}

TEST_F(FaultTest, SaveThatCannotBeWrittenIsReportedAndTheRunEndsNormally)
{
    CGameHarness game(LinkedData());
    WriteShortStages(game);
    // A folder at the save's path cannot be opened as a file for writing, whatever rights the user
    // running the test has.
    fs::create_directory(game.GetFolder() / "Vantor.sav");
    const GameOutcome outcome = PlayGame(game);
    EXPECT_TRUE(outcome.bQuit);
    // Only the screens are compared with the clean run, because vecSave is empty when the path is
    // a folder.
    EXPECT_EQ(outcome.vecScreens, clean.vecScreens);
    EXPECT_TRUE(outcome.vecBoxes.empty());
    EXPECT_TRUE(fs::is_directory(game.GetFolder() / "Vantor.sav"));
    // The failure is reported in the debug output, by file name, and not in a message box.
    EXPECT_NE(game.GetDebugOutput().find("Vantor.sav"), std::string::npos);
}

// No short tables are written here, so the stage has no event table either, and the game goes from
// it straight to the game over screen without the clear screen.
TEST_F(FaultTest, EmptyDataFolderGivesTheQuietDefaults)
{
    GameHarnessOptions options = LinkedData();
    options.eData = GAME_DATA_EMPTY;
    CGameHarness game(options);
    const GameOutcome outcome = PlayGame(game);
    EXPECT_TRUE(outcome.bQuit);
    std::vector<std::string> vecNames;
    for (const auto& screen : outcome.vecScreens) {
        vecNames.push_back(screen.first);
    }
    EXPECT_EQ(vecNames,
              (std::vector<std::string>{"Task_GameTitle", "Task_GameMain", "Task_GameOver", "Task_GameTitle"}));
    ASSERT_EQ(outcome.vecBoxes.size(), 8u);
    for (const std::string& strBox : outcome.vecBoxes) {
        // rfind with position 0 matches at the start only. The text says that loading a script
        // failed; the caption after it is left unchecked.
        EXPECT_EQ(strBox.rfind("スクリプトのロードに失敗 / ", 0), 0u) << strBox;
    }
    EXPECT_EQ(outcome.vecSave, EMPTY_SAVE);
}

// The linked data folder's sound links opened into folders of links, so that single sound
// files can go too; then every file whose name under data/ matches is removed. Returns
// how many went.
size_t RemoveData(CGameHarness& game, const std::function<bool(const std::string&)>& matches)
{
    const fs::path data = game.GetDataFolder();
    size_t nRemoved = 0;
    // A work list that grows while it is walked, so folders opened on the way are searched too. It
    // is walked by index because push_back may move the elements.
    std::vector<fs::path> vecFolders = {data};
    for (size_t i = 0; i < vecFolders.size(); ++i) {
        // The entries are collected first, since adding or removing files during a directory
        // iteration may or may not show up in it.
        std::vector<fs::path> vecEntries;
        for (const fs::directory_entry& entry : fs::directory_iterator(vecFolders[i])) {
            vecEntries.push_back(entry.path());
        }
        for (const fs::path& entry : vecEntries) {
            // is_directory follows the link, so this picks links to folders. Each is replaced by a
            // real folder holding one link per inner entry; a folder among those is again a link
            // and is opened in its own turn.
            if (fs::is_symlink(entry) && fs::is_directory(entry)) {
                const fs::path target = fs::read_symlink(entry);
                fs::remove(entry);
                fs::create_directory(entry);
                for (const fs::directory_entry& inner : fs::directory_iterator(target)) {
                    fs::create_symlink(inner.path(), entry / inner.path().filename());
                }
                vecFolders.push_back(entry);
            } else if (matches(entry.lexically_relative(data).generic_string())) {
                nRemoved += fs::remove(entry) ? 1 : 0;
            }
        }
    }
    return nRemoved;
}

bool EndsWith(const std::string& str, const std::string& strEnd)
{
    // The sizes are compared first because the unsigned subtraction would wrap for a short string.
    // A name ending in .ogg.info does not end in .ogg, which keeps the music and loop file cases
    // apart.
    return str.size() >= strEnd.size() && str.compare(str.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}

// Each kind of data file missing in turn: the game goes on with its quiet default.
TEST_F(FaultTest, EachKindOfMissingDataGivesItsQuietDefault)
{
    const std::vector<std::string> LOADER = {"player.dds",   "playershot.dds", "playerbomb.dds", "enemy_00.dds",
                                             "enemy_01.dds", "enemy_02.dds",   "enemyshot.dds",  "ui_new.dds",
                                             "ui_new2.dds",  "ui_new3.dds"};
    struct Case {
        const char* pszName;
        std::function<bool(const std::string&)> matches;
        // The screens of the clean run, unless the stage table is gone.
        bool bStagesLost;
        size_t nScriptBoxes;
        // Texture slots left empty in the first stage.
        std::vector<DWORD> vecEmptySlots;
    };
    const Case CASES[] = {
        {"font", [](const std::string& s) { return s == "font.dds"; }, false, 0, {DEBUG_TEXT_FONT_SLOT}},
        {"loader textures",
         [&](const std::string& s) { return std::find(LOADER.begin(), LOADER.end(), s) != LOADER.end(); },
         false,
         0,
         {}},
        {"title, end and stage pictures",
         [](const std::string& s) {
             return s.rfind("menu", 0) == 0 || s == "go_con.dds" || s.rfind("stage", 0) == 0 || s == "boss_all.dds";
         },
         false,
         0,
         {}},
        {"effects", [](const std::string& s) { return EndsWith(s, ".wav"); }, false, 0, {}},
        {"music", [](const std::string& s) { return EndsWith(s, ".ogg"); }, false, 0, {}},
        {"loop files", [](const std::string& s) { return EndsWith(s, ".ogg.info"); }, false, 0, {}},
        {"event tables", [](const std::string& s) { return s.rfind("eventtable", 0) == 0; }, true, 0, {}},
        {"patterns", [](const std::string& s) { return EndsWith(s, "_tool_bullet.bin"); }, false, 0, {}},
        {"scripts", [](const std::string& s) { return EndsWith(s, ".lub"); }, false, 8, {}},
    };
    // Whether each slot holds a texture ten frames into the first stage.
    const auto filledSlots = [](const std::vector<DWORD>& vecSlots, std::vector<bool>* pFilled) {
        // The slot list is captured by copy and outlives the call, but pFilled is a plain pointer,
        // so its vector must live until the game has been played.
        return [=](CGameHarness& game, const std::string& strScreen, DWORD nOnScreen) {
            if (strScreen == "Task_GameMain" && nOnScreen == 10 && pFilled->empty()) {
                for (DWORD nSlot : vecSlots) {
                    CTextureSlot* pSlot = game.pFramework->pGraphics->GetTextureTable()->GetSlot(nSlot);
                    pFilled->push_back(pSlot != nullptr && pSlot->pTexture != nullptr);
                }
            }
        };
    };
    // The slots of all cases are first looked at in an undamaged run. They must be filled there,
    // or finding them empty later would mean nothing.
    std::vector<DWORD> vecAllSlots;
    for (const Case& c : CASES) {
        vecAllSlots.insert(vecAllSlots.end(), c.vecEmptySlots.begin(), c.vecEmptySlots.end());
    }
    std::vector<bool> vecCleanFilled;
    PlayShortGame(LinkedData(), filledSlots(vecAllSlots, &vecCleanFilled));
    EXPECT_EQ(vecCleanFilled, std::vector<bool>(vecAllSlots.size(), true));

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pszName);
        size_t nRemoved = 0;
        std::vector<bool> vecFilled;
        const GameOutcome outcome = PlayShortGame(LinkedData(), filledSlots(c.vecEmptySlots, &vecFilled),
                                                  [&](CGameHarness& game) { nRemoved = RemoveData(game, c.matches); });
        // A case whose names match no file would pass without testing anything.
        EXPECT_GT(nRemoved, 0u);
        if (!c.bStagesLost) {
            EXPECT_EQ(vecFilled, std::vector<bool>(c.vecEmptySlots.size(), false));
        }
        EXPECT_TRUE(outcome.bQuit);
        EXPECT_EQ(outcome.vecSave, EMPTY_SAVE);
        if (c.bStagesLost) {
            std::vector<std::string> vecNames;
            for (const auto& screen : outcome.vecScreens) {
                vecNames.push_back(screen.first);
            }
            // Only the names are compared, as the route differs from the clean run: no clear
            // screen comes between the stage and the game over screen.
            EXPECT_EQ(vecNames,
                      (std::vector<std::string>{"Task_GameTitle", "Task_GameMain", "Task_GameOver", "Task_GameTitle"}));
        } else {
            EXPECT_EQ(outcome.vecScreens, clean.vecScreens);
        }
        ASSERT_EQ(outcome.vecBoxes.size(), c.nScriptBoxes);
        for (const std::string& strBox : outcome.vecBoxes) {
            EXPECT_EQ(strBox.rfind("スクリプトのロードに失敗 / ", 0), 0u) << strBox;
        }
    }
}

// The linked data folder made into real files, each changed by damage. Links are
// removed, never written through: they point at the built data.
void DamageData(CGameHarness& game, const std::function<void(std::string&)>& damage)
{
    const fs::path data = game.GetDataFolder();
    std::vector<fs::path> vecLinks;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        vecLinks.push_back(entry.path());
    }
    for (const fs::path& link : vecLinks) {
        // read_symlink throws for anything but a link, so this has to run before real files are
        // written into the data folder.
        const fs::path target = fs::read_symlink(link);
        fs::remove(link);
        std::vector<std::pair<fs::path, fs::path>> vecFiles; // source, name under data/
        if (fs::is_directory(target)) {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(target)) {
                if (entry.is_regular_file()) {
                    // The link's name goes in front of the path inside its target, so a link
                    // called sound with se/a.wav below it gives sound/se/a.wav.
                    vecFiles.emplace_back(entry.path(), link.filename() / fs::relative(entry.path(), target));
                }
            }
        } else {
            vecFiles.emplace_back(target, link.filename());
        }
        for (const auto& file : vecFiles) {
            std::ifstream in(file.first, std::ios::binary);
            std::string strBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            damage(strBytes);
            fs::create_directories((data / file.second).parent_path());
            game.WriteFile((fs::path("data") / file.second).string(), strBytes);
        }
    }
}

// Every data file cut to half its length, then replaced by random bytes of its length.
TEST_F(FaultTest, DamagedDataEndsWithinTheBudgetAndSaves)
{
    // A fixed seed gives the same stream of numbers each run. Which file receives which bytes also
    // depends on the order in which the folders are listed, and that is unspecified.
    const unsigned int SEED = 20261219;
    std::mt19937 random(SEED);
    printf("damaged data: random seed %u\n", SEED);
    for (bool bRandom : {false, true}) {
        SCOPED_TRACE(bRandom ? "random bytes" : "half length");
        CGameHarness game(LinkedData());
        DamageData(game, [&](std::string& strBytes) {
            if (bRandom) {
                for (char& c : strBytes) {
                    c = (char)random();
                }
            } else {
                // Rounds down: 7 bytes become 3, and a single byte becomes an empty file.
                strBytes.resize(strBytes.size() / 2);
            }
        });
        const GameOutcome outcome = PlayGame(game);
        // How the stages go with such data is left open. The game must reach the title first and
        // leave a save of the usual size; quitting within the budget is not demanded.
        ASSERT_FALSE(outcome.vecScreens.empty());
        EXPECT_EQ(outcome.vecScreens.front().first, "Task_GameTitle");
        EXPECT_EQ(outcome.vecSave.size(), 8u);
    }
}

} // namespace

namespace {

// The built program started from a copy in a fresh folder, as a user would start it.
struct ProgramCase {
    const char* pszName;
    bool bDecoderLibrary;
    std::vector<std::string> vecEnv;
    int nSignal;
    // -1 stands for no limit, and the checks on the save treat any value from 0 up as a limit.
    long nFileSizeLimit;
    const char* pszLine; // a diagnostics line the run must show
};

TEST(ProgramFaultTest, TheBuiltProgramEndsInOrderAndKeepsItsSave)
{
    const ProgramCase CASES[] = {
        {"Ctrl+C at the title", true, {}, SIGINT, -1, nullptr},
        {"SIGTERM without the decoder library", false, {"-LD_LIBRARY_PATH"}, SIGTERM, -1, "LoadLibraryA: "},
        {"an audio driver that does not exist", true, {"SDL_AUDIODRIVER=no-such-driver"}, SIGTERM, -1, nullptr},
        {"the save cannot grow past 4 bytes", true, {}, SIGTERM, 4, "cannot write "},
    };
    for (const ProgramCase& c : CASES) {
        SCOPED_TRACE(c.pszName);
        // Each case gets a folder of its own, so no save or library carries over from the case
        // before.
        CScratchFolder folder("vantor-program-fault-");
        const fs::path bin = VANTOR_BUILT_BIN_DIR;
        fs::copy_file(bin / "VantorMain", folder.path / "VantorMain");
        if (c.bDecoderLibrary) {
            fs::copy_file(bin / "libwuvorbis.so", folder.path / "libwuvorbis.so");
        }
        fs::create_directory_symlink(bin / "data", folder.path / "data");
        // A save of another version, so that a rewrite shows.
        const std::string strOther("\x00\x02\x00\x00\x2a\x00\x00\x00", 8);
        folder.Write("Vantor.sav", strOther);
        std::vector<std::string> vecEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "-VANTOR_DEBUG_QUIET"};
        // The case's entries follow the common ones, so the audio driver case lists
        // SDL_AUDIODRIVER twice, with its own value last.
        vecEnv.insert(vecEnv.end(), c.vecEnv.begin(), c.vecEnv.end());
        CChildProgram game((folder.path / "VantorMain").string(), folder.path.string(), vecEnv, c.nFileSizeLimit);
        // The signal waits for the title, so it reaches a running game and not one that is still
        // starting.
        ASSERT_TRUE(game.WaitForText("Task_GameTitle constructed")) << game.strErr;
        game.Signal(c.nSignal);
        const ChildResult result = game.Wait();
        // The program must leave by its own exit with code 0, and the destructed line below shows
        // that the game's tasks were taken down on the way.
        EXPECT_TRUE(result.bExited) << game.strErr;
        EXPECT_EQ(result.nExitCode, 0) << game.strErr;
        EXPECT_NE(game.strErr.find("Task_GameSequence destructed"), std::string::npos);
        if (c.pszLine != nullptr) {
            EXPECT_NE(game.strErr.find(c.pszLine), std::string::npos) << game.strErr;
        }
        const std::string strSave = folder.Read("Vantor.sav");
        if (c.nFileSizeLimit >= 0) {
            // The new save needs 8 bytes and only 4 may be written, so the old one must still be
            // there whole, neither cut short nor replaced.
            EXPECT_EQ(strSave, strOther);
        } else {
            EXPECT_EQ(strSave, std::string("\x00\x01\x00\x00\x00\x00\x00\x00", 8));
        }
    }
}

} // namespace
