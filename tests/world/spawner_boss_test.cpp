// The boss rows of the spawner: which objects each kind builds, where, and in which order
// they reach the lists and the boss's option list.
#include <typeinfo>

#include "world/boss_option.h"
#include "world/boss_ostra.h"
#include "world/script_boss.h"
#include "world/stage_event_builder.h"
#include "world/world_test.h"

namespace {

// Runs a single spawn record through the world's stage events. The step that builds the objects
// also lets them act, so the tests read the building place from nPrevX and nPrevY, not from the
// current position.
class SpawnerBossTest : public WorldTest {
protected:
    void Spawn(LONG nKind, LONG nX, LONG nY)
    {
        // The record is due at time 0 and the end marker at 1000, far beyond the single step, so
        // the stage does not end under the test.
        Rig().SetEvents(CStageEventBuilder().Spawn(0, nKind, nX, nY).End(1000).Records());
        Rig().StepUndrawn(1);
    }
    // There is no range check, so assert the list's size before asking for an element.
    CGameEntity* Enemy(size_t i) { return World()->ehEnemy.deqElements[i]; }
};

TEST_F(SpawnerBossTest, PirrowBuildsThreeOptionsOnTheTopEdgeWithTheNemraFirstInItsList)
{
    Spawn(SPAWN_BOSS_PIRROW, 300, 50);
    ASSERT_EQ(World()->ehEnemy.GetSize(), 4u);
    // typeid on the object gives its exact class, so a class derived from the expected one would
    // fail here, where dynamic_cast would let it pass.
    EXPECT_EQ(typeid(*Enemy(0)), typeid(CGameEntityPirrowOption));
    EXPECT_EQ(typeid(*Enemy(1)), typeid(CGameEntityPirrowOption));
    EXPECT_EQ(typeid(*Enemy(2)), typeid(CGameEntityNemraOption));
    EXPECT_EQ(typeid(*Enemy(3)), typeid(CGameEntityBossPirrow));
    CGameEntityBoss* pBoss = World()->pBoss.Get();
    ASSERT_EQ(pBoss, Enemy(3));
    ASSERT_EQ(pBoss->vecOptions.GetSize(), 3u);
    // The boss's own list does not follow the building order: the option built third comes first.
    EXPECT_EQ(pBoss->vecOptions.Get(0), Enemy(2));
    EXPECT_EQ(pBoss->vecOptions.Get(1), Enemy(0));
    EXPECT_EQ(pBoss->vecOptions.Get(2), Enemy(1));
    // The options fired and moved one frame from where they were built.
    EXPECT_EQ(Enemy(0)->nPrevX, 300);
    // The options share the boss's x of 300 but ignore its y of 50.
    EXPECT_EQ(Enemy(0)->nPrevY, 0);
    EXPECT_EQ(pBoss->nPrevY, 50);
}

TEST_F(SpawnerBossTest, OstraBuildsItsUfosBelowItAndNoOptions)
{
    Spawn(SPAWN_BOSS_OSTRA, 240, 60);
    ASSERT_EQ(World()->ehEnemy.GetSize(), 3u);
    CGameEntityUfo* pUfo0 = dynamic_cast<CGameEntityUfo*>(Enemy(0));
    CGameEntityUfo* pUfo1 = dynamic_cast<CGameEntityUfo*>(Enemy(1));
    ASSERT_NE(pUfo0, nullptr);
    ASSERT_NE(pUfo1, nullptr);
    // The two start 40 to either side of the record's (240, 60) and 88 below it: x 200 and 280, y
    // 148.
    EXPECT_EQ(pUfo0->nPrevX, 200);
    EXPECT_EQ(pUfo0->nPrevY, 148);
    EXPECT_EQ(pUfo1->nPrevX, 280);
    EXPECT_EQ(pUfo0->nSide, 0u);
    EXPECT_EQ(pUfo1->nSide, 1u);
    CGameEntityBossOstra* pBoss = dynamic_cast<CGameEntityBossOstra*>(World()->pBoss.Get());
    ASSERT_NE(pBoss, nullptr);
    EXPECT_EQ(pBoss->vecOptions.GetSize(), 0u);
    EXPECT_EQ(pBoss->apUfo[0].Get(), pUfo0);
}

TEST_F(SpawnerBossTest, ScriptBossPutsItsOptionAtAFixedPlace)
{
    Spawn(SPAWN_BOSS_SCRIPT, 100, 30);
    ASSERT_EQ(World()->ehEnemy.GetSize(), 2u);
    EXPECT_EQ(typeid(*Enemy(0)), typeid(CGameEntityOption));
    // The record asked for (100, 30), which only the boss follows.
    EXPECT_EQ(Enemy(0)->nPrevX, 240);
    EXPECT_EQ(Enemy(0)->nPrevY, 64);
    EXPECT_EQ(Enemy(0)->nSize, 6);
    EXPECT_EQ(Enemy(0)->nLife, 48u);
    CGameEntityScriptBoss* pBoss = dynamic_cast<CGameEntityScriptBoss*>(World()->pBoss.Get());
    ASSERT_NE(pBoss, nullptr);
    EXPECT_EQ(pBoss->strPrefix, "BossScript_");
    EXPECT_EQ(pBoss->nPrevX, 100);
}

TEST_F(SpawnerBossTest, EveryBossKindBuildsItsOptionsAndBecomesTheCurrentBoss)
{
    struct Case {
        LONG nKind;
        size_t nOptions;
        // The boss is listed too, so this is one more than nOptions.
        size_t nOnList;
    };
    const Case CASES[] = {{SPAWN_BOSS_SMALL_OSTRA, 0, 1},    {SPAWN_BOSS_SMALL_PIRROW, 0, 1},
                          {SPAWN_BOSS_SMALL_BRESKA, 3, 4},   {SPAWN_BOSS_BRESKA, 3, 4},
                          {SPAWN_BOSS_SMALL_CORVELLE, 0, 1}, {SPAWN_BOSS_CORVELLE, 1, 2},
                          {SPAWN_BOSS_ELLOWIN, 0, 1},        {SPAWN_BOSS_DAWSEL, 4, 5}};
    for (const Case& c : CASES) {
        // Each kind gets its own rig, so the counts start from an empty enemy list and no earlier
        // boss is current.
        CWorldRig rig;
        rig.SetEvents(CStageEventBuilder().Spawn(0, c.nKind, 240, 40).End(1000).Records());
        rig.StepUndrawn(1);
        CGameWorld* pW = rig.World();
        ASSERT_FALSE(pW->pBoss.IsNull()) << c.nKind;
        EXPECT_EQ(pW->pBoss->vecOptions.GetSize(), c.nOptions) << c.nKind;
        EXPECT_EQ(pW->ehEnemy.GetSize(), c.nOnList) << c.nKind;
        EXPECT_EQ(pW->ehEnemy.deqElements.back(), pW->pBoss.Get()) << "options go ahead of their boss";
    }
}

} // namespace
