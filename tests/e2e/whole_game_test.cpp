// Whole games through the program's own entry on the built data: a scripted player plays
// the six stages to the end, and another loses and starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "flow/task_game_main.h"
#include "flow/task_game_sequence.h"
#include "framework/graphics_device.h"
#include "framework/texture_table.h"
#include "harness/autopilot.h"
#include "harness/game_harness.h"
#include "platform/crt/crt_rand.h"
#include "platform/dinput/dinput_keys.h"
#include "world/boss.h"
#include "world/player.h"

namespace {

// Runs whole games from the title to the program's end and compares them with recorded outcomes,
// down to the frame and the number of rand calls. CGameRun joins the harness and the autopilot:
// RunUntil repeats Frame until a named task runs, and Frame steps the pilot, runs one frame and
// notes when a stage is made, first executes and dies. Frames run straight on the harness, as Tap
// does, skip both the pilot and those notes. A run must be closed with End before its save bytes
// are compared, and End lets go of the held stage first.
const DWORD TITLE_FIRST_FRAME = 103;
// Far more than six stages take; a run that needs them is reported as a hang.
const DWORD FRAME_BUDGET = 200000;

struct StageOutcome {
    DWORD nStage;
    DWORD nEndFrame;
    DWORD nScore;
    DWORD nLives;
    DWORD nBombs;
    DWORD nPowerLevel;
    // Calls made during the stage, not a running total; a change in the order of play that costs
    // one call more or less shows here even if the score stays the same.
    DWORD nRandCalls;
    // Compares every field, so a single differing number in any stage fails the golden comparison.
    bool operator==(const StageOutcome&) const = default;
};

std::string Describe(const std::vector<StageOutcome>& vecOutcomes)
{
    std::string str;
    char szLine[160];
    for (const StageOutcome& o : vecOutcomes) {
        // Written in the form of the golden tables' rows, so observed rows can be pasted there.
        // Seven numbers of at most ten digits with their punctuation make 90 characters, which
        // fits szLine.
        snprintf(szLine, sizeof(szLine), "    {%u, %u, %u, %u, %u, %u, %u},\n", (unsigned)o.nStage,
                 (unsigned)o.nEndFrame, (unsigned)o.nScore, (unsigned)o.nLives, (unsigned)o.nBombs,
                 (unsigned)o.nPowerLevel, (unsigned)o.nRandCalls);
        str += szLine;
    }
    return str;
}

// One game run: the harness, the scripted player and what the run saw.
class CGameRun {
public:
    explicit CGameRun(const AutopilotOptions& pilotOptions) : harness(Options()), pilot(&harness.input, pilotOptions) {}
    // The held stage goes before the program, whose task list it names.
    void End()
    {
        // The plain pointer is cleared along with the reference that holds its stage.
        lastStage = nullptr;
        pLastStage = nullptr;
        harness.End();
    }
    static GameHarnessOptions Options()
    {
        GameHarnessOptions options;
        options.bDeviceLog = false;
        return options;
    }

    Task_GameSequence* Sequence() const
    {
        for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
            if (std::string(task->pszName) == "Task_GameSequence") {
                return static_cast<Task_GameSequence*>(task.Get());
            }
        }
        return nullptr;
    }
    CGameWorld* World() const
    {
        Task_GameSequence* pSequence = Sequence();
        // Outside SEQ_STAGE the sequence's world pointer is not to be relied on, so callers get
        // null and must expect it.
        return pSequence != nullptr && pSequence->nState == SEQ_STAGE ? pSequence->pWorld : nullptr;
    }
    bool IsRunning(const char* pszName) const
    {
        for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
            if (std::string(task->pszName) == pszName) {
                return true;
            }
        }
        return false;
    }

    // One frame with the scripted player, noting each stage's start and end.
    bool Frame()
    {
        CGameWorld* pWorld = World();
        // Renewed before every frame with a world rather than set once, so what the game does to
        // these fields in one frame does not carry into the next.
        if (bInvincible && pWorld != nullptr) {
            pWorld->pPlayer->bInvincible = 1;
            pWorld->pPlayer->nInvincibleTimer = 2;
        }
        pilot.Step(pWorld);
        Task_GameSequence* pSequence = Sequence();
        // Taken before the frame, so a stage made during a frame is first noticed in the next one.
        // The name and state checks are what justify the cast.
        Task_GameMain* pStage = pSequence != nullptr && pSequence->nState == SEQ_STAGE
                                    ? static_cast<Task_GameMain*>(pSequence->pChild.Get())
                                    : nullptr;
        CTaskRef stage(pStage); // the frame may end the stage and let it go
        if (!harness.RunFrames(1)) {
            return false;
        }
        // The frame count has already moved on by the frame just run, so one is taken off to get
        // the frame that made the stage. The rand count starts here, after that first noticed
        // frame, and 0 in the delays means "not executed yet".
        if (pStage != nullptr && pStage != pLastStage) {
            lastStage = stage;
            pLastStage = pStage;
            nStageMade = harness.GetFramesRun() - 1;
            nRandAtStart = crt_rand_count();
            vecFirstExecDelays.push_back(0);
        }
        // The sequence frees a finished stage task when it starts the next screen.
        Task_GameSequence* pAfter = Sequence();
        // Checked after the frame: once the sequence has another child, this stage is no longer
        // followed. A stage's end must therefore be seen while it is still the child.
        if (pLastStage != nullptr && (pAfter == nullptr || pAfter->pChild.Get() != pLastStage)) {
            pLastStage = nullptr;
        }
        // nFrame 1 marks the first execution. A stage made in frame 164 that reaches it in frame
        // 195 has a delay of 31; the test for 0 keeps the first value.
        if (pLastStage != nullptr && pLastStage->nFrame == 1 && vecFirstExecDelays.back() == 0) {
            vecFirstExecDelays.back() = harness.GetFramesRun() - nStageMade;
        }
        // The flag limits a dead stage to one row, however many frames it stays the child. The end
        // frame counts from the program's start, not from the stage's.
        if (pLastStage != nullptr && pLastStage->bDead && !bStageRecorded) {
            CGameWorld* pW = pLastStage->pWorld.Get();
            vecOutcomes.push_back({pW->nStage, harness.GetFramesRun(), pW->nScore, pW->pPlayer->GetLife(),
                                   pW->pPlayer->GetBomb(), pW->nPowerLevel, crt_rand_count() - nRandAtStart});
            bStageRecorded = true;
        }
        // Only a live stage arms the flag again, and this comes after the recording step so that a
        // stage which has just died stays recorded.
        if (pStage != nullptr && pStage == pLastStage && !pStage->bDead) {
            bStageRecorded = false;
        }
        return true;
    }
    // Frames until the named screen runs; false when the budget runs out first.
    bool RunUntil(const char* pszName, DWORD nBudget = FRAME_BUDGET)
    {
        for (DWORD i = 0; i < nBudget; ++i) {
            if (IsRunning(pszName)) {
                return true;
            }
            // The program ending gives false without a message; only a spent budget gets the
            // report below.
            if (!Frame()) {
                return false;
            }
        }
        CGameWorld* pWorld = World();
        // The report shows what a hang was waiting for. The last figure counts how often the boss
        // stands in the enemy list, so 0 there means a boss the list does not hold.
        ADD_FAILURE() << "still running after the frame budget:" << ::testing::PrintToString(harness.GetTaskNames())
                      << (pWorld != nullptr
                              ? " stage " + std::to_string(pWorld->nStage) + ", clock " +
                                    (pLastStage != nullptr ? std::to_string(pLastStage->nScrollTime) : "-") +
                                    (pWorld->pBoss.IsNull()
                                         ? ""
                                         : ", a boss with life " + std::to_string(pWorld->pBoss->GetLife()) + " of " +
                                               std::to_string(pWorld->pBoss->GetMaxLife()) + " at " +
                                               std::to_string(pWorld->pBoss->fX) + "," +
                                               std::to_string(pWorld->pBoss->fY) + " player " +
                                               std::to_string(pWorld->pPlayer->fX) + " enemies " +
                                               std::to_string(pWorld->ehEnemy.GetSize()) + " shots " +
                                               std::to_string(pWorld->ehPlayerBullet.GetSize()) + " listed " +
                                               std::to_string(std::count(pWorld->ehEnemy.deqElements.begin(),
                                                                         pWorld->ehEnemy.deqElements.end(),
                                                                         (CGameEntity*)pWorld->pBoss.Get())))
                              : std::string());
        return false;
    }
    void Tap(int nDik)
    {
        // Takes two frames, one down and one up, so that the next Tap is a new press. The results
        // are dropped; a program that has ended shows in the caller's next check.
        harness.SetKey(nDik, true);
        harness.RunFrames(1);
        harness.SetKey(nDik, false);
        harness.RunFrames(1);
    }

    // Must stay declared before pilot, which is built with a pointer to the harness's input.
    CGameHarness harness;
    CAutopilot pilot;
    bool bInvincible = false;
    // Held, so that the stage can still be read in the frame after the sequence let it go.
    CTaskRef lastStage;
    Task_GameMain* pLastStage = nullptr;
    bool bStageRecorded = false;
    DWORD nStageMade = 0;
    unsigned int nRandAtStart = 0;
    std::vector<StageOutcome> vecOutcomes;
    std::vector<DWORD> vecFirstExecDelays;
};

std::vector<uint8_t> SaveOf(DWORD nHighScore)
{
    std::vector<uint8_t> vec = {0x00, 0x01, 0x00, 0x00};
    for (int i = 0; i < 4; ++i) {
        // The score goes low byte first after the four version bytes: 1781668 is 0x1B2FA4 and
        // gives A4 2F 1B 00.
        vec.push_back((uint8_t)(nHighScore >> (8 * i)));
    }
    return vec;
}

// Golden outcomes of the finishing run (stage, frame it ended, score, lives, bombs, power
// level, rand calls); a change of code or data that moves them on purpose updates them.
const std::vector<StageOutcome> FINISH_GOLDEN = {
    {1, 12129, 26933, 5, 0, 3, 52942},  {2, 23674, 94055, 6, 0, 4, 56788},   {3, 43002, 286504, 7, 0, 5, 101185},
    {4, 57487, 716140, 8, 0, 5, 67939}, {5, 73679, 1104354, 9, 0, 5, 99348}, {6, 97871, 1781668, 10, 0, 5, 151960},
};
// Frames run up to and including the press that quits, 145 after the end of stage six in the table
// above.
const DWORD FINISH_TOTAL_FRAMES = 98016;

TEST(WholeGameTest, TheScriptedPlayerFinishesTheGame)
{
    CGameRun run{AutopilotOptions()};
    run.bInvincible = true;
    ASSERT_TRUE(run.harness.Start(""));
    ASSERT_TRUE(run.RunUntil("Task_GameTitle"));
    // RunUntil stops between frames: the title is in the list after 102 frames, so frame 103 is
    // the first to start with it there.
    EXPECT_EQ(run.harness.GetFramesRun(), TITLE_FIRST_FRAME - 1);
    ASSERT_TRUE(run.harness.RunFrames(10));
    // Pressed by hand instead of with Tap, since nPress must be the count right after the frame
    // with the key down.
    run.harness.SetKey(DIK_Z, true);
    ASSERT_TRUE(run.harness.RunFrames(1));
    const DWORD nPress = run.harness.GetFramesRun();
    run.harness.SetKey(DIK_Z, false);
    ASSERT_TRUE(run.RunUntil("Task_GameMain"));
    // The title ends in the 61st frame after the press; the sequence makes the stage in
    // the next frame, and the stage joins the running list after it.
    EXPECT_EQ(run.harness.GetFramesRun(), nPress + 62);
    CGameWorld* pWorld = run.World();
    ASSERT_NE(pWorld, nullptr);

    ASSERT_TRUE(run.RunUntil("Task_GameClear"));
    // Keys the pilot left down are let go, so the first Tap starts from a key that is up.
    run.pilot.ReleaseAll();
    ASSERT_EQ(run.vecOutcomes.size(), 6u);
    for (DWORD i = 0; i < 6; ++i) {
        EXPECT_EQ(run.vecOutcomes[i].nStage, i + 1);
        EXPECT_EQ(run.vecFirstExecDelays[i], 31u) << i;
    }
    // Copied while the sequence runs; Sequence() gives null once it has left the list, and the
    // value is needed after the program's end.
    const DWORD nHighScore = run.Sequence()->nHighScore;
    ASSERT_TRUE(run.harness.RunFrames(5));
    run.Tap(DIK_Z);
    ASSERT_TRUE(run.RunUntil("Task_GameOver", 200));
    ASSERT_TRUE(run.harness.RunFrames(5));
    run.Tap(DIK_Z);
    ASSERT_TRUE(run.RunUntil("Task_GameTitle", 200));
    ASSERT_TRUE(run.harness.RunFrames(5));
    // Down moves the title's choice away from the start, so this press of Z ends the program, one
    // frame later.
    run.Tap(DIK_DOWN);
    run.harness.SetKey(DIK_Z, true);
    ASSERT_TRUE(run.harness.RunFrames(1));
    const DWORD nQuit = run.harness.GetFramesRun();
    run.harness.RunUntilQuit(10);
    EXPECT_EQ(run.harness.GetFramesRun(), nQuit + 1);

    std::set<DWORD> setHeld;
    // Read after the quit but before End, while the framework can still be reached. Comparing
    // whole sets catches a slot left behind as well as one that is missing.
    CTextureTable* pTextures = run.harness.pFramework->pGraphics->GetTextureTable();
    for (DWORD nSlot = 0; nSlot < 256; ++nSlot) {
        CTextureSlot* pSlot = pTextures->GetSlot(nSlot);
        if (pSlot != nullptr && pSlot->pTexture != nullptr) {
            setHeld.insert(nSlot);
        }
    }
    EXPECT_EQ(setHeld, (std::set<DWORD>{32, 33, 34, 36, 37, 38, 39, 48, 128, 129, 130, 255}));
    EXPECT_TRUE(run.harness.GetMessageBoxes().empty());
    run.End();
    EXPECT_EQ(run.harness.GetSaveBytes(), SaveOf(nHighScore));

    EXPECT_EQ(run.vecOutcomes, FINISH_GOLDEN) << "observed:\n" << Describe(run.vecOutcomes);
    EXPECT_EQ(nQuit, FINISH_TOTAL_FRAMES);
    EXPECT_EQ(nHighScore, run.vecOutcomes.back().nScore);
}

// The stage lost ends 59 frames after the last life.
const std::vector<StageOutcome> LOSE_GOLDEN = {
    {1, 1636, 1500, 0, 3, 2, 3675},
};

TEST(WholeGameTest, AGameLostStartsAgainWithTheHighScore)
{
    AutopilotOptions pilotOptions;
    // A ship that neither steers nor bombs loses all its lives in stage 1, which is why the golden
    // row ends with 0 lives and 3 bombs.
    pilotOptions.bSteer = false;
    pilotOptions.bBomb = false;
    CGameRun run(pilotOptions);
    ASSERT_TRUE(run.harness.Start(""));
    ASSERT_TRUE(run.RunUntil("Task_GameTitle"));
    ASSERT_TRUE(run.harness.RunFrames(10));
    run.Tap(DIK_Z);
    ASSERT_TRUE(run.RunUntil("Task_GameOver"));
    run.pilot.ReleaseAll();
    const DWORD nFirstHigh = run.Sequence()->nHighScore;
    ASSERT_TRUE(run.harness.RunFrames(5));
    run.Tap(DIK_Z);
    ASSERT_TRUE(run.RunUntil("Task_GameTitle", 200));
    ASSERT_TRUE(run.harness.RunFrames(5));
    run.Tap(DIK_Z);
    ASSERT_TRUE(run.RunUntil("Task_GameMain", 200));
    CGameWorld* pWorld = run.World();
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(pWorld->nStage, 1u);
    EXPECT_EQ(pWorld->nScore, 0u);
    EXPECT_EQ(pWorld->nHighScore, nFirstHigh);
    // The first 31 frames are the delay before a new stage executes, the other 600 are play.
    for (int i = 0; i < 31 + 600; ++i) {
        ASSERT_TRUE(run.Frame());
    }
    // Read before Escape, while the stage still has its world.
    const DWORD nSecondHigh = run.World()->nHighScore;
    run.harness.PressEscape();
    run.harness.RunUntilQuit(10);
    run.End();
    // The second game may have passed the first one's high score by now, so the larger of the two
    // must be in the file.
    EXPECT_EQ(run.harness.GetSaveBytes(), SaveOf(std::max(nFirstHigh, nSecondHigh)));
    // One row only: the second game is broken off before its stage ends.
    EXPECT_EQ(run.vecOutcomes, LOSE_GOLDEN) << "observed:\n" << Describe(run.vecOutcomes);
}

} // namespace
