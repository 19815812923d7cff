// Items and effects at the densest moment of a stage: 400 particles in flight and 100
// items (bouncing, falling, flying to the ship), with a bomb burst and a boss explosion's
// burst in the measured frame. Measures the logic these objects cost (their moves, the
// item and spawner actions, the sweep) and the two draw passes submitted to the device.
#include <benchmark/benchmark.h>

#include "framework/command_list.h"
#include "framework/graphics_device.h"
#include "harness/world_rig.h"
#include "world/effect_particles.h"
#include "world/effects_combat.h"
#include "world/effects_player.h"
#include "world/item.h"

namespace {

WorldRigOptions BenchOptions()
{
    WorldRigOptions options;
    options.bDeviceLog = false;
    options.bRenderSound = false;
    return options;
}

// Clears the field and sets the scene up again, just before the measured frame.
void BuildScene(CWorldRig& rig)
{
    CGameWorld* pWorld = rig.World();
    // Swept at once: a bouncing item's next move would bring a killed one back.
    pWorld->ehItem.KillAll();
    pWorld->ehEffectSpawner.KillAll();
    pWorld->ehEffectParticle.KillAll();
    pWorld->ehItem.RemoveDead();
    pWorld->ehEffectSpawner.RemoveDead();
    pWorld->ehEffectParticle.RemoveDead();
    pWorld->objectList.RemoveDead();

    for (int i = 0; i < 400; ++i) {
        D3DXVECTOR2 pos(40.0f + (float)(i % 40) * 10.0f, 40.0f + (float)(i / 40) * 30.0f);
        // Two runs: additive sparks, then alpha pop-ups.
        CEffectParticle* pParticle = i < 200 ? (CEffectParticle*)new CEffectSparkParticle(pos, 4, EFFECT_ANIM_EXPLOSION)
                                             : (CEffectParticle*)new CEffectPopupParticle(pos, 34, EFFECT_ANIM_RING_1);
        pParticle->nLife = 1000;
        pParticle->fVX = 0.01f;
        pParticle->fDamping = 0.99f;
        rig.AddParticle(pParticle);
    }
    for (int i = 0; i < 100; ++i) {
        D3DXVECTOR2 pos(60.0f + (float)(i % 10) * 30.0f, 60.0f + (float)(i / 10) * 30.0f);
        switch (i % 3) {
        case 0:
            rig.AddItem(new CGameEntityItemHeart(pos, 0));
            break;
        case 1:
            rig.AddItem(new CGameEntityItemScorn(pos, 0, 0));
            break;
        default:
            rig.AddItem(new CGameEntityItemKey(pos, 1, 0.0f, 0.0f, 1));
            break;
        }
    }
    rig.AddSpawner(new CEffectBomb(D3DXVECTOR2(240.0f, 300.0f)));
    CEffectBossExplosion* pBoss = rig.AddSpawner(new CEffectBossExplosion(D3DXVECTOR2(240.0f, 120.0f)));
    pBoss->nFrame = 1;
}

// The part of the stage frame that these objects cost.
void RunLogic(CGameWorld* pWorld)
{
    pWorld->objectList.MoveAll(pWorld);
    pWorld->ehItem.ActAll(pWorld);
    pWorld->ehEffectSpawner.ActAll(pWorld);
    pWorld->ehItem.RemoveDead();
    pWorld->ehEffectSpawner.RemoveDead();
    pWorld->ehEffectParticle.RemoveDead();
    pWorld->objectList.RemoveDead();
}

void BM_EffectsLogic(benchmark::State& state)
{
    CWorldRig rig(BenchOptions());
    for (auto _ : state) {
        state.PauseTiming();
        BuildScene(rig);
        state.ResumeTiming();
        RunLogic(rig.World());
    }
    state.counters["particles"] = (double)rig.World()->ehEffectParticle.GetSize();
    state.counters["items"] = (double)rig.World()->ehItem.GetSize();
}
BENCHMARK(BM_EffectsLogic)->Unit(benchmark::kMicrosecond);

void BM_EffectsDraw(benchmark::State& state)
{
    CWorldRig rig(BenchOptions());
    BuildScene(rig);
    RunLogic(rig.World());
    CGameWorld* pWorld = rig.World();
    CCommandList* pCommands = rig.GetCommandList();
    CGraphicsDevice* pGraphics = rig.GetFramework()->pGraphics;
    for (auto _ : state) {
        pCommands->Clear();
        pWorld->ehItem.Draw(pWorld, rig.GetTasks());
        pWorld->ehEffectParticle.Draw(pWorld, rig.GetTasks());
        pCommands->Execute(pGraphics);
    }
    state.counters["particles"] = (double)pWorld->ehEffectParticle.GetSize();
}
BENCHMARK(BM_EffectsDraw)->Unit(benchmark::kMicrosecond);

} // namespace
