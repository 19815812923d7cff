// Music from a RIFF WAVE file, looping between the file's cue or smpl points.
#pragma once

#include <cstdio>
#include <string>

#include "framework/sound/stream_source.h"
#include "framework/sound/wave_reader.h"

// Streams sample data straight from disk: Open reads the header and places pFile at the first
// sample, and its position is then the playback state that Read advances. Rewind needs an open
// file and clears bWrapped, which Read sets when it jumps back.
class CWaveStreamSource : public CStreamSource {
public:
    CWaveStreamSource();

    bool IsOpen() override;
    bool HasWrapped() override;
    bool IsPlaying() override;
    StreamFormat* GetFormat(StreamFormat* pOut) override;
    bool Open(const char* szFile) override;
    bool Play() override;
    bool Stop() override;
    int32_t Rewind() override;
    bool Close() override;
    void Idle() override;
    uint32_t Read(void* pDst, uint32_t nBytes) override;

    WaveInfo info;
    std::string strFileName;
    StreamFormat format;
    FILE* pFile;
    uint8_t bPlaying;
    uint8_t bWrapped;

private:
    bool GetLoop(long* pStart, long* pEnd) const;
    uint32_t ReadPlain(uint8_t* pDst, uint32_t nBytes, long nEnd);
};
