/*
 * Reads the settings file into GameSettings and the two global button maps. Each value is checked
 * as it is read, and a bad one is replaced by its default with a line in the debug output, so
 * ReadSettings always finishes with usable values. The trigger tables tie each key of the file to
 * its default and to the button it sets.
 */
#include "flow/settings.h"

#include "framework/input/button_state.h"
#include "platform/dinput/dinput_keys.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/module.h"
#include "platform/win32/profile.h"

namespace {

const char* const SECTION = "Config";
const UINT KEY_CODE_LIMIT = 256;
const UINT CONTROLLER_BUTTON_LIMIT = 32;
// The controller's F8: its directions come from the axes, so only F8 can lock the title.
const UINT CONTROLLER_F8_BUTTON = 8;

// nButton is the index into the button map, so the order of the table rows does not matter.
struct TriggerKey {
    const char* pszKey;
    UINT nDefault;
    DWORD nButton;
};

const TriggerKey KEYBOARD_TRIGGERS[] = {
    {"KeyboardTrigger0", DIK_Z, BUTTON_SHOT},
    {"KeyboardTrigger1", DIK_X, BUTTON_BOMB},
    {"keyboardTrigger2", DIK_C, BUTTON_BARRIER},
};

const TriggerKey CONTROLLER_TRIGGERS[] = {
    {"GameControlerTrigger0", 0, BUTTON_SHOT},
    {"GameControlerTrigger1", 1, BUTTON_BOMB},
    {"GameControlerTrigger2", 2, BUTTON_BARRIER},
};

void Reject(const char* pszKey, UINT nValue, UINT nDefault, const char* pszWhy)
{
    // The signed cast prints a negative entry as it was typed, -1 instead of 4294967295.
    OutputDebugStringA((std::string(SETTINGS_FILE_NAME ": ") + pszKey + " " + std::to_string((int32_t)nValue) + " " +
                        pszWhy + "; " + std::to_string(nDefault) + " is used\n")
                           .c_str());
}

UINT ReadKey(const char* pszIniPath, const char* pszKey, UINT nDefault, UINT nLimit)
{
    UINT nValue = GetPrivateProfileIntA(SECTION, pszKey, (int)nDefault, pszIniPath);
    // One unsigned comparison covers both ends, because a negative number held in a UINT is far
    // above any limit. The limit itself is already out of range: 256 is refused, 255 accepted.
    if (nValue >= nLimit) {
        Reject(pszKey, nValue, nDefault, "is out of range");
        return nDefault;
    }
    return nValue;
}

// A shot on a key that the title also reads in the same frame would move the cursor to
// quit (down) or end the program (F8) on every press.
UINT ReadShotTrigger(const char* pszIniPath, const TriggerKey& key, UINT nLimit, UINT nLock1, UINT nLock2)
{
    UINT nValue = ReadKey(pszIniPath, key.pszKey, key.nDefault, nLimit);
    // Only the shot is restricted, so bomb and barrier may use these keys. The default is returned
    // without a second check, so it must never be one of the lock keys itself.
    if (key.nButton == BUTTON_SHOT && (nValue == nLock1 || nValue == nLock2)) {
        Reject(key.pszKey, nValue, key.nDefault, "would lock the title menu");
        return key.nDefault;
    }
    return nValue;
}

} // namespace

std::string GetSettingsFolder(const char* pszProgramPath)
{
    return GetProgramFolderIfNamed(pszProgramPath, PROGRAM_FILE_NAME);
}

void ReadSettings(const char* pszIniPath, GameSettings* pSettings)
{
    // Two choices in one number: 0 is a window with sync, 1 a window without, 2 full screen with
    // sync, 3 full screen without.
    UINT nScreen = GetPrivateProfileIntA(SECTION, "Screen", 0, pszIniPath);
    if (nScreen > 3) {
        Reject("Screen", nScreen, 0, "is out of range");
        nScreen = 0;
    }
    pSettings->bFullScreen = nScreen >= 2 ? TRUE : FALSE;
    pSettings->bSync = nScreen == 0 || nScreen == 2 ? TRUE : FALSE;
    // The limit of 2 admits only 0 and 1, so an entry of 5 is reported and leaves the controller
    // off.
    pSettings->bController = ReadKey(pszIniPath, "Controler", 0, 2) == 1 ? TRUE : FALSE;
    for (const TriggerKey& key : KEYBOARD_TRIGGERS) {
        KeyboardButtonMap[key.nButton] = ReadShotTrigger(pszIniPath, key, KEY_CODE_LIMIT, DIK_DOWN, DIK_F8);
    }
    for (const TriggerKey& key : CONTROLLER_TRIGGERS) {
        // The controller has a single locking button, so it is passed for both lock values. The
        // map is filled even when the controller is off, since "-pad" can still turn it on later.
        JoystickButtonMap.anButton[key.nButton] =
            ReadShotTrigger(pszIniPath, key, CONTROLLER_BUTTON_LIMIT, CONTROLLER_F8_BUTTON, CONTROLLER_F8_BUTTON);
    }
    OutputDebugStringA("INIfile configured\n");
}
