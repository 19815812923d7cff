// Each stage of our data set under the autopilot (deterministic, the ship kept invincible
// so that every stage runs to its end), up to its densest frame, then 600 frames timed:
// the whole frame on the recording device, world logic and draw submission together.
// Prints each stage's peak counts beside the world benchmark's envelope and the texture
// memory the stage holds.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/stage_desc.h"
#include "flow/task_game_sequence.h"
#include "harness/autopilot.h"
#include "harness/game_harness.h"
#include "platform/dinput/dinput.h"
#include "world/game_world.h"
#include "world/player.h"

namespace {

const DWORD TIMED_FRAMES = 600;
const DWORD STAGE_FRAME_LIMIT = 60 * 60 * 8;

struct Peak {
    DWORD nFrame = 0; // frames into the stage
    size_t nBullets = 0, nEnemies = 0, nParticles = 0, nItems = 0;
};

CGameWorld* StageWorld(CGameHarness& harness)
{
    for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
        if (std::string(task->pszName) == "Task_GameSequence") {
            Task_GameSequence* p = static_cast<Task_GameSequence*>(task.Get());
            return p->nState == SEQ_STAGE ? p->pWorld : nullptr;
        }
    }
    return nullptr;
}

// Runs stage nStage (the ones before it end at once) until nStopAt frames into it, or to
// its end; returns the peak seen and the frames run in the stage.
Peak RunStage(DWORD nStage, DWORD nStopAt, double* pfMsPerFrame)
{
    GameHarnessOptions options;
    options.eData = GAME_DATA_LINKED;
    options.bDeviceLog = false;
    options.bRenderSound = false;
    CGameHarness harness(options);
    for (DWORD n = 1; n < nStage; ++n) {
        const std::string strName = "eventtable" + std::to_string(n) + ".bin";
        std::filesystem::remove(harness.GetDataFolder() / strName);
        std::string strEnd(32, '\0');
        strEnd[0] = 1;
        strEnd[4] = 2; // END at frame 1
        harness.WriteFile("data/" + strName, strEnd);
    }
    Peak peak;
    if (!harness.Start("")) {
        return peak;
    }
    harness.RunFrames(110);
    harness.SetKey(DIK_Z, true);
    harness.RunFrames(1);
    harness.SetKey(DIK_Z, false);
    AutopilotOptions pilotOptions;
    pilotOptions.bLookAhead = true;
    CAutopilot pilot(&harness.input, pilotOptions);
    DWORD nInStage = 0;
    auto frame = [&]() {
        CGameWorld* pWorld = StageWorld(harness);
        if (pWorld != nullptr && !pWorld->pPlayer.IsNull()) {
            pWorld->pPlayer->bInvincible = 1;
            pWorld->pPlayer->nInvincibleTimer = 2;
        }
        pilot.Step(pWorld);
        return harness.RunFrames(1);
    };
    for (DWORD i = 0; i < STAGE_FRAME_LIMIT; ++i) {
        CGameWorld* pWorld = StageWorld(harness);
        if (pWorld != nullptr && pWorld->nStage > nStage) {
            break;
        }
        if (pWorld != nullptr && pWorld->nStage == nStage) {
            ++nInStage;
            if (nInStage == nStopAt) {
                const auto start = std::chrono::steady_clock::now();
                for (DWORD k = 0; k < TIMED_FRAMES; ++k) {
                    frame();
                }
                *pfMsPerFrame =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                    TIMED_FRAMES;
                break;
            }
            if (pWorld->ehEnemyBullet.GetSize() > peak.nBullets) {
                peak = {nInStage, pWorld->ehEnemyBullet.GetSize(), pWorld->ehEnemy.GetSize(),
                        pWorld->ehEffectParticle.GetSize(), pWorld->ehItem.GetSize()};
            }
        }
        if (!frame()) {
            break;
        }
    }
    harness.End();
    return peak;
}

double TextureMegabytes(DWORD nStage)
{
    const StageDesc desc = STAGE_TABLE(nStage);
    std::vector<std::string> vecFiles = desc.vecTiles;
    for (const std::string& s : {desc.strLayer63, desc.strLayer64, desc.strLayer65}) {
        if (!s.empty()) {
            vecFiles.push_back(s);
        }
    }
    for (const StageTexture& t : desc.vecExtraTextures) {
        vecFiles.push_back(t.strFile);
    }
    // The textures every stage keeps: the font and the ten of the loader.
    for (const char* psz : {"data/font.dds", "data/player.dds", "data/playershot.dds", "data/playerbomb.dds",
                            "data/enemy_00.dds", "data/enemy_01.dds", "data/enemy_02.dds", "data/enemyshot.dds",
                            "data/ui_new.dds", "data/ui_new2.dds", "data/ui_new3.dds"}) {
        vecFiles.push_back(psz);
    }
    double fBytes = 0;
    for (const std::string& s : vecFiles) {
        std::error_code ec;
        const uintmax_t n = std::filesystem::file_size(s, ec);
        fBytes += ec ? 0 : (double)n - 128;
    }
    return fBytes / (1024.0 * 1024.0);
}

} // namespace

int main()
{
    std::printf("world benchmark envelope: 2000 enemy bullets, 150 enemies, 400 particles, 100 items\n");
    for (DWORD nStage = 1; nStage <= STAGE_COUNT; ++nStage) {
        double fUnused = 0, fMs = 0;
        const Peak peak = RunStage(nStage, 0xFFFFFFFF, &fUnused);
        RunStage(nStage, peak.nFrame, &fMs);
        std::printf("stage %u: densest at frame %u: %zu bullets, %zu enemies, %zu particles, %zu items; "
                    "%u frames from there: %.3f ms a frame (logic and draw submission to the recording device); "
                    "textures %.1f MiB\n",
                    nStage, peak.nFrame, peak.nBullets, peak.nEnemies, peak.nParticles, peak.nItems, TIMED_FRAMES, fMs,
                    TextureMegabytes(nStage));
    }
    return 0;
}
