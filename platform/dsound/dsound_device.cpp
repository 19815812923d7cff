/*
 * Creates DirectSound devices, hands out their buffers and tears them down again. The chosen
 * backend decides where a device's mixer leads: to an SDL output that the device owns, or nowhere
 * by itself, in which case the device joins a list and RenderOffline draws frames from it on
 * request. Reference counts and that list change only under the process-wide mixer lock. The lock
 * is not recursive and the destructor takes it, so a device must be deleted with the lock free.
 */
#include "platform/dsound/dsound_device.h"

#include <algorithm>
#include <vector>

#include "platform/dsound/dsound_buffer.h"
#include "platform/dsound/dsound_sdl_output.h"

namespace {

// Offline devices, newest last; guarded by the mixer lock.
std::vector<CDirectSound8*>& OfflineDevices()
{
    static std::vector<CDirectSound8*> s_aDevices;
    return s_aDevices;
}

DSOUND_BACKEND g_eOutput = DSOUND_BACKEND_SDL;

} // namespace

// Affects only devices created afterwards; the old value is returned so that a caller can put it
// back.
DSOUND_BACKEND DSound_SetBackend(DSOUND_BACKEND eKind)
{
    DSOUND_BACKEND ePrevious = g_eOutput;
    g_eOutput = eKind;
    return ePrevious;
}

DSOUND_BACKEND DSound_GetBackend() { return g_eOutput; }

DWORD DSound_RenderOffline(DWORD nFrames, int16_t* pOut) { return CDirectSound8::RenderOffline(nFrames, pOut); }

HRESULT DirectSoundCreate8(LPCGUID, LPDIRECTSOUND8* ppDS8, LPUNKNOWN pUnkOuter)
{
    // Checked before all else, because the result is cleared even when a later check fails.
    if (ppDS8 == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *ppDS8 = nullptr;
    if (pUnkOuter != nullptr) {
        return DSERR_NOAGGREGATION;
    }
    CDirectSound8* pDevice = nullptr;
    const HRESULT hr = CDirectSound8::Create(g_eOutput, &pDevice);
    if (SUCCEEDED(hr)) {
        *ppDS8 = pDevice;
    }
    return hr;
}

HRESULT CDirectSound8::Create(DSOUND_BACKEND eOutput, CDirectSound8** ppDevice)
{
    *ppDevice = nullptr;
    if (eOutput == DSOUND_BACKEND_NONE) {
        return DSERR_NODRIVER;
    }
    CDirectSound8* pDevice = new CDirectSound8();
    if (eOutput == DSOUND_BACKEND_OFFLINE) {
        pDevice->bOffline = true;
        std::lock_guard<std::mutex> guard(DSound_MixerLock());
        OfflineDevices().push_back(pDevice);
    } else {
        pDevice->pOutput = CSdlAudioOutput::Open(&pDevice->mixer);
        if (pDevice->pOutput == nullptr) {
            // The destructor takes the mixer lock, which is why the lock is held only in the
            // offline branch and not here.
            delete pDevice;
            return DSERR_NODRIVER;
        }
    }
    *ppDevice = pDevice;
    return DS_OK;
}

CDirectSound8::~CDirectSound8()
{
    // The output goes first, so that no callback runs while the buffers are let go.
    pOutput.reset();
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    if (bOffline) {
        auto& aDevices = OfflineDevices();
        aDevices.erase(std::remove(aDevices.begin(), aDevices.end(), this), aDevices.end());
    }
    // The game lets the device go while it still holds buffers; they outlive it, silent.
    mixer.OrphanAll();
}

DWORD CDirectSound8::RenderOffline(DWORD nFrames, int16_t* pOut)
{
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    auto& aDevices = OfflineDevices();
    // With no offline device, pOut is left untouched and the caller learns it from the count of 0.
    if (aDevices.empty()) {
        return 0;
    }
    aDevices.back()->mixer.Render(pOut, nFrames);
    return nFrames;
}

HRESULT CDirectSound8::QueryInterface(REFIID, void** ppvObject)
{
    if (ppvObject != nullptr) {
        *ppvObject = nullptr;
    }
    return E_NOINTERFACE;
}

ULONG CDirectSound8::AddRef()
{
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    return ++nRefCount;
}

ULONG CDirectSound8::Release()
{
    ULONG nLeft;
    {
        // The scope ends before the delete, since the destructor locks the same mutex and would
        // otherwise deadlock.
        std::lock_guard<std::mutex> guard(DSound_MixerLock());
        nLeft = --nRefCount;
    }
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT CDirectSound8::CreateSoundBuffer(LPCDSBUFFERDESC pcDSBufferDesc, LPDIRECTSOUNDBUFFER* ppDSBuffer,
                                         LPUNKNOWN pUnkOuter)
{
    if (ppDSBuffer == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *ppDSBuffer = nullptr;
    if (pUnkOuter != nullptr) {
        return DSERR_NOAGGREGATION;
    }
    CDSoundBuffer* pBuffer = nullptr;
    const HRESULT hr = CDSoundBuffer::Create(&mixer, pcDSBufferDesc, &pBuffer);
    if (SUCCEEDED(hr)) {
        *ppDSBuffer = pBuffer;
    }
    return hr;
}

HRESULT CDirectSound8::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER pDSBufferOriginal,
                                            LPDIRECTSOUNDBUFFER* ppDSBufferDuplicate)
{
    if (ppDSBufferDuplicate == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *ppDSBufferDuplicate = nullptr;
    // The cast gives null both for a null argument and for a buffer of some other implementation,
    // so one test rejects both. The duplicate joins this device's mixer.
    const auto* pOriginal = dynamic_cast<const CDSoundBuffer*>(pDSBufferOriginal);
    if (pOriginal == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *ppDSBufferDuplicate = CDSoundBuffer::Duplicate(&mixer, *pOriginal);
    return DS_OK;
}

HRESULT CDirectSound8::SetCooperativeLevel(HWND, DWORD dwLevel)
{
    // Only the range is checked; the level is not stored and changes nothing in the mixing.
    if (dwLevel < DSSCL_NORMAL || dwLevel > DSSCL_WRITEPRIMARY) {
        return DSERR_INVALIDPARAM;
    }
    return DS_OK;
}

HRESULT CDirectSound8::Compact() { return DS_OK; }
