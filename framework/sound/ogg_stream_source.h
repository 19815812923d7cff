// Music from an Ogg Vorbis file through the decoder library, looping between the
// frames named by the "<file>.info" text beside it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "framework/sound/ogg_decoder.h"
#include "framework/sound/stream_source.h"

// Decode errors tolerated within one read before the source gives up and plays silence.
#define OGG_READ_RETRY_LIMIT 16

class COggStreamSource : public CStreamSource {
public:
    COggStreamSource();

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
    int32_t GetReadCallCount() override;
    int32_t GetReadMicroseconds() override;

    std::string strFileName;
    uint8_t bLoop;
    uint32_t nLoopStart;
    uint32_t nLoopEnd;
    StreamFormat format;
    FILE* pFile;
    alignas(WU_OGG_FILE_STATE_ALIGN) uint8_t abDecoderState[OGG_FILE_STATE_BYTES];
    uint8_t bPlaying;
    uint8_t bWrapped;
    int32_t nBitstream;
    std::vector<uint8_t> vecLeftover;
    int32_t nReadCalls;
    int32_t nReadMicroseconds;
    // Set once a read ran out of retries: the music stays silent until stopped.
    uint8_t bFailed;

    // The loop from a ".info" text; nTotalFrames < 0 when the stream's length is unknown.
    void ParseLoopText(const char* pszText, int64_t nTotalFrames);

    static const size_t LOOP_TEXT_LIMIT = 4096;

private:
    void ReadLoopFile(int64_t nTotalFrames);
    void SeekLoopStart();
};
