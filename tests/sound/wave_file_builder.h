// Builds RIFF WAVE files chunk by chunk for the reader's tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/scratch_folder.h"

// Test files live in the test program's own scratch folder, so that two test runs never
// share a file and none is left behind.
inline std::string SoundTestPath(const std::string& strName) { return ScratchPath(strName).string(); }

class CWaveFileBuilder {
public:
    CWaveFileBuilder& Raw(const std::string& s)
    {
        vecBytes.insert(vecBytes.end(), s.begin(), s.end());
        return *this;
    }
    CWaveFileBuilder& U16(uint32_t n)
    {
        vecBytes.push_back((uint8_t)n);
        vecBytes.push_back((uint8_t)(n >> 8));
        return *this;
    }
    CWaveFileBuilder& U32(uint32_t n)
    {
        U16(n & 0xFFFF);
        return U16(n >> 16);
    }
    CWaveFileBuilder& Bytes(size_t n, uint8_t b = 0)
    {
        vecBytes.insert(vecBytes.end(), n, b);
        return *this;
    }
    CWaveFileBuilder& Data(const std::vector<uint8_t>& data)
    {
        vecBytes.insert(vecBytes.end(), data.begin(), data.end());
        return *this;
    }
    CWaveFileBuilder& Header() { return Raw("RIFF").U32(0).Raw("WAVE"); }
    CWaveFileBuilder& Fmt(uint32_t nTag, uint32_t nChannels, uint32_t nRate, uint32_t nBits, uint32_t nSize = 16)
    {
        uint32_t nAlign = nChannels * nBits / 8;
        Raw("fmt ").U32(nSize).U16(nTag).U16(nChannels).U32(nRate).U32(nRate * nAlign).U16(nAlign).U16(nBits);
        return Bytes(nSize - 16);
    }
    CWaveFileBuilder& DataChunk(const std::vector<uint8_t>& data)
    {
        return Raw("data").U32((uint32_t)data.size()).Data(data);
    }
    CWaveFileBuilder& Cue(const std::vector<uint32_t>& offsets)
    {
        Raw("cue ").U32(4 + 24 * (uint32_t)offsets.size()).U32((uint32_t)offsets.size());
        for (size_t i = 0; i < offsets.size(); ++i) {
            U32((uint32_t)i).U32(offsets[i]).Raw("data").U32(0).U32(0).U32(offsets[i]);
        }
        return *this;
    }
    CWaveFileBuilder& Smpl(const std::vector<std::pair<uint32_t, uint32_t>>& loops)
    {
        Raw("smpl").U32(36 + 24 * (uint32_t)loops.size()).Bytes(28).U32((uint32_t)loops.size()).U32(0);
        for (auto& loop : loops) {
            U32(0).U32(0).U32(loop.first).U32(loop.second).U32(0).U32(0);
        }
        return *this;
    }

    // Writes the file and returns its path.
    std::string Write(const std::string& strName) const
    {
        std::string strPath = SoundTestPath(strName);
        FILE* pFile = fopen(strPath.c_str(), "wb");
        if (!vecBytes.empty()) {
            fwrite(vecBytes.data(), 1, vecBytes.size(), pFile);
        }
        fclose(pFile);
        return strPath;
    }

    std::vector<uint8_t> vecBytes;
};

// 16-bit PCM samples as little-endian bytes.
inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        bytes.push_back((uint8_t)s);
        bytes.push_back((uint8_t)((uint16_t)s >> 8));
    }
    return bytes;
}

// A ramp whose every sample is distinct, so any slip in the stream shows.
inline std::vector<int16_t> Ramp(size_t nSamples, int nStep = 1)
{
    std::vector<int16_t> samples(nSamples);
    for (size_t i = 0; i < nSamples; ++i) {
        samples[i] = (int16_t)(i * nStep);
    }
    return samples;
}
