/*
 * Stages a Direct3D 9 interface whose answers come from one global options record, so a failed
 * interface, a failed device or a chosen desktop mode can be set up before the call. Create reads
 * the options first; CreateDevice then logs the attempt, settles its result and, on success,
 * builds a CD3D9RecordingDevice with the caps held in the options. Options and log are globals
 * shared by all interface objects, so they keep their contents until D3D9Recording_Reset restores
 * the defaults and empties the log.
 */
#include "platform/d3d9/d3d9_recording_d3d.h"
#include "platform/d3d9/d3d9_recording.h"

namespace {

D3D9RecordingOptions MakeDefaultOptions()
{
    D3D9RecordingOptions options = {};
    options.caps = D3D9_GetDefaultCaps();
    options.displayMode = D3DDISPLAYMODE{1920, 1080, 60, D3DFMT_X8R8G8B8};
    return options;
}

D3D9RecordingOptions g_options = MakeDefaultOptions();
std::vector<D3D9CreateDeviceRecord> g_vecCreateLog;

} // namespace

D3D9RecordingOptions& D3D9Recording_GetOptions() { return g_options; }

void D3D9Recording_Reset()
{
    g_options = MakeDefaultOptions();
    g_vecCreateLog.clear();
}

const std::vector<D3D9CreateDeviceRecord>& D3D9Recording_GetCreateDeviceLog() { return g_vecCreateLog; }

IDirect3D9* CD3D9Recording::Create()
{
    if (g_options.bFailDirect3DCreate) {
        return nullptr;
    }
    return new CD3D9Recording();
}

ULONG CD3D9Recording::AddRef() { return ++nRefCount; }

ULONG CD3D9Recording::Release()
{
    // The count is kept in a local because the member is gone once the object deletes itself.
    ULONG nLeft = --nRefCount;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT CD3D9Recording::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    if (Adapter != 0 || !pMode) {
        return D3DERR_INVALIDCALL;
    }
    *pMode = g_options.displayMode;
    return D3D_OK;
}

HRESULT CD3D9Recording::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                     D3DPRESENT_PARAMETERS* pPresentationParameters,
                                     IDirect3DDevice9** ppReturnedDeviceInterface)
{
    // The request is copied before any field is adjusted, so the log and the device's creation
    // record keep a back buffer size of 0 as the caller passed it.
    D3D9CreateDeviceRecord record = {};
    record.nAdapter = Adapter;
    record.eDeviceType = DeviceType;
    record.hFocusWindow = hFocusWindow;
    record.nBehaviorFlags = BehaviorFlags;
    if (pPresentationParameters) {
        record.pp = *pPresentationParameters;
    }
    record.hr = D3D_OK;
    // Bad arguments are tested first and so do not use up a staged failure. With nFailCreateDevice
    // at 2, the next two valid calls give D3DERR_NOTAVAILABLE and the third succeeds.
    if (!ppReturnedDeviceInterface || !pPresentationParameters || Adapter != 0) {
        record.hr = D3DERR_INVALIDCALL;
    } else if (g_options.nFailCreateDevice > 0) {
        --g_options.nFailCreateDevice;
        record.hr = D3DERR_NOTAVAILABLE;
    }
    // Logged ahead of the early return, so failed attempts appear too.
    g_vecCreateLog.push_back(record);
    if (ppReturnedDeviceInterface) {
        *ppReturnedDeviceInterface = nullptr;
    }
    if (FAILED(record.hr)) {
        return record.hr;
    }
    // A windowed device takes the client size for a back buffer of 0 x 0.
    if (pPresentationParameters->Windowed) {
        // Width and height are filled in separately: 800 x 0 becomes 800 x 480.
        if (pPresentationParameters->BackBufferWidth == 0) {
            pPresentationParameters->BackBufferWidth = 640;
        }
        if (pPresentationParameters->BackBufferHeight == 0) {
            pPresentationParameters->BackBufferHeight = 480;
        }
    }
    CD3D9RecordingDevice* pDevice = new CD3D9RecordingDevice(g_options.caps);
    pDevice->creation = record;
    pDevice->SetDepthBufferPresent(pPresentationParameters->EnableAutoDepthStencil);
    *ppReturnedDeviceInterface = pDevice;
    return D3D_OK;
}
