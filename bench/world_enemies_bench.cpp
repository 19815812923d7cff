// The enemies of a busy stage: 150 of them spread over the field, of all eighteen classes
// in equal shares, each pack firing a 3-way shot every 60 frames (about 7 bullets a frame
// from all of them). Measures the master list's move pass and the enemy list's fire pass;
// the bullets are cleared between frames, so their own moves are not counted.
#include <benchmark/benchmark.h>

#include "harness/world_rig.h"
#include "world/enemy_kinds.h"

namespace {

const int ENEMY_COUNT = 150;
// Frames before the field is set up again, so that most enemies are still on it.
const DWORD SCENE_FRAMES = 120;

WorldRigOptions BenchOptions()
{
    WorldRigOptions options;
    options.bDeviceLog = false;
    options.bRenderSound = false;
    return options;
}

// Every pack fires three ways every 60 frames; the classes' phases are spread over the
// period so that the bullets come a few at a time.
void SetPacks()
{
    int nPhase = 0;
    for (const FireInfoFileEntry& entry : FIREINFO_FILES) {
        FireInfo info = FIREINFO_DEFAULT;
        info.nPeriod = 60;
        info.nInterval = 60;
        info.nShotCount = 1;
        info.nWays = 3;
        info.nSpread = 2048;
        info.nMaxY = 480;
        info.nBulletType = 1;
        info.fSpeed = 2.0f;
        info.nStartFrame = (DWORD)(nPhase++ * 60 / ENEMY_KIND_COUNT) % 60;
        entry.pPack->aInfo[0] = info;
    }
}

void Sweep(CGameWorld* pWorld)
{
    pWorld->ehEnemy.RemoveDead();
    pWorld->ehEnemyBullet.RemoveDead();
    pWorld->objectList.RemoveDead();
}

// nClass -1: all classes in turn; otherwise that class alone.
void BuildScene(CWorldRig& rig, int nClass)
{
    CGameWorld* pWorld = rig.World();
    pWorld->ehEnemy.KillAll();
    pWorld->ehEnemyBullet.KillAll();
    Sweep(pWorld);
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        D3DXVECTOR2 pos(40.0f + (float)(i % 15) * 28.0f, 20.0f + (float)(i / 15) * 30.0f);
        int nKind = ENEMY_KINDS[nClass < 0 ? i % ENEMY_KIND_COUNT : nClass];
        rig.AddEnemy(MakeEnemyOfKind(nKind, pos, 0, 0, pWorld));
    }
}

void RunEnemies(benchmark::State& state, int nClass)
{
    SetPacks();
    CWorldRig rig(BenchOptions());
    CGameWorld* pWorld = rig.World();
    pWorld->pBG[0].SetScrollSpeed(1.0f);
    DWORD nFrame = 0;
    size_t nBullets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (nFrame++ % SCENE_FRAMES == 0) {
            BuildScene(rig, nClass);
        }
        state.ResumeTiming();
        pWorld->objectList.MoveAll(pWorld);
        pWorld->ehEnemy.ActAll(pWorld);
        state.PauseTiming();
        nBullets += pWorld->ehEnemyBullet.GetSize();
        pWorld->ehEnemyBullet.KillAll();
        Sweep(pWorld);
        state.ResumeTiming();
    }
    state.counters["bullets_per_frame"] = (double)nBullets / (double)nFrame;
    ResetFireInfoTables();
}

void BM_EnemiesAllClasses(benchmark::State& state) { RunEnemies(state, -1); }
BENCHMARK(BM_EnemiesAllClasses)->Unit(benchmark::kMicrosecond);

// One class at a time, to find the costliest.
void BM_EnemiesOneClass(benchmark::State& state) { RunEnemies(state, (int)state.range(0)); }
BENCHMARK(BM_EnemiesOneClass)->DenseRange(0, ENEMY_KIND_COUNT - 1)->Unit(benchmark::kMicrosecond);

} // namespace
