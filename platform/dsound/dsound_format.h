// A PCM WAVEFORMATEX with its derived fields filled in.
#pragma once

#include "platform/dsound/dsound.h"

inline WAVEFORMATEX DSound_MakePcmFormat(WORD nChannels, WORD nBits, DWORD nRate)
{
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = nChannels;
    wfx.nSamplesPerSec = nRate;
    wfx.nBlockAlign = static_cast<WORD>(nChannels * nBits / 8);
    wfx.nAvgBytesPerSec = nRate * wfx.nBlockAlign;
    wfx.wBitsPerSample = nBits;
    return wfx;
}
