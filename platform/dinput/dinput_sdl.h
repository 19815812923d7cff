// The keyboard feed's SDL side, for platform/ only.
#pragma once

#include <SDL.h>

// Registered with the window layer's event pump by the system backend, so it sees every
// SDL event the pump takes: key events feed the table, window focus events drive the
// foreground rule.
void DInput_HandleSdlEvent(const SDL_Event& event);

// The DIK code of an SDL scancode (its physical key), 0 for keys DirectInput lacks.
unsigned char DInput_DikFromSdlScancode(int nScancode);
