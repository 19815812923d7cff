// The settings file VantorMain.ini: where it is, and its section "Config" read into the
// screen mode, the controller flag and the shot, bomb and barrier entries of both maps.
#pragma once

#include <string>

#include "platform/win32/win32_types.h"

#define SETTINGS_FILE_NAME "VantorMain.ini"
#define PROGRAM_FILE_NAME "VantorMain"

struct GameSettings {
    BOOL bFullScreen;
    BOOL bSync;
    BOOL bController;
};

// The folder of the program's full path, with its last '/', when the program's file name
// is exactly VantorMain; "./" otherwise.
std::string GetSettingsFolder(const char* pszProgramPath);

// Reads the eight keys (defaults for what is missing or out of range, each such value
// named on the diagnostics output), writes the triggers into KeyboardButtonMap and
// JoystickButtonMap, and ends with "INIfile configured".
void ReadSettings(const char* pszIniPath, GameSettings* pSettings);
