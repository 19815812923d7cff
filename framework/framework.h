// The game's application object: the main window, every engine service, and the one
// frame loop of the program.
#pragma once

#include "platform/win32/win32_types.h"

class CGameWindow;
class CGraphicsDevice;
class CInputManager;
class CSoundManager;
class CScriptHost;
class CDebugTextScreen;
class CPhaseMarkers;
class CRootTask;

// Frames run so far; the loop's 16/17/17 ms rhythm is read from it.
extern DWORD g_nFrameCounter;
// The first frame that leaves no task ends the program, once per process.
extern BYTE g_bQuitOnNoTask;

// What the loop carries from one pass to the next.
struct FrameLoopState {
    DWORD nBase;
    DWORD nFramesSinceDraw;
    bool bPresentFailed;
    // Vertical sync is trusted only while runs of presents are seen to wait.
    DWORD nSyncSettled;
    DWORD nSyncPresents;
    DWORD nSyncProbeStart;
    DWORD nSyncFastProbes;
};

class CFramework {
public:
    CFramework(HINSTANCE hInstance, const char* pszTitle, int nWidth, int nHeight, BOOL bFullScreen, BOOL bSync,
               WORD nIconId);
    ~CFramework();

    // Returns once the thread's WM_QUIT has been retrieved.
    void Run(CRootTask* pRoot);

    // Run in its three pieces, so that a harness can stop between passes: BeginLoop,
    // RunPass until it returns false (WM_QUIT retrieved), EndLoop.
    void BeginLoop();
    bool RunPass(CRootTask* pRoot);
    void EndLoop();

    CGameWindow* pWindow;
    BYTE bFullScreen;
    BYTE bSync;
    CGraphicsDevice* pGraphics;
    CInputManager* pInput;
    CSoundManager* pSound;
    CScriptHost* pScript;
    CDebugTextScreen* pDebugText;
    CPhaseMarkers* pMarkers;

    FrameLoopState loop;

private:
    void RunFrame(CRootTask* pRoot, DWORD nPeriod, DWORD nNow, DWORD nElapsed);
    void Mark(DWORD nColor, const char* pszLabel);
    void ClearMarks();
    void CheckSyncPacing();

    CFramework(const CFramework&) = delete;
    CFramework& operator=(const CFramework&) = delete;
};
