// The OpenGL backend's IDirect3D9: starts SDL's video subsystem and makes devices that
// draw with OpenGL 3.3 core into a 640x480 framebuffer shown in the focus window.
#pragma once

#include "platform/d3d9/d3d9.h"

class CD3D9GL : public IDirect3D9 {
public:
    // NULL when SDL's video subsystem cannot start.
    static IDirect3D9* Create();

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override;

private:
    CD3D9GL() = default;
    ~CD3D9GL() override;

    ULONG nRefCount = 1;
};
