// The DirectSound 8 object: a mixer, and the output that plays it.
#pragma once

#include <memory>

#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_mixer.h"

class CSdlAudioOutput;

class CDirectSound8 final : public IDirectSound8 {
public:
    static HRESULT Create(DSOUND_BACKEND eOutput, CDirectSound8** ppDevice);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC pcDSBufferDesc, LPDIRECTSOUNDBUFFER* ppDSBuffer,
                              LPUNKNOWN pUnkOuter) override;
    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER pDSBufferOriginal,
                                 LPDIRECTSOUNDBUFFER* ppDSBufferDuplicate) override;
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwLevel) override;
    HRESULT Compact() override;

    // Renders from the newest offline device; the lock is taken inside.
    static DWORD RenderOffline(DWORD nFrames, int16_t* pOut);

private:
    CDirectSound8() = default;
    ~CDirectSound8();

    ULONG nRefCount = 1;
    CDSoundMixer mixer;
    std::unique_ptr<CSdlAudioOutput> pOutput;
    bool bOffline = false;
};
