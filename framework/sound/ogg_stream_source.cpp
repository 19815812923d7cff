/*
 * Delivers 16-bit samples from an Ogg Vorbis file through the functions in g_OggDecoder, so
 * BindOggDecoder must have succeeded before Open. Open starts the decoder, takes over the format
 * and reads the loop points. Read then decodes until the request is full, jumps to nLoopStart at
 * the loop end, and fills up with silence when the music ends or decoding fails. Bytes of a frame
 * split by a request wait in vecLeftover for the next Read. Play and Stop only change flags, and
 * Read does not look at bPlaying.
 */
#include "framework/sound/ogg_stream_source.h"

#include <cstring>

#include "platform/win32/clock.h"
#include "platform/win32/debug_output.h"

// Room for one frame of up to 8 channels at 2 bytes a sample.
#define OGG_TAIL_BYTES 16

static size_t OggFileRead(void* p, size_t nSize, size_t nCount, void* pFile)
{
    return fread(p, nSize, nCount, (FILE*)pFile);
}

// The library's 64-bit offset is narrowed to 32 bits, so positions in the file must stay below 2
// GB.
static int OggFileSeek(void* pFile, wu_ogg_int64_t nOffset, int nWhence)
{
    return fseek((FILE*)pFile, (long)(int32_t)nOffset, nWhence);
}

// The library calls this from wu_ov_clear, which is why the code does not call fclose itself once
// the decoder has opened the file.
static int OggFileClose(void* pFile) { return fclose((FILE*)pFile); }

static long OggFileTell(void* pFile) { return ftell((FILE*)pFile); }

COggStreamSource::COggStreamSource()
    : bLoop(0), nLoopStart(0), nLoopEnd(0), format(), pFile(nullptr), abDecoderState(), bPlaying(0), bWrapped(0),
      nBitstream(-1), nReadCalls(0), nReadMicroseconds(0), bFailed(0)
{
}

bool COggStreamSource::IsOpen() { return pFile != nullptr; }

bool COggStreamSource::HasWrapped() { return bWrapped != 0; }

bool COggStreamSource::IsPlaying() { return bPlaying != 0; }

StreamFormat* COggStreamSource::GetFormat(StreamFormat* pOut)
{
    *pOut = format;
    return pOut;
}

// A loop that could never be reached or left plays the music once instead; "0 0"
// keeps its meaning of looping the whole track.
void COggStreamSource::ReadLoopFile(int64_t nTotalFrames)
{
    // Cleared first, so a track without a loop file plays once.
    bLoop = 0;
    nLoopStart = 0;
    nLoopEnd = 0;
    std::string strInfo = strFileName + ".info";
    FILE* pInfo = fopen(strInfo.c_str(), "r");
    if (pInfo == nullptr) {
        return;
    }
    // Two numbers need a few dozen characters; more is not a loop file.
    char acText[LOOP_TEXT_LIMIT + 1];
    const size_t nRead = fread(acText, 1, LOOP_TEXT_LIMIT, pInfo);
    fclose(pInfo);
    // fread adds no terminator; the array has one character more than the limit to hold it.
    acText[nRead] = '\0';
    ParseLoopText(acText, nTotalFrames);
}

void COggStreamSource::ParseLoopText(const char* pszText, int64_t nTotalFrames)
{
    bLoop = 0;
    nLoopStart = 0;
    nLoopEnd = 0;
    int nStart = 0, nEnd = 0;
    int nRead = sscanf(pszText, "%d %d", &nStart, &nEnd);
    if (nRead != 2) {
        OutputDebugStringA("ogg: loop file unreadable, music plays once\n");
        return;
    }
    bool bWholeTrack = (nStart == 0 && nEnd == 0);
    if (!bWholeTrack) {
        // Only the start is checked against the length. With 1000 frames, "200 5000" is accepted
        // and Read jumps back at the end of the stream, while "1000 2000" is refused. A negative
        // total skips this check.
        bool bPastEnd = nTotalFrames >= 0 && (int64_t)nStart >= nTotalFrames;
        if (nStart < 0 || nEnd < 0 || nStart >= nEnd || bPastEnd) {
            OutputDebugStringA("ogg: loop points out of range, music plays once\n");
            return;
        }
    }
    // For "0 0" nLoopEnd stays 0, so the loop-end test in Read is never true and the jump to frame
    // 0 comes at the end of the stream.
    bLoop = 1;
    nLoopStart = (uint32_t)nStart;
    nLoopEnd = (uint32_t)nEnd;
}

bool COggStreamSource::Open(const char* szFile)
{
    strFileName = szFile;
    pFile = fopen(szFile, "rb");
    if (pFile == nullptr) {
        return false;
    }
    if (!IsOggDecoderBound()) {
        fclose(pFile);
        pFile = nullptr;
        return false;
    }
    wu_ov_callbacks callbacks = {OggFileRead, OggFileSeek, OggFileClose, OggFileTell};
    // If this fails the file still belongs to this object and is closed here; once it succeeds the
    // decoder owns it.
    if (g_OggDecoder.wu_ov_open_callbacks(pFile, abDecoderState, nullptr, 0, callbacks) < 0) {
        fclose(pFile);
        pFile = nullptr;
        return false;
    }
    const wu_vorbis_info* pInfo = g_OggDecoder.wu_ov_info(abDecoderState, -1);
    if (pInfo == nullptr) {
        // Also closes the file, through OggFileClose, so pFile is only reset.
        g_OggDecoder.wu_ov_clear(abDecoderState);
        pFile = nullptr;
        return false;
    }
    format.nTag = 1;
    format.nRate = (uint32_t)pInfo->rate;
    format.nChannels = (uint32_t)pInfo->channels;
    // Must agree with Read, which asks the decoder for 2-byte samples and counts channels * 2
    // bytes a frame.
    format.nBits = 16;
    int64_t nTotal = g_OggDecoder.wu_ov_pcm_total(abDecoderState, -1);
    char szLine[64];
    snprintf(szLine, sizeof(szLine), "ov_pcm_total()=%d\n", (int32_t)nTotal);
    OutputDebugStringA(szLine);
    ReadLoopFile(nTotal);
    return true;
}

bool COggStreamSource::Play()
{
    bPlaying = 1;
    return true;
}

// Clearing bFailed lets the next Read try the decoder again. The position in the stream is kept;
// Rewind changes that.
bool COggStreamSource::Stop()
{
    bPlaying = 0;
    bFailed = 0;
    return true;
}

int32_t COggStreamSource::Rewind()
{
    int32_t nResult = g_OggDecoder.wu_ov_raw_seek(abDecoderState, 0);
    bWrapped = 0;
    return nResult;
}

// IsOpen and the loop in Read test pFile, so after this Read no longer calls the decoder.
bool COggStreamSource::Close()
{
    g_OggDecoder.wu_ov_clear(abDecoderState);
    pFile = nullptr;
    return true;
}

void COggStreamSource::Idle() {}

// bWrapped stays set until Rewind.
void COggStreamSource::SeekLoopStart()
{
    g_OggDecoder.wu_ov_pcm_seek(abDecoderState, nLoopStart);
    bWrapped = 1;
}

// Returns nBytes in all cases, so the caller can't tell the end of the music from the result.
uint32_t COggStreamSource::Read(void* pDst, uint32_t nBytes)
{
    nReadCalls = 0;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);

    uint8_t* p = (uint8_t*)pDst;
    uint32_t nLeftover = (uint32_t)vecLeftover.size() < nBytes ? (uint32_t)vecLeftover.size() : nBytes;
    if (nLeftover > 0) {
        memcpy(p, vecLeftover.data(), nLeftover);
        vecLeftover.erase(vecLeftover.begin(), vecLeftover.begin() + nLeftover);
    }
    p += nLeftover;
    uint32_t nRemain = nBytes - nLeftover;

    // Frame numbers step by whole frames; the cut at the loop end uses the stream's own size.
    const uint32_t nFrameBytes = format.nChannels * 2;
    int32_t nFailures = 0;
    bool bDataSinceSeek = true;
    // Before a successful Open the format is zero, the loop is skipped and the buffer is filled
    // with silence.
    while (nRemain > 0 && pFile != nullptr && bFailed == 0 && nFrameBytes != 0) {
        // Less than one frame wanted: decode one frame aside and keep what is over.
        bool bTail = nRemain < nFrameBytes;
        uint8_t abTail[OGG_TAIL_BYTES];
        if (bTail && nFrameBytes > sizeof(abTail)) {
            bFailed = 1;
            break;
        }
        uint8_t* pOut = bTail ? abTail : p;
        // The cap keeps the length positive as an int; the loop fetches the rest.
        int nLength = bTail ? (int)nFrameBytes : (int)(nRemain > 0x40000000u ? 0x40000000u : nRemain);

        int64_t t0 = g_OggDecoder.wu_ov_pcm_tell(abDecoderState);
        // The arguments 0, 2, 1 ask for little-endian, 2-byte, signed samples. The decoder may
        // return fewer bytes than wanted, hence the loop.
        long k = g_OggDecoder.wu_ov_read(abDecoderState, (char*)pOut, nLength, 0, 2, 1, &nBitstream);
        nReadCalls += 1;
        int64_t t1 = g_OggDecoder.wu_ov_pcm_tell(abDecoderState);

        if (k > 0) {
            uint32_t nKept = (uint32_t)k;
            // The positions before and after the call show whether this piece crossed the loop
            // end. In stereo with nLoopEnd 1000, t0 900 and t1 1100, k is 800 bytes; nOver is 100
            // * 4 = 400, so 400 bytes are kept and decoding goes on at nLoopStart.
            if (bLoop && t0 < (int64_t)nLoopEnd && (int64_t)nLoopEnd <= t1) {
                int64_t nOver = (t1 - (int64_t)nLoopEnd) * nFrameBytes;
                nKept = nOver >= k ? 0 : (uint32_t)(k - nOver);
                SeekLoopStart();
            }
            bDataSinceSeek = true;
            // Pieces cut away whole count as failures; otherwise a loop that yields no bytes would
            // keep this going forever.
            if (nKept == 0 && ++nFailures > OGG_READ_RETRY_LIMIT) {
                bFailed = 1;
            }
            if (bTail) {
                uint32_t nGive = nKept < nRemain ? nKept : nRemain;
                memcpy(p, abTail, nGive);
                // Nothing is lost by replacing the contents: the decode loop runs only once
                // vecLeftover has been used up. In stereo with 2 bytes wanted, 4 are decoded, 2
                // handed over and 2 kept here.
                vecLeftover.assign(abTail + nGive, abTail + nKept);
                p += nGive;
                nRemain -= nGive;
            } else {
                p += nKept;
                nRemain -= nKept;
            }
        } else if (k == 0) {
            if (!bLoop) {
                break;
            }
            // Two ends with nothing between: the loop start gives no data either.
            if (!bDataSinceSeek && ++nFailures > OGG_READ_RETRY_LIMIT) {
                bFailed = 1;
            }
            bDataSinceSeek = false;
            SeekLoopStart();
        } else {
            if (bTail) {
                OutputDebugStringA("failed\n");
            }
            // nFailures starts at 0 in each Read and is not reset by good data, so the 17th
            // failure within one call gives up.
            if (++nFailures > OGG_READ_RETRY_LIMIT) {
                OutputDebugStringA("ogg: decoder keeps failing, music silenced\n");
                bFailed = 1;
            }
        }
    }
    // Zero is silence for signed samples.
    memset(p, 0, nRemain);

    LARGE_INTEGER end, frequency;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    // Ticks to microseconds: 30000 ticks at 10000000 a second give 3000.
    nReadMicroseconds =
        frequency.QuadPart > 0 ? (int32_t)((end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart) : 0;
    return nBytes;
}

int32_t COggStreamSource::GetReadCallCount() { return nReadCalls; }

int32_t COggStreamSource::GetReadMicroseconds() { return nReadMicroseconds; }
