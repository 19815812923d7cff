/*
 * Runs the settings dialog from its first message to the launch of the game, with
 * g_LauncherSettings as the state its steps share. WM_INITDIALOG fills the controls from the
 * settings, opens the input devices and starts a timer. Each tick polls the devices and stores a
 * held key or button in the binding whose field has the focus. OK releases input first, then reads
 * the remaining controls, saves, starts the game and closes, while Cancel goes straight from
 * releasing input to closing.
 */
#include "launcher/settings_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/launcher_resources.h"
#include "launcher/launcher_settings.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/message_box.h"
#include "platform/win32/process.h"

HINSTANCE g_hInstance = nullptr;
CInputManager* g_pInputManager = nullptr;
BYTE g_bPadPresent = 0;

namespace {

const DWORD KEYBOARD_SLOT = 0;
const DWORD CONTROLLER_SLOT = 1;
const int KEY_FIELDS[3] = {IDC_KEY_SHOT, IDC_KEY_BOMB, IDC_KEY_BARRIER};
const int PAD_FIELDS[3] = {IDC_PAD_SHOT, IDC_PAD_BOMB, IDC_PAD_BARRIER};
const int SCREEN_RADIOS[4] = {IDC_SCREEN_WINDOW_SYNC, IDC_SCREEN_WINDOW, IDC_SCREEN_FULL_SYNC, IDC_SCREEN_FULL};
const int CAPTURED_BUTTONS = 6;

// The first attached device of the class in the slot, or NULL: an enumerated device that
// cannot be created counts as none.
CInputDevice* OpenFirstDevice(DWORD nClass, DWORD nSlot)
{
    // Enumeration has to come first, because CreateDevice picks index 0 from the list it leaves.
    // It can also succeed with an empty list, so the count is checked before creation is tried.
    if (FAILED(g_pInputManager->EnumDevices(nClass, DIEDFL_ATTACHEDONLY)) || g_pInputManager->GetDeviceCount() == 0 ||
        FAILED(g_pInputManager->CreateDevice(0, nSlot))) {
        return nullptr;
    }
    return g_pInputManager->GetDevice(nSlot);
}

void ReleaseInput(HWND hDlg)
{
    // The timer stops before the manager it polls goes away. The pointer is then nulled, so a
    // repeated call finds nothing to delete and a late tick can tell that input is gone.
    KillTimer(hDlg, CAPTURE_TIMER_ID);
    if (g_pInputManager != nullptr) {
        g_pInputManager->ReleaseAll();
        delete g_pInputManager;
        g_pInputManager = nullptr;
    }
}

void OnInitDialog(HWND hDlg)
{
    CLauncherSettings& settings = g_LauncherSettings;
    // An out-of-range mode selects the first radio here without changing the setting. The value is
    // needed as an index into the four entries of SCREEN_RADIOS.
    const UINT nScreen = settings.nScreen <= 3 ? settings.nScreen : 0;
    SendDlgItemMessageA(hDlg, SCREEN_RADIOS[nScreen], BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageA(hDlg, settings.nControler == 1 ? IDC_USE_CONTROLLER : IDC_USE_KEYBOARD, BM_SETCHECK,
                        BST_CHECKED, 0);
    for (int i = 0; i < 3; ++i) {
        int nRow = FindKeyName(settings.anKeyboardTrigger[i]);
        // An unlisted key code is replaced in the settings as well as on screen, because OK saves
        // the keyboard bindings without reading their fields. The second lookup is used as an
        // index unchecked, so each default must stay in KEY_NAME_TABLE.
        if (nRow < 0) {
            OutputDebugStringA((std::string(SETTINGS_FILE_NAME ": KeyboardTrigger") + std::to_string(i) + "=" +
                                std::to_string((int32_t)settings.anKeyboardTrigger[i]) + " is not a key, using " +
                                std::to_string(DEFAULT_KEY_TRIGGERS[i]) + "\n")
                                   .c_str());
            settings.anKeyboardTrigger[i] = DEFAULT_KEY_TRIGGERS[i];
            nRow = FindKeyName(DEFAULT_KEY_TRIGGERS[i]);
        }
        SetDlgItemTextA(hDlg, KEY_FIELDS[i], KEY_NAME_TABLE[nRow].pszName);
        char szDigit[16];
        snprintf(szDigit, sizeof(szDigit), "%d", (int)settings.anGameControlerTrigger[i]);
        SetDlgItemTextA(hDlg, PAD_FIELDS[i], szDigit);
    }

    g_pInputManager = new CInputManager();
    g_pInputManager->Init({hDlg, g_hInstance, 2});
    CInputDevice* pKeyboard = OpenFirstDevice(DI8DEVCLASS_KEYBOARD, KEYBOARD_SLOT);
    if (pKeyboard != nullptr) {
        pKeyboard->SetDataFormat(&c_dfDIKeyboard);
        // Foreground access means the keyboard is readable only while the dialog's window is
        // active. The controller below uses background access and has no such limit.
        pKeyboard->SetCooperativeLevel(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    } else {
        MessageBoxA(nullptr, "キーボードがありません。", "Fatal", MB_ICONERROR);
    }
    CInputDevice* pController = OpenFirstDevice(DI8DEVCLASS_GAMECTRL, CONTROLLER_SLOT);
    if (pController != nullptr) {
        pController->SetDataFormat(&c_dfDIJoystick);
        pController->SetCooperativeLevel(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
        g_bPadPresent = 1;
    } else {
        // The flag is global and ReleaseInput leaves it alone, so it is set on both paths.
        // Otherwise a value from an earlier dialog could remain.
        g_bPadPresent = 0;
        OutputDebugStringA("main:pad isnot found or GameControler disabled\n");
    }
    SetTimer(hDlg, CAPTURE_TIMER_ID, CAPTURE_TIMER_PERIOD, nullptr);
}

void CaptureKey(HWND hDlg, int nBinding)
{
    CInputDevice* pKeyboard = g_pInputManager->GetDevice(KEYBOARD_SLOT);
    // Table codes index the state directly, so a full 256-byte keyboard state is required before
    // any lookup.
    if (pKeyboard == nullptr || pKeyboard->GetStateSize() < 256) {
        return;
    }
    const BYTE* pKeys = pKeyboard->GetState();
    // With several keys held, the last in table order wins: rows 3 and 10 give row 10. With none
    // held, the old binding stays.
    int nLast = -1;
    for (int nRow = 0; nRow < KEY_NAME_COUNT; ++nRow) {
        if (pKeys[KEY_NAME_TABLE[nRow].nCode] != 0) {
            nLast = nRow;
        }
    }
    if (nLast >= 0) {
        SetDlgItemTextA(hDlg, KEY_FIELDS[nBinding], KEY_NAME_TABLE[nLast].pszName);
        g_LauncherSettings.anKeyboardTrigger[nBinding] = (UINT)KEY_NAME_TABLE[nLast].nCode;
    }
}

void CaptureButton(HWND hDlg, int nBinding)
{
    CInputDevice* pController = g_pInputManager->GetDevice(CONTROLLER_SLOT);
    // The state is read through a DIJOYSTATE pointer below, so a shorter buffer is refused.
    if (!g_bPadPresent || pController == nullptr || pController->GetStateSize() < sizeof(DIJOYSTATE)) {
        return;
    }
    const DIJOYSTATE* pState = reinterpret_cast<const DIJOYSTATE*>(pController->GetState());
    int nLast = -1;
    for (int nButton = 0; nButton < CAPTURED_BUTTONS; ++nButton) {
        // DirectInput sets the high bit of a button's byte while it is down. As with keys, the
        // highest one held wins.
        if ((pState->rgbButtons[nButton] & 0x80) != 0) {
            nLast = nButton;
        }
    }
    if (nLast >= 0) {
        // One character is enough because CAPTURED_BUTTONS keeps the number between 0 and 5:
        // button 4 becomes '0' + 4, which is '4'.
        const char szDigit[2] = {(char)('0' + nLast), '\0'};
        SetDlgItemTextA(hDlg, PAD_FIELDS[nBinding], szDigit);
        g_LauncherSettings.anGameControlerTrigger[nBinding] = (UINT)nLast;
    }
}

void OnTimer(HWND hDlg)
{
    // A WM_TIMER message already queued can still arrive after KillTimer, when the manager has
    // been deleted.
    if (g_pInputManager == nullptr) {
        return;
    }
    g_pInputManager->Update();
    const HWND hFocus = GetFocus();
    if (hFocus == nullptr) {
        return;
    }
    // One control has the focus, so a tick changes at most one binding and the search ends at the
    // first match.
    for (int i = 0; i < 3; ++i) {
        if (hFocus == GetDlgItem(hDlg, KEY_FIELDS[i])) {
            CaptureKey(hDlg, i);
            return;
        }
        if (hFocus == GetDlgItem(hDlg, PAD_FIELDS[i])) {
            CaptureButton(hDlg, i);
            return;
        }
    }
}

void OnOk(HWND hDlg)
{
    // Captures end here, so no tick can alter a binding while the fields are read or a message box
    // is open.
    ReleaseInput(hDlg);
    CLauncherSettings& settings = g_LauncherSettings;
    // Mode 0 covers both the first radio and the case where none is checked, so the loop starts at
    // 1.
    settings.nScreen = 0;
    // The first checked in the radios' order wins.
    for (UINT nScreen = 1; nScreen <= 3; ++nScreen) {
        if (IsDlgButtonChecked(hDlg, SCREEN_RADIOS[nScreen]) == BST_CHECKED) {
            settings.nScreen = nScreen;
            break;
        }
    }
    settings.nControler = IsDlgButtonChecked(hDlg, IDC_USE_CONTROLLER) == BST_CHECKED ? 1 : 0;
    // Button numbers come from the field text and replace what captures stored. Keyboard bindings
    // are already final in the settings.
    for (UINT i = 0; i < 3; ++i) {
        char szText[30];
        GetDlgItemTextA(hDlg, PAD_FIELDS[i], szText, sizeof(szText));
        // An empty field falls back to its own position, and so does a number above 5: "7" in the
        // second field gives 1. A negative number turns into a huge unsigned one and takes the
        // same path, while text without digits gives 0.
        UINT nButton = szText[0] == '\0' ? i : (UINT)atoi(szText);
        settings.anGameControlerTrigger[i] = nButton > 5 ? i : nButton;
    }
    // A failed save is reported but does not stop the launch.
    if (!settings.Save()) {
        MessageBoxA(nullptr, ("設定ファイルを保存できませんでした。\n" + settings.GetSettingsPath()).c_str(),
                    "VantorBoot", MB_ICONERROR);
    }
    // Any length of folder: the path is not cut to a fixed buffer.
    const std::string strPath = settings.GetGamePath();
    // The command line parameter is not const, so it gets a writable copy with its own terminator.
    std::vector<char> vecCommandLine(strPath.begin(), strPath.end());
    vecCommandLine.push_back('\0');
    if (!StartProgram(strPath.c_str(), vecCommandLine.data())) {
        MessageBoxA(nullptr, ("ゲームを起動できませんでした。\n" + strPath + "\n" + Process_GetLastErrorText()).c_str(),
                    "VantorBoot", MB_ICONERROR);
    }
    EndDialog(hDlg, 0);
}

} // namespace

BOOL StartProgram(LPCSTR lpApplicationName, LPSTR lpCommandLine)
{
    STARTUPINFOA startup = {};
    startup.cb = 68;
    PROCESS_INFORMATION process = {};
    // No handles are inherited, and the null environment and folder give the new process the
    // launcher's own.
    return CreateProcessA(lpApplicationName, lpCommandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process);
}

INT_PTR SettingsDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        OnInitDialog(hDlg);
        // TRUE leaves the initial focus to the dialog's default choice.
        return TRUE;
    case WM_TIMER:
        if (wParam == CAPTURE_TIMER_ID) {
            OnTimer(hDlg);
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            OnOk(hDlg);
            return TRUE;
        case IDCANCEL:
            // Tests open the dialog many times in one process: nothing may outlive it.
            ReleaseInput(hDlg);
            // The dialog ends with 1 on Cancel and 0 on OK, and Cancel writes nothing to the
            // settings file.
            EndDialog(hDlg, 1);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
