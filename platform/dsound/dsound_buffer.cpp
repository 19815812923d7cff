#include "platform/dsound/dsound_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dsound/dsound_kernel.h"
#include "platform/dsound/dsound_mixer.h"

namespace {

// Buffers whose device has gone; kept here so they stay accounted for until released.
std::vector<CDSoundBuffer*>& OrphanList()
{
    static std::vector<CDSoundBuffer*> s_aOrphans;
    return s_aOrphans;
}

// Hundredths of a decibel to amplitude; the floor of the range is silence.
float Amplitude(LONG lHundredthsDb)
{
    if (lHundredthsDb <= DSBVOLUME_MIN) {
        return 0.0f;
    }
    if (lHundredthsDb >= 0) {
        return 1.0f;
    }
    return static_cast<float>(std::pow(10.0, lHundredthsDb / 2000.0));
}

HRESULT CheckFormat(const WAVEFORMATEX& wfx)
{
    if (wfx.wFormatTag != WAVE_FORMAT_PCM) {
        return DSERR_BADFORMAT;
    }
    if (wfx.nChannels < 1 || wfx.nChannels > 2) {
        return DSERR_BADFORMAT;
    }
    if (wfx.wBitsPerSample != 8 && wfx.wBitsPerSample != 16) {
        return DSERR_BADFORMAT;
    }
    if (wfx.nSamplesPerSec < DSBFREQUENCY_MIN || wfx.nSamplesPerSec > DSBFREQUENCY_MAX) {
        return DSERR_BADFORMAT;
    }
    if (wfx.nBlockAlign != wfx.nChannels * wfx.wBitsPerSample / 8) {
        return DSERR_BADFORMAT;
    }
    return DS_OK;
}

} // namespace

CDSoundBuffer::CDSoundBuffer(CDSoundMixer* pMixer, std::shared_ptr<CSampleMemory> pMemory)
    : pMixer(pMixer), pMemory(std::move(pMemory))
{
    dwFrequency = this->pMemory->wfx.nSamplesPerSec;
    UpdateStep();
    UpdateGains();
}

HRESULT CDSoundBuffer::Create(CDSoundMixer* pMixer, LPCDSBUFFERDESC pDesc, CDSoundBuffer** ppBuffer)
{
    *ppBuffer = nullptr;
    if (pDesc == nullptr || pDesc->lpwfxFormat == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if (pDesc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        return DSERR_UNSUPPORTED;
    }
    if (pDesc->dwBufferBytes < DSBSIZE_MIN || pDesc->dwBufferBytes > DSBSIZE_MAX) {
        return DSERR_INVALIDPARAM;
    }
    const HRESULT hr = CheckFormat(*pDesc->lpwfxFormat);
    if (FAILED(hr)) {
        return hr;
    }
    // A 3D buffer pans by position, so it cannot also pan by value, nor be stereo.
    if ((pDesc->dwFlags & DSBCAPS_CTRL3D) &&
        ((pDesc->dwFlags & DSBCAPS_CTRLPAN) || pDesc->lpwfxFormat->nChannels != 1)) {
        return DSERR_INVALIDPARAM;
    }
    if (pDesc->dwBufferBytes < pDesc->lpwfxFormat->nBlockAlign) {
        return DSERR_INVALIDPARAM;
    }

    auto pMemory = std::make_shared<CSampleMemory>();
    pMemory->aBytes.assign(pDesc->dwBufferBytes + SAMPLE_PADDING, pDesc->lpwfxFormat->wBitsPerSample == 8 ? 0x80 : 0);
    pMemory->dwBytes = pDesc->dwBufferBytes;
    pMemory->wfx = *pDesc->lpwfxFormat;
    pMemory->wfx.nAvgBytesPerSec = pMemory->wfx.nSamplesPerSec * pMemory->wfx.nBlockAlign;
    pMemory->wfx.cbSize = 0;
    pMemory->dwFlags = pDesc->dwFlags;
    pMemory->nFrames = pDesc->dwBufferBytes / pMemory->wfx.nBlockAlign;

    CDSoundBuffer* pBuffer = new CDSoundBuffer(pMixer, std::move(pMemory));
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    pMixer->Add(pBuffer);
    *ppBuffer = pBuffer;
    return DS_OK;
}

CDSoundBuffer* CDSoundBuffer::Duplicate(CDSoundMixer* pMixer, const CDSoundBuffer& original)
{
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    CDSoundBuffer* pBuffer = new CDSoundBuffer(pMixer, original.pMemory);
    pBuffer->dwFrequency = original.dwFrequency;
    pBuffer->lVolume = original.lVolume;
    pBuffer->lPan = original.lPan;
    pBuffer->UpdateStep();
    pBuffer->UpdateGains();
    pMixer->Add(pBuffer);
    return pBuffer;
}

HRESULT CDSoundBuffer::QueryInterface(REFIID, void** ppvObject)
{
    if (ppvObject != nullptr) {
        *ppvObject = nullptr;
    }
    return E_NOINTERFACE;
}

ULONG CDSoundBuffer::AddRef()
{
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    return ++nRefCount;
}

ULONG CDSoundBuffer::Release()
{
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    const ULONG nLeft = --nRefCount;
    if (nLeft == 0) {
        if (pMixer != nullptr) {
            pMixer->Remove(this);
        } else {
            auto& aOrphans = OrphanList();
            aOrphans.erase(std::remove(aOrphans.begin(), aOrphans.end(), this), aOrphans.end());
        }
        delete this;
    }
    return nLeft;
}

void CDSoundBuffer::Orphan()
{
    pMixer = nullptr;
    bPlaying = false;
    OrphanList().push_back(this);
}

DWORD CDSoundBuffer::PlayCursor() const { return static_cast<DWORD>(nPosition >> 32) * pMemory->wfx.nBlockAlign; }

HRESULT CDSoundBuffer::GetCurrentPosition(LPDWORD pdwCurrentPlayCursor, LPDWORD pdwCurrentWriteCursor)
{
    if (pdwCurrentPlayCursor == nullptr && pdwCurrentWriteCursor == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    const DWORD dwPlay = PlayCursor();
    if (pdwCurrentPlayCursor != nullptr) {
        *pdwCurrentPlayCursor = dwPlay;
    }
    if (pdwCurrentWriteCursor != nullptr) {
        // Playing buffers report one mixer piece of headroom, as a device would.
        DWORD dwWrite = dwPlay;
        if (bPlaying) {
            const uint64_t nAhead = (uint64_t(CDSoundMixer::MAX_CHUNK_FRAMES) * nStep >> 32) * pMemory->wfx.nBlockAlign;
            const DWORD dwSize = pMemory->nFrames * pMemory->wfx.nBlockAlign;
            dwWrite = static_cast<DWORD>((dwPlay + nAhead) % dwSize);
        }
        *pdwCurrentWriteCursor = dwWrite;
    }
    return DS_OK;
}

HRESULT CDSoundBuffer::GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, LPDWORD pdwSizeWritten)
{
    const DWORD dwNeeded = sizeof(WAVEFORMATEX);
    if (pwfxFormat == nullptr) {
        if (pdwSizeWritten == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        *pdwSizeWritten = dwNeeded;
        return DS_OK;
    }
    if (dwSizeAllocated < dwNeeded) {
        return DSERR_INVALIDPARAM;
    }
    memcpy(pwfxFormat, &pMemory->wfx, dwNeeded);
    if (pdwSizeWritten != nullptr) {
        *pdwSizeWritten = dwNeeded;
    }
    return DS_OK;
}

HRESULT CDSoundBuffer::GetVolume(LPLONG plVolume)
{
    if (plVolume == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if (!(pMemory->dwFlags & DSBCAPS_CTRLVOLUME)) {
        return DSERR_CONTROLUNAVAIL;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    *plVolume = lVolume;
    return DS_OK;
}

HRESULT CDSoundBuffer::GetPan(LPLONG plPan)
{
    if (plPan == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if (!(pMemory->dwFlags & DSBCAPS_CTRLPAN)) {
        return DSERR_CONTROLUNAVAIL;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    *plPan = lPan;
    return DS_OK;
}

HRESULT CDSoundBuffer::GetFrequency(LPDWORD pdwFrequency)
{
    if (pdwFrequency == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if (!(pMemory->dwFlags & DSBCAPS_CTRLFREQUENCY)) {
        return DSERR_CONTROLUNAVAIL;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    *pdwFrequency = dwFrequency;
    return DS_OK;
}

HRESULT CDSoundBuffer::GetStatus(LPDWORD pdwStatus)
{
    if (pdwStatus == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    DWORD dwStatus = 0;
    if (bPlaying) {
        dwStatus |= DSBSTATUS_PLAYING | DSBSTATUS_LOCSOFTWARE;
        if (bLooping) {
            dwStatus |= DSBSTATUS_LOOPING;
        }
    }
    *pdwStatus = dwStatus;
    return DS_OK;
}

HRESULT CDSoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, LPDWORD pdwAudioBytes1,
                            LPVOID* ppvAudioPtr2, LPDWORD pdwAudioBytes2, DWORD dwFlags)
{
    if (ppvAudioPtr1 == nullptr || pdwAudioBytes1 == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    const DWORD dwSize = pMemory->dwBytes;
    if (dwFlags & DSBLOCK_FROMWRITECURSOR) {
        DWORD dwPlay = 0;
        GetCurrentPosition(nullptr, &dwPlay);
        dwOffset = dwPlay;
    }
    if (dwFlags & DSBLOCK_ENTIREBUFFER) {
        dwBytes = dwSize;
    }
    if (dwOffset >= dwSize || dwBytes == 0 || dwBytes > dwSize) {
        return DSERR_INVALIDPARAM;
    }

    // The caller writes only bytes the mixer has finished with, so no copy is needed.
    BYTE* pData = pMemory->aBytes.data();
    const DWORD dwFirst = std::min(dwBytes, dwSize - dwOffset);
    *ppvAudioPtr1 = pData + dwOffset;
    *pdwAudioBytes1 = dwFirst;
    if (ppvAudioPtr2 != nullptr) {
        *ppvAudioPtr2 = dwFirst < dwBytes ? pData : nullptr;
    }
    if (pdwAudioBytes2 != nullptr) {
        *pdwAudioBytes2 = ppvAudioPtr2 != nullptr ? dwBytes - dwFirst : 0;
    }
    return DS_OK;
}

HRESULT CDSoundBuffer::Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2)
{
    const BYTE* pBegin = pMemory->aBytes.data();
    const BYTE* pEnd = pBegin + pMemory->dwBytes;
    auto inside = [&](LPVOID pv, DWORD dwBytes) {
        const BYTE* p = static_cast<const BYTE*>(pv);
        return p >= pBegin && p <= pEnd && dwBytes <= static_cast<size_t>(pEnd - p);
    };
    if (pvAudioPtr1 == nullptr || !inside(pvAudioPtr1, dwAudioBytes1)) {
        return DSERR_INVALIDPARAM;
    }
    if (pvAudioPtr2 != nullptr && !inside(pvAudioPtr2, dwAudioBytes2)) {
        return DSERR_INVALIDPARAM;
    }
    return DS_OK;
}

HRESULT CDSoundBuffer::Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags)
{
    if (dwReserved1 != 0) {
        return DSERR_INVALIDPARAM;
    }
    if (dwPriority != 0 && !(pMemory->dwFlags & DSBCAPS_LOCDEFER)) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    if (pMixer == nullptr) {
        return DSERR_UNINITIALIZED;
    }
    bPlaying = true;
    bLooping = (dwFlags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT CDSoundBuffer::SetCurrentPosition(DWORD dwNewPosition)
{
    if (dwNewPosition >= pMemory->dwBytes) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    const DWORD dwFrame = std::min(dwNewPosition / pMemory->wfx.nBlockAlign, pMemory->nFrames - 1);
    nPosition = uint64_t(dwFrame) << 32;
    return DS_OK;
}

HRESULT CDSoundBuffer::SetVolume(LONG lNewVolume)
{
    if (!(pMemory->dwFlags & DSBCAPS_CTRLVOLUME)) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (lNewVolume < DSBVOLUME_MIN || lNewVolume > DSBVOLUME_MAX) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    // The engine sets every stream's volume every frame, mostly to what it already is.
    if (lNewVolume != lVolume) {
        lVolume = lNewVolume;
        UpdateGains();
    }
    return DS_OK;
}

HRESULT CDSoundBuffer::SetPan(LONG lNewPan)
{
    if (!(pMemory->dwFlags & DSBCAPS_CTRLPAN)) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (lNewPan < DSBPAN_LEFT || lNewPan > DSBPAN_RIGHT) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    if (lNewPan != lPan) {
        lPan = lNewPan;
        UpdateGains();
    }
    return DS_OK;
}

HRESULT CDSoundBuffer::SetFrequency(DWORD dwNewFrequency)
{
    if (!(pMemory->dwFlags & DSBCAPS_CTRLFREQUENCY)) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (dwNewFrequency == DSBFREQUENCY_ORIGINAL) {
        dwNewFrequency = pMemory->wfx.nSamplesPerSec;
    }
    if (dwNewFrequency < DSBFREQUENCY_MIN || dwNewFrequency > DSBFREQUENCY_MAX) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    dwFrequency = dwNewFrequency;
    UpdateStep();
    return DS_OK;
}

HRESULT CDSoundBuffer::Stop()
{
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    bPlaying = false;
    return DS_OK;
}

HRESULT CDSoundBuffer::Restore() { return DS_OK; }

void CDSoundBuffer::UpdateGains()
{
    // DirectSound's pan law: the far side is attenuated, the near side stays at full level.
    const float fVolume = Amplitude(lVolume);
    nGainLeft = static_cast<int32_t>(std::lrint(fVolume * (lPan > 0 ? Amplitude(-lPan) : 1.0f) * UNITY_GAIN));
    nGainRight = static_cast<int32_t>(std::lrint(fVolume * (lPan < 0 ? Amplitude(lPan) : 1.0f) * UNITY_GAIN));
}

void CDSoundBuffer::UpdateStep() { nStep = (uint64_t(dwFrequency) << 32) / DSOUND_MIX_RATE; }

void CDSoundBuffer::MixInto(int32_t* pAccumulator, DWORD nFrames)
{
    if (!bPlaying) {
        return;
    }
    MixVoice(*pMemory, nPosition, nStep, bLooping, bPlaying, nGainLeft, nGainRight, pAccumulator, nFrames);
}
