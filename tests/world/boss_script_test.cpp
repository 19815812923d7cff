// Boss scripts on the real script host: the seventeen functions as scripts see them, and
// the call protocol that keeps a broken script from harming the frame.
#include <cmath>
#include <string>

#include "framework/framework.h"
#include "framework/script_host.h"
#include "world/boss_option.h"
#include "world/fire_info.h"
#include "world/fire_pattern_tables.h"
#include "world/script_boss.h"
#include "world/script_functions.h"
#include "world/world_test.h"

namespace {

// Runs Lua snippets against the rig's own script state and then looks at the boss, its options or
// the debug output. The script functions find their target through the world set by SetScriptWorld
// and that world's pBoss, so both have to be in place before a snippet can act on a boss.
class BossScriptTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        L = Rig().GetFramework()->pScript->GetState();
        for (const ScriptFunction& fn : SCRIPT_FUNCTIONS) {
            Rig().GetFramework()->pScript->Register(fn.pszName, fn.pfnFunction);
        }
        SetScriptWorld(World());
        // Drops whatever the set-up printed, so that a test sees its own output alone.
        Rig().TakeDebugOutput();
    }
    void TearDown() override
    {
        // Cleared while the world still exists, because the script functions would otherwise keep
        // a pointer to a destroyed one.
        SetScriptWorld(nullptr);
        WorldTest::TearDown();
    }

    // A failed assert in here leaves just this helper; the calling test is marked as failed but
    // goes on.
    void Run(const std::string& strChunk) { ASSERT_EQ(luaL_dostring(L, strChunk.c_str()), 0) << lua_tostring(L, -1); }
    double Global(const char* pszName)
    {
        lua_getglobal(L, pszName);
        // lua_tonumber turns nil into 0, which several tests expect as a real result. The odd
        // number keeps an unset global from passing for it.
        double f = lua_isnil(L, -1) ? -12345.0 : lua_tonumber(L, -1);
        lua_pop(L, 1);
        return f;
    }

    // A scripted boss with two options, spawned as the spawner does it.
    CGameEntityScriptBoss* SpawnBoss(const char* pszPrefix = "BossTest")
    {
        // The order of the two Add calls fixes the indexes that scripts use: option 0 starts at x
        // 100, option 1 at x 300.
        CGameEntityOption* pA = Rig().AddEnemy(new CGameEntityPirrowOption(D3DXVECTOR2(100.0f, 0.0f), World()));
        CGameEntityOption* pB = Rig().AddEnemy(new CGameEntityDawselOption(D3DXVECTOR2(300.0f, 0.0f), World()));
        CGameEntityScriptBoss* pBoss =
            new CGameEntityScriptBoss(D3DXVECTOR2(240.0f, 50.0f), pszPrefix, g_afipBossScript[0].aInfo, 512);
        pBoss->vecOptions.Add(pA);
        pBoss->vecOptions.Add(pB);
        Rig().AddEnemy(pBoss);
        World()->pBoss = pBoss;
        // Comes last because the script's initialize function may already use the boss and its
        // options, which it reaches through the world.
        pBoss->ScriptInitialize(World(), Rig().GetTasks());
        return pBoss;
    }

    // Belongs to the framework's script host; the fixture borrows it and doesn't close it.
    lua_State* L = nullptr;
};

TEST_F(BossScriptTest, WithoutAWorldOnlyTheDebugFunctionsAct)
{
    SetScriptWorld(nullptr);
    // select('#', ...) counts results, so 0 means that the function returned nothing at all, not
    // even a nil.
    Run("OutputDebugString(1, 'a') OutputDebugString({})"
        "n = select('#', GetPlayerPosition()) + select('#', GetBossPosition()) + select('#', GetBossLife())");
    EXPECT_EQ(Global("n"), 0.0);
    std::string strOut = Rig().TakeDebugOutput();
    // A table prints with its address, which changes from run to run, so the comparison stops
    // after the colon.
    EXPECT_EQ(strOut.substr(0, 8), "1atable:");
    Run("SetDebugLineString('line')");
    EXPECT_STREQ(GetScriptDebugLine(), "line");
}

TEST_F(BossScriptTest, WithAWorldButNoBossOnlyThePlayerAnswers)
{
    Rig().PlacePlayer(123.7f, 400.0f);
    // The two setters have no boss to act on. They must return quietly, as Run fails if anything
    // raises.
    Run("px, py = GetPlayerPosition() n = select('#', GetBossPosition()) + select('#', GetOptionLife(0))"
        "SetBossTargetPosition(1, 2) SetBossFireEnable(true)");
    EXPECT_EQ(Global("px"), 123.0);
    EXPECT_EQ(Global("py"), 400.0);
    EXPECT_EQ(Global("n"), 0.0);
}

TEST_F(BossScriptTest, ArgumentsAreTruncatedAndIndexesComparedUnsigned)
{
    CGameEntityScriptBoss* pBoss = SpawnBoss();
    struct PackCase {
        const char* pszArg;
        DWORD nPack;
    };
    // Packs 0 to 3 can be chosen, and a number outside that range selects pack 0. Fractions are
    // cut, so 2.9 gives 2, and a numeric string is converted.
    const PackCase PACKS[] = {{"5", 0}, {"-1", 0}, {"1e300", 0}, {"0/0", 0}, {"2.9", 2}, {"'2'", 2}, {"3", 3}};
    for (const PackCase& c : PACKS) {
        // Starting from pack 1 shows that a result of 0 was set by the call and not left over.
        pBoss->SetActiveFireInfoPack(1);
        Run(std::string("SetBossActiveFireInfoPackNo(") + c.pszArg + ")");
        EXPECT_EQ(pBoss->nActivePack, c.nPack) << c.pszArg;
    }
    struct FlagCase {
        const char* pszArg;
        BYTE bEnable;
    };
    // Lua's own rule of truth applies: 0 and the empty string are true, and just false and nil
    // switch firing off.
    for (const FlagCase& c : {FlagCase{"0", 1}, FlagCase{"''", 1}, FlagCase{"false", 0}, FlagCase{"nil", 0}}) {
        Run(std::string("SetBossFireEnable(") + c.pszArg + ")");
        EXPECT_EQ(pBoss->bFireEnable, c.bEnable) << c.pszArg;
    }
    pBoss->SetActiveFireInfoPack(0);
    // Indexes 8 and -1 are ignored. The direction keeps its low 16 bits: 65636 - 65536 = 100.
    Run("SetBossFireDir(8, 5) SetBossFireDir(-1, 5) SetBossFireDir(2, 65636) SetBossFireDir(3, 1e20)");
    EXPECT_EQ(pBoss->anFireDir[2], 100);
    EXPECT_EQ(pBoss->anFireDir[3], 0) << "an out-of-range number truncates to the x86 indefinite";
    // A number too large for 32 bits becomes INT32_MIN, and -7.9 is cut toward zero to -7.
    Run("SetBossTargetPosition(1e300, -7.9)");
    EXPECT_EQ(pBoss->nTargetX, INT32_MIN);
    EXPECT_EQ(pBoss->nTargetY, -7);

    // There are two options, so index 2 is one past the end, while -1 and NaN turn into huge
    // unsigned values. All three return nothing.
    Run("n = select('#', GetOptionPosition(2)) + select('#', GetOptionPosition(-1))"
        " + select('#', GetOptionPosition(0/0)) ox, oy = GetOptionPosition(1)");
    EXPECT_EQ(Global("n"), 0.0);
    EXPECT_EQ(Global("ox"), 300.0);
    EXPECT_EQ(Global("oy"), 0.0);
    Run("SetOptionTargetPosition(0, 50, 60) SetOptionMoveSpeed(0, 2.5) SetOptionFireEnable(0, false)"
        "SetOptionValue(1, 3) SetBossValue(1)");
    CGameEntityOption* pA = static_cast<CGameEntityOption*>(pBoss->vecOptions.Get(0));
    EXPECT_EQ(pA->nTargetX, 50);
    EXPECT_EQ(pA->nTargetY, 60);
    EXPECT_EQ(pA->fMoveSpeed, 2.5f);
    EXPECT_EQ(pA->bFireEnable, 0);
}

TEST_F(BossScriptTest, SpeedsThatWouldPoisonThePositionAreRefused)
{
    CGameEntityScriptBoss* pBoss = SpawnBoss();
    CGameEntityOption* pA = static_cast<CGameEntityOption*>(pBoss->vecOptions.Get(0));
    // 1e300 is finite as a double but too large for a float, and it is refused like NaN. A refused
    // call keeps the earlier speed, hence 2 and 0.5.
    Run("SetBossMoveSpeed(2) SetBossMoveSpeed(0/0) SetBossMoveSpeed(1e300)"
        "SetOptionMoveSpeed(0, 0.5) SetOptionMoveSpeed(0, 0/0)");
    EXPECT_EQ(pBoss->fMoveSpeed, 2.0f);
    EXPECT_EQ(pA->fMoveSpeed, 0.5f);
    Run("SetBossMoveSpeed(1/0)");
    EXPECT_TRUE(std::isinf(pBoss->fMoveSpeed)) << "an infinite speed only snaps onto the target";
    // One step carries the boss the whole way from y 50 to its resting place at 84, and the
    // position stays a finite number.
    Rig().StepUndrawn(1);
    EXPECT_EQ(pBoss->fX, 240.0f);
    EXPECT_EQ(pBoss->fY, 84.0f);
}

TEST_F(BossScriptTest, LivesAreReadAfterDeathToo)
{
    CGameEntityScriptBoss* pBoss = SpawnBoss();
    CGameEntityOption* pA = static_cast<CGameEntityOption*>(pBoss->vecOptions.Get(0));
    // The damage goes to the option alone, so the boss must still report the 512 it was spawned
    // with.
    pA->Damage(600, 0, World());
    Run("boss = GetBossLife() life = GetOptionLife(0)");
    EXPECT_EQ(Global("boss"), 512.0);
    EXPECT_EQ(Global("life"), 512.0);
}

// Every function with every kind of value in every place: nothing may crash or trip the
// sanitizers, and nothing may raise into the script.
TEST_F(BossScriptTest, AnyArgumentIsSafe)
{
    // With a boss and two options present, the calls get past the early returns for a missing one.
    SpawnBoss();
    // 17 names, 3 places and 16 values make 816 calls, with 1 in the other places. pcall turns an
    // error into a count; a snippet that failed to compile would be counted too, since calling nil
    // also fails.
    Run(R"lua(
        local values = { "nil", "true", "0", "-1", "0.5", "2^31", "-2^31-1", "1e300", "-1e300",
                         "1/0", "-1/0", "0/0", "'12'", "'x'", "{}", "function() end" }
        local names = { "OutputDebugString", "SetDebugLineString", "GetPlayerPosition", "GetBossPosition",
            "SetBossTargetPosition", "SetBossMoveSpeed", "SetBossActiveFireInfoPackNo", "SetBossFireEnable",
            "GetBossLife", "SetBossFireDir", "SetBossValue", "GetOptionPosition", "SetOptionTargetPosition",
            "SetOptionMoveSpeed", "SetOptionFireEnable", "GetOptionLife", "SetOptionValue" }
        failures = 0
        for _, name in ipairs(names) do
            for place = 1, 3 do
                for _, v in ipairs(values) do
                    local args = { "1", "1", "1" }
                    args[place] = v
                    local f = loadstring("return " .. name .. "(" .. table.concat(args, ",") .. ")")
                    if not pcall(f) then failures = failures + 1 end
                end
            end
        end
    )lua");
    EXPECT_EQ(Global("failures"), 0.0);
}

TEST_F(BossScriptTest, FailedCallsLeaveTheStackAndReportOnce)
{
    struct Case {
        const char* pszScript;
        // What the output must contain, or nullptr when the script has to stay silent.
        const char* pszReport;
    };
    const Case CASES[] = {
        {"", "BossA_Tick is not defined"},
        {"function BossA_Tick() error('broken') end", "broken"},
        {"function BossA_Tick() error({}) end", "error object is not a string"},
        {"function BossA_Tick() return 1, 2, 3 end", nullptr},
        {"function BossA_Tick() while true do end end", "too long"},
    };
    for (const Case& c : CASES) {
        // The cases share one Lua state, so functions defined by the case before would still be
        // there.
        Run("BossA_Tick = nil BossA_Initialize = nil");
        Run(c.pszScript);
        CGameEntityScriptBoss* pBoss = SpawnBoss("BossA");
        // Spawning may print something about the initialize function, which no case defines.
        // Dropping it here leaves the reports of the ticks.
        Rig().TakeDebugOutput();
        int nTop = lua_gettop(L);
        // The endless loop runs until the host breaks it off, which takes time, so that case gets
        // 3 frames. The others get 1,000, enough for one value left behind per call to show in the
        // stack height.
        int nFrames = c.pszReport != nullptr && std::string(c.pszReport) == "too long" ? 3 : 1000;
        for (int i = 0; i < nFrames; ++i) {
            pBoss->ScriptTick(World(), Rig().GetTasks());
        }
        EXPECT_EQ(lua_gettop(L), nTop) << c.pszScript;
        std::string strOut = Rig().TakeDebugOutput();
        if (c.pszReport == nullptr) {
            EXPECT_EQ(strOut, "") << c.pszScript;
        } else {
            EXPECT_NE(strOut.find(c.pszReport), std::string::npos) << c.pszScript << ": " << strOut;
            // The first line break must also be the last character, which proves there is a single
            // line.
            EXPECT_EQ(strOut.find('\n'), strOut.size() - 1) << "one line only: " << strOut;
        }
        pBoss->Kill();
        // Cleared before the step, so that nothing in it reaches the killed boss through the
        // world.
        World()->pBoss = nullptr;
        Rig().StepUndrawn(1);
    }
}

TEST_F(BossScriptTest, TheFirstTickRunsInTheSpawnFrameBeforeTheFirstMove)
{
    // The tick stores the position it sees, which tells whether it ran before or after the move.
    Run("ticks = 0 function BossB_Initialize() SetBossTargetPosition(100, 200) SetBossMoveSpeed(1) end "
        "function BossB_Tick() ticks = ticks + 1 x, y = GetBossPosition() end");
    CGameEntityScriptBoss* pBoss = SpawnBoss("BossB");
    // No frame has run yet: the target was set by the initialize call inside SpawnBoss.
    EXPECT_EQ(pBoss->nTargetX, 100);
    Rig().StepUndrawn(1);
    EXPECT_EQ(Global("ticks"), 1.0);
    EXPECT_EQ(Global("y"), 50.0) << "the tick saw the boss before it moved";

    // A newer boss takes over the script; the older one goes on without it.
    Run("function BossC_Tick() cticks = (cticks or 0) + 1 end");
    // SpawnBoss points the world at the new boss, and just that one is ticked. Two steps therefore
    // add 2 to cticks and leave ticks at 1.
    SpawnBoss("BossC");
    Rig().StepUndrawn(2);
    EXPECT_EQ(Global("ticks"), 1.0);
    EXPECT_EQ(Global("cticks"), 2.0);
}

TEST_F(BossScriptTest, BossWithoutScriptGlidesHomeAndOnlyItsOptionsFire)
{
    // The fire tables are global and outlive this test, so the changes must be undone at the end.
    FireInfoPack saved = g_fipPirrowOption;
    FireInfo info = FIREINFO_DEFAULT;
    info.nPeriod = 10;
    info.nInterval = 10;
    info.nShotCount = 1;
    info.nWays = 1;
    info.nMaxY = 1000;
    g_fipPirrowOption.aInfo[0] = info;
    // The boss's own packs get the same firing data. If the boss did fire, its shots would raise
    // the bullet count below.
    for (FireInfoPack& pack : g_afipBossScript) {
        pack.aInfo[0] = info;
    }
    CGameEntityScriptBoss* pBoss = SpawnBoss("BossNothing");
    // 200 frames with one shot every 10 frames make the 20 bullets expected from the option whose
    // table was filled.
    Rig().StepUndrawn(200);
    EXPECT_EQ(pBoss->fX, 240.0f);
    EXPECT_EQ(pBoss->fY, 84.0f);
    EXPECT_EQ(World()->ehEnemyBullet.GetSize(), 20u) << "one option's shots, none of the boss's";
    g_fipPirrowOption = saved;
    // These packs return to the default pack, not to a saved copy, so this relies on the default
    // being what they held before.
    for (FireInfoPack& pack : g_afipBossScript) {
        pack = MakeDefaultFireInfoPack();
    }
}

} // namespace
