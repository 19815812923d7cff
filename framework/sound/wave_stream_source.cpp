#include "framework/sound/wave_stream_source.h"

#include <cstring>

CWaveStreamSource::CWaveStreamSource() : info(), format(), pFile(nullptr), bPlaying(0), bWrapped(0) {}

bool CWaveStreamSource::IsOpen() { return pFile != nullptr; }

bool CWaveStreamSource::HasWrapped() { return bWrapped != 0; }

bool CWaveStreamSource::IsPlaying() { return bPlaying != 0; }

StreamFormat* CWaveStreamSource::GetFormat(StreamFormat* pOut)
{
    *pOut = format;
    return pOut;
}

bool CWaveStreamSource::Open(const char* szFile)
{
    if (ReadWaveInfo(szFile, &info) < 0) {
        return false;
    }
    strFileName = szFile;
    pFile = fopen(szFile, "rb");
    if (pFile == nullptr) {
        return false;
    }
    fseek(pFile, (long)info.nDataOffset, SEEK_SET);
    format.nTag = info.wfx.wFormatTag;
    format.nRate = info.wfx.nSamplesPerSec;
    format.nChannels = info.wfx.nChannels;
    format.nBits = info.wfx.wBitsPerSample;
    return true;
}

bool CWaveStreamSource::Play()
{
    bPlaying = 1;
    return true;
}

bool CWaveStreamSource::Stop()
{
    bPlaying = 0;
    return true;
}

int32_t CWaveStreamSource::Rewind()
{
    bWrapped = 0;
    // Opening the music already put the first MUSIC_BUFFER_BYTES into the stream buffer.
    return fseek(pFile, (long)info.nDataOffset + MUSIC_BUFFER_BYTES, SEEK_SET);
}

bool CWaveStreamSource::Close()
{
    if (pFile != nullptr) {
        fclose(pFile);
    }
    pFile = nullptr;
    return true;
}

void CWaveStreamSource::Idle() {}

// The loop in file offsets, from the doubled frame numbers and the real frame size, and
// kept inside the data chunk; false when there is no usable loop.
bool CWaveStreamSource::GetLoop(long* pStart, long* pEnd) const
{
    if (info.nLoopLength <= 0 || info.nLoopStart < 0) {
        return false;
    }
    const long nFrameBytes = info.wfx.nBlockAlign;
    const long nDataEnd = (long)info.nDataOffset + info.nDataSize;
    long nStart = (long)info.nDataOffset + (long)(info.nLoopStart / 2) * nFrameBytes;
    long nEnd = nStart + (long)(info.nLoopLength / 2) * nFrameBytes;
    if (nEnd > nDataEnd) {
        nEnd = nDataEnd;
    }
    if (nFrameBytes <= 0 || nStart >= nEnd) {
        return false;
    }
    *pStart = nStart;
    *pEnd = nEnd;
    return true;
}

// Reads up to nEnd, zero-filling whatever the file does not give.
uint32_t CWaveStreamSource::ReadPlain(uint8_t* pDst, uint32_t nBytes, long nEnd)
{
    long nPos = ftell(pFile);
    uint32_t nWant = 0;
    if (nPos < nEnd) {
        nWant = (uint32_t)((nEnd - nPos) < (long)nBytes ? (nEnd - nPos) : (long)nBytes);
    }
    size_t nGot = nWant > 0 ? fread(pDst, 1, nWant, pFile) : 0;
    memset(pDst + nGot, 0, nBytes - nGot);
    return (uint32_t)nGot;
}

uint32_t CWaveStreamSource::Read(void* pDst, uint32_t nBytes)
{
    uint8_t* p = (uint8_t*)pDst;
    if (pFile == nullptr) {
        memset(p, 0, nBytes);
        return nBytes;
    }
    long nLoopStart = 0, nLoopEnd = 0;
    if (!GetLoop(&nLoopStart, &nLoopEnd)) {
        ReadPlain(p, nBytes, (long)info.nDataOffset + info.nDataSize);
        return nBytes;
    }
    // As many jumps as the read needs, so a short loop never runs past its end.
    uint32_t nLeft = nBytes;
    while (nLeft > 0) {
        long nPos = ftell(pFile);
        if (nPos >= nLoopEnd) {
            fseek(pFile, nLoopStart, SEEK_SET);
            bWrapped = 1;
            continue;
        }
        uint32_t nChunk = (uint32_t)((nLoopEnd - nPos) < (long)nLeft ? (nLoopEnd - nPos) : (long)nLeft);
        uint32_t nGot = ReadPlain(p, nChunk, nLoopEnd);
        if (nGot < nChunk) {
            // The file ended under the loop: the rest is silence.
            memset(p + nGot, 0, nLeft - nGot);
            break;
        }
        p += nChunk;
        nLeft -= nChunk;
    }
    return nBytes;
}
