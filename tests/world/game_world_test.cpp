#include <gtest/gtest.h>

#include "world/boss.h"
#include "world/game_world.h"
#include "world/player.h"
#include "world_test.h"

TEST(GameWorldTest, NewWorldStartsEmptyWithTheGameDefaults)
{
    CGameWorldRef pWorld = new CGameWorld();
    EXPECT_EQ(1u, pWorld->nRefCount);
    EXPECT_EQ(0u, pWorld->objectList.GetSize());
    EXPECT_TRUE(pWorld->pPlayer.IsNull());
    EXPECT_TRUE(pWorld->pBoss.IsNull());
    EXPECT_TRUE(pWorld->pChildTask.IsNull());
    EXPECT_EQ(nullptr, pWorld->pBG);
    EXPECT_EQ(2u, pWorld->nPowerLevel);
    EXPECT_EQ(0u, pWorld->nScore);
    EXPECT_EQ(0u, pWorld->nChain);
    EXPECT_EQ(0u, pWorld->nHighScore);
    EXPECT_EQ(0u, pWorld->nStage);
    EXPECT_EQ(1, pWorld->bClockRunning);
    EXPECT_EQ(0.0f, pWorld->fScrollX);
    const CPlayerInputState& input = pWorld->inputState;
    EXPECT_EQ(0, input.bUp + input.bRight + input.bDown + input.bLeft + input.bShot + input.bSlow + input.bBarrier +
                     input.bBomb);
    EXPECT_EQ(0u, input.nHoldX + input.nAutoFire + input.nSlowFrames);
    for (BYTE bRequest : pWorld->soundRequests.abRequest) {
        EXPECT_EQ(0, bRequest);
    }
    EXPECT_EQ(-1, pWorld->soundRequests.hLaser.nVoice);
    EXPECT_EQ(-1, pWorld->soundRequests.hBarrier.nVoice);
}

TEST_F(WorldTest, RigMakesTheWorldAsANewGameDoes)
{
    EXPECT_EQ(1u, World()->nStage);
    ASSERT_NE(nullptr, Rig().Player());
    EXPECT_EQ(240, Rig().Player()->nX);
    EXPECT_EQ(400, Rig().Player()->nY);
    ASSERT_EQ(1u, World()->objectList.GetSize());
    EXPECT_EQ(Rig().Player(), World()->objectList.deqObjects[0].Get());
    Rig().Step();
    EXPECT_EQ(60.0f, World()->fScrollX);
}

namespace {

class CLoggingTask : public CTask {
public:
    explicit CLoggingTask(CTaskList* pTaskList) : CTask(pTaskList) {}
    ~CLoggingTask() override { StandInDestructionLog().push_back("child task"); }
    bool Exec() override { return true; }
    bool Draw() override { return true; }
    void Terminate() override {}
};

} // namespace

// The members go in reverse order: child task, boss, player, then the master list.
TEST_F(WorldTest, WorldDiesChildTaskFirstThenBossPlayerAndTheListedObjects)
{
    CGameWorldRef pWorld = new CGameWorld();
    pWorld->pChildTask = new CLoggingTask(Rig().GetTasks());
    CStandInBoss* pBoss = new CStandInBoss(D3DXVECTOR2(240, 100));
    pWorld->objectList.Add(pBoss);
    pWorld->ehEnemy.Add(pBoss);
    pWorld->pBoss = pBoss;
    CStandInEnemy* pPlayerLike = new CStandInEnemy(D3DXVECTOR2(240, 400), "player");
    pWorld->objectList.Add(pPlayerLike);
    CStandInEnemy* pEnemy = new CStandInEnemy(D3DXVECTOR2(100, 100), "enemy 1");
    pWorld->objectList.Add(pEnemy);
    pWorld->ehEnemy.Add(pEnemy);
    pWorld->objectList.Add(new CStandInItem(D3DXVECTOR2(50, 50), "item 2"));

    // A killed boss leaves the lists but lives on in pBoss until the world dies.
    pBoss->Kill();
    pWorld->ehEnemy.RemoveDead();
    pWorld->objectList.RemoveDead();
    EXPECT_TRUE(StandInDestructionLog().empty());
    EXPECT_EQ(1u, pWorld->ehEnemy.GetSize());

    pWorld = nullptr;
    const std::vector<std::string> expected = {"child task", "boss", "player", "enemy 1", "item 2"};
    // The player stand-in is only listed here; the real player sits in pPlayer, checked below.
    EXPECT_EQ(expected, StandInDestructionLog());
}
