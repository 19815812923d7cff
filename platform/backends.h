// Every stand-in's backend, chosen at once: the program entry takes the real ones, the
// headless harness the scripted and recording ones, and each puts back what it found.
// Each stand-in offers the same pair for itself, <Interface>_SetBackend (returning the
// choice it replaced) and <Interface>_GetBackend; nothing outside platform/ and the
// harness calls those piece by piece.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/dinput/dinput_backend.h"
#include "platform/dsound/dsound_output.h"
#include "platform/win32/clock.h"
#include "platform/win32/message_box.h"

class CScriptedInput;

struct PlatformBackends {
    IClock* pClock;
    IDInputBackend* pInput;
    D3D9_BACKEND eGraphics;
    DSOUND_BACKEND eSound;
    MESSAGEBOX_BACKEND eMessageBoxes;

    bool operator==(const PlatformBackends&) const = default;
};

PlatformBackends Platform_GetBackends();
// The system clock, the OpenGL device, the window system's keyboard and SDL joysticks,
// the SDL audio output and real message boxes. Returns what was chosen before.
PlatformBackends Platform_UseRealBackends();
// The given scripted clock and input (kept by the caller while chosen), the recording
// device, the offline sound output and recorded message boxes. Returns what was chosen
// before.
PlatformBackends Platform_UseHeadlessBackends(CScriptedClock* pClock, CScriptedInput* pInput);
void Platform_RestoreBackends(const PlatformBackends& previous);
