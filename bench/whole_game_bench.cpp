// The finishing run as a bench program: the scripted player plays the six stages kept
// invincible on the headless harness with the device's log off; frames, wall time, the
// ratio to real time (60 frames a second) and the peak resident memory.
// Run from the build's bin/ with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy; the
// argument "opengl" draws on the OpenGL device in place of the recording one.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "flow/task_game_sequence.h"
#include "harness/autopilot.h"
#include "harness/game_harness.h"
#include "platform/crt/crt_memory.h"
#include "platform/dinput/dinput_keys.h"
#include "world/game_world.h"
#include "world/player.h"

namespace {

bool IsRunning(const CGameHarness& harness, const char* pszName)
{
    for (const std::string& strName : harness.GetTaskNames()) {
        if (strName == pszName) {
            return true;
        }
    }
    return false;
}

Task_GameSequence* Sequence(const CGameHarness& harness)
{
    for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
        if (std::string(task->pszName) == "Task_GameSequence") {
            return static_cast<Task_GameSequence*>(task.Get());
        }
    }
    return nullptr;
}

void Tap(CGameHarness& harness, int nDik)
{
    harness.RunFrames(5);
    harness.SetKey(nDik, true);
    harness.RunFrames(1);
    harness.SetKey(nDik, false);
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    DWORD nFrames = 0;
    {
        GameHarnessOptions options;
        options.bDeviceLog = false;
        options.bOpenGL = argc > 1 && strcmp(argv[1], "opengl") == 0;
        CGameHarness harness(options);
        CAutopilot pilot(&harness.input);
        if (!harness.Start("")) {
            fprintf(stderr, "the game did not start\n");
            return 1;
        }
        harness.RunFrames(110);
        Tap(harness, DIK_Z);
        while (!IsRunning(harness, "Task_GameClear") && harness.GetFramesRun() < 400000) {
            Task_GameSequence* pSequence = Sequence(harness);
            CGameWorld* pWorld = pSequence != nullptr && pSequence->nState == SEQ_STAGE ? pSequence->pWorld : nullptr;
            if (pWorld != nullptr) {
                pWorld->pPlayer->bInvincible = 1;
                pWorld->pPlayer->nInvincibleTimer = 2;
            }
            pilot.Step(pWorld);
            harness.RunFrames(1);
        }
        pilot.ReleaseAll();
        Tap(harness, DIK_Z);
        harness.RunFrames(70);
        Tap(harness, DIK_Z);
        harness.RunFrames(70);
        Tap(harness, DIK_DOWN);
        Tap(harness, DIK_Z);
        harness.RunUntilQuit(10);
        nFrames = harness.GetFramesRun();
    }
    const double fWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fGame = nFrames / 60.0;
    printf("frames %u, game time %.1f s, wall time %.2f s, %.1f x real time, peak resident %.1f MB\n",
           (unsigned)nFrames, fGame, fWall, fGame / fWall, crt_peak_resident_bytes() / 1048576.0);
    return 0;
}
