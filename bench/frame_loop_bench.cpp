// The frame loop's own cost per frame: a few idle tasks, the recording device with its
// log off, offline sound, and the clock set to each frame's start so that no pass waits.
// Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy where there is no display.
#include <benchmark/benchmark.h>

#include "framework/graphics_device.h"
#include "framework/script_host.h"
#include "framework/task.h"
#include "harness/harness.h"

namespace {

class CIdleTask : public CTask {
public:
    explicit CIdleTask(CTaskList* pList) : CTask(pList) { pszName = "Idle"; }
    bool Exec() override { return true; }
    bool Draw() override { return true; }
    void Terminate() override { bDead = 1; }
};

void BM_FrameLoopFrame(benchmark::State& state)
{
    HarnessOptions options;
    options.bDeviceLog = false;
    CHarness harness(options);
    if (harness.GetDevice() == nullptr) {
        state.SkipWithError("no recording device: the window could not be created");
        return;
    }
    for (int64_t i = 0; i < state.range(0); ++i) {
        harness.AddTask(new CIdleTask(harness.GetTaskList()));
    }
    // The first frame starts the loop's clock; from then on each frame is due at once.
    if (!harness.RunFrames(1)) {
        state.SkipWithError("the loop did not start");
        return;
    }
    harness.clock.dwYieldStep = 0;
    for (auto _ : state) {
        // The longest period past the base: due, and on time, whichever period is next.
        harness.clock.SetMilliseconds(harness.pFramework->loop.nBase + 17);
        if (!harness.RunFrames(1)) {
            state.SkipWithError("the loop ended");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameLoopFrame)->Arg(4)->Arg(64);

// The full Lua collection that every frame runs, alone: the largest share of a frame.
void BM_ScriptCollect(benchmark::State& state)
{
    CScriptHost host;
    host.Init();
    for (auto _ : state) {
        host.Collect();
    }
}
BENCHMARK(BM_ScriptCollect);

} // namespace
