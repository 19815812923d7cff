// The densest moment of bullet play: 2,000 enemy bullets in flight (all seven types, a
// quarter of them curving, some leaving the view), 150 shooters of eight records each
// (most records stop at their timing tests; about 60 bullets leave the muzzles a frame),
// and the ship firing level-5 volleys or, in the second case, the laser. Measures the
// frame's logic for them (moves, the ship's fire, the pattern evaluations and spawns, the
// weapons' actions, the sweep) and the ship's, the enemy bullets' and the shots' draws
// submitted to the recording device.
#include <benchmark/benchmark.h>

#include "framework/command_list.h"
#include "framework/graphics_device.h"
#include "harness/world_rig.h"
#include "world/enemy_bullet.h"
#include "world/fire_pattern_shooter.h"
#include "world/player.h"
#include "world/player_weapons.h"

namespace {

const int BULLETS = 2000;
const int SHOOTERS = 150;

WorldRigOptions BenchOptions()
{
    WorldRigOptions options;
    options.bDeviceLog = false;
    options.bRenderSound = false;
    return options;
}

// Record 0 fires ten ways on two frames of every 50 (0.4 bullets a frame a shooter); the
// others end at the start frame, the cycle or the shot count.
FireInfoPack MakeShooterPack()
{
    FireInfoPack pack = MakeDefaultFireInfoPack();
    for (FireInfo& info : pack.aInfo) {
        info.nMaxY = 480;
        info.nWays = 4;
    }
    pack[0].nPeriod = 50;
    pack[0].nInterval = 5;
    pack[0].nShotCount = 2;
    pack[0].nWays = 10;
    pack[0].nSpread = 2000;
    pack[0].nRotateStep = 1; // aimed
    pack[0].fSpeed = 1.5f;
    pack[1].nStartFrame = 1000000;
    pack[2].nPeriod = 0;
    pack[3].nInterval = 7; // t % 7 == 1 now and then, but no shots per cycle
    pack[3].nShotCount = 0;
    return pack;
}

const FireInfoPack SHOOTER_PACK = MakeShooterPack();

void BuildScene(CWorldRig& rig, bool bLaser)
{
    CGameWorld* pWorld = rig.World();
    pWorld->ehEnemy.KillAll();
    pWorld->ehEnemyBullet.KillAll();
    pWorld->ehPlayerBullet.KillAll();
    pWorld->ehEffectSpawner.KillAll();
    pWorld->ehEffectParticle.KillAll();
    pWorld->ehEnemy.RemoveDead();
    pWorld->ehEnemyBullet.RemoveDead();
    pWorld->ehPlayerBullet.RemoveDead();
    pWorld->ehEffectSpawner.RemoveDead();
    pWorld->ehEffectParticle.RemoveDead();
    pWorld->objectList.RemoveDead();

    for (int i = 0; i < BULLETS; ++i) {
        // 50 columns over the view, 40 rows; the bottom row flies out this frame.
        D3DXVECTOR2 pos(64.0f + (float)(i % 50) * 7.0f, 10.0f + (float)(i / 50) * 12.0f);
        WORD nAngle = (WORD)(i * 1237);
        float fSpeed = 1.0f;
        if (i / 50 == 39) {
            pos.y = 485.0f;
            nAngle = 0;
            fSpeed = 3.0f;
        }
        SpawnEnemyBullet(pos, nAngle, (WORD)(i % 4 == 0 ? 120 : 0), fSpeed, (WORD)(i % 7), pWorld);
    }
    for (int i = 0; i < SHOOTERS; ++i) {
        D3DXVECTOR2 pos(70.0f + (float)(i % 15) * 23.0f, 40.0f + (float)(i / 15) * 12.0f);
        CTestShooter* pShooter = rig.AddEnemy(new CTestShooter(pos, &SHOOTER_PACK));
        pShooter->nFrame = (DWORD)(i * 7) % 50;
    }
    pWorld->nPowerLevel = 5;
    pWorld->soundRequests.Clear();
    CPlayerInputState& input = pWorld->inputState;
    input.bShot = bLaser ? 0 : 1;
    input.nAutoFire = 0;
    input.bSlow = bLaser ? 1 : 0;
    input.nSlowFrames = 0;
    // Earlier volleys and lasers on their way up.
    CGameEntityPlayer* pShip = rig.Player();
    for (int i = 0; i < 30; ++i) {
        D3DXVECTOR2 pos((float)pShip->nX + (float)(i % 5 - 2) * 8.0f, 380.0f - (float)(i / 5) * 64.0f);
        if (bLaser) {
            AddPlayerBullet(pWorld, new CGameEntityPlayerLaser(pos, 32768, 15.0f, 48, 1, (DWORD)i));
        } else {
            AddPlayerBullet(pWorld, new CGameEntityPlayerShot(pos, (DWORD)(i % 5), 32768, 16.0f, 24, 3));
        }
    }
}

// The stage frame's share of these objects.
void RunLogic(CGameWorld* pWorld)
{
    pWorld->objectList.MoveAll(pWorld);
    pWorld->pPlayer->Fire(pWorld);
    pWorld->ehEnemy.ActAll(pWorld);
    pWorld->ehPlayerBullet.ActAll(pWorld);
    pWorld->ehPlayerBomb.ActAll(pWorld);
    pWorld->ehEffectSpawner.ActAll(pWorld);
    pWorld->ehPlayerBomb.RemoveDead();
    pWorld->ehPlayerBullet.RemoveDead();
    pWorld->ehEnemy.RemoveDead();
    pWorld->ehEnemyBullet.RemoveDead();
    pWorld->ehEffectSpawner.RemoveDead();
    pWorld->ehEffectParticle.RemoveDead();
    pWorld->objectList.RemoveDead();
}

void BM_BulletsLogic(benchmark::State& state)
{
    bool bLaser = state.range(0) != 0;
    CWorldRig rig(BenchOptions());
    size_t nSpawned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildScene(rig, bLaser);
        size_t nBefore = rig.World()->ehEnemyBullet.GetSize();
        state.ResumeTiming();
        RunLogic(rig.World());
        state.PauseTiming();
        nSpawned = rig.World()->ehEnemyBullet.GetSize() + 50 - nBefore;
        state.ResumeTiming();
    }
    state.counters["bullets"] = (double)rig.World()->ehEnemyBullet.GetSize();
    state.counters["spawned"] = (double)nSpawned;
    state.counters["shots"] = (double)rig.World()->ehPlayerBullet.GetSize();
}
BENCHMARK(BM_BulletsLogic)->ArgName("laser")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BulletsDraw(benchmark::State& state)
{
    bool bLaser = state.range(0) != 0;
    CWorldRig rig(BenchOptions());
    BuildScene(rig, bLaser);
    RunLogic(rig.World());
    CGameWorld* pWorld = rig.World();
    CCommandList* pCommands = rig.GetCommandList();
    CGraphicsDevice* pGraphics = rig.GetFramework()->pGraphics;
    for (auto _ : state) {
        pCommands->Clear();
        pWorld->pPlayer->Draw(pWorld, rig.GetTasks());
        pWorld->ehPlayerBullet.Draw(pWorld, rig.GetTasks());
        pWorld->ehEnemyBullet.Draw(pWorld, rig.GetTasks());
        if (state.range(1) != 0) {
            pCommands->Execute(pGraphics);
        }
    }
    state.counters["bullets"] = (double)pWorld->ehEnemyBullet.GetSize();
    state.counters["shots"] = (double)pWorld->ehPlayerBullet.GetSize();
}
BENCHMARK(BM_BulletsDraw)->ArgNames({"laser", "execute"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
