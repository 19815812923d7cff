// Voices: each plays a duplicate of one pool buffer, sharing its samples, with its own
// position, volume, pitch and pan. Stream voices also keep the ring's write position.
#pragma once

#include <cstdint>

#include "platform/dsound/dsound.h"

#define SOUND_VOICE_POOL_SIZE 48

class CSoundPoolSet;

class CSoundVoice {
public:
    CSoundVoice();

    int32_t Attach(int32_t nBufferIndex);
    int32_t Play();
    int32_t Stop();
    int32_t Release();
    bool HasBuffer() const;
    int32_t SetVolume(float fDb);
    int32_t SetPitch(float fCents);
    int32_t SetPan(float fAngle);
    int32_t SetLoop(uint32_t bValue);
    int32_t GetFreeBytes();
    int32_t Write(const void* pData, uint32_t nSize);
    int32_t Update();

    IDirectSoundBuffer* pBuffer;
    CSoundPoolSet* pPoolSet;
    int32_t nBuffer;
    uint32_t bLoop;
    uint32_t bStream;
    uint32_t nWriteCursor;

private:
    uint32_t GetRingSize() const;
};

class CSoundVoicePool {
public:
    CSoundVoicePool();

    void Init(CSoundPoolSet* pOwner);
    int32_t FindFree() const;
    void Release(int32_t i);
    CSoundVoice* At(int32_t i);
    void Update();
    void ReleaseAll();

    CSoundPoolSet* pPoolSet;
    CSoundVoice aVoice[SOUND_VOICE_POOL_SIZE];
};

// DirectSound's pan from an angle of 256 units a turn: 0 centre, 64 right, -64 left.
LONG SoundPanFromAngle(float fAngle);
