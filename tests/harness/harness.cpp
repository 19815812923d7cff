/*
 * Drives the framework's loop from a test instead of from real time and devices. CHeadlessBackends
 * swaps in the scripted clock and input and clears process-wide state; CLoopDriver owns it and
 * steps the loop through Pass, on which RunFrames and RunUntilQuit are built; CHarness adds a
 * framework, a keyboard and a root task. After each pass the sound output is rendered for the time
 * the scripted clock moved. Frame counts come from the global g_nFrameCounter, so drivers run one
 * after another, not side by side.
 */
#include "harness/harness.h"

#include "framework/game_window.h"
#include "framework/input/input_manager.h"
#include "platform/backends.h"
#include "platform/d3d9/d3d9.h"
#include "platform/dinput/dinput_keys.h"
#include "platform/dsound/dsound_output.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace {

// No frame of a healthy loop needs more passes than this (at most a period of 1-ms
// yields plus the messages that arrived meanwhile).
const DWORD MAX_PASSES_PER_FRAME = 100000;

} // namespace

CFramework* Harness_CreateFramework(BOOL bFullScreen, BOOL bSync)
{
    return new CFramework(nullptr, "VantorMain", 640, 480, bFullScreen, bSync, 201);
}

void Harness_DeleteFramework(CFramework* pFramework)
{
    // Kept because the framework is gone by the time the window is closed.
    HWND hWnd = pFramework != nullptr && pFramework->pWindow != nullptr ? pFramework->pWindow->hWnd : nullptr;
    delete pFramework;
    if (hWnd != nullptr) {
        DestroyWindow(hWnd);
    }
}

// Globals outlive a test, so what an earlier one left (queued messages, debug text, message boxes,
// the frame count) is cleared here. clock and input are declared before previous, so they exist
// when their addresses are passed on.
CHeadlessBackends::CHeadlessBackends(DWORD nStartMs, UINT nRefreshRate)
    : clock(nStartMs), previous(Platform_UseHeadlessBackends(&clock, &input))
{
    D3D9Recording_Reset();
    D3D9Recording_GetOptions().displayMode.RefreshRate = nRefreshRate;
    D3D9_SetPresentFault(0);
    Win32_ResetMessageQueue();
    Win32_ResetWindowClasses();
    DebugOutput_Clear();
    MessageBox_ClearRecords();
    g_nFrameCounter = 0;
    g_bQuitOnNoTask = 1;
}

CHeadlessBackends::~CHeadlessBackends()
{
    Win32_ResetMessageQueue();
    D3D9_SetPresentFault(0);
    // The body runs before the members go, so the backends are switched back while clock and input
    // both still exist.
    Platform_RestoreBackends(previous);
}

CLoopDriver::CLoopDriver(DWORD nStartMs, UINT nRefreshRate, bool bRenderSoundIn, bool bKeepSoundIn)
    : backends(nStartMs, nRefreshRate), clock(backends.clock), input(backends.input), pFramework(nullptr),
      pRoot(nullptr), bRunning(true), bLoopBegun(false), bLoopFinished(false), nStartFrame(0),
      bRenderSound(bRenderSoundIn), bKeepSound(bKeepSoundIn), nSoundMs(nStartMs), nSoundRemainder(0)
{
}

CHarness::CHarness(const HarnessOptions& options)
    : CLoopDriver(options.nStartMs, options.nRefreshRate, options.bRenderSound, options.bKeepSound)
{
    // The base class has reset the recording options by now, and the framework has yet to make its
    // device.
    if (options.pCaps != nullptr) {
        D3D9Recording_GetOptions().caps = *options.pCaps;
    }
    pFramework = Harness_CreateFramework(options.bFullScreen, options.bSync);
    if (GetDevice() != nullptr) {
        GetDevice()->SetLogEnabled(options.bDeviceLog);
    }
    if (options.bKeyboard) {
        SetUpKeyboard();
    }
    pRoot = new CRootTask(pFramework);
    MarkStart();
}

CHarness::~CHarness()
{
    FinishLoop();
    delete pRoot;
    Harness_DeleteFramework(pFramework);
}

void CHarness::SetUpKeyboard()
{
    CInputManager* pInput = pFramework->pInput;
    // Any failure leaves the harness without a keyboard, and the test goes on.
    if (pInput == nullptr || FAILED(pInput->EnumDevices(DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY)) ||
        pInput->GetDeviceCount() == 0 || FAILED(pInput->CreateDevice(0, 0))) {
        return;
    }
    CInputDevice* pKeyboard = pInput->GetDevice(0);
    pKeyboard->SetDataFormat(&c_dfDIKeyboard);
    pKeyboard->SetCooperativeLevel(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
}

CTaskList* CHarness::GetTaskList() { return pRoot->pTaskList; }

void CHarness::AddTask(CTask* pTask) { GetTaskList()->Add(CTaskRef(pTask)); }

bool CLoopDriver::Pass()
{
    if (!bRunning || pFramework == nullptr || pRoot == nullptr) {
        return false;
    }
    if (!bLoopBegun) {
        // Begun on the first pass, so a test can add tasks or move the clock beforehand.
        pFramework->BeginLoop();
        bLoopBegun = true;
    }
    bRunning = pFramework->RunPass(pRoot);
    RenderSound();
    return bRunning;
}

void CLoopDriver::RenderSound()
{
    DWORD nNow = clock.GetMilliseconds();
    // Unsigned, so it holds across a wrap of the clock: 5 - 0xFFFFFFFB is 10.
    DWORD nElapsed = nNow - nSoundMs;
    if (!bRenderSound || nElapsed == 0) {
        return;
    }
    nSoundMs = nNow;
    // Whole sample frames per elapsed millisecond, the fraction carried to the next time.
    uint64_t nTotal = (uint64_t)nElapsed * DSOUND_MIX_RATE + nSoundRemainder;
    // At a rate of 44,100, for example, one millisecond gives 44 frames and carries 100; the tenth
    // such call gives 45.
    DWORD nFrames = (DWORD)(nTotal / 1000);
    nSoundRemainder = (DWORD)(nTotal % 1000);
    if (bKeepSound) {
        size_t nOffset = vecSound.size();
        // Grown to the full request, then cut to what was rendered. The pointer is taken after the
        // resize, which may move the buffer.
        vecSound.resize(nOffset + (size_t)nFrames * DSOUND_MIX_CHANNELS);
        DWORD nRendered = DSound_RenderOffline(nFrames, vecSound.data() + nOffset);
        vecSound.resize(nOffset + (size_t)nRendered * DSOUND_MIX_CHANNELS);
    } else {
        DSound_RenderOffline(nFrames);
    }
}

bool CLoopDriver::RunFrames(DWORD nFrames)
{
    DWORD nTarget = g_nFrameCounter + nFrames;
    DWORD nPasses = 0;
    DWORD nFrameSeen = g_nFrameCounter;
    // Compared by inequality, so a wrap of the counter does no harm; a request for zero frames
    // returns true without a pass.
    while (g_nFrameCounter != nTarget) {
        if (!Pass()) {
            return false;
        }
        if (g_nFrameCounter != nFrameSeen) {
            nFrameSeen = g_nFrameCounter;
            nPasses = 0;
        } else if (++nPasses > MAX_PASSES_PER_FRAME) {
            // Too many passes without a frame: bRunning is still true here, unlike after a quit.
            return false;
        }
    }
    return true;
}

DWORD CLoopDriver::RunUntilQuit(DWORD nMaxFrames)
{
    DWORD nBefore = g_nFrameCounter;
    for (DWORD i = 0; i < nMaxFrames && RunFrames(1); ++i) {}
    return g_nFrameCounter - nBefore;
}

void CLoopDriver::FinishLoop()
{
    if (bLoopBegun && !bLoopFinished) {
        pFramework->EndLoop();
        bLoopFinished = true;
    }
}

void CLoopDriver::SetKey(int nDik, bool bDown) { input.SetKey(nDik, bDown); }

void CLoopDriver::QueueKey(DWORD nFrame, int nDik, bool bDown) { input.QueueKey(nFrame, nDik, bDown); }

void CLoopDriver::PressEscape()
{
    // Nothing here lets the key up again; a test does that with SetKey.
    input.SetKey(DIK_ESCAPE, true);
    Win32_ScriptKey(GetWindow(), VK_ESCAPE, TRUE);
}

void CLoopDriver::CloseWindow() { Win32_ScriptCloseWindow(GetWindow()); }

void CLoopDriver::SetFocus(bool bFocused)
{
    // The input backend and the window are told separately and have to agree.
    input.bFocused = bFocused;
    Win32_ScriptFocus(GetWindow(), bFocused ? TRUE : FALSE);
}

HWND CLoopDriver::GetWindow() const
{
    return pFramework != nullptr && pFramework->pWindow != nullptr ? pFramework->pWindow->hWnd : nullptr;
}

CD3D9RecordingDevice* CLoopDriver::GetDevice() const { return D3D9Recording_GetDevice(); }

DWORD CLoopDriver::GetPresentCount() const
{
    CD3D9RecordingDevice* pDevice = GetDevice();
    return pDevice != nullptr ? pDevice->CountCalls(D3D9_CALL_PRESENT) : 0;
}

std::vector<std::string> CLoopDriver::GetTaskNames() const
{
    std::vector<std::string> vecNames;
    if (pRoot == nullptr) {
        return vecNames;
    }
    for (const CTaskRef& task : pRoot->pTaskList->lstRunning) {
        vecNames.push_back(task->pszName);
    }
    for (const CTaskRef& task : pRoot->pTaskList->lstPending) {
        vecNames.push_back(task->pszName);
    }
    return vecNames;
}

std::string CLoopDriver::GetDebugOutput() const { return DebugOutput_GetText(); }
