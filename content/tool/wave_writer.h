// RIFF WAVE files with a plain 16-byte "fmt " chunk and nothing but the sample data after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// vecSamples is interleaved 16-bit PCM.
bool WriteWave16(const std::string& strFile, uint32_t nChannels, uint32_t nRate,
                 const std::vector<int16_t>& vecSamples);

} // namespace content
