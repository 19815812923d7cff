// Settings file: whatever it holds, the game's screen mode and both button maps end in
// range; the launcher's Save of what it loaded reads back exactly.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "flow/settings.h"
#include "framework/input/button_state.h"
#include "fuzz_support.h"
#include "launcher/launcher_settings.h"
#include "launcher/settings_values.h"

namespace {

// The launcher finds the file by its folder.
const std::string& SettingsFolder()
{
    static std::string strFolder;
    if (strFolder.empty()) {
        strFolder = FuzzFilePath("-settings");
        mkdir(strFolder.c_str(), 0700);
        atexit([] {
            remove((strFolder + "/" SETTINGS_FILE_NAME).c_str());
            rmdir(strFolder.c_str());
        });
    }
    return strFolder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    const std::string strPath = SettingsFolder() + "/" SETTINGS_FILE_NAME;
    FILE* pFile = fopen(strPath.c_str(), "wb");
    FUZZ_CHECK(pFile != nullptr);
    FUZZ_CHECK(nSize == 0 || fwrite(pData, 1, nSize, pFile) == nSize);
    fclose(pFile);

    GameSettings settings = {7, 7, 7};
    ReadSettings(strPath.c_str(), &settings);
    FUZZ_CHECK(settings.bFullScreen <= TRUE && settings.bSync <= TRUE && settings.bController <= TRUE);
    for (DWORD nButton : {BUTTON_SHOT, BUTTON_BOMB, BUTTON_BARRIER}) {
        FUZZ_CHECK(KeyboardButtonMap[nButton] < 256);
        FUZZ_CHECK(JoystickButtonMap.anButton[nButton] < 32);
    }

    const std::string strProgram = SettingsFolder() + "/" LAUNCHER_FILE_NAME;
    CLauncherSettings loaded(strProgram.c_str());
    loaded.Load();
    if (loaded.Save()) {
        CLauncherSettings again(strProgram.c_str());
        again.Load();
        FUZZ_CHECK(LauncherSettingsValues(again) == LauncherSettingsValues(loaded));
    }
    FuzzInputDone();
    return 0;
}
