/*
 * Sums the attached buffers in 32-bit integers, one chunk at a time, and saturates the result to
 * 16 bits. The list holds plain pointers without references, so a buffer must be removed before it
 * is destroyed.
 */
#include "platform/dsound/dsound_mixer.h"

#include <algorithm>
#include <cstring>

#include "platform/dsound/dsound_buffer.h"

std::mutex& DSound_MixerLock()
{
    static std::mutex s_lock;
    return s_lock;
}

void CDSoundMixer::Add(CDSoundBuffer* pBuffer) { aBuffers.push_back(pBuffer); }

void CDSoundMixer::Remove(CDSoundBuffer* pBuffer)
{
    aBuffers.erase(std::remove(aBuffers.begin(), aBuffers.end(), pBuffer), aBuffers.end());
}

void CDSoundMixer::OrphanAll()
{
    for (CDSoundBuffer* pBuffer : aBuffers) {
        pBuffer->Orphan();
    }
    aBuffers.clear();
}

void CDSoundMixer::Render(int16_t* pOut, DWORD nFrames)
{
    while (nFrames > 0) {
        const DWORD nChunk = std::min(nFrames, MAX_CHUNK_FRAMES);
        const DWORD nSamples = nChunk * DSOUND_MIX_CHANNELS;
        std::fill(anAccumulator, anAccumulator + nSamples, 0);
        for (CDSoundBuffer* pBuffer : aBuffers) {
            pBuffer->MixInto(anAccumulator, nChunk);
        }
        // Without an output the buffers have still been mixed, so they advance as usual.
        if (pOut != nullptr) {
            for (DWORD i = 0; i < nSamples; ++i) {
                // Loud sums saturate instead of wrapping: 30000 + 10000 gives 32767.
                pOut[i] = static_cast<int16_t>(std::clamp(anAccumulator[i], -32768, 32767));
            }
            pOut += nSamples;
        }
        nFrames -= nChunk;
    }
}
