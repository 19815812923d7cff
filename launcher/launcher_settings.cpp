/*
 * Loads and saves the launcher's choices in the "Config" section of a settings file, and maps key
 * codes to the names shown for them. The constructor fills in defaults, Load replaces them with
 * checked values from the file, and Save writes the current ones back under the same key names.
 * Screen, controller and pad values are range-checked while loading; keyboard codes are taken as
 * they are.
 */
#include "launcher/launcher_settings.h"

#include <string>

#include "platform/win32/debug_output.h"
#include "platform/win32/module.h"
#include "platform/win32/profile.h"

// An entry's position is the index FindKeyName returns, so reordering the table changes those
// indexes.
const KeyName KEY_NAME_TABLE[KEY_NAME_COUNT] = {
    {"0", 11},         {"1", 2},          {"2", 3},          {"3", 4},         {"4", 5},
    {"5", 6},          {"6", 7},          {"7", 8},          {"8", 9},         {"9", 10},
    {"A", 30},         {"B", 48},         {"C", 46},         {"D", 32},        {"E", 18},
    {"F", 33},         {"G", 34},         {"H", 35},         {"I", 23},        {"J", 36},
    {"K", 37},         {"L", 38},         {"M", 50},         {"N", 49},        {"O", 24},
    {"P", 25},         {"Q", 16},         {"R", 19},         {"S", 31},        {"T", 20},
    {"U", 22},         {"V", 47},         {"W", 17},         {"X", 45},        {"Y", 21},
    {"Z", 44},         {"[", 26},         {"]", 27},         {".", 52},        {"?", 201},
    {";", 39},         {"-", 12},         {"*", 55},         {"/", 53},        {"SPACE", 57},
    {"↓", 208},        {"←", 203},        {"→", 205},        {"↑", 200},       {"CTRL(左)", 29},
    {"SHIFT(左)", 42}, {"CTRL(右)", 157}, {"SHIFT(右)", 54}, {"NUMPAD0", 82},  {"NUMPAD1", 79},
    {"NUMPAD2", 80},   {"NUMPAD3", 81},   {"NUMPAD4", 75},   {"NUMPAD5", 76},  {"NUMPAD6", 77},
    {"NUMPAD7", 71},   {"NUMPAD8", 72},   {"NUMPAD9", 73},   {"NUMPAD,", 179}, {"NUMPADENTER", 156},
    {"NUMPAD=", 141},  {"F1", 59},        {"F2", 60},        {"F3", 61},       {"F4", 62},
    {"F5", 63},        {"F6", 64},        {"F7", 65},        {"F8", 66},       {"F9", 67},
    {"F10", 68},       {"F11", 87},       {"F12", 88},       {"ENTER", 28},
};

// In the table above these codes are Z, X and C.
const UINT DEFAULT_KEY_TRIGGERS[3] = {44, 45, 46};

// Constructed during static initialisation, so the program path is looked up before the body of
// WinMain runs.
CLauncherSettings g_LauncherSettings;

namespace {

const char* const SECTION = "Config";

std::string ProgramPath()
{
    char szPath[4096];
    // A failed lookup gives an empty string, which the constructor then passes on as the path.
    return GetModuleFileNameA(nullptr, szPath, sizeof(szPath)) > 0 ? std::string(szPath) : std::string();
}

// nDefault stands in for a missing key, nReplacement for a value at or above nLimit. A negative
// entry is caught by the same test: -1 becomes 4294967295 as a UINT, and the cast back to int32_t
// makes the log show -1 again.
UINT ReadValue(const std::string& strFile, const std::string& strKey, UINT nDefault, UINT nLimit, UINT nReplacement)
{
    UINT nValue = GetPrivateProfileIntA(SECTION, strKey.c_str(), (int)nDefault, strFile.c_str());
    if (nValue >= nLimit) {
        OutputDebugStringA((std::string(SETTINGS_FILE_NAME ": ") + strKey + "=" + std::to_string((int32_t)nValue) +
                            " is out of range, using " + std::to_string(nReplacement) + "\n")
                               .c_str());
        return nReplacement;
    }
    return nValue;
}

bool WriteValue(const std::string& strFile, const std::string& strKey, UINT nValue)
{
    return WritePrivateProfileStringA(SECTION, strKey.c_str(), std::to_string((int32_t)nValue).c_str(),
                                      strFile.c_str()) != FALSE;
}

} // namespace

// Linear search for the first entry with this code, or -1 if there is none. Code 44 gives 35, the
// entry for Z after ten digits and 25 letters.
int FindKeyName(UINT nCode)
{
    for (int i = 0; i < KEY_NAME_COUNT; ++i) {
        if ((UINT)KEY_NAME_TABLE[i].nCode == nCode) {
            return i;
        }
    }
    return -1;
}

// The temporary path string lives until the delegated constructor has finished, so the pointer
// stays valid throughout it.
CLauncherSettings::CLauncherSettings() : CLauncherSettings(ProgramPath().c_str()) {}

CLauncherSettings::CLauncherSettings(const char* pszProgramPath)
    : strDirectory(GetProgramFolderIfNamed(pszProgramPath, LAUNCHER_FILE_NAME)), nScreen(0), nControler(0)
{
    for (int i = 0; i < 3; ++i) {
        anKeyboardTrigger[i] = DEFAULT_KEY_TRIGGERS[i];
        anGameControlerTrigger[i] = (UINT)i;
    }
}

void CLauncherSettings::Load()
{
    const std::string strFile = GetSettingsPath();
    // The limit is exclusive: 0 to 3 are kept, and 4 falls back to 0.
    nScreen = ReadValue(strFile, "Screen", 0, 4, 0);
    nControler = ReadValue(strFile, "Controler", 0, 2, 0);
    for (UINT i = 0; i < 3; ++i) {
        // Codes the dialog cannot show are replaced when it opens.
        anKeyboardTrigger[i] = GetPrivateProfileIntA(SECTION, ("KeyboardTrigger" + std::to_string(i)).c_str(),
                                                     (int)DEFAULT_KEY_TRIGGERS[i], strFile.c_str());
        // The index serves as both default and replacement, so GameControlerTrigger2=6 loads as 2.
        anGameControlerTrigger[i] = ReadValue(strFile, "GameControlerTrigger" + std::to_string(i), i, 6, i);
    }
}

bool CLauncherSettings::Save() const
{
    const std::string strFile = GetSettingsPath();
    bool bSaved = WriteValue(strFile, "Screen", nScreen);
    // The write stands to the left of && so that it still runs after an earlier one has failed;
    // the result is true only if all eight writes succeed.
    bSaved = WriteValue(strFile, "Controler", nControler) && bSaved;
    for (UINT i = 0; i < 3; ++i) {
        bSaved = WriteValue(strFile, "KeyboardTrigger" + std::to_string(i), anKeyboardTrigger[i]) && bSaved;
        bSaved = WriteValue(strFile, "GameControlerTrigger" + std::to_string(i), anGameControlerTrigger[i]) && bSaved;
    }
    return bSaved;
}
