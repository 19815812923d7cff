// Header reader for RIFF WAVE files: PCM format, where the samples are, and an
// optional loop from a "cue " or "smpl" chunk.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/dsound/dsound.h"

#define WAVE_E_OPEN (-1)
#define WAVE_E_NOTRIFF (-2)
#define WAVE_E_FORMAT (-3)

// Loop values are twice the sample-frame numbers that the file holds.
struct WaveInfo {
    int32_t nDataSize;
    WAVEFORMATEX wfx;
    int32_t nLoopStart;
    int32_t nLoopLength;
    uint32_t nDataOffset;
};

// Returns the data size (0 or more) or a WAVE_E_ code.
int32_t ReadWaveInfo(const char* szFile, WaveInfo* pOut);
// The same for a stream open for reading from its start; it is left open.
int32_t ReadWaveInfoStream(FILE* pFile, WaveInfo* pOut);
