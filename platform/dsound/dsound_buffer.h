// A secondary sound buffer of the software mixer. Duplicates share one CSampleMemory;
// everything else (position, frequency, volume, pan, play state) is per buffer.
#pragma once

#include <memory>
#include <vector>

#include "platform/dsound/dsound.h"

class CDSoundMixer;

struct CSampleMemory {
    // dwBytes of samples, then SAMPLE_PADDING bytes that wide loads may touch.
    std::vector<BYTE> aBytes;
    DWORD dwBytes;
    WAVEFORMATEX wfx;
    DWORD dwFlags;
    DWORD nFrames;
};

class CDSoundBuffer final : public IDirectSoundBuffer {
public:
    // Checks what DirectSound checks; on success *ppBuffer holds one reference.
    static HRESULT Create(CDSoundMixer* pMixer, LPCDSBUFFERDESC pDesc, CDSoundBuffer** ppBuffer);
    static CDSoundBuffer* Duplicate(CDSoundMixer* pMixer, const CDSoundBuffer& original);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetCurrentPosition(LPDWORD pdwCurrentPlayCursor, LPDWORD pdwCurrentWriteCursor) override;
    HRESULT GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, LPDWORD pdwSizeWritten) override;
    HRESULT GetVolume(LPLONG plVolume) override;
    HRESULT GetPan(LPLONG plPan) override;
    HRESULT GetFrequency(LPDWORD pdwFrequency) override;
    HRESULT GetStatus(LPDWORD pdwStatus) override;
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, LPDWORD pdwAudioBytes1, LPVOID* ppvAudioPtr2,
                 LPDWORD pdwAudioBytes2, DWORD dwFlags) override;
    HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) override;
    HRESULT SetCurrentPosition(DWORD dwNewPosition) override;
    HRESULT SetVolume(LONG lVolume) override;
    HRESULT SetPan(LONG lPan) override;
    HRESULT SetFrequency(DWORD dwFrequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2) override;
    HRESULT Restore() override;

    // The mixer's side; the caller holds the mixer lock.
    void MixInto(int32_t* pAccumulator, DWORD nFrames);
    bool IsPlaying() const { return bPlaying; }
    // The device has gone: the buffer stays valid but never plays again.
    void Orphan();

private:
    CDSoundBuffer(CDSoundMixer* pMixer, std::shared_ptr<CSampleMemory> pMemory);
    ~CDSoundBuffer() = default;

    void UpdateGains();
    void UpdateStep();
    DWORD PlayCursor() const;

    ULONG nRefCount = 1;
    CDSoundMixer* pMixer;
    std::shared_ptr<CSampleMemory> pMemory;
    bool bPlaying = false;
    bool bLooping = false;
    // Frames in 32.32 fixed point, so that resampling never drifts.
    uint64_t nPosition = 0;
    uint64_t nStep = 0;
    DWORD dwFrequency;
    LONG lVolume = DSBVOLUME_MAX;
    LONG lPan = DSBPAN_CENTER;
    // Q15 gains: unity passes samples through unchanged.
    static constexpr int32_t UNITY_GAIN = 32768;
    int32_t nGainLeft = UNITY_GAIN;
    int32_t nGainRight = UNITY_GAIN;
};
