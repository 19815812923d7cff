#include "platform/dinput/sdl_input.h"

#include <SDL.h>

#include <cstring>

#include "platform/dinput/dinput_events.h"
#include "platform/dinput/dinput_sdl.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/win32_sdl.h"

namespace {

class CSdlJoystickSource final : public CJoystickSource {
public:
    explicit CSdlJoystickSource(SDL_Joystick* pJoystick) : pJoystick(pJoystick) {}
    ~CSdlJoystickSource() override
    {
        SDL_JoystickClose(pJoystick);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    void Poll() override { SDL_JoystickUpdate(); }

    bool Read(DIJOYSTATE* pState) override
    {
        if (!SDL_JoystickGetAttached(pJoystick)) {
            return false;
        }
        DIJOYSTATE state = DInput_CentredJoyState();
        // SDL's -32768..32767 becomes DirectInput's default range 0..65535.
        LONG* aplAxes[8] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                            &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
        int nAxes = SDL_JoystickNumAxes(pJoystick);
        for (int i = 0; i < nAxes && i < 8; ++i) {
            *aplAxes[i] = (LONG)SDL_JoystickGetAxis(pJoystick, i) + 32768;
        }
        int nButtons = SDL_JoystickNumButtons(pJoystick);
        for (int i = 0; i < nButtons && i < 32; ++i) {
            state.rgbButtons[i] = SDL_JoystickGetButton(pJoystick, i) ? 0x80 : 0;
        }
        int nHats = SDL_JoystickNumHats(pJoystick);
        for (int i = 0; i < nHats && i < 4; ++i) {
            state.rgdwPOV[i] = PovFromHat(SDL_JoystickGetHat(pJoystick, i));
        }
        *pState = state;
        return true;
    }

private:
    // Hundredths of a degree clockwise from north.
    static DWORD PovFromHat(Uint8 nHat)
    {
        switch (nHat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return 0xFFFFFFFF;
        }
    }

    SDL_Joystick* pJoystick;
};

} // namespace

bool CSdlInput::Open()
{
    if (nOpenCount++ == 0) {
        // The keys come from the window layer's event pump; the hook stays once set.
        Win32_SetRawEventHook(DInput_HandleSdlEvent);
        // Controllers are read with the background cooperative level.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        bJoystickReady = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (!bJoystickReady) {
            // The keyboard still works without controllers.
            OutputDebugStringA("DirectInput: no game controller support: ");
            OutputDebugStringA(SDL_GetError());
            OutputDebugStringA("\n");
        }
    }
    return true;
}

void CSdlInput::Close()
{
    if (nOpenCount > 0 && --nOpenCount == 0 && bJoystickReady) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        bJoystickReady = false;
    }
}

// SDL cannot list keyboards; a keyboard is always there.
bool CSdlInput::HasKeyboard() { return true; }

bool CSdlInput::ReadKeyboard(BYTE* pKeys)
{
    DInput_GetKeyTable(pKeys);
    return true;
}

bool CSdlInput::HasFocus() { return DInput_HasFocus(); }

std::vector<DInputJoystickInfo> CSdlInput::ListJoysticks()
{
    std::vector<DInputJoystickInfo> list;
    if (!bJoystickReady) {
        return list;
    }
    // Picks up controllers plugged in since the last look, even when no one pumps events.
    SDL_JoystickUpdate();
    int nCount = SDL_NumJoysticks();
    for (int i = 0; i < nCount; ++i) {
        SDL_JoystickID nId = SDL_JoystickGetDeviceInstanceID(i);
        if (nId < 0) {
            continue;
        }
        DInputJoystickInfo info;
        info.dwId = (DWORD)nId;
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
        static_assert(sizeof(guid.data) == sizeof(GUID), "GUIDs are 16 bytes");
        std::memcpy(&info.guidProduct, guid.data, sizeof(GUID));
        const char* pszName = SDL_JoystickNameForIndex(i);
        info.strName = pszName != nullptr ? pszName : "Game controller";
        list.push_back(info);
    }
    return list;
}

CJoystickSource* CSdlInput::OpenJoystick(DWORD dwId)
{
    if (!bJoystickReady) {
        return nullptr;
    }
    int nCount = SDL_NumJoysticks();
    for (int i = 0; i < nCount; ++i) {
        if ((DWORD)SDL_JoystickGetDeviceInstanceID(i) != dwId) {
            continue;
        }
        // Each source holds the subsystem, so it may outlive the DirectInput object.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            return nullptr;
        }
        SDL_Joystick* pJoystick = SDL_JoystickOpen(i);
        if (pJoystick == nullptr) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            return nullptr;
        }
        return new CSdlJoystickSource(pJoystick);
    }
    return nullptr;
}

CSdlInput* DInput_GetSystemBackend()
{
    static CSdlInput s_backend;
    return &s_backend;
}
