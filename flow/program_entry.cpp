/*
 * Brings the game up, runs its frame loop and takes it down again. WinMain drives it:
 * Program_StartUp reads the settings, lets the command line override them, then creates the
 * framework, the input devices and the root task with its first child. Only when that succeeds
 * does the framework run the root task and Program_TearDown follow. The GameProgram passed between
 * them holds the two objects to be deleted.
 */
#include "flow/program_entry.h"

#include <string>
#include <vector>

#include "flow/command_line.h"
#include "flow/settings.h"
#include "flow/task_initialize.h"
#include "framework/framework.h"
#include "framework/game_window.h"
#include "framework/graphics_device.h"
#include "framework/input/input_manager.h"
#include "framework/task.h"
#include "platform/backends.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/message_box.h"
#include "platform/win32/module.h"
#include "world/fire_pattern_tables.h"

namespace {

const DWORD KEYBOARD_SLOT = 0;
const DWORD CONTROLLER_SLOT = 1;

// The program ends after this, so its window goes with the framework rather than being
// left to the process.
void DeleteFramework(CFramework* pFramework)
{
    // The handle is reached through the framework, so it must be copied before the delete.
    HWND hWnd = pFramework->pWindow != nullptr ? pFramework->pWindow->hWnd : nullptr;
    delete pFramework;
    if (hWnd != nullptr) {
        DestroyWindow(hWnd);
    }
}

// Deletes the framework after the box is closed, so the caller must return without touching it
// again.
void Fatal(CFramework* pFramework, const char* pszText)
{
    MessageBoxA(nullptr, pszText, "Fatal", MB_ICONERROR);
    DeleteFramework(pFramework);
}

// The first attached device of the class into the slot; NULL when there is none or it
// cannot be created.
CInputDevice* OpenFirstDevice(CInputManager* pInput, DWORD nClass, DWORD nSlot)
{
    // The order is fixed: CreateDevice takes index 0 of the list that EnumDevices has just built,
    // and the count is checked first so that this entry exists.
    if (pInput == nullptr || FAILED(pInput->EnumDevices(nClass, DIEDFL_ATTACHEDONLY)) ||
        pInput->GetDeviceCount() == 0 || FAILED(pInput->CreateDevice(0, nSlot))) {
        return nullptr;
    }
    return pInput->GetDevice(nSlot);
}

} // namespace

bool Program_StartUp(LPCSTR lpCmdLine, GameProgram* pProgram)
{
    // Both pointers are cleared first and set only at the end, so a failed start leaves them null.
    pProgram->pFramework = nullptr;
    pProgram->pRoot = nullptr;

    char szModule[4096];
    GetModuleFileNameA(nullptr, szModule, sizeof(szModule));
    const std::string strIni = GetSettingsFolder(szModule) + SETTINGS_FILE_NAME;
    GameSettings settings;
    ReadSettings(strIni.c_str(), &settings);

    std::vector<std::string> vecTokens;
    if (!SplitCommandLine(lpCmdLine, &vecTokens)) {
        MessageBoxA(nullptr, "ファイル名が不正です。", "VantorMain", MB_ICONERROR);
        return false;
    }
    // Applied after ReadSettings so that the switches win: with a windowed, synced setting, "-f"
    // gives full screen without sync.
    ApplyCommandLineSwitches(vecTokens, &settings.bFullScreen, &settings.bSync, &settings.bController);

    CFramework* pFramework = new CFramework(nullptr, "VantorMain", 640, 480, settings.bFullScreen, settings.bSync, 201);
    // A constructor returns no result, so success is judged by whether the graphics object and its
    // device exist.
    if (pFramework->pGraphics == nullptr || pFramework->pGraphics->GetD3DDevice() == nullptr) {
        Fatal(pFramework, "フレームワークが作成できませんでした。(D3D9)");
        return false;
    }
    CInputDevice* pKeyboard = OpenFirstDevice(pFramework->pInput, DI8DEVCLASS_KEYBOARD, KEYBOARD_SLOT);
    if (pKeyboard == nullptr) {
        Fatal(pFramework, "キーボードがありません。");
        return false;
    }
    pKeyboard->SetDataFormat(&c_dfDIKeyboard);
    // The keyboard is read only while the window is in the foreground, whereas the controller
    // below is opened for background use as well.
    pKeyboard->SetCooperativeLevel(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);

    // The controller is optional: when it is turned off or cannot be opened, the game starts
    // without it, while a missing keyboard is fatal.
    CInputDevice* pController =
        settings.bController ? OpenFirstDevice(pFramework->pInput, DI8DEVCLASS_GAMECTRL, CONTROLLER_SLOT) : nullptr;
    if (pController != nullptr) {
        pController->SetDataFormat(&c_dfDIJoystick);
        pController->SetCooperativeLevel(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    } else {
        OutputDebugStringA("main:pad isnot found or GameControler disabled\n");
    }

    pProgram->pFramework = pFramework;
    pProgram->pRoot = new CRootTask(pFramework);
    pProgram->pRoot->pTaskList->Add(CTaskRef(new Task_Initialize(pProgram->pRoot->pTaskList)));
    return true;
}

void Program_TearDown(GameProgram* pProgram)
{
    // The root task was built on the framework, so it is deleted while the framework still exists.
    // Call this only after a successful Program_StartUp, as DeleteFramework reads through the
    // pointer.
    delete pProgram->pRoot;
    pProgram->pRoot = nullptr;
    DeleteFramework(pProgram->pFramework);
    pProgram->pFramework = nullptr;
}

int WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int)
{
    LoadFireInfoTables();
    Platform_UseRealBackends();
    GameProgram program;
    // A failed start has already cleaned up after itself, so the teardown belongs to the success
    // path alone.
    if (Program_StartUp(lpCmdLine, &program)) {
        program.pFramework->Run(program.pRoot);
        Program_TearDown(&program);
    }
    return 0;
}
