// The spawner's checks and its boss set-up: what a refused record leaves alone, and the
// order in which a boss and its options reach the lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/script_host.h"
#include "platform/crt/crt_rand.h"
#include "tests/world/stage_event_builder.h"
#include "world/stage_event.h"
#include "world_test.h"

namespace {

// Records how often and with what arguments it was initialised. The base method is not called, so
// no boss script runs.
class CCountingBoss : public CStandInBoss {
public:
    using CStandInBoss::CStandInBoss;
    void ScriptInitialize(CGameWorld* pWorld, CTaskList* pTasks) override
    {
        ++nInitialized;
        pInitWorld = pWorld;
        pInitTasks = pTasks;
    }

    int nInitialized = 0;
    CGameWorld* pInitWorld = nullptr;
    CTaskList* pInitTasks = nullptr;
};

class SpawnerTest : public WorldTest {
protected:
    // Runs the cursor directly instead of stepping the world, so new objects are built but have
    // not acted or moved when the checks run. The cursor receives a pointer into table, which has
    // to live until Run returns.
    void RunSpawn(LONG nKind, LONG nX, LONG nY, LONG nValue3, LONG nValue4)
    {
        std::vector<StageEventRecord> table =
            CStageEventBuilder().Spawn(0, nKind, nX, nY, nValue3, nValue4).End(0).Records();
        CStageEventCursor cursor;
        cursor.SetRecord(table.data(), (DWORD)table.size());
        cursor.Start();
        // Earlier output is thrown away, so that the test's own call gets only what this record
        // wrote.
        Rig().TakeDebugOutput();
        cursor.Run(0, World(), Rig().Layers(), Rig().GetTasks());
    }

    // Copies plain pointers, so whole lists can be compared in order without adding to the
    // reference counts checked below.
    std::vector<CGameObject*> MasterList()
    {
        std::vector<CGameObject*> vec;
        for (const auto& p : World()->objectList.deqObjects) {
            vec.push_back(p.Get());
        }
        return vec;
    }
    std::vector<CGameObject*> EnemyList()
    {
        return std::vector<CGameObject*>(World()->ehEnemy.deqElements.begin(), World()->ehEnemy.deqElements.end());
    }
};

} // namespace

TEST_F(SpawnerTest, RefusedRecordsBuildNothingAndDrawNoRandom)
{
    // Each row breaks one check and leaves the other value at 0, so the message names the value
    // under test: for SPAWN_TOVEK, 32 in nValue3 is a bad path start and 2 in nValue4 a bad look.
    // Negative values are reported as unsigned, so -1 reads 4294967295.
    struct {
        LONG nKind, nValue3, nValue4;
        const char* pszLine; // empty: silent
    } const cases[] = {
        {0, 0, 0, "spawn kind 0 out of range"},
        {31, 0, 0, "spawn kind 31 out of range"},
        {-1, 0, 0, "spawn kind 4294967295 out of range"},
        {SPAWN_NONE, 0, 0, ""},
        {SPAWN_APOLLO, 47, 0, "path start 47 out of range"},
        {SPAWN_JERRYBEANS, 34, 0, "path start 34 out of range"},
        {SPAWN_JERRYBEANS, -1, 0, "path start 4294967295 out of range"},
        {SPAWN_KUMA, 0, 59, "path start 59 out of range"},
        {SPAWN_KAKIPI, 50, 0, "path start 50 out of range"},
        {SPAWN_APPLEPIE, 8, 0, "direction 8 out of range"},
        {SPAWN_TOVEK, 32, 0, "path start 32 out of range"},
        {SPAWN_TOVEK, 0, 2, "look 2 out of range"},
        {SPAWN_SANDWICH, 30, 0, "path start 30 out of range"},
        {SPAWN_KESTELPEN, 110, 0, "path start 110 out of range"},
        {SPAWN_TAKOKURAGE, 2, 0, "route 2 out of range"},
        {SPAWN_TAKOKURAGE, 0x7FFFFFFF, 0, "route 2147483647 out of range"},
        {SPAWN_UMIUSHI, 47, 0, "path start 47 out of range"},
        {SPAWN_ITACHOCO, 47, 0, "path start 47 out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        const unsigned int nRandBefore = crt_rand_count();
        RunSpawn(c.nKind, 100, 100, c.nValue3, c.nValue4);
        EXPECT_EQ(World()->objectList.GetSize(), 1u); // the player alone
        EXPECT_TRUE(World()->ehEnemy.deqElements.empty());
        // The random sequence must not move either: a draw for a refused record would shift the
        // numbers that later objects get.
        EXPECT_EQ(crt_rand_count(), nRandBefore);
        const std::string strDebug = Rig().TakeDebugOutput();
        if (*c.pszLine == '\0') {
            EXPECT_EQ(strDebug, "");
        } else {
            EXPECT_EQ(strDebug, std::string("stage event 0 (time 0, type 1): ") + c.pszLine + ", skipped\n");
        }
    }
}

TEST_F(SpawnerTest, BossTakesItsOptionsInScriptOrderAndBecomesTheCurrentBoss)
{
    CGameEntity* pOptionA = new CStandInEnemy(D3DXVECTOR2(300, 0), "option A");
    // This puts the option on the master list and the enemy list at once, so list order is
    // creation order. The boss joins both only in SetUpSpawnedBoss and therefore comes last.
    AddSpawnedEnemy(World(), pOptionA);
    CGameEntity* pOptionB = new CStandInEnemy(D3DXVECTOR2(300, 0), "option B");
    AddSpawnedEnemy(World(), pOptionB);
    CCountingBoss* pBoss = new CCountingBoss(D3DXVECTOR2(300, 50));
    // Script order differs from creation order, as for the Pirrow boss.
    CGameEntity* const apOptions[] = {pOptionB, pOptionA};
    SetUpSpawnedBoss(World(), Rig().GetTasks(), pBoss, apOptions, 2, true);

    CGameObject* pPlayer = Rig().Player();
    EXPECT_EQ(MasterList(), (std::vector<CGameObject*>{pPlayer, pOptionA, pOptionB, pBoss}));
    EXPECT_EQ(EnemyList(), (std::vector<CGameObject*>{pOptionA, pOptionB, pBoss}));
    ASSERT_EQ(pBoss->vecOptions.GetSize(), 2u);
    EXPECT_EQ(pBoss->vecOptions.Get(0), pOptionB);
    EXPECT_EQ(pBoss->vecOptions.Get(1), pOptionA);
    // The enemy list holds the option as well but adds no reference.
    EXPECT_EQ(pOptionA->nRefCount, 2u); // the master list and the boss
    EXPECT_EQ(World()->pBoss.Get(), pBoss);
    EXPECT_EQ(pBoss->nInitialized, 1);
    EXPECT_EQ(pBoss->pInitWorld, World());
    EXPECT_EQ(pBoss->pInitTasks, Rig().GetTasks());

    // A second boss takes the world's reference; the first stays listed and alive.
    CCountingBoss* pSecond = new CCountingBoss(D3DXVECTOR2(100, 50), "second");
    // A boss may come without options. The last argument decides whether ScriptInitialize is
    // called, and false skips it here.
    SetUpSpawnedBoss(World(), Rig().GetTasks(), pSecond, nullptr, 0, false);
    EXPECT_EQ(World()->pBoss.Get(), pSecond);
    EXPECT_EQ(pSecond->nInitialized, 0);
    EXPECT_EQ(EnemyList(), (std::vector<CGameObject*>{pOptionA, pOptionB, pBoss, pSecond}));
    // Only the master list is left, since the world's reference has moved to pSecond.
    EXPECT_EQ(pBoss->nRefCount, 1u);
    Rig().Step();
    EXPECT_EQ(pBoss->counts.nActs, 1);
}

TEST_F(SpawnerTest, ScriptedBossesRunTheirInitialisationOnce)
{
    lua_State* L = Rig().GetFramework()->pScript->GetState();
    const char* apszPrefixes[] = {"BossPirrow",  "BossSmallPirrow",   "BossSmallBreska",
                                  "BossBreska",  "BossSmallCorvelle", "BossCorvelle",
                                  "BossEllowin", "BossDawsel",        "BossScript"};
    // Builds one chunk that defines a global function for each prefix, which adds its name and a
    // comma to init_log. A second call would show as BossPirrow,BossPirrow, and fail the
    // comparison.
    std::string strChunk = "init_log = ''";
    for (const char* pszPrefix : apszPrefixes) {
        strChunk +=
            std::string(" function ") + pszPrefix + "_Initialize() init_log = init_log .. '" + pszPrefix + ",' end";
    }
    ASSERT_EQ(luaL_dostring(L, strChunk.c_str()), 0);
    struct {
        LONG nKind;
        const char* pszLog;
    } const cases[] = {
        {SPAWN_BOSS_SMALL_OSTRA, ""},
        {SPAWN_BOSS_OSTRA, ""},
        {SPAWN_BOSS_PIRROW, "BossPirrow,"},
        {SPAWN_BOSS_SMALL_PIRROW, "BossSmallPirrow,"},
        {SPAWN_BOSS_SMALL_BRESKA, "BossSmallBreska,"},
        {SPAWN_BOSS_BRESKA, "BossBreska,"},
        {SPAWN_BOSS_SMALL_CORVELLE, "BossSmallCorvelle,"},
        {SPAWN_BOSS_CORVELLE, "BossCorvelle,"},
        {SPAWN_BOSS_ELLOWIN, "BossEllowin,"},
        {SPAWN_BOSS_DAWSEL, "BossDawsel,"},
        {SPAWN_BOSS_SCRIPT, "BossScript,"},
    };
    // The two Ostra rows expect an empty log, as these bosses call none of the functions defined
    // above.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        // The cases share one Lua state, so the log has to be emptied before each.
        ASSERT_EQ(luaL_dostring(L, "init_log = ''"), 0);
        RunSpawn(c.nKind, 240, 80, 0, 0);
        lua_getglobal(L, "init_log");
        // The string belongs to Lua and is sure to stay valid only while its value is on the
        // stack, so it is compared before the pop.
        EXPECT_STREQ(lua_tostring(L, -1), c.pszLog);
        lua_pop(L, 1);
        // Bosses of earlier cases are still listed, since nothing clears the world in between. The
        // newest boss is found at the end, behind its own options.
        EXPECT_EQ(World()->pBoss.Get(), World()->ehEnemy.deqElements.back());
    }
}
