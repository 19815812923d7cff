#include "platform/dsound/dsound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dsound/dsound_buffer.h"

std::mutex& DSound_MixerLock()
{
    static std::mutex s_lock;
    return s_lock;
}

void CDSoundMixer::Add(CDSoundBuffer* pBuffer)
{
    aBuffers.push_back(pBuffer);
}

void CDSoundMixer::Remove(CDSoundBuffer* pBuffer)
{
    aBuffers.erase(std::remove(aBuffers.begin(), aBuffers.end(), pBuffer), aBuffers.end());
}

void CDSoundMixer::OrphanAll()
{
    for (CDSoundBuffer* pBuffer : aBuffers)
        pBuffer->Orphan();
    aBuffers.clear();
}

void CDSoundMixer::Render(int16_t* pOut, DWORD nFrames)
{
    while (nFrames > 0) {
        const DWORD nChunk = std::min(nFrames, MAX_CHUNK_FRAMES);
        const DWORD nSamples = nChunk * DSOUND_MIX_CHANNELS;
        std::fill(afAccumulator, afAccumulator + nSamples, 0.0f);
        for (CDSoundBuffer* pBuffer : aBuffers)
            pBuffer->MixInto(afAccumulator, nChunk);
        if (pOut != nullptr) {
            for (DWORD i = 0; i < nSamples; ++i) {
                const float f = std::clamp(afAccumulator[i], -32768.0f, 32767.0f);
                pOut[i] = static_cast<int16_t>(std::lrint(f));
            }
            pOut += nSamples;
        }
        nFrames -= nChunk;
    }
}
