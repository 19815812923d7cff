// The launcher's dialog: one open (built from the template, initialised with scripted
// input, shown until mapped, cancelled), one capture tick with every key down, and Save.
// Run under an X server: sh tests/launcher/with_xvfb.sh build/plain/bin/bench_launcher_dialog
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "harness/scratch_folder.h"
#include "launcher/launcher_resources.h"
#include "launcher/launcher_settings.h"
#include "launcher/settings_dialog.h"
#include "platform/backends.h"
#include "platform/crt/crt_memory.h"
#include "platform/dinput/scripted_input.h"
#include "platform/gtk/dialog_drive.h"
#include "platform/win32/clock.h"
#include "platform/win32/debug_output.h"

namespace {

// Drives the settings dialog through its own dialog procedure, with a scripted clock and scripted
// input. Start prepares the display and the backends once per process, and the benchmarks that
// open a dialog call it first. OpenDialog then runs one whole modal cycle around a script, while
// BM_Save works on the settings object alone and needs no display. The input is shared between
// benchmarks, so one that presses keys has to let them go again.
CScriptedClock g_clock;
CScriptedInput g_input;

bool Start()
{
    // -1 means not yet tried, 0 no display, 1 ready. A failure is remembered too, so later
    // benchmarks skip without a second attempt.
    static int s_nStarted = -1;
    if (s_nStarted < 0) {
        DebugOutput_SetEcho(false);
        const auto start = std::chrono::steady_clock::now();
        s_nStarted = Dialog_OpenDisplay() ? 1 : 0;
        const double fMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        fprintf(stderr, "GTK's first initialisation: %.1f ms\n", fMs);
        Platform_UseHeadlessBackends(&g_clock, &g_input);
        Dialog_SetTemplates(LAUNCHER_DIALOGS, 1);
    }
    return s_nStarted == 1;
}

// DialogBoxParamA returns only when the dialog has ended, so all that is done to the open dialog
// happens in the hook, which must be set beforehand.
void OpenDialog(const std::function<void(HWND)>& script)
{
    Dialog_SetShownHook([&](HWND hDlg) {
        Dialog_RunUntil([&] { return Dialog_IsMapped(hDlg); });
        script(hDlg);
        Dialog_ClickButton(hDlg, IDCANCEL);
    });
    DialogBoxParamA(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, SettingsDialogProc, 0);
    // The hook refers to this call's script and must not outlive it.
    Dialog_SetShownHook(nullptr);
}

long ResidentKilobytes() { return (long)(crt_resident_bytes() / 1024); }

void BM_OpenDialog(benchmark::State& state)
{
    if (!Start()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        OpenDialog([](HWND) {});
    }
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond);

void BM_ResidentAfterFiftyOpens(benchmark::State& state)
{
    if (!Start()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        OpenDialog([](HWND) {});
        // The baseline follows the first open, so what a single open leaves resident is not
        // counted as growth; the figure covers the 49 opens after it.
        const long nAfterOne = ResidentKilobytes();
        for (int i = 1; i < 50; ++i) {
            OpenDialog([](HWND) {});
        }
        state.counters["rss_after_1_kB"] = (double)nAfterOne;
        state.counters["rss_after_50_kB"] = (double)ResidentKilobytes();
        state.counters["growth_kB"] = (double)(ResidentKilobytes() - nAfterOne);
    }
}
BENCHMARK(BM_ResidentAfterFiftyOpens)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CaptureTick(benchmark::State& state)
{
    if (!Start()) {
        state.SkipWithError("no display");
        return;
    }
    BYTE abKeys[256];
    // 0x80 is the bit DirectInput sets for a key that is down.
    memset(abKeys, 0x80, sizeof(abKeys));
    g_input.SetKeyTable(abKeys);
    g_input.AddJoystick("Pad");
    OpenDialog([&](HWND hDlg) {
        Dialog_RunUntil([&] { return Dialog_IsActive(hDlg); });
        SetFocus(GetDlgItem(hDlg, IDC_KEY_SHOT));
        if (GetFocus() != GetDlgItem(hDlg, IDC_KEY_SHOT)) {
            state.SkipWithError("the key field has no focus");
            // This leaves only the script: OpenDialog still presses Cancel, and the keys are still
            // released below.
            return;
        }
        for (auto _ : state) {
            // The tick is a direct call, so no wait for a real timer is measured.
            SettingsDialogProc(hDlg, WM_TIMER, CAPTURE_TIMER_ID, 0);
        }
        // With every key down the last row of the table wins.
        if (g_LauncherSettings.anKeyboardTrigger[0] != (UINT)KEY_NAME_TABLE[KEY_NAME_COUNT - 1].nCode) {
            state.SkipWithError("nothing was captured");
        }
    });
    memset(abKeys, 0, sizeof(abKeys));
    g_input.SetKeyTable(abKeys);
}
BENCHMARK(BM_CaptureTick)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state)
{
    CScratchFolder folder;
    CLauncherSettings settings((folder.path.string() + "/VantorBoot").c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.Save());
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace
