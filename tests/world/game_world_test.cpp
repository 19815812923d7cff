#include <gtest/gtest.h>

#include "world/boss.h"
#include "world/game_world.h"
#include "world/player.h"
#include "world_test.h"

TEST(GameWorldTest, NewWorldStartsEmptyWithTheGameDefaults)
{
    // Built without the rig, so no stage or ship has been set up in it.
    CGameWorldRef pWorld = new CGameWorld();
    // The one count is pWorld's own; a stray second one would keep the world alive after pWorld
    // let go.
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
    // The flags are unsigned bytes added up as int, so they cannot cancel out: a zero sum means
    // that each is zero.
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
    // The scroll is worked out during the step and comes to a quarter of the ship's x: 240 / 4 =
    // 60.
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

// The name member does the logging: it is destroyed with the player and leaves "player" in the
// log.
class CLoggingPlayer : public CGameEntityPlayer {
public:
    CLoggingPlayer() : CGameEntityPlayer(D3DXVECTOR2(240, 400)), name("player") {}
    CStandInName name;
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
    CLoggingPlayer* pPlayer = new CLoggingPlayer();
    pWorld->pPlayer = pPlayer;
    pWorld->objectList.Add(pPlayer);
    CStandInEnemy* pEnemy = new CStandInEnemy(D3DXVECTOR2(100, 100), "enemy");
    pWorld->objectList.Add(pEnemy);
    pWorld->ehEnemy.Add(pEnemy);
    pWorld->objectList.Add(new CStandInItem(D3DXVECTOR2(50, 50), "item"));
    pWorld->ehItem.Add(static_cast<CStandInItem*>(pWorld->objectList.deqObjects.back().Get()));

    // Swept from every list, boss and player live on in their pointers.
    pBoss->Kill();
    pPlayer->Kill();
    // The handler is swept first because it holds plain pointers, which would dangle once the
    // master list had deleted their objects.
    pWorld->ehEnemy.RemoveDead();
    pWorld->objectList.RemoveDead();
    EXPECT_TRUE(StandInDestructionLog().empty());
    // The enemy and the item stay listed. The boss and the player now hang on pBoss and pPlayer
    // alone, so the log shows when those two members go.
    EXPECT_EQ(2u, pWorld->objectList.GetSize());

    pWorld = nullptr;
    EXPECT_EQ((std::vector<std::string>{"child task", "boss", "player", "enemy", "item"}), StandInDestructionLog());
}

TEST_F(WorldTest, HandlerSweepOfAllDeadDeletesNothingUntilTheMasterListSweeps)
{
    for (int i = 0; i < 3; ++i) {
        Rig().AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(100, 100), "b" + std::to_string(i)))->Kill();
    }
    World()->ehEnemyBullet.RemoveDead();
    EXPECT_EQ(0u, World()->ehEnemyBullet.GetSize());
    EXPECT_TRUE(StandInDestructionLog().empty());
    World()->objectList.RemoveDead();
    EXPECT_EQ((std::vector<std::string>{"b0", "b1", "b2"}), StandInDestructionLog());
}

TEST_F(WorldTest, ActAllVisitsElementsAppendedDuringTheWalk)
{
    World()->ehEffectSpawner.ActAll(World());
    CStandInSpawner* pFirst = Rig().AddSpawner(new CStandInSpawner(D3DXVECTOR2(10, 10)));
    CStandInSpawner* pAppended = nullptr;
    // Enough appends to make the deque allocate new blocks during the walk.
    int nAppends = 0;
    // Runs inside pFirst's own act, so the list grows while ActAll is walking it. An append
    // invalidates a deque's iterators, so the walk must not keep one across an act.
    pFirst->onSpawn = [&](CGameWorld*) {
        for (int i = 0; i < 600; ++i) {
            CStandInSpawner* p = Rig().AddSpawner(new CStandInSpawner(D3DXVECTOR2(20, 20)));
            ++nAppends;
            if (pAppended == nullptr) {
                pAppended = p;
            }
        }
    };
    World()->ehEffectSpawner.ActAll(World());
    EXPECT_EQ(600, nAppends);
    EXPECT_EQ(1, pFirst->counts.nActs);
    ASSERT_NE(nullptr, pAppended);
    EXPECT_EQ(1, pAppended->counts.nActs);
    // The first spawner plus 600. The appended ones have no onSpawn, so the growth stops and the
    // walk can end.
    EXPECT_EQ(601u, World()->ehEffectSpawner.GetSize());
}

TEST_F(WorldTest, KillAllKillsEveryElementAndKeepsThemListed)
{
    Rig().AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(100, 100)));
    Rig().AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(120, 100)));
    World()->ehEnemyBullet.KillAll();
    EXPECT_EQ(2u, World()->ehEnemyBullet.GetSize());
    for (CGameEntityEnemyBullet* p : World()->ehEnemyBullet.deqElements) {
        EXPECT_FALSE(p->IsAlive());
    }
}
