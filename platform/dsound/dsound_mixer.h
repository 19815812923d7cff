// The software mixer of one DirectSound device: sums its playing buffers into 16-bit
// stereo at DSOUND_MIX_RATE. One process-wide lock guards every buffer and mixer against
// the audio thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/dsound/dsound_output.h"

class CDSoundBuffer;

std::mutex& DSound_MixerLock();

class CDSoundMixer {
public:
    // All of these expect the mixer lock to be held.
    void Add(CDSoundBuffer* pBuffer);
    void Remove(CDSoundBuffer* pBuffer);
    // Renders interleaved stereo frames and advances every playing buffer.
    void Render(int16_t* pOut, DWORD nFrames);
    // Lets every buffer go on living without the mixer.
    void OrphanAll();

    // Largest piece mixed at once; output devices ask for no more than this per call.
    static constexpr DWORD MAX_CHUNK_FRAMES = 1024;

private:
    std::vector<CDSoundBuffer*> aBuffers;
    int32_t anAccumulator[MAX_CHUNK_FRAMES * DSOUND_MIX_CHANNELS];
};
