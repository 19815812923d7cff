#include "framework/framework.h"

#include "framework/command_list.h"
#include "framework/debug_text_screen.h"
#include "framework/game_window.h"
#include "framework/graphics_device.h"
#include "framework/input/input_manager.h"
#include "framework/phase_markers.h"
#include "framework/script_host.h"
#include "framework/sound/sound_manager.h"
#include "framework/task.h"
#include "platform/win32/clock.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"

DWORD g_nFrameCounter = 0;
BYTE g_bQuitOnNoTask = 1;

namespace {

const DWORD TEXTURE_SLOTS = 256;
const DWORD INPUT_SLOTS = 2;
// A stall longer than this restarts the clock instead of catching up.
const DWORD MAX_CATCH_UP_MS = 10000;
// Vertical sync that lets this many presents through in less than SYNC_MIN_SPAN_MS is
// not waiting for a 60 Hz display (refused swap interval, faster display, hidden window).
const DWORD SYNC_PROBE_PRESENTS = 30;
const DWORD SYNC_MIN_SPAN_MS = SYNC_PROBE_PRESENTS * 14;
// Presents before the window is shown and the desktop settles do not wait; they are not
// measured, and one fast run alone is not taken as proof.
const DWORD SYNC_SETTLE_PRESENTS = 60;
const DWORD SYNC_FAST_PROBES_TO_GIVE_UP = 2;

const DWORD COLOR_LOOP_ENTERING = 0xFF808080;
const DWORD COLOR_PROC_START = 0xFF404040;
const DWORD COLOR_TASK_EXEC = 0xFF00FF00;
const DWORD COLOR_TASK_DRAW = 0xFFFF0000;
const DWORD COLOR_SCRIPT = 0xFF0000FF;
const DWORD COLOR_SOUND = 0xFF008080;
const DWORD COLOR_PROC_DRAW = 0xFFC00000;
const DWORD COLOR_WHITE = 0xFFFFFFFF;
const DWORD COLOR_PROC_END = 0xFF808080;
const DWORD COLOR_OS = 0xFF000000;

} // namespace

CFramework::CFramework(HINSTANCE hInstance, const char* pszTitle, int nWidth, int nHeight, BOOL bFullScreenIn,
                       BOOL bSyncIn, WORD nIconId)
    : pWindow(nullptr), bFullScreen(bFullScreenIn ? 1 : 0), bSync(bSyncIn ? 1 : 0), pGraphics(nullptr), pInput(nullptr),
      pSound(nullptr), pScript(nullptr), pDebugText(nullptr), pMarkers(nullptr), loop()
{
    pWindow = new CGameWindow();
    if (!pWindow->Create(hInstance, pszTitle, nWidth, nHeight, nIconId)) {
        return;
    }
    HWND hWnd = pWindow->hWnd;

    pGraphics = new CGraphicsDevice();
    GraphicsDeviceParams params = {};
    params.hWnd = hWnd;
    params.hInstance = hInstance;
    params.nWidth = (DWORD)nWidth;
    params.nHeight = (DWORD)nHeight;
    params.bFullScreen = bFullScreen;
    params.bSync = bSync;
    params.nTextureSlots = TEXTURE_SLOTS;
    pGraphics->Create(&params);
    // The device turns vertical sync off where it would not pace at 60 Hz.
    bFullScreen = params.bFullScreen ? 1 : 0;
    bSync = params.bSync ? 1 : 0;

    pInput = new CInputManager();
    InputManagerParams inputParams = {hWnd, hInstance, INPUT_SLOTS};
    pInput->Init(inputParams);

    pSound = new CSoundManager();
    pSound->Init(hWnd);

    pScript = new CScriptHost();
    pScript->Init();

    pDebugText = new CDebugTextScreen();
    pMarkers = new CPhaseMarkers();
}

CFramework::~CFramework()
{
    delete pMarkers;
    pMarkers = nullptr;
    delete pDebugText;
    pDebugText = nullptr;
    if (pScript != nullptr) {
        pScript->Close();
        delete pScript;
        pScript = nullptr;
    }
    if (pSound != nullptr) {
        pSound->Shutdown();
        delete pSound;
        pSound = nullptr;
    }
    delete pInput;
    pInput = nullptr;
    delete pGraphics;
    pGraphics = nullptr;
    delete pWindow;
    pWindow = nullptr;
}

void CFramework::Run(CRootTask* pRoot)
{
    BeginLoop();
    while (RunPass(pRoot)) {}
    EndLoop();
}

void CFramework::BeginLoop()
{
    Mark(COLOR_LOOP_ENTERING, "LoopEntering");
    timeBeginPeriod(1);
    loop.nBase = timeGetTime();
    loop.nFramesSinceDraw = 0;
    loop.bPresentFailed = false;
    loop.nSyncSettled = 0;
    loop.nSyncPresents = 0;
    loop.nSyncProbeStart = 0;
    loop.nSyncFastProbes = 0;
}

bool CFramework::RunPass(CRootTask* pRoot)
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (GetMessageA(&msg, nullptr, 0, 0) == 0) {
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        return true;
    }

    // Three frames take 50 ms: 60 frames per second.
    DWORD nPeriod = (g_nFrameCounter % 3 == 0) ? 16 : 17;
    DWORD nNow = timeGetTime();
    DWORD nElapsed = nNow - loop.nBase;
    if (!bSync && nElapsed < nPeriod) {
        Sleep(0);
        return true;
    }
    RunFrame(pRoot, nPeriod, nNow, nElapsed);
    return true;
}

void CFramework::EndLoop()
{
    timeEndPeriod(1);
    if (loop.bPresentFailed) {
        if (pSound != nullptr) {
            pSound->StopMusic(0);
            pSound->StopMusic(1);
        }
        MessageBoxA(pWindow != nullptr ? pWindow->hWnd : nullptr, "描画環境を維持できなくなったため強制終了します。",
                    "強制終了", MB_ICONERROR);
    }
}

void CFramework::RunFrame(CRootTask* pRoot, DWORD nPeriod, DWORD nNow, DWORD nElapsed)
{
    if (loop.nFramesSinceDraw == 0) {
        ClearMarks();
    }
    Mark(COLOR_PROC_START, "FW:ProcStart");
    // Logic never skips a frame: a late loop runs undrawn frames until it has caught up.
    bool bDraw;
    if (nElapsed > MAX_CATCH_UP_MS) {
        loop.nBase = nNow;
        bDraw = true;
    } else if (!bSync) {
        bDraw = nElapsed < 2 * nPeriod;
        loop.nBase += nPeriod;
    } else if (nElapsed < nPeriod + nPeriod / 2) {
        loop.nBase = nNow;
        bDraw = true;
    } else {
        loop.nBase += nPeriod;
        bDraw = false;
    }
    if (pDebugText != nullptr) {
        pDebugText->Clear();
    }
    if (pInput != nullptr) {
        pInput->Update();
    }

    Mark(COLOR_TASK_EXEC, "FW:TaskExec");
    DWORD nTaskCount = pRoot->Exec();
    loop.nFramesSinceDraw += 1;

    Mark(COLOR_TASK_DRAW, "FW:TaskDraw");
    bool bSceneBegun = false;
    if (bDraw && pGraphics != nullptr && SUCCEEDED(pGraphics->BeginScene())) {
        bSceneBegun = true;
        pGraphics->Clear();
        pGraphics->GetCommandList()->Clear();
        pRoot->Draw();
    }
    pRoot->MergeNewTasks();
    if (nTaskCount == 0 && g_bQuitOnNoTask) {
        g_bQuitOnNoTask = 0;
        PostQuitMessage(0);
    }

    Mark(COLOR_SCRIPT, "FW:ProcScriptLua");
    if (pScript != nullptr) {
        pScript->Collect();
    }

    // The sound engine advances by the nominal period, not by the measured time.
    Mark(COLOR_SOUND, "FW:ProcSound");
    if (pSound != nullptr) {
        pSound->Update(nPeriod);
    }

    if (bDraw) {
        Mark(COLOR_PROC_DRAW, "FW:ProcDraw");
        if (bSceneBegun) {
            pGraphics->GetCommandList()->Execute(pGraphics);
            ClearMarks();
            Mark(COLOR_WHITE, "_");
            if (pDebugText != nullptr) {
                pDebugText->Draw(pGraphics);
            }
            pGraphics->EndScene();
        } else {
            ClearMarks();
            Mark(COLOR_WHITE, "__");
        }
        Mark(COLOR_WHITE, "FW:Present");
        // There is no device reset: a present that fails ends the program.
        if (pGraphics == nullptr || pGraphics->Present() != D3D_OK) {
            PostQuitMessage(0);
            loop.bPresentFailed = true;
        } else {
            CheckSyncPacing();
        }
        loop.nFramesSinceDraw = 0;
    }

    Mark(COLOR_PROC_END, "FW:ProcEnd");
    Mark(COLOR_OS, "_OS");
    g_nFrameCounter += 1;
    Sleep(0);
}

void CFramework::Mark(DWORD nColor, const char* pszLabel)
{
    if (pMarkers != nullptr) {
        pMarkers->Add(nColor, pszLabel);
    }
}

void CFramework::ClearMarks()
{
    if (pMarkers != nullptr) {
        pMarkers->Clear();
    }
}

void CFramework::CheckSyncPacing()
{
    if (!bSync) {
        return;
    }
    if (loop.nSyncSettled < SYNC_SETTLE_PRESENTS) {
        loop.nSyncSettled += 1;
        return;
    }
    // Presents are watched in runs of SYNC_PROBE_PRESENTS, all along: slow frames while
    // loading must not hide a sync that never waits.
    DWORD nNow = timeGetTime();
    if (loop.nSyncPresents == 0) {
        loop.nSyncProbeStart = nNow;
    }
    loop.nSyncPresents += 1;
    if (loop.nSyncPresents <= SYNC_PROBE_PRESENTS) {
        return;
    }
    loop.nSyncPresents = 0;
    if (nNow - loop.nSyncProbeStart >= SYNC_MIN_SPAN_MS) {
        loop.nSyncFastProbes = 0;
        return;
    }
    if (++loop.nSyncFastProbes >= SYNC_FAST_PROBES_TO_GIVE_UP) {
        // Presents come back without waiting for a 60 Hz display: the timer paces instead,
        // so the game never runs fast.
        bSync = 0;
        OutputDebugStringA("CFramework: vertical sync does not pace presents; the timer paces frames\n");
    }
}
