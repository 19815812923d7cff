// The stage task on the harness: its start delay, its input, the end of its table, the
// game-over wait, and what it loads and releases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/task_game_main.h"
#include "flow/task_results.h"
#include "framework/input/button_state.h"
#include "framework/input/input_manager.h"
#include "harness/harness.h"
#include "harness/scratch_folder.h"
#include "harness/world_standins.h"
#include "platform/dinput/dinput_keys.h"
#include "screen_support.h"
#include "world/player.h"
#include "world/stage_event_builder.h"

namespace {

// With no undrawn frames and no boss, a stage added on a fresh harness has nFrame at n + 1 after
// FIRST_PLAY_FRAME + n frames: 32 frames give 1, 42 give 11.
const DWORD FIRST_PLAY_FRAME = 32; // added before frame 1: 30 drawn frames of delay

class StageTest : public ::testing::Test {
protected:
    // The player is put both in pPlayer and in objectList, and both refer to the same object.
    // Tests that set nLife or read fX through pPlayer therefore work on the object in the list.
    StageTest() : harness(Options()), pWorld(new CGameWorld())
    {
        pWorld->nStage = 1;
        CGameEntityPlayer* pPlayer = new CGameEntityPlayer(D3DXVECTOR2(240.0f, 400.0f));
        pWorld->pPlayer = pPlayer;
        pWorld->objectList.Add(CRefPtr<CGameObject>(pPlayer));
    }
    // Static because it is called in the initializer list, before any member exists.
    // TablesEndTheStage uses it as well, so its own harnesses run under the same options.
    static HarnessOptions Options()
    {
        HarnessOptions options;
        options.bSync = FALSE;
        return options;
    }
    // Returns the path of the written file. The name is the same on each call, so a second table
    // takes the place of the first on disk.
    std::string Table(const std::vector<BYTE>& vecBytes)
    {
        folder.Write("table.bin", std::string(vecBytes.begin(), vecBytes.end()));
        return (folder / "table.bin").string();
    }
    // Keeps a reference in stage, so that pStage can still be read once it has died. The next call
    // replaces that reference; a test that adds a second stage must copy it first if the old one
    // is to live on.
    Task_GameMain* AddStage(const std::string& strTable, DWORD nStage = 1)
    {
        Task_GameMain* pStage = new Task_GameMain(harness.GetTaskList(), strTable.c_str(), STAGE_TABLE(nStage),
                                                  CGameWorldRef(pWorld.Get()));
        stage = pStage;
        harness.AddTask(pStage);
        return pStage;
    }
    // Runs until the stage has ended; the frame it ended in, or 0.
    DWORD RunToEnd(Task_GameMain* pStage, DWORD nMaxFrames)
    {
        // bDead is checked before each frame, so a stage that is already dead runs no further
        // frame.
        for (DWORD i = 0; i < nMaxFrames && !pStage->bDead; ++i) {
            if (!harness.RunFrames(1)) {
                return 0;
            }
        }
        // The count runs from the harness's first frame, not from this call, so callers compare it
        // with an earlier GetFramesRun() plus an offset.
        return pStage->bDead ? harness.GetFramesRun() : 0;
    }

    // Destruction goes in reverse order: the stage reference is dropped first, then the world,
    // then the harness that ran the stage, and last the folder holding its table.
    CScratchFolder folder;
    CHarness harness;
    CGameWorldRef pWorld;
    CTaskRef stage;
};

TEST_F(StageTest, ThirtyDrawnFramesOfDelayThenPlayThenDrawing)
{
    Task_GameMain* pStage = AddStage(Table(CStageEventBuilder().End(1000).Bytes()));
    // After 31 frames bStarting is already 0 while nFrame has not moved, so the end of the start
    // phase and the first counted frame are separate events.
    ASSERT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME - 1));
    EXPECT_EQ(pStage->nFrame, 0u);
    EXPECT_EQ(pStage->bStarting, 0);
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(pStage->nFrame, 1u);
    // The first frame of play queues nothing for this stage. Its commands appear one frame later,
    // in frame 33.
    EXPECT_TRUE(CQueuedCommands(harness.pFramework, pStage).vecCommands.empty());
    ASSERT_TRUE(harness.RunFrames(1));
    CQueuedCommands drawn(harness.pFramework, pStage);
    ASSERT_FALSE(drawn.vecCommands.empty());
    // The state block has to be the stage's first command and to carry key 0, the lowest an
    // unsigned key can have.
    CStateBlockCommand* pBlock = drawn.At<CStateBlockCommand>(0);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->nSortKey, 0u);
    // Compared index by index, so the order counts as well as the values. Stage 0 lays the texture
    // over the diffuse colour by the texture's alpha: at alpha 0 the diffuse colour remains, at
    // full alpha the texel replaces it. Stage 1 adds the specular colour and passes alpha through,
    // and the disabled stage 2 ends the chain.
    const std::vector<StageStateValue> vecStages = {
        {0, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA},
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, D3DTA_CURRENT},
        {0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
        {1, D3DTSS_COLOROP, D3DTOP_ADD},
        {1, D3DTSS_COLORARG1, D3DTA_CURRENT},
        {1, D3DTSS_COLORARG2, D3DTA_SPECULAR},
        {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT},
        {1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
        {2, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    ASSERT_EQ(pBlock->vecStageStates.size(), vecStages.size());
    for (size_t i = 0; i < vecStages.size(); ++i) {
        EXPECT_EQ(pBlock->vecStageStates[i].nStage, vecStages[i].nStage) << i;
        EXPECT_EQ(pBlock->vecStageStates[i].nType, vecStages[i].nType) << i;
        EXPECT_EQ(pBlock->vecStageStates[i].nValue, vecStages[i].nValue) << i;
    }
    ASSERT_EQ(pBlock->vecSamplerStates.size(), 6u);
    // With blending off, alpha acts through the alpha test alone: GREATER against 16 rejects a
    // pixel of alpha 16 and keeps one of 17.
    const std::vector<RenderStateValue> vecRender = {
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_ALPHAREF, 16},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_LIGHTING, FALSE},
        {D3DRS_SPECULARENABLE, TRUE},
    };
    ASSERT_EQ(pBlock->vecRenderStates.size(), vecRender.size());
    for (size_t i = 0; i < vecRender.size(); ++i) {
        EXPECT_EQ(pBlock->vecRenderStates[i].nState, vecRender[i].nState) << i;
        EXPECT_EQ(pBlock->vecRenderStates[i].nValue, vecRender[i].nValue) << i;
    }
}

TEST_F(StageTest, UndrawnFramesLengthenTheDelay)
{
    Task_GameMain* pStage = AddStage(Table(CStageEventBuilder().End(1000).Bytes()));
    ASSERT_TRUE(harness.RunFrames(10));
    const DWORD nPresents = harness.GetPresentCount();
    // The jump puts the game behind its clock, so some of the next frames run without a present.
    // The check for at least one undrawn frame keeps the test from passing without having tried
    // this.
    harness.clock.Advance(40);
    ASSERT_TRUE(harness.RunFrames(10));
    // Frames run less frames presented: 8 presents in these 10 frames would give 2.
    const DWORD nUndrawn = 10 - (harness.GetPresentCount() - nPresents);
    ASSERT_GE(nUndrawn, 1u);
    // Twenty frames have run, so 11 + nUndrawn more bring the total to 31 + nUndrawn, the last
    // frame before play. With 2 undrawn frames that is frame 33, and play starts in 34.
    ASSERT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME - 21 + nUndrawn));
    EXPECT_EQ(pStage->nFrame, 0u);
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(pStage->nFrame, 1u);
}

TEST_F(StageTest, AShotHeldIntoPlayIsHeldNotPressed)
{
    // The key goes down before the stage exists. Were the buttons first read in the frame where
    // play starts, the hold would look like a new press and IsTriggered would be true.
    harness.SetKey(DIK_Z, true);
    Task_GameMain* pStage = AddStage(Table(CStageEventBuilder().End(1000).Bytes()));
    ASSERT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME));
    EXPECT_TRUE(pStage->pButtons->IsPressed(BUTTON_SHOT));
    EXPECT_FALSE(pStage->pButtons->IsTriggered(BUTTON_SHOT));
}

TEST_F(StageTest, WithAControllerTheKeyboardDoesNotSteer)
{
    // The order matters: the pad must be present before devices are enumerated, enumerated before
    // it is created, and given a data format before DirectInput can acquire it.
    harness.input.AddJoystick("pad");
    CInputManager* pInput = harness.pFramework->pInput;
    ASSERT_EQ(pInput->EnumDevices(DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY), DI_OK);
    ASSERT_EQ(pInput->CreateDevice(0, 1), DI_OK);
    pInput->GetDevice(1)->SetDataFormat(&c_dfDIJoystick);
    harness.SetKey(DIK_LEFT, true);
    AddStage(Table(CStageEventBuilder().End(1000).Bytes()));
    ASSERT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME + 5));
    EXPECT_EQ(pWorld->inputState.bLeft, 0);
    // Still the x the fixture gave the player, although the left key was down the whole time.
    EXPECT_EQ(pWorld->pPlayer->fX, 240.0f);
}

TEST_F(StageTest, TablesEndTheStage)
{
    struct Case {
        const char* pszName;
        std::vector<BYTE> vecBytes;
        bool bMissing;
        DWORD nResult;
        DWORD nEndFrame; // 0: in the constructor
    };
    // One record at time 5 and no END behind it, to show that running out of records ends a stage
    // too.
    const std::vector<BYTE> vecOneRecord = CStageEventBuilder().Speed(5, 0, 1.0f).Bytes();
    // A file that is missing or 31 bytes long fails in the constructor with GAMEOVER. An empty
    // file is no failure: it ends with NEXT in the first frame of play. Otherwise the last
    // record's time is added, so time 5 ends in frame 37 and END at 10 in frame 42.
    const Case CASES[] = {
        {"missing", {}, true, TASK_RESULT_GAMEOVER, 0},
        {"31 bytes", std::vector<BYTE>(31, 0), false, TASK_RESULT_GAMEOVER, 0},
        {"empty", {}, false, TASK_RESULT_NEXT, FIRST_PLAY_FRAME},
        {"no END", vecOneRecord, false, TASK_RESULT_NEXT, FIRST_PLAY_FRAME + 5},
        {"END at 10", CStageEventBuilder().End(10).Bytes(), false, TASK_RESULT_NEXT, FIRST_PLAY_FRAME + 10},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pszName);
        // A new harness and world for each case, so GetFramesRun() counts from 0 and no texture of
        // an earlier case can be mistaken for this one's.
        CHarness local(Options());
        CGameWorldRef world(new CGameWorld());
        world->pPlayer = new CGameEntityPlayer(D3DXVECTOR2(240.0f, 400.0f));
        world->objectList.Add(CRefPtr<CGameObject>(world->pPlayer.Get()));
        const std::string strTable = c.bMissing ? (folder / "none.bin").string() : Table(c.vecBytes);
        Task_GameMain* pStage = new Task_GameMain(local.GetTaskList(), strTable.c_str(), STAGE_TABLE(2), world);
        // Taken before the task is added, so that nResult can still be read after the stage has
        // ended.
        CTaskRef task(pStage);
        if (c.nEndFrame == 0) {
            EXPECT_TRUE(pStage->bDead);
            // Released again, the nine-tile stage's empty slot 75 among them.
            for (DWORD nSlot : {42u, 63u, 66u, 74u, 75u}) {
                EXPECT_FALSE(HasTexture(local.pFramework, nSlot)) << nSlot;
            }
        } else {
            // The textures are there before the stage is added or run, so the constructor has
            // loaded them.
            EXPECT_TRUE(HasTexture(local.pFramework, 42));
            EXPECT_TRUE(HasTexture(local.pFramework, 74));
            local.AddTask(pStage);
            // The cap keeps a stage that fails to end from looping forever; the count would then
            // be 100 and miss the expected frame.
            for (DWORD i = 0; i < 100 && !pStage->bDead; ++i) {
                ASSERT_TRUE(local.RunFrames(1));
            }
            EXPECT_EQ(local.GetFramesRun(), c.nEndFrame);
        }
        EXPECT_EQ(pStage->nResult, c.nResult);
    }
}

TEST_F(StageTest, TheLastLifeStartsAFadeAndEndsTheStage59FramesLater)
{
    // END lies far beyond the frames run here, so the table cannot be what ends the stage.
    Task_GameMain* pStage = AddStage(Table(CStageEventBuilder().End(100000).Bytes()));
    ASSERT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME + 10));
    pWorld->pPlayer->nLife = 0;
    ASSERT_TRUE(harness.RunFrames(1)); // frame N
    const DWORD nLast = harness.GetFramesRun();
    EXPECT_EQ(pStage->bGameOver, 1);
    EXPECT_EQ(harness.GetTaskNames().back(), "Task_GameSub_Fade");
    // Frame N counts as the first of 60. Here N is 43, so the stage ends in frame 102.
    EXPECT_EQ(RunToEnd(pStage, 100), nLast + 59);
    EXPECT_EQ(pStage->nResult, (DWORD)TASK_RESULT_GAMEOVER);
}

TEST_F(StageTest, EndAndLastLifeTogetherGiveNextThenGameOverInTheNextStage)
{
    Task_GameMain* pFirst = AddStage(Table(CStageEventBuilder().End(10).Bytes()));
    // Stops at frame 41, one short of END, so that the loss of the last life and END fall in the
    // same frame. NEXT wins.
    ASSERT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME + 9));
    pWorld->pPlayer->nLife = 0;
    ASSERT_TRUE(harness.RunFrames(1));
    ASSERT_TRUE(pFirst->bDead);
    EXPECT_EQ(pFirst->nResult, (DWORD)TASK_RESULT_NEXT);
    // AddStage is about to overwrite stage; this copy keeps the first one alive.
    CTaskRef first = stage;

    Task_GameMain* pSecond = AddStage(Table(CStageEventBuilder().End(100000).Bytes()), 2);
    // The world is shared, so the second stage starts with 0 lives and its wait begins in its
    // first frame of play. After 31 + 59 frames it has played 59 and is still alive.
    ASSERT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME - 1 + 59));
    EXPECT_EQ(pSecond->nFrame, 59u);
    EXPECT_FALSE(pSecond->bDead);
    // The 60th frame of play ends it; the invincibility of the first stage's hit no
    // longer covers it, and a bullet then must not wrap the lives.
    pWorld->pPlayer->bInvincible = 0;
    pWorld->pPlayer->nInvincibleTimer = 0;
    // Placed where the player was created; no key has been pressed, so the two meet.
    CStandInEnemyBullet* pBullet = new CStandInEnemyBullet(D3DXVECTOR2(240.0f, 400.0f));
    pWorld->objectList.Add(CRefPtr<CGameObject>(pBullet));
    pWorld->ehEnemyBullet.Add(pBullet);
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_TRUE(pSecond->bDead);
    EXPECT_EQ(pSecond->nResult, (DWORD)TASK_RESULT_GAMEOVER);
    EXPECT_EQ(pWorld->pPlayer->GetLife(), 0u);
}

// Stops the stage clock in its every move, as a living boss does.
class CClockStoppingBoss : public CStandInBoss {
public:
    using CStandInBoss::CStandInBoss;
    // The flag is cleared after the base move, so it is 0 when the move returns, whatever the base
    // did.
    void Move(CGameWorld* pWorld) override
    {
        CStandInBoss::Move(pWorld);
        pWorld->bClockRunning = 0;
    }
};

TEST_F(StageTest, TheClockStandsWhileABossLivesAndRestartsOnLayerZerosNextTile)
{
    Task_GameMain* pStage = AddStage(Table(CStageEventBuilder().End(100000).Bytes()));
    ASSERT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME + 4));
    CClockStoppingBoss* pBoss = new CClockStoppingBoss(D3DXVECTOR2(240.0f, 80.0f));
    pWorld->objectList.Add(CRefPtr<CGameObject>(pBoss));
    pWorld->ehEnemy.Add(pBoss);
    pWorld->pBoss = pBoss;
    ASSERT_TRUE(harness.RunFrames(1));
    // Read after the boss's first frame, so the test does not depend on whether that frame still
    // advanced the time.
    const DWORD nStopped = pStage->nScrollTime;
    ASSERT_TRUE(harness.RunFrames(10));
    EXPECT_EQ(pStage->nScrollTime, nStopped);
    EXPECT_EQ(pStage->bBossPause, 1);

    pBoss->Kill();
    ASSERT_TRUE(harness.RunFrames(5));
    EXPECT_TRUE(pWorld->pBoss.IsNull());
    // The boss's death alone does not restart the time; five frames later it still stands.
    EXPECT_EQ(pStage->nScrollTime, nStopped);
    // Layer 0 has just scrolled a tile out: the next frame's stage step restarts the clock.
    pStage->m_aBG[0].bTwoTilesBefore = 1;
    // Before 1 and now 0 is the change the stage looks for. Setting both by hand saves waiting for
    // the layer to scroll.
    pStage->m_aBG[0].bTwoTiles = 0;
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(pStage->bBossPause, 0);
    EXPECT_EQ(pStage->nScrollTime, nStopped + 1);
}

TEST_F(StageTest, TheHighScoreFollowsTheScoreAFrameLater)
{
    AddStage(Table(CStageEventBuilder().End(100000).Bytes()));
    ASSERT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME + 2));
    pWorld->nHighScore = 300;
    pWorld->nScore = 200;
    // A score below the high score leaves it alone: 200 does not pull down 300.
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(pWorld->nHighScore, 300u);
    pWorld->nScore = 500;
    // Writing nScore changes nothing by itself; the next frame carries 500 over.
    EXPECT_EQ(pWorld->nHighScore, 300u);
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(pWorld->nHighScore, 500u);
}

} // namespace
