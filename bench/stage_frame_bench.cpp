// One frame of play at the densest moment a stage reaches: 2,000 enemy bullets, 150
// enemies, 400 particles, 100 items, a boss with 8 options, the ship firing with a bomb
// out. The whole Task_GameMain::Exec, and its four contact passes alone; the scene is
// rebuilt outside the timed region.
// Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy where there is no display.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "flow/task_game_main.h"
#include "harness/scratch_folder.h"
#include "harness/world_rig.h"
#include "harness/world_standins.h"
#include "world/enemy_bullet.h"
#include "world/player.h"
#include "world/stage_event_builder.h"

namespace {

void BuildDenseScene(CWorldRig& rig)
{
    for (int i = 0; i < 2000; ++i) {
        rig.AddEnemyBullet(new CGameEntityEnemyBullet16(D3DXVECTOR2(60.0f + (float)(i % 300), 20.0f + (float)(i / 5)),
                                                        (WORD)(i * 97), 0, 0.5f));
    }
    for (int i = 0; i < 150; ++i) {
        rig.AddEnemy(new CStandInEnemy(D3DXVECTOR2(60.0f + (float)(i * 2), 100.0f)));
    }
    rig.World()->pBoss = rig.AddEnemy(new CStandInBoss(D3DXVECTOR2(240, 80)));
    for (int i = 0; i < 8; ++i) {
        rig.AddEnemy(new CStandInEnemy(D3DXVECTOR2(200.0f + (float)(i * 10), 120.0f)));
    }
    for (int i = 0; i < 400; ++i) {
        rig.AddParticle(new CStandInParticle(D3DXVECTOR2(100.0f + (float)(i % 200), 200.0f)));
    }
    for (int i = 0; i < 100; ++i) {
        rig.AddItem(new CStandInItem(D3DXVECTOR2(100.0f + (float)(i * 2), 300.0f)));
    }
    rig.AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(240, 300)));
    rig.Player()->nLife = 5;
    rig.Player()->bInvincible = 1;
    rig.Player()->nInvincibleTimer = 1000;
    rig.SetButton(BUTTON_SHOT, true);
}

// A stage task on the rig's world, past its start delay.
struct CDenseStage {
    CDenseStage()
    {
        const std::vector<BYTE> vecTable = CStageEventBuilder().End(1000000).Bytes();
        folder.Write("table.bin", std::string(vecTable.begin(), vecTable.end()));
        pStage =
            new Task_GameMain(rig.GetTasks(), (folder / "table.bin").c_str(), StageDesc(), CGameWorldRef(rig.World()));
        stage = pStage;
        pStage->bStarting = 0;
        pStage->nFrame = 2;
        BuildDenseScene(rig);
        // One frame so that the ship's shots are out and every position has a past.
        pStage->Exec();
    }

    CScratchFolder folder;
    CWorldRig rig;
    Task_GameMain* pStage;
    CTaskRef stage;
};

void BM_StageExec(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<CDenseStage>();
        state.ResumeTiming();
        scene->pStage->Exec();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

void BM_StageCollisions(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<CDenseStage>();
        state.ResumeTiming();
        scene->pStage->CollidePlayer();
        scene->pStage->CollideEnemies();
        scene->pStage->CollideEnemyBullets();
        scene->pStage->CollideItems();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_StageExec)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_StageCollisions)->Unit(benchmark::kMicrosecond)->Iterations(200);
