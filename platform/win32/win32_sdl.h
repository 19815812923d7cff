// The SDL side of the window stand-in, for the other stand-ins in platform/ only: the
// rest of the program sees window handles and messages, never SDL.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/win32/win32_types.h"

SDL_Window* Win32_GetSdlWindow(HWND hWnd);
HWND Win32_FindWindowBySdlId(uint32_t nWindowId);

// Sees every SDL event the message pump takes, before it is turned into messages, so that
// another stand-in (the keyboard feed) can read it without the window layer knowing it.
typedef void (*Win32RawEventHook)(const SDL_Event& event);
// Returns the hook in place before.
Win32RawEventHook Win32_SetRawEventHook(Win32RawEventHook pHook);

// Puts SDL's message boxes behind MessageBoxA, unless another window system has put its
// own there already.
void Win32_InstallSdlMessageBoxes();
