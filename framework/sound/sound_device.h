// The DirectSound layer under the sound engine: the device, a pool of 96 secondary
// buffers that hold sound data, and the pool of voices that play them.
#pragma once

#include <cstdint>

#include "framework/sound/sound_voice.h"
#include "platform/dsound/dsound.h"
#include "platform/win32/win32_types.h"

#define SOUND_BUFFER_POOL_SIZE 96

// Layer results.
#define SOUNDDEV_OK 0
#define SOUNDDEV_E_REFUSED (-1)
#define SOUNDDEV_E_NOBUFFER (-2)
#define SOUNDDEV_E_NOTSTREAM (-3)
#define SOUNDDEV_E_POOLFULL (-3)

class CSoundDevice;

// Lock, copy in, unlock; -1 when the buffer refuses.
int32_t SoundLockCopy(IDirectSoundBuffer* pBuffer, DWORD nOffset, const void* pData, DWORD nSize);

struct SoundBufferDesc {
    uint32_t nSize;
    uint32_t bStream;
    WAVEFORMATEX wfx;
};

class CSoundBuffer {
public:
    CSoundBuffer();

    int32_t Create(const SoundBufferDesc& desc);
    int32_t Fill(const void* pData, uint32_t nSize);
    int32_t Release();
    bool IsPresent() const;

    IDirectSoundBuffer* pBuffer;
    uint32_t nSize;
    uint32_t bStream;
    CSoundDevice* pDevice;
};

class CSoundBufferPool {
public:
    CSoundBufferPool();

    void Init(CSoundDevice* pOwner);
    int32_t Create(const SoundBufferDesc& desc);
    int32_t Release(int32_t i);
    CSoundBuffer* At(int32_t i);
    void ReleaseAll();

    CSoundDevice* pDevice;
    CSoundBuffer aBuffer[SOUND_BUFFER_POOL_SIZE];
};

class CSoundPoolSet {
public:
    CSoundPoolSet();

    void Init(CSoundDevice* pOwner);

    CSoundDevice* pDevice;
    CSoundBufferPool bufferPool;
    CSoundVoicePool voicePool;
};

class CSoundDevice {
public:
    CSoundDevice();

    int32_t Create(HWND hWindow);
    void Release();

    IDirectSound8* pDS;
    CSoundPoolSet pools;
    HWND hWnd;
};
