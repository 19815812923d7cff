// A scripted boss with eight options at its busiest: its tick reads the player, itself and
// two options and steers all eight, then the boss and the options move and fire.
#include <benchmark/benchmark.h>

#include "framework/framework.h"
#include "framework/script_host.h"
#include "harness/world_rig.h"
#include "world/boss_option.h"
#include "world/fire_info.h"
#include "world/script_boss.h"
#include "world/script_functions.h"

namespace {

// The target formula centres the options near the boss: with i from 0 to 7 the x offset runs from
// -96 to +72 in steps of 24, so i = 4 sits at bx. The script therefore needs options at indices 0
// to 7, which the scene supplies.
const char* BENCH_SCRIPT = R"lua(
function BossBench_Tick()
    local px, py = GetPlayerPosition()
    local bx, by = GetBossPosition()
    local ax, ay = GetOptionPosition(0)
    local cx, cy = GetOptionPosition(1)
    for i = 0, 7 do
        SetOptionTargetPosition(i, bx + (i - 4) * 24, by + 40 + (py - by) * 0.01)
        SetOptionMoveSpeed(i, 2)
    end
    for k = 0, 3 do
        SetBossFireDir(k, k * 4096 + px)
    end
end
)lua";

struct BossScene {
    BossScene()
    {
        CScriptHost* pHost = rig.GetFramework()->pScript;
        for (const ScriptFunction& fn : SCRIPT_FUNCTIONS) {
            pHost->Register(fn.pszName, fn.pfnFunction);
        }
        // Running the chunk only defines the global function. Lua looks up the functions it calls
        // when the tick runs, so they must be registered before the first tick.
        luaL_dostring(pHost->GetState(), BENCH_SCRIPT);
        pack = MakeDefaultFireInfoPack();
        pack.aInfo[0].nPeriod = 60;
        pack.aInfo[0].nInterval = 60;
        pack.aInfo[0].nShotCount = 1;
        pack.aInfo[0].nWays = 5;
        pack.aInfo[0].nMaxY = 480;
        for (FireInfoPack& p : aTable) {
            p = pack;
        }
        CGameWorld* pWorld = rig.World();
        // The boss is built before the options because each option goes into its vecOptions, where
        // insertion order gives the index.
        pBoss = new CGameEntityScriptBoss(D3DXVECTOR2(240.0f, 84.0f), "BossBench", aTable[0].aInfo, 100000);
        for (int i = 0; i < 8; ++i) {
            CGameEntityOption* pOption =
                rig.AddEnemy(new CGameEntityOption(D3DXVECTOR2(200.0f + 10.0f * i, 100.0f), pWorld, &pack, 64, 48, 0));
            pBoss->vecOptions.Add(pOption);
        }
        rig.AddEnemy(pBoss);
        pWorld->pBoss = pBoss;
        pBoss->SetFireEnable(1);
        SetScriptWorld(pWorld);
    }
    // The destructor body runs before the members are destroyed, so the script world is unset
    // while rig still exists.
    ~BossScene() { SetScriptWorld(nullptr); }

    // The script ticks first, so this frame's moves already see the new targets. All moves finish
    // before anything fires. Both loops hold iterators into deqElements, so no Move or Fire may
    // add to or remove from ehEnemy.
    void Frame()
    {
        CGameWorld* pWorld = rig.World();
        pBoss->ScriptTick(pWorld, rig.GetTasks());
        for (CGameEntity* pEntity : pWorld->ehEnemy.deqElements) {
            pEntity->Move(pWorld);
        }
        for (CGameEntity* pEntity : pWorld->ehEnemy.deqElements) {
            pEntity->Fire(pWorld);
        }
        // The bullets are not the boss's cost; they go as fast as they come.
        pWorld->ehEnemyBullet.KillAll();
        pWorld->ehEnemyBullet.RemoveDead();
        pWorld->objectList.RemoveDead();
    }

    CWorldRig rig;
    FireInfoPack pack;
    FireInfoPack aTable[4];
    CGameEntityScriptBoss* pBoss;
};

void BM_ScriptedBossFrame(benchmark::State& state)
{
    // One scene serves all iterations, so building it is untimed and each pass continues from the
    // previous frame's state.
    BossScene scene;
    for (auto _ : state) {
        scene.Frame();
    }
    state.counters["options"] = 8;
}
BENCHMARK(BM_ScriptedBossFrame)->Unit(benchmark::kMicrosecond);

// The full collection the frame loop runs after every frame, measured apart.
void BM_ScriptedBossFrameAndCollect(benchmark::State& state)
{
    BossScene scene;
    CScriptHost* pHost = scene.rig.GetFramework()->pScript;
    for (auto _ : state) {
        scene.Frame();
        // Collecting inside the timed loop makes the difference from BM_ScriptedBossFrame the
        // collection's cost.
        pHost->Collect();
    }
}
BENCHMARK(BM_ScriptedBossFrameAndCollect)->Unit(benchmark::kMicrosecond);

} // namespace
