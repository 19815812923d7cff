// The game sequence through the program's own entry: the title's choices, six stages on
// one world, a lost game, and the high score kept for the save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "flow/task_game_main.h"
#include "flow/task_game_sequence.h"
#include "harness/game_harness.h"
#include "platform/dinput/dinput_keys.h"
#include "screen_support.h"
#include "world/player.h"
#include "world/stage_event_builder.h"

namespace {

// Drives the started program frame by frame through the harness, from the title through stages and
// end screens to the quit, and checks the task order, the world and the saved bytes. Tests that
// need particular stage lengths write their event tables before StartGame, which runs to the
// title, presses Z and waits for the stage task. Sequence and World then look up the live objects
// by task name, and tests change score or life there directly to force an outcome. The high score
// passes from world to sequence to save file, and several tests pin down the frame in which each
// step happens.
const DWORD TITLE_FIRST_FRAME = 103;
const DWORD LONG_STAGE = 100000;

// The built data with event tables the test writes: each stage's END at the given time.
class SequenceTest : public ::testing::Test {
protected:
    // Options is static, so it can be called here before any member of the fixture has been built.
    SequenceTest() : harness(Options()) {}
    static GameHarnessOptions Options()
    {
        GameHarnessOptions options;
        options.eData = GAME_DATA_LINKED;
        options.bDeviceLog = false;
        return options;
    }
    void WriteTables(const std::vector<DWORD>& vecEnds)
    {
        for (size_t i = 0; i < vecEnds.size(); ++i) {
            const std::string strName = "eventtable" + std::to_string(i + 1) + ".bin";
            // The old name is removed first so that WriteFile creates a file of the test's own and
            // does not write through a link into the built data. Index 0 becomes eventtable1.bin.
            std::filesystem::remove(harness.GetDataFolder() / strName);
            const std::vector<BYTE> vecBytes = CStageEventBuilder().End(vecEnds[i]).Bytes();
            harness.WriteFile("data/" + strName, std::string(vecBytes.begin(), vecBytes.end()));
        }
    }
    // Finds the sequence by its name among the running tasks, and the cast relies on that name
    // alone. The result is null before the sequence starts and after it has gone.
    Task_GameSequence* Sequence() const
    {
        for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
            if (std::string(task->pszName) == "Task_GameSequence") {
                return static_cast<Task_GameSequence*>(task.Get());
            }
        }
        return nullptr;
    }
    // Null both without a sequence and while the sequence holds no world, as on the clear screen.
    CGameWorld* World() const { return Sequence() != nullptr ? Sequence()->pWorld : nullptr; }
    // Runs until the named task is running; its first frame, or 0.
    DWORD RunUntilRunning(const std::string& strName, DWORD nMaxFrames)
    {
        for (DWORD i = 0; i < nMaxFrames; ++i) {
            for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
                if (strName == task->pszName) {
                    return harness.GetFramesRun();
                }
            }
            if (!harness.RunFrames(1)) {
                return 0;
            }
        }
        return 0;
    }
    void Tap(int nDik)
    {
        harness.SetKey(nDik, true);
        ASSERT_TRUE(harness.RunFrames(1));
        harness.SetKey(nDik, false);
    }
    void StartGame()
    {
        ASSERT_TRUE(harness.Start(""));
        // One frame beyond the title's first, so the title has run with Z up before the key goes
        // down.
        ASSERT_TRUE(harness.RunFrames(TITLE_FIRST_FRAME + 1));
        Tap(DIK_Z);
        ASSERT_NE(RunUntilRunning("Task_GameMain", 100), 0u);
    }
    // Builds the eight bytes expected in the file: a fixed 0x100 and then the score, both lowest
    // byte first. A score of 1234 is 0x4D2 and gives D2 04 00 00.
    std::vector<uint8_t> SaveOf(DWORD nHighScore) const
    {
        std::vector<uint8_t> vec = {0x00, 0x01, 0x00, 0x00};
        for (int i = 0; i < 4; ++i) {
            vec.push_back((uint8_t)(nHighScore >> (8 * i)));
        }
        return vec;
    }
    // The "constructed" and "destructed" lines, in order.
    std::vector<std::string> LifeLines() const
    {
        std::vector<std::string> vecLines;
        std::istringstream stream(harness.GetDebugOutput());
        std::string strLine;
        while (std::getline(stream, strLine)) {
            // The leading space keeps the match to whole words after a task name, and other debug
            // lines are dropped.
            if (strLine.find(" constructed") != std::string::npos || strLine.find(" destructed") != std::string::npos) {
                vecLines.push_back(strLine);
            }
        }
        return vecLines;
    }

    CGameHarness harness;
};

// The save is written and the quit posted in the frame after the title's end.
void ExpectEndOneFrameAfterTheTitle(CGameHarness& game, bool bQuitItem)
{
    ASSERT_TRUE(game.Start(""));
    ASSERT_TRUE(game.RunFrames(TITLE_FIRST_FRAME + 1));
    if (bQuitItem) {
        game.SetKey(DIK_DOWN, true);
        ASSERT_TRUE(game.RunFrames(1));
        game.SetKey(DIK_DOWN, false);
    }
    // Z ends the title only through the quit item, so the cursor was moved first; F8 works from
    // where the cursor stands.
    game.SetKey(bQuitItem ? DIK_Z : DIK_F8, true);
    ASSERT_TRUE(game.RunFrames(1));
    const DWORD nChosen = game.GetFramesRun();
    // In the frame of the choice the title has already left the list, but the sequence has not
    // acted on it: the save must still be empty.
    EXPECT_EQ(game.GetTaskNames(), std::vector<std::string>{"Task_GameSequence"});
    EXPECT_TRUE(game.GetSaveBytes().empty());
    game.RunUntilQuit(10);
    EXPECT_EQ(game.GetFramesRun(), nChosen + 1);
    EXPECT_EQ(game.GetSaveBytes(), std::vector<uint8_t>({0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(SequenceTest, QuitAtTheTitleEndsTheProgram) { ExpectEndOneFrameAfterTheTitle(harness, true); }

TEST_F(SequenceTest, F8AtTheTitleEndsTheProgram) { ExpectEndOneFrameAfterTheTitle(harness, false); }

TEST_F(SequenceTest, SixStagesOnOneWorldThenClearGameOverAndTitle)
{
    WriteTables({0, 0, 0, 0, 0, 0});
    StartGame();
    CGameWorld* pWorld = World();
    ASSERT_NE(pWorld, nullptr);
    CFramework* pFramework = harness.pFramework;
    struct Layers {
        bool b63, b64, b65;
    };
    const Layers EXPECTED[6] = {{false, false, true},  {false, false, false}, {true, true, true},
                                {false, false, false}, {false, false, false}, {false, false, false}};
    for (DWORD nStage = 1; nStage <= 6; ++nStage) {
        SCOPED_TRACE(nStage);
        // The pointer is compared in each stage, since one world must be carried through all six
        // and not rebuilt between them.
        ASSERT_EQ(World(), pWorld);
        EXPECT_EQ(pWorld->nStage, nStage);
        EXPECT_EQ(HasTexture(pFramework, 63), EXPECTED[nStage - 1].b63);
        EXPECT_EQ(HasTexture(pFramework, 64), EXPECTED[nStage - 1].b64);
        EXPECT_EQ(HasTexture(pFramework, 65), EXPECTED[nStage - 1].b65);
        EXPECT_TRUE(HasTexture(pFramework, 66));
        // Each stage: 30 drawn frames of delay, then NEXT in its first frame of play,
        // read by the sequence in the next frame.
        for (int i = 0; i < 32 && pWorld->nStage == nStage && World() != nullptr; ++i) {
            ASSERT_TRUE(harness.RunFrames(1));
        }
    }
    ASSERT_NE(RunUntilRunning("Task_GameClear", 10), 0u);
    EXPECT_EQ(World(), nullptr);
    // Z is up for these frames, so the following Tap is a new press for the end screen.
    ASSERT_TRUE(harness.RunFrames(3));
    Tap(DIK_Z);
    ASSERT_NE(RunUntilRunning("Task_GameOver", 100), 0u);
    ASSERT_TRUE(harness.RunFrames(3));
    Tap(DIK_Z);
    ASSERT_NE(RunUntilRunning("Task_GameTitle", 100), 0u);
    ASSERT_TRUE(harness.RunFrames(2));
    Tap(DIK_DOWN);
    Tap(DIK_Z);
    harness.RunUntilQuit(10);
    harness.End();

    std::vector<std::string> vecExpected = {"Task_Initialize constructed",
                                            "Task_GameInitialize constructed",
                                            "Task_GameSequence constructed",
                                            "Task_Initialize destructed",
                                            "Task_GameTitle constructed",
                                            "Task_GameInitialize destructed",
                                            "Task_GameMain(outside eventtable) constructed",
                                            "Task_GameTitle destructed"};
    // The first stage task is already in the list above, so five more make six. Each is
    // constructed before its predecessor is destructed, and the sixth destruction opens the tail.
    for (int i = 0; i < 5; ++i) {
        vecExpected.push_back("Task_GameMain(outside eventtable) constructed");
        vecExpected.push_back("Task_GameMain destructed");
    }
    const std::vector<std::string> vecTail = {
        // A new child is made before the sequence lets go of the finished one; the sequence
        // says its last line before it releases the title.
        "Task_GameMain destructed",     "Task_GameClear constructed", "Task_GameOver constructed",
        "Task_GameClear destructed",    "Task_GameTitle constructed", "Task_GameOver destructed",
        "Task_GameSequence destructed", "Task_GameTitle destructed"};
    vecExpected.insert(vecExpected.end(), vecTail.begin(), vecTail.end());
    EXPECT_EQ(LifeLines(), vecExpected);
}

TEST_F(SequenceTest, ALostGameGoesToGameOverThenANewGameKeepsTheHighScore)
{
    // Three stages end at once and the fourth lasts, so the game can be lost in stage 4, with
    // progress that the new game has to drop.
    WriteTables({0, 0, 0, LONG_STAGE, LONG_STAGE, LONG_STAGE});
    StartGame();
    CGameWorld* pWorld = World();
    while (pWorld->nStage != 4) {
        ASSERT_TRUE(harness.RunFrames(1));
    }
    // Score and life are set together, so the score must reach the sequence before the world is
    // given up.
    pWorld->nScore = 4321;
    pWorld->pPlayer->nLife = 0;
    ASSERT_NE(RunUntilRunning("Task_GameOver", 200), 0u);
    EXPECT_EQ(Sequence()->nHighScore, 4321u);
    ASSERT_TRUE(harness.RunFrames(3));
    Tap(DIK_Z);
    ASSERT_NE(RunUntilRunning("Task_GameTitle", 100), 0u);
    ASSERT_TRUE(harness.RunFrames(2));
    Tap(DIK_Z);
    ASSERT_NE(RunUntilRunning("Task_GameMain", 100), 0u);
    CGameWorld* pNew = World();
    ASSERT_NE(pNew, nullptr);
    // The new world starts over in stage, score, position and life, and takes the high score alone
    // from the sequence.
    EXPECT_EQ(pNew->nStage, 1u);
    EXPECT_EQ(pNew->nScore, 0u);
    EXPECT_EQ(pNew->nHighScore, 4321u);
    EXPECT_EQ(pNew->pPlayer->fX, 240.0f);
    EXPECT_EQ(pNew->pPlayer->fY, 400.0f);
    EXPECT_EQ(pNew->pPlayer->GetLife(), 5u);
}

// Adds to the score after every other task of the frame has run.
class CLateScoreTask : public CTask {
public:
    CLateScoreTask(CTaskList* pList, Task_GameSequence* pSequence) : CTask(pList), pSequence(pSequence)
    {
        pszName = "LateScore";
    }
    bool Exec() override
    {
        for (const CTaskRef& task : pTaskList->lstRunning) {
            // A stage task that is dead but still in the running list marks its last frame. The
            // world must still exist then, as the score is added to it.
            if (std::string(task->pszName) == "Task_GameMain" && task->bDead && pSequence->pWorld != nullptr) {
                pSequence->pWorld->nScore += 5000;
                // Ending itself here keeps the 5000 from being added again in a later frame.
                Terminate();
            }
        }
        return true;
    }
    bool Draw() override { return true; }
    void Terminate() override { bDead = 1; }
    Task_GameSequence* pSequence;
};

TEST_F(SequenceTest, AScoreGainedInTheStagesLastFrameReachesTheSave)
{
    WriteTables({LONG_STAGE, LONG_STAGE, LONG_STAGE, LONG_STAGE, LONG_STAGE, LONG_STAGE});
    StartGame();
    ASSERT_TRUE(harness.RunFrames(40));
    // Added when the stage task is long in the list, so it runs behind it and sees the death in
    // the same frame.
    harness.GetTaskList()->Add(CTaskRef(new CLateScoreTask(harness.GetTaskList(), Sequence())));
    ASSERT_TRUE(harness.RunFrames(1));
    World()->pPlayer->nLife = 0;
    ASSERT_NE(RunUntilRunning("Task_GameOver", 200), 0u);
    // Nothing else scored, so exactly 5000 shows that the sequence read the world again after the
    // stage's last frame.
    EXPECT_EQ(Sequence()->nHighScore, 5000u);
    harness.PressEscape();
    harness.RunUntilQuit(10);
    harness.End();
    EXPECT_EQ(harness.GetSaveBytes(), SaveOf(5000));
}

// The sequence copies the world's high score before the stage task runs, so Escape
// saves what the world had a frame earlier.
TEST_F(SequenceTest, EscapeInAStageSavesThePreviousFramesHighScore)
{
    WriteTables({LONG_STAGE, LONG_STAGE, LONG_STAGE, LONG_STAGE, LONG_STAGE, LONG_STAGE});
    StartGame();
    ASSERT_TRUE(harness.RunFrames(40));
    World()->nScore = 1234;
    ASSERT_TRUE(harness.RunFrames(1));
    // The world has taken the new score in this frame, but the sequence made its copy earlier in
    // the same frame and still holds 0, which is what Escape saves.
    EXPECT_EQ(World()->nHighScore, 1234u);
    harness.PressEscape();
    harness.RunUntilQuit(10);
    harness.End();
    EXPECT_EQ(harness.GetSaveBytes(), SaveOf(0));
}

TEST_F(SequenceTest, EscapeAFrameLaterSavesTheNewHighScore)
{
    WriteTables({LONG_STAGE, LONG_STAGE, LONG_STAGE, LONG_STAGE, LONG_STAGE, LONG_STAGE});
    StartGame();
    ASSERT_TRUE(harness.RunFrames(40));
    World()->nScore = 1234;
    // Two frames are needed: in the first the world raises its high score to 1234, in the second
    // the sequence copies it. With one frame the save would hold 0.
    ASSERT_TRUE(harness.RunFrames(2));
    harness.PressEscape();
    harness.RunUntilQuit(10);
    harness.End();
    EXPECT_EQ(harness.GetSaveBytes(), SaveOf(1234));
}

} // namespace
