// The program's own entry on the real backends in process: OpenGL under the offscreen
// driver, SDL audio on its dummy driver, keys through the window system's events, the
// real clock. Frames vary with the clock, so the checks are relations.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "flow/program_entry.h"
#include "flow/task_game_main.h"
#include "flow/task_game_sequence.h"
#include "framework/framework.h"
#include "framework/game_window.h"
#include "framework/graphics_device.h"
#include "framework/task.h"
#include "harness/scratch_folder.h"
#include "platform/backends.h"
#include "platform/d3d9/d3d9_backbuffer.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "world/fire_pattern_tables.h"

namespace fs = std::filesystem;

namespace {

// Drives the whole program through one session in a single test, from start-up through the title
// and a stage to Escape, then checks the save file left behind. The test calls RunPass itself and,
// after each pass, looks tasks up by name to decide which key to script next. A few locals hold
// the progress: title checked, Z released, stage found, Escape sent. Real time bounds the session,
// so checks compare what was observed rather than fixed frame numbers.
const UINT VK_Z = 0x5A;

// Returns the first match in list order as a non-owning pointer, or null. Callers downcast on the
// strength of the name alone, so a name must belong to one class, and every running task needs a
// non-null pszName.
CTask* FindTask(CRootTask* pRoot, const char* pszName)
{
    for (const CTaskRef& task : pRoot->pTaskList->lstRunning) {
        if (std::string(task->pszName) == pszName) {
            return task.Get();
        }
    }
    return nullptr;
}

TEST(RealGameTest, LoaderTitleAStageAndEscape)
{
    CScratchFolder folder("vantor-real-");
    // With the scratch folder as working directory, relative paths reach the built data through
    // this link while the save lands in the scratch folder.
    fs::create_directory_symlink(fs::path(VANTOR_BUILT_BIN_DIR) / "data", folder / "data");
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path);
    const PlatformBackends backends = Platform_UseRealBackends();
    g_bQuitOnNoTask = 1;
    MessageBox_ClearRecords();
    LoadFireInfoTables();

    GameProgram program;
    ASSERT_TRUE(Program_StartUp("", &program));
    CFramework* pFramework = program.pFramework;
    const HWND hWnd = pFramework->pWindow->hWnd;
    auto elapsed = [start = std::chrono::steady_clock::now()]() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };

    // The offscreen window never gets the focus on its own; the keyboard reads only with it.
    Win32_ScriptFocus(hWnd, TRUE);
    pFramework->BeginLoop();
    bool bRunning = true;
    bool bTitleChecked = false;
    DWORD nPressFrame = 0;
    bool bReleased = false;
    double fStageStart = 0.0;
    DWORD nHighBeforeEscape = 0;
    Task_GameMain* pStage = nullptr;
    // On a timeout bRunning is still true, so the check after the loop fails but the teardown
    // still runs.
    while (bRunning && elapsed() < 120.0) {
        bRunning = pFramework->RunPass(program.pRoot);
        CTask* pTitle = FindTask(program.pRoot, "Task_GameTitle");
        if (pTitle != nullptr && !bTitleChecked && pTitle->nFrame >= 2 && pFramework->loop.nFramesSinceDraw == 0) {
            // The logo's rectangle shows a picture, not one colour.
            std::vector<DWORD> vecPixels;
            UINT nWidth = 0, nHeight = 0;
            ASSERT_TRUE(D3D9_ReadBackBuffer(pFramework->pGraphics->GetD3DDevice(), &vecPixels, &nWidth, &nHeight));
            ASSERT_EQ(nWidth, 640u);
            bool bVaries = false;
            for (UINT y = 12; y < 63 && !bVaries; ++y) {
                for (UINT x = 372; x < 631 && !bVaries; ++x) {
                    // Each pixel is compared with the rectangle's top-left one, at index 12 * 640
                    // + 372 = 8052.
                    bVaries = vecPixels[y * nWidth + x] != vecPixels[12 * nWidth + 372];
                }
            }
            EXPECT_TRUE(bVaries);
            bTitleChecked = true;
            Win32_ScriptKey(hWnd, VK_Z, TRUE);
            nPressFrame = pTitle->nFrame;
        } else if (pTitle != nullptr && bTitleChecked && !bReleased && pTitle->nFrame > nPressFrame + 3) {
            Win32_ScriptKey(hWnd, VK_Z, FALSE);
            bReleased = true;
        } else if (bTitleChecked && pStage == nullptr && fStageStart == 0.0) {
            pStage = static_cast<Task_GameMain*>(FindTask(program.pRoot, "Task_GameMain"));
            if (pStage != nullptr) {
                fStageStart = elapsed();
            }
        }
        Task_GameSequence* pSequence = static_cast<Task_GameSequence*>(FindTask(program.pRoot, "Task_GameSequence"));
        if (pStage != nullptr && elapsed() - fStageStart > 20.0 && pSequence != nullptr) {
            // Copied now because the sequence task may be gone once the loop ends; the save check
            // relies on this value.
            nHighBeforeEscape = pSequence->nHighScore;
            EXPECT_GT(pStage->nFrame, 2u); // played and drawn
            Win32_ScriptKey(hWnd, VK_ESCAPE, TRUE);
            pStage = nullptr;
            // Being non-zero, this stops another stage search, and the null pStage stops a second
            // Escape.
            fStageStart = 1e9;
        }
    }
    EXPECT_FALSE(bRunning);
    pFramework->EndLoop();
    Program_TearDown(&program);
    ResetFireInfoTables();
    Win32_ResetMessageQueue();
    Platform_RestoreBackends(backends);
    fs::current_path(previous);

    EXPECT_TRUE(bTitleChecked);
    std::vector<uint8_t> vecExpected = {0x00, 0x01, 0x00, 0x00};
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: a score of 100000 (0x000186A0) gives A0 86 01 00.
        vecExpected.push_back((uint8_t)(nHighBeforeEscape >> (8 * i)));
    }
    const std::string strSave = folder.Read("Vantor.sav");
    EXPECT_EQ(std::vector<uint8_t>(strSave.begin(), strSave.end()), vecExpected);
    EXPECT_TRUE(MessageBox_GetRecords().empty());
}

} // namespace
