// Music sources read as the player reads them: three seconds of 22,050-byte reads.
#pragma once

#include <vector>

#include "framework/sound/stream_source.h"
#include "fuzz_support.h"

inline void ReadMusicFor3s(CStreamSource& source)
{
    const uint32_t READ_BYTES = 22050;
    const int READS = 24;
    source.Play();
    std::vector<uint8_t> vecBuffer(READ_BYTES);
    for (int i = 0; i < READS; ++i) {
        FUZZ_CHECK(source.Read(vecBuffer.data(), READ_BYTES) <= READ_BYTES);
    }
    source.Close();
}
