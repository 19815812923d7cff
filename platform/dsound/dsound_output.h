// Where the mixer's output goes, chosen at run time before DirectSoundCreate8: an SDL2
// audio device (the game), an offline output that renders only when asked (tests and the
// headless harness), or none at all (DirectSoundCreate8 then fails and the game is silent).
#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

// The mixer always runs at this rate, 16-bit stereo.
#define DSOUND_MIX_RATE 44100
#define DSOUND_MIX_CHANNELS 2

enum DSOUND_BACKEND {
    DSOUND_BACKEND_SDL = 0,
    DSOUND_BACKEND_OFFLINE = 1,
    DSOUND_BACKEND_NONE = 2,
};

// Takes effect for devices created afterwards. Returns the choice before, for putting back.
DSOUND_BACKEND DSound_SetBackend(DSOUND_BACKEND eKind);
DSOUND_BACKEND DSound_GetBackend();

// Advances the newest live offline device by nFrames, writing interleaved stereo int16
// frames to pOut when it is not NULL. Returns the frames rendered: 0 without such a device.
DWORD DSound_RenderOffline(DWORD nFrames, int16_t* pOut = nullptr);
