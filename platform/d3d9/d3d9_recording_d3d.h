// The recording backend's IDirect3D9: reports the options' desktop and hands out
// recording devices.
#pragma once

#include "platform/d3d9/d3d9.h"

class CD3D9Recording : public IDirect3D9 {
public:
    // NULL when the options say Direct3DCreate9 fails.
    static IDirect3D9* Create();

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override;

private:
    CD3D9Recording() = default;
    ~CD3D9Recording() override = default;

    ULONG nRefCount = 1;
};
