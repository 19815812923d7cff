/*
 * Wraps DirectSound: the device owns a fixed pool of buffers and a pool of voices, and callers
 * refer to a buffer by its index in the pool. CSoundDevice::Create has to succeed first, because
 * it hands each buffer the owner pointer through which DirectSound is reached. A buffer is then
 * created in a free entry, filled by lock and copy, and released back to empty. Whether an entry
 * is free is told by a null pBuffer alone.
 */
#include "framework/sound/sound_device.h"

#include <cstring>

// Static, with frequency, volume and position-notify control, placement deferred.
#define SOUND_BUFFER_FLAGS                                                                                             \
    (DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_LOCDEFER)
#define DSBUFFERDESC_WIN32_SIZE 36

CSoundBuffer::CSoundBuffer() : pBuffer(nullptr), nSize(0), bStream(0), pDevice(nullptr) {}

int32_t CSoundBuffer::Create(const SoundBufferDesc& desc)
{
    if (pBuffer != nullptr || pDevice == nullptr || pDevice->pDS == nullptr) {
        return SOUNDDEV_E_REFUSED;
    }
    // lpwfxFormat takes a non-const pointer, hence the local copy out of the const desc.
    WAVEFORMATEX wfx = desc.wfx;
    DSBUFFERDESC dsbd;
    memset(&dsbd, 0, sizeof(dsbd));
    dsbd.dwSize = DSBUFFERDESC_WIN32_SIZE;
    dsbd.dwFlags = SOUND_BUFFER_FLAGS;
    // DirectSound accepts SetPan only on a buffer created with pan control, so a stereo sound gets
    // none here.
    if (wfx.nChannels == 1) {
        dsbd.dwFlags |= DSBCAPS_CTRLPAN;
    }
    // Asks for the more exact play cursor, which matters for a stream refilled while it plays.
    if (desc.bStream == 1) {
        dsbd.dwFlags |= DSBCAPS_GETCURRENTPOSITION2;
    }
    dsbd.dwBufferBytes = desc.nSize;
    dsbd.lpwfxFormat = &wfx;
    IDirectSoundBuffer* pNew = nullptr;
    if (FAILED(pDevice->pDS->CreateSoundBuffer(&dsbd, &pNew, nullptr)) || pNew == nullptr) {
        return SOUNDDEV_E_REFUSED;
    }
    pBuffer = pNew;
    nSize = desc.nSize;
    bStream = desc.bStream;
    return SOUNDDEV_OK;
}

int32_t SoundLockCopy(IDirectSoundBuffer* pBuffer, DWORD nOffset, const void* pData, DWORD nSize)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(pBuffer->Lock(nOffset, nSize, &p1, &n1, &p2, &n2, 0))) {
        return SOUNDDEV_E_REFUSED;
    }
    // A lock across the end of the buffer comes back in two parts.
    const uint8_t* pSrc = (const uint8_t*)pData;
    memcpy(p1, pSrc, n1);
    // With a 1000-byte buffer, offset 900 and size 300, n1 is 100 and n2 is 200; p2 is null when
    // nothing wraps.
    if (p2 != nullptr) {
        memcpy(p2, pSrc + n1, n2);
    }
    return FAILED(pBuffer->Unlock(p1, n1, p2, n2)) ? SOUNDDEV_E_REFUSED : SOUNDDEV_OK;
}

int32_t CSoundBuffer::Fill(const void* pData, uint32_t nBytes)
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_REFUSED;
    }
    return SoundLockCopy(pBuffer, 0, pData, nBytes);
}

int32_t CSoundBuffer::Release()
{
    if (pBuffer != nullptr) {
        pBuffer->Release();
        pBuffer = nullptr;
    }
    return SOUNDDEV_OK;
}

bool CSoundBuffer::IsPresent() const { return pBuffer != nullptr; }

CSoundBufferPool::CSoundBufferPool() : pDevice(nullptr) {}

// Overwrites each entry without releasing its pBuffer, so the pool has to be empty when this runs.
void CSoundBufferPool::Init(CSoundDevice* pOwner)
{
    pDevice = pOwner;
    for (CSoundBuffer& buffer : aBuffer) {
        buffer = CSoundBuffer();
        buffer.pDevice = pOwner;
    }
}

int32_t CSoundBufferPool::Create(const SoundBufferDesc& desc)
{
    for (int32_t i = 0; i < SOUND_BUFFER_POOL_SIZE; ++i) {
        if (aBuffer[i].pBuffer == nullptr) {
            // 0 is a valid index, so callers test for a negative result instead of comparing with
            // SOUNDDEV_OK.
            return aBuffer[i].Create(desc) == SOUNDDEV_OK ? i : SOUNDDEV_E_REFUSED;
        }
    }
    return SOUNDDEV_E_POOLFULL;
}

int32_t CSoundBufferPool::Release(int32_t i)
{
    CSoundBuffer* pBuffer = At(i);
    return pBuffer != nullptr ? pBuffer->Release() : SOUNDDEV_E_REFUSED;
}

CSoundBuffer* CSoundBufferPool::At(int32_t i) { return (i >= 0 && i < SOUND_BUFFER_POOL_SIZE) ? &aBuffer[i] : nullptr; }

void CSoundBufferPool::ReleaseAll()
{
    for (CSoundBuffer& buffer : aBuffer) {
        buffer.Release();
    }
}

CSoundPoolSet::CSoundPoolSet() : pDevice(nullptr) {}

void CSoundPoolSet::Init(CSoundDevice* pOwner)
{
    pDevice = pOwner;
    bufferPool.Init(pOwner);
    voicePool.Init(this);
}

CSoundDevice::CSoundDevice() : pDS(nullptr), hWnd(nullptr) {}

int32_t CSoundDevice::Create(HWND hWindow)
{
    hWnd = hWindow;
    if (FAILED(DirectSoundCreate8(nullptr, &pDS, nullptr)) || pDS == nullptr) {
        pDS = nullptr;
        return SOUNDDEV_E_REFUSED;
    }
    if (FAILED(pDS->SetCooperativeLevel(hWindow, DSSCL_EXCLUSIVE))) {
        pDS->Release();
        pDS = nullptr;
        return SOUNDDEV_E_REFUSED;
    }
    // Reached only with a working pDS; a failure above has already put it back to null.
    pools.Init(this);
    return SOUNDDEV_OK;
}

void CSoundDevice::Release()
{
    // Voices and buffers go before the device, so none outlives what it plays on.
    pools.voicePool.ReleaseAll();
    pools.bufferPool.ReleaseAll();
    if (pDS != nullptr) {
        pDS->Release();
        pDS = nullptr;
    }
}
