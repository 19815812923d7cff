// Volume steps 0-255 in hundredths of a decibel; step 0 is silence.
#pragma once

#include <cstdint>

#define SOUND_VOLUME_STEPS 256

extern const int32_t* const VolumeTableLog;
extern const int32_t* const VolumeTableLinear;
