// The samples of a sound effect file, read through the engine's own WAVE stream.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/sound/wave_stream_source.h"

// Empty when the reader refuses the file.
inline std::vector<int16_t> ReadWaveSamples(const char* szFile)
{
    CWaveStreamSource src;
    if (!src.Open(szFile)) {
        return {};
    }
    std::vector<int16_t> vecPcm((size_t)src.info.nDataSize / 2);
    if (!vecPcm.empty()) {
        src.Read(vecPcm.data(), (uint32_t)(vecPcm.size() * 2));
    }
    src.Close();
    return vecPcm;
}
