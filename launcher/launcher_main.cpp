/*
 * Starts the settings launcher: it installs the platform backends, message boxes and dialog
 * templates, loads the saved settings, then stays in the settings dialog until it closes.
 */
#include <cstdio>

#include "launcher/launcher_resources.h"
#include "launcher/launcher_settings.h"
#include "launcher/settings_dialog.h"
#include "platform/backends.h"

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    Platform_UseRealBackends();
    Dialog_InstallMessageBoxes();
    Dialog_SetTemplates(LAUNCHER_DIALOGS, 1);
    g_hInstance = hInstance;
    g_LauncherSettings.Load();
    // Only -1 means failure; any other dialog result exits with 0.
    if (DialogBoxParamA(hInstance, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, SettingsDialogProc, 0) == -1) {
        fprintf(stderr, "VantorBoot: cannot open the display\n");
        return 1;
    }
    return 0;
}

// The command line is not read.
int main()
{
    // A writable array, because LPSTR does not accept a string literal.
    char szCommandLine[] = "";
    return WinMain(nullptr, nullptr, szCommandLine, 1);
}
