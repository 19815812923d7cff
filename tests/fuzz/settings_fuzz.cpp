// Settings file: whatever it holds, the screen mode and both button maps end in range.
#include "flow/settings.h"
#include "framework/input/button_state.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    const char* pszPath = WriteFuzzFile(pData, nSize, ".ini");
    GameSettings settings = {7, 7, 7};
    ReadSettings(pszPath, &settings);
    FUZZ_CHECK(settings.bFullScreen <= TRUE && settings.bSync <= TRUE && settings.bController <= TRUE);
    for (DWORD nButton : {BUTTON_SHOT, BUTTON_BOMB, BUTTON_BARRIER}) {
        FUZZ_CHECK(KeyboardButtonMap[nButton] < 256);
        FUZZ_CHECK(JoystickButtonMap.anButton[nButton] < 32);
    }
    FuzzInputDone();
    return 0;
}
