// The launcher's copy of the game's settings: where the settings file is, and the screen
// mode, input device and the shot, bomb and barrier bindings it holds.
#pragma once

#include <string>

#include "platform/win32/win32_types.h"

#define LAUNCHER_FILE_NAME "VantorBoot"
#define GAME_FILE_NAME "VantorMain"
#define SETTINGS_FILE_NAME "VantorMain.ini"

struct KeyName {
    const char* pszName;
    int nCode;
};

const int KEY_NAME_COUNT = 79;
// The keys that can be bound, in the order names are looked up and captures are taken.
extern const KeyName KEY_NAME_TABLE[KEY_NAME_COUNT];
extern const UINT DEFAULT_KEY_TRIGGERS[3];

// The row of a key code, -1 when the table does not list it.
int FindKeyName(UINT nCode);

class CLauncherSettings {
public:
    // The folder is the running program's own when it is named VantorBoot.
    CLauncherSettings();
    explicit CLauncherSettings(const char* pszProgramPath);

    std::string GetSettingsPath() const { return strDirectory + SETTINGS_FILE_NAME; }
    std::string GetGamePath() const { return strDirectory + GAME_FILE_NAME; }

    // Defaults for what is missing; out-of-range values are replaced, each with a line on
    // the diagnostics output.
    void Load();
    // False when any value could not be written.
    bool Save() const;

    std::string strDirectory;
    UINT nScreen;
    UINT nControler;
    UINT anKeyboardTrigger[3];
    UINT anGameControlerTrigger[3];
};

extern CLauncherSettings g_LauncherSettings;
