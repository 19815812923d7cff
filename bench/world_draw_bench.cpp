// The seven list passes at the densest moment a stage reaches, on the recording device
// with its log off: queueing alone, and queueing with the command list's execution; and
// the whole submission with the stage's layers, a caption and a fade.
// Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy where there is no display.
#include <benchmark/benchmark.h>

#include <thread>

#include "framework/command_list.h"
#include "framework/graphics_device.h"
#include "harness/world_rig.h"
#include "harness/world_standins.h"
#include "world/caption_task.h"
#include "world/enemy_kinds.h"
#include "world/fade_tasks.h"
#include "world/game_bg.h"

namespace {

// The stage's texture slots the scene draws from.
const LONG BOSS_TEXTURE = 42;
const LONG PARTICLE_TEXTURES[2] = {34, 35};
const LONG BOMB_TEXTURE = 34;

void BuildDenseScene(CWorldRig& rig)
{
    for (int i = 0; i < 2000; ++i) {
        rig.AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(60.0f + (float)(i % 300), 20.0f + (float)(i / 5))));
    }
    // The enemy kinds in runs of ten, each run on its kind's sheet; one enemy in ten blended.
    for (int i = 0; i < 150; ++i) {
        D3DXVECTOR2 pos(60.0f + (float)(i * 2), 100.0f);
        int nKind = ENEMY_KINDS[(i / 10) % ENEMY_KIND_COUNT];
        if (i % 10 != 9) {
            rig.AddEnemy(MakeEnemyOfKind(nKind, pos, 0, 0, rig.World()));
            continue;
        }
        EntityQuad quad;
        rig.World()->ehEnemy.deqElements.back()->Draw(rig.World(), &quad);
        CStandInEnemy* p = rig.AddEnemy(new CStandInEnemy(pos));
        p->look.nTexture = quad.nTexture;
        p->look.nBlend = BLEND_ALPHA;
    }
    rig.AddEnemy(new CStandInBoss(D3DXVECTOR2(240, 80)))->look.nTexture = BOSS_TEXTURE;
    for (int i = 0; i < 8; ++i) {
        rig.AddEnemy(new CStandInEnemy(D3DXVECTOR2(200.0f + (float)(i * 10), 120.0f)))->look.nTexture = BOSS_TEXTURE;
    }
    // Additive and alpha runs over two textures.
    for (int i = 0; i < 400; ++i) {
        CStandInParticle* p = rig.AddParticle(new CStandInParticle(D3DXVECTOR2(100.0f + (float)(i % 200), 200.0f)));
        p->look.nTexture = PARTICLE_TEXTURES[(i / 50) % 2];
        p->look.nBlend = (i / 25) % 2 == 0 ? BLEND_ADD : BLEND_ALPHA;
    }
    for (int i = 0; i < 100; ++i) {
        rig.AddItem(new CStandInItem(D3DXVECTOR2(100.0f + (float)(i * 2), 300.0f)));
    }
    for (int i = 0; i < 40; ++i) {
        rig.AddPlayerBullet(new CStandInShot(D3DXVECTOR2(200.0f + (float)i, 350.0f)));
    }
    rig.AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(240, 300)))->look.nTexture = BOMB_TEXTURE;
}

void QueuePasses(CGameWorld* pWorld, CTaskList* pTasks)
{
    pWorld->ehPlayerBullet.Draw(pWorld, pTasks);
    pWorld->ehPlayerBomb.Draw(pWorld, pTasks);
    pWorld->ehEnemy.Draw(pWorld, pTasks);
    pWorld->ehEnemy.DrawShadow(pWorld, pTasks);
    pWorld->ehEnemyBullet.Draw(pWorld, pTasks);
    pWorld->ehItem.Draw(pWorld, pTasks);
    pWorld->ehEffectParticle.Draw(pWorld, pTasks);
}

// The stage's own draws at that moment: four layers (two blended, two showing two tiles),
// the longest caption with every letter up, and a fade.
class CStageOverlay {
public:
    explicit CStageOverlay(CWorldRig& rig)
        : rig(rig),
          caption(rig.GetTasks(), CaptionParams{"ENEMY APPROACHING FAST", 0, 40, 0xFFFFFF, 4, 2.0f, 60, 60, 60}),
          fade(rig.GetTasks(), FadeParams{1, 60, 0xFFFFFF})
    {
        for (DWORD i = 0; i < 4; ++i) {
            CGameBG& layer = rig.Layers()[i];
            layer.SetUseFixedTexture(0);
            layer.PushTile(66 + i);
            layer.PushTile(70 + i);
            layer.SetBlend(i < 2 ? 0 : i - 1, 160);
            layer.Show();
        }
        caption.nFrame = 100;
        fade.nFrame = 30;
    }

    void Queue()
    {
        const float afScroll[4] = {100.0f, 300.0f, 10.0f, 20.0f};
        for (int i = 0; i < 4; ++i) {
            // Each drawn frame then keeps its tile count.
            rig.Layers()[i].fScroll = afScroll[i];
            rig.Layers()[i].Draw(rig.World(), rig.GetTasks());
        }
        caption.Draw();
        fade.Draw();
    }

private:
    CWorldRig& rig;
    Task_GameSub_Title caption;
    Task_GameSub_Fade fade;
};

void RunWorldDraw(benchmark::State& state, bool bExecute, bool bStage = false)
{
    WorldRigOptions options;
    options.bDeviceLog = false;
    CWorldRig rig(options);
    CGraphicsDevice* pGraphics = rig.GetFramework()->pGraphics;
    if (pGraphics == nullptr || rig.GetDevice() == nullptr) {
        state.SkipWithError("no recording device: the window could not be created");
        return;
    }
    BuildDenseScene(rig);
    CStageOverlay stage(rig);
    CCommandList* pCommands = rig.GetCommandList();
    CGameWorld* pWorld = rig.World();
    CTaskList* pTasks = rig.GetTasks();

    size_t nDrawCommands = 0;
    size_t nCommands = 0;
    for (auto _ : state) {
        pCommands->Clear();
        QueuePasses(pWorld, pTasks);
        if (bStage) {
            stage.Queue();
        }
        nCommands = pCommands->vecCommands.size();
        nDrawCommands = 0;
        for (const CRenderCommand* pCommand : pCommands->vecCommands) {
            nDrawCommands += dynamic_cast<const CIndexedDrawCommand*>(pCommand) != nullptr ? 1 : 0;
        }
        if (bExecute) {
            pGraphics->BeginScene();
            pCommands->Execute(pGraphics);
            pGraphics->EndScene();
        }
        benchmark::ClobberMemory();
    }
    pCommands->Clear();
    // The device's own count of the draws that one submission makes.
    rig.GetDevice()->SetLogEnabled(true);
    rig.GetDevice()->ClearLog();
    QueuePasses(pWorld, pTasks);
    pGraphics->BeginScene();
    pCommands->Execute(pGraphics);
    pGraphics->EndScene();
    state.counters["batches"] = (double)nDrawCommands;
    state.counters["commands"] = (double)nCommands;
    state.counters["device_draws"] = (double)rig.GetDevice()->CountCalls(D3D9_CALL_DRAWINDEXEDPRIMITIVEUP);
    state.counters["cores"] = (double)std::thread::hardware_concurrency();
}

void BM_WorldDrawQueue(benchmark::State& state) { RunWorldDraw(state, false); }
void BM_WorldDrawQueueAndExecute(benchmark::State& state) { RunWorldDraw(state, true); }
void BM_WorldDrawWithStage(benchmark::State& state) { RunWorldDraw(state, true, true); }

} // namespace

BENCHMARK(BM_WorldDrawQueue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldDrawQueueAndExecute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldDrawWithStage)->Unit(benchmark::kMicrosecond);
