// A music source: opens a music file, reports its PCM format and delivers any number
// of bytes on request, jumping back at its loop end and giving silence after the end.
#pragma once

#include <cstdint>

#include "framework/sound/sound_stream.h"

// The first read after opening, which fills the whole stream buffer: one second of
// 44.1 kHz 16-bit stereo.
#define MUSIC_BUFFER_BYTES 176400

class CStreamSource {
public:
    virtual ~CStreamSource() = default;
    virtual bool IsOpen() = 0;
    virtual bool HasWrapped() = 0;
    virtual bool IsPlaying() = 0;
    virtual StreamFormat* GetFormat(StreamFormat* pOut) = 0;
    virtual bool Open(const char* szFile) = 0;
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual int32_t Rewind() = 0;
    virtual bool Close() = 0;
    virtual void Idle() = 0;
    // Always fills all nBytes and returns nBytes.
    virtual uint32_t Read(void* pDst, uint32_t nBytes) = 0;
    virtual int32_t GetReadCallCount() { return 0; }
    virtual int32_t GetReadMicroseconds() { return 0; }
};
