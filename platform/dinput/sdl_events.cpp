#include <SDL.h>

#include "platform/dinput/dinput_events.h"

void DInput_HandleSdlEvent(const union SDL_Event* pEvent)
{
    if (pEvent == nullptr) {
        return;
    }
    switch (pEvent->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        unsigned char nDik = DInput_DikFromSdlScancode(pEvent->key.keysym.scancode);
        if (nDik != 0) {
            DInput_SetKeyState(nDik, pEvent->type == SDL_KEYDOWN);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (pEvent->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            DInput_SetFocus(true);
        } else if (pEvent->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            DInput_SetFocus(false);
        }
        break;
    default:
        break;
    }
}
