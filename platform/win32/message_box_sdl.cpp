/*
 * Shows message boxes through SDL and turns the outcome into a Win32 button id.
 * Win32_InstallSdlMessageBoxes registers PresentWithSdl, which MessageBoxA then calls with
 * non-null strings. When there is no real display, or SDL fails, the answer is that of a user who
 * accepts, so a run without a screen does not block.
 */
#include <cstring>

#include "platform/win32/message_box.h"
#include "platform/win32/win32_sdl.h"

namespace {

bool IsHeadlessDriver(const char* pszDriver)
{
    return pszDriver != nullptr && (std::strcmp(pszDriver, "offscreen") == 0 || std::strcmp(pszDriver, "dummy") == 0);
}

// A running video driver decides; before video starts, a requested driver name comes next, and
// then whether the environment names an X11 or Wayland display.
bool HasRealDisplay()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    }
    const char* pszWanted = SDL_getenv("SDL_VIDEODRIVER");
    if (pszWanted != nullptr && *pszWanted != '\0') {
        return !IsHeadlessDriver(pszWanted);
    }
    return SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
}

Uint32 SdlIconFlags(UINT uType)
{
    switch (uType & 0xF0) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

int PresentWithSdl(HWND hWnd, const char* pszText, const char* pszCaption, UINT uType)
{
    // Each button carries its Win32 result as its id, so SDL's answer is returned without mapping.
    // Escape picks the negative choice where there is one.
    const SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    const SDL_MessageBoxButtonData okCancelButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
    };
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    int nDefault = IDOK;
    SDL_MessageBoxData data = {};
    data.flags = SdlIconFlags(uType);
    data.window = hWnd != nullptr ? Win32_GetSdlWindow(hWnd) : nullptr;
    data.title = pszCaption;
    data.message = pszText;
    switch (uType & 0x0F) {
    case MB_OKCANCEL:
        data.numbuttons = 2;
        data.buttons = okCancelButtons;
        break;
    case MB_YESNO:
        data.numbuttons = 2;
        data.buttons = yesNoButtons;
        nDefault = IDYES;
        break;
    default:
        data.numbuttons = 1;
        data.buttons = okButtons;
        break;
    }
    if (!HasRealDisplay()) {
        return nDefault;
    }
    int nButton = nDefault;
    if (SDL_ShowMessageBox(&data, &nButton) != 0 || nButton < 0) {
        // No box could be shown (or it was closed without a choice): answer as accepted.
        return nDefault;
    }
    return nButton;
}

} // namespace

void Win32_InstallSdlMessageBoxes()
{
    // A presenter already in place is kept, so another toolkit's boxes win over SDL's.
    if (MessageBox_GetPresenter() == nullptr) {
        MessageBox_SetPresenter(PresentWithSdl);
    }
}
