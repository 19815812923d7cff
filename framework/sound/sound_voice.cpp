/*
 * Plays sounds by giving each voice its own DirectSound duplicate of a pool buffer. A voice goes
 * from Attach through its settings and Play until Update finds it stopped and releases it. A null
 * pBuffer marks a voice as free, and calls that need the buffer then return an error. For streams,
 * GetFreeBytes and Write treat the buffer as a ring, with nWriteCursor at the next byte to fill.
 * Buffers and the device are reached through pPoolSet, so the pool's Init must come first.
 */
#include "framework/sound/sound_voice.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "framework/sound/sound_device.h"

#define WAVEFORMATEX_BYTES 18
#define SOUND_PI 3.14159265358979323846

// The sine gives a side from 0 to 1, which is spread over DirectSound's range of -10000 to 10000.
// An angle of 32 gives 0.8536, then 17071 - 10000 = 7071; 128, half a turn, lands in the centre
// like 0.
LONG SoundPanFromAngle(float fAngle)
{
    double dSide = 0.5 * std::sin((double)fAngle * 2.0 * SOUND_PI / 256.0) + 0.5;
    return (LONG)(-10000 - (LONG)(dSide * -20000.0));
}

CSoundVoice::CSoundVoice() : pBuffer(nullptr), pPoolSet(nullptr), nBuffer(-1), bLoop(0), bStream(0), nWriteCursor(0) {}

// The voice must be empty, because pBuffer is overwritten without a release. A refusal leaves the
// voice as it was.
int32_t CSoundVoice::Attach(int32_t nBufferIndex)
{
    CSoundBuffer* pSource = pPoolSet->bufferPool.At(nBufferIndex);
    IDirectSound8* pDS = pPoolSet->pDevice->pDS;
    // A slot whose buffer is gone must not be duplicated.
    if (pSource == nullptr || !pSource->IsPresent() || pDS == nullptr) {
        return SOUNDDEV_E_REFUSED;
    }
    IDirectSoundBuffer* pDup = nullptr;
    if (FAILED(pDS->DuplicateSoundBuffer(pSource->pBuffer, &pDup)) || pDup == nullptr) {
        return SOUNDDEV_E_REFUSED;
    }
    pBuffer = pDup;
    nBuffer = nBufferIndex;
    bStream = pSource->bStream;
    nWriteCursor = 0;
    return SOUNDDEV_OK;
}

int32_t CSoundVoice::Play()
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_NOBUFFER;
    }
    // Only the exact value 1 loops. The flag is read here, so SetLoop on a playing voice takes
    // effect at the next Play.
    return FAILED(pBuffer->Play(0, 0, bLoop == 1 ? DSBPLAY_LOOPING : 0)) ? SOUNDDEV_E_REFUSED : SOUNDDEV_OK;
}

int32_t CSoundVoice::Stop()
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_NOBUFFER;
    }
    return FAILED(pBuffer->Stop()) ? SOUNDDEV_E_REFUSED : SOUNDDEV_OK;
}

// nBuffer and bStream keep their old values, so only pBuffer tells whether the voice is in use.
int32_t CSoundVoice::Release()
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_NOBUFFER;
    }
    pBuffer->Release();
    pBuffer = nullptr;
    return SOUNDDEV_OK;
}

bool CSoundVoice::HasBuffer() const { return pBuffer != nullptr; }

int32_t CSoundVoice::SetVolume(float fDb)
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_NOBUFFER;
    }
    // Rounded, not truncated: the hundredths a table step names must arrive whole.
    LONG lVolume = (LONG)std::lround((double)fDb * 100.0);
    return FAILED(pBuffer->SetVolume(lVolume)) ? SOUNDDEV_E_REFUSED : SOUNDDEV_OK;
}

int32_t CSoundVoice::SetPitch(float fCents)
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_NOBUFFER;
    }
    WAVEFORMATEX wfx = {};
    DWORD nWritten = 0;
    if (FAILED(pBuffer->GetFormat(&wfx, WAVEFORMATEX_BYTES, &nWritten))) {
        // A format block longer than 18 bytes can make the short read fail. Its full size is then
        // asked for and the whole block fetched, but only the common head is kept.
        DWORD nNeeded = 0;
        if (FAILED(pBuffer->GetFormat(nullptr, 0, &nNeeded))) {
            return SOUNDDEV_E_REFUSED;
        }
        // Never read more of the block than was handed back.
        std::vector<uint8_t> block(nNeeded < WAVEFORMATEX_BYTES ? WAVEFORMATEX_BYTES : nNeeded, 0);
        if (FAILED(pBuffer->GetFormat((WAVEFORMATEX*)block.data(), nNeeded, &nWritten))) {
            return SOUNDDEV_E_REFUSED;
        }
        memcpy(&wfx, block.data(), WAVEFORMATEX_BYTES);
    }
    // Worked out from the format's rate, not the current frequency, so repeated calls do not add
    // up: 1200 cents turns 22050 into 44100, and -1200 into 11025.
    DWORD nFrequency = (DWORD)((double)wfx.nSamplesPerSec * std::pow(2.0, (double)fCents / 1200.0));
    return FAILED(pBuffer->SetFrequency(nFrequency)) ? SOUNDDEV_E_REFUSED : SOUNDDEV_OK;
}

int32_t CSoundVoice::SetPan(float fAngle)
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_NOBUFFER;
    }
    return FAILED(pBuffer->SetPan(SoundPanFromAngle(fAngle))) ? SOUNDDEV_E_REFUSED : SOUNDDEV_OK;
}

int32_t CSoundVoice::SetLoop(uint32_t bValue)
{
    bLoop = bValue;
    return SOUNDDEV_OK;
}

uint32_t CSoundVoice::GetRingSize() const
{
    CSoundBuffer* pSource = pPoolSet->bufferPool.At(nBuffer);
    return pSource != nullptr ? pSource->nSize : 0;
}

int32_t CSoundVoice::GetFreeBytes()
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_NOBUFFER;
    }
    if (bStream == 0) {
        return SOUNDDEV_E_NOTSTREAM;
    }
    DWORD nPlay = 0;
    if (FAILED(pBuffer->GetCurrentPosition(&nPlay, nullptr))) {
        return SOUNDDEV_E_REFUSED;
    }
    // Equal cursors count as no room, not as an empty ring.
    if (nPlay >= nWriteCursor) {
        return (int32_t)(nPlay - nWriteCursor);
    }
    // The unsigned difference wraps below zero and the ring size brings it back: play 10000, write
    // 150000 and ring 176400 give 36400.
    return (int32_t)(nPlay - nWriteCursor + GetRingSize());
}

int32_t CSoundVoice::Write(const void* pData, uint32_t nSize)
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_NOBUFFER;
    }
    if (bStream == 0) {
        return SOUNDDEV_E_NOTSTREAM;
    }
    if (SoundLockCopy(pBuffer, nWriteCursor, pData, nSize) != SOUNDDEV_OK) {
        return SOUNDDEV_E_REFUSED;
    }
    uint32_t nRing = GetRingSize();
    // One subtraction is enough while nSize is no larger than the ring: in a ring of 176400,
    // 165375 + 22050 = 187425 becomes 11025.
    nWriteCursor += nSize;
    if (nRing != 0 && nWriteCursor >= nRing) {
        nWriteCursor -= nRing;
    }
    return SOUNDDEV_OK;
}

int32_t CSoundVoice::Update()
{
    if (pBuffer == nullptr) {
        return SOUNDDEV_E_NOBUFFER;
    }
    DWORD nStatus = 0;
    // A voice attached but not yet started also counts as stopped, so Play must come before the
    // next Update. If the status cannot be read, the voice is kept.
    if (SUCCEEDED(pBuffer->GetStatus(&nStatus)) && (nStatus & DSBSTATUS_PLAYING) == 0) {
        Stop();
        Release();
    }
    return SOUNDDEV_OK;
}

CSoundVoicePool::CSoundVoicePool() : pPoolSet(nullptr) {}

// Resets the voices without releasing their buffers, so call ReleaseAll before a second Init.
void CSoundVoicePool::Init(CSoundPoolSet* pOwner)
{
    pPoolSet = pOwner;
    for (CSoundVoice& voice : aVoice) {
        voice = CSoundVoice();
        voice.pPoolSet = pOwner;
    }
}

// Reserves nothing: until Attach succeeds on the voice, the next call returns the same index.
int32_t CSoundVoicePool::FindFree() const
{
    for (int32_t i = 0; i < SOUND_VOICE_POOL_SIZE; ++i) {
        if (aVoice[i].pBuffer == nullptr) {
            return i;
        }
    }
    return -1;
}

void CSoundVoicePool::Release(int32_t i)
{
    CSoundVoice* pVoice = At(i);
    if (pVoice != nullptr && pVoice->HasBuffer()) {
        pVoice->Stop();
        pVoice->Release();
    }
}

CSoundVoice* CSoundVoicePool::At(int32_t i) { return (i >= 0 && i < SOUND_VOICE_POOL_SIZE) ? &aVoice[i] : nullptr; }

void CSoundVoicePool::Update()
{
    for (CSoundVoice& voice : aVoice) {
        if (voice.HasBuffer()) {
            voice.Update();
        }
    }
}

void CSoundVoicePool::ReleaseAll()
{
    for (int32_t i = 0; i < SOUND_VOICE_POOL_SIZE; ++i) {
        Release(i);
    }
}
