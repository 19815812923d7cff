#include "platform/dinput/dinput_events.h"
#include "platform/dinput/dinput_sdl.h"

void DInput_HandleSdlEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        unsigned char nDik = DInput_DikFromSdlScancode(event.key.keysym.scancode);
        if (nDik != 0) {
            DInput_SetKeyState(nDik, event.type == SDL_KEYDOWN);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            DInput_SetFocus(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            DInput_SetFocus(false);
        }
        break;
    default:
        break;
    }
}
