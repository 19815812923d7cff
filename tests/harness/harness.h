// The headless harness: the whole framework on a scripted clock, scripted window events,
// the recording graphics device, the scripted input backend and the offline sound
// output. A test adds tasks, runs the loop frame by frame, injects keys and window
// events between frames, and reads back the debug output, the device log and the tasks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/task.h"
#include "platform/backends.h"
#include "platform/d3d9/d3d9_recording.h"
#include "platform/dinput/scripted_input.h"
#include "platform/win32/clock.h"

struct HarnessOptions {
    BOOL bFullScreen = FALSE;
    BOOL bSync = FALSE;
    DWORD nStartMs = 0;
    // The desktop's refresh rate as the recording backend reports it.
    UINT nRefreshRate = 60;
    // Sets up the keyboard in slot 0 as the program entry does.
    bool bKeyboard = true;
    // Keeps the recording device's call log; long runs turn it off.
    bool bDeviceLog = true;
    // The offline sound output plays along with the scripted clock, so that voices end
    // and music streams drain as they would; bKeepSound keeps what it rendered.
    bool bRenderSound = true;
    bool bKeepSound = false;
    // The recording device's capabilities, when a test needs other limits.
    const D3DCAPS9* pCaps = nullptr;
};

// The scripted and recording backends, in place for as long as the object lives; what was
// chosen before comes back with its end. A test that runs the program's own entry instead
// of a CHarness uses this alone.
class CHeadlessBackends {
public:
    explicit CHeadlessBackends(DWORD nStartMs = 0, UINT nRefreshRate = 60);
    ~CHeadlessBackends();

    CScriptedClock clock;
    CScriptedInput input;

private:
    PlatformBackends previous;

    CHeadlessBackends(const CHeadlessBackends&) = delete;
    CHeadlessBackends& operator=(const CHeadlessBackends&) = delete;
};

// The framework as the game's entry makes it (its title, client size and icon), and its
// end: the game leaves its window to the process, but many frameworks in one process must
// close theirs.
CFramework* Harness_CreateFramework(BOOL bFullScreen, BOOL bSync);
void Harness_DeleteFramework(CFramework* pFramework);

// Steps a framework's loop pass by pass and frame by frame on the headless backends,
// which it puts in place for its lifetime. The harness makes its own framework; the game
// harness runs the program's own start-up.
class CLoopDriver {
public:
    // One pass of the loop: a message, a wait, or a frame. False once WM_QUIT came.
    bool Pass();
    // Runs until nFrames more frames have run; false when the loop ended first (or
    // nothing moved for far too long, which a test reports as a hang).
    bool RunFrames(DWORD nFrames);
    // Runs until the loop ends or nMaxFrames have run; returns the frames run.
    DWORD RunUntilQuit(DWORD nMaxFrames);
    bool IsRunning() const { return bRunning; }
    // What the loop does after WM_QUIT (the failed-present box among it); once.
    void FinishLoop();

    // Keys on the scripted keyboard: from the next frame on, or at a frame counted from
    // the harness's start (the keyboard is read once per frame).
    void SetKey(int nDik, bool bDown);
    void QueueKey(DWORD nFrame, int nDik, bool bDown);
    // Escape and closing reach the window procedure as window messages.
    void PressEscape();
    void CloseWindow();
    void SetFocus(bool bFocused);

    HWND GetWindow() const;
    CD3D9RecordingDevice* GetDevice() const;
    DWORD GetPresentCount() const;
    DWORD GetFramesRun() const { return g_nFrameCounter - nStartFrame; }
    // Running tasks in list order, then the pending ones.
    std::vector<std::string> GetTaskNames() const;
    std::string GetDebugOutput() const;
    // Interleaved stereo 16-bit frames at DSOUND_MIX_RATE, when kept.
    const std::vector<int16_t>& GetSound() const { return vecSound; }

protected:
    CLoopDriver(DWORD nStartMs, UINT nRefreshRate, bool bRenderSound, bool bKeepSound);
    ~CLoopDriver() = default;
    // Frames count from here.
    void MarkStart() { nStartFrame = g_nFrameCounter; }

private:
    CHeadlessBackends backends;

public:
    CScriptedClock& clock;
    CScriptedInput& input;
    CFramework* pFramework;
    CRootTask* pRoot;

private:
    void RenderSound();

    bool bRunning;
    bool bLoopBegun;
    bool bLoopFinished;
    DWORD nStartFrame;
    bool bRenderSound;
    bool bKeepSound;
    DWORD nSoundMs;
    DWORD nSoundRemainder;
    std::vector<int16_t> vecSound;

    CLoopDriver(const CLoopDriver&) = delete;
    CLoopDriver& operator=(const CLoopDriver&) = delete;
};

class CHarness : public CLoopDriver {
public:
    explicit CHarness(const HarnessOptions& options = HarnessOptions());
    ~CHarness();

    CTaskList* GetTaskList();
    // Takes the task as the program's code does: wrapped in a reference, pending.
    void AddTask(CTask* pTask);

private:
    void SetUpKeyboard();
};
