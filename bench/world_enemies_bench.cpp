// The enemies of a busy stage: 150 of them spread over the field, of all eighteen classes
// in equal shares, each pack firing a 3-way shot every 60 frames (about 7 bullets a frame
// from all of them). Measures the master list's move pass and the enemy list's fire pass;
// the bullets are cleared between frames, so their own moves are not counted.
#include <benchmark/benchmark.h>

#include "harness/world_rig.h"
#include "world/enemy_drift.h"
#include "world/enemy_path.h"
#include "world/enemy_states.h"
#include "world/enemy_waypoint.h"
#include "world/fire_pattern_tables.h"

namespace {

const int ENEMY_COUNT = 150;
const int CLASS_COUNT = 18;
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
        info.nStartFrame = (DWORD)(nPhase++ * 60 / CLASS_COUNT) % 60;
        entry.pPack->aInfo[0] = info;
    }
}

CGameEntity* MakeEnemy(int nClass, const D3DXVECTOR2& pos, CGameWorld* pWorld)
{
    switch (nClass) {
    case 0:
        return new CGameEntityEnemyApollo(pos, 0);
    case 1:
        return new CGameEntityEnemyPocky(pos, pos.x < 240.0f ? 0 : 1);
    case 2:
        return new CGameEntityEnemyJerryBeans(pos, 0, 3);
    case 3:
        return new CGameEntityEnemyKuma(pos, 0, 10);
    case 4:
        return new CGameEntityEnemyPashel(pos, 1);
    case 5:
        return new CGameEntityEnemyBook(pos);
    case 6:
        return new CGameEntityEnemyBook2(pos);
    case 7:
        return new CGameEntityEnemyPrinter(pos);
    case 8:
        return new CGameEntityEnemyKakipi(pos, 0);
    case 9:
        return new CGameEntityEnemyFruitPunch(pos);
    case 10:
        return new CGameEntityEnemyApplepie(pos, 5);
    case 11:
        return new CGameEntityEnemyTovek(pos, 0, 1);
    case 12:
        return new CGameEntityEnemySandwich(pos, 15);
    case 13:
        return new CGameEntityEnemyKestelpen(pos, 0);
    case 14:
        return new CGameEntityEnemyTakokurage(pos, pWorld, PATH_TAKOKURAGE, 0);
    case 15:
        return new CGameEntityEnemyUmiushi(pos, 0);
    case 16:
        return new CGameEntityEnemyItachoco(pos, 0);
    default:
        return new CGameEntityEnemy01(pos, 16, 10, 0, pWorld, PATH_ENEMY01, 0, g_fipMoveTable2.aInfo);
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
        rig.AddEnemy(MakeEnemy(nClass < 0 ? i % CLASS_COUNT : nClass, pos, pWorld));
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
BENCHMARK(BM_EnemiesOneClass)->DenseRange(0, CLASS_COUNT - 1)->Unit(benchmark::kMicrosecond);

} // namespace
