#include "platform/d3d9/d3d9_gl.h"

IDirect3D9* CD3D9GL::Create()
{
    return nullptr;
}

CD3D9GL::~CD3D9GL() = default;

ULONG CD3D9GL::AddRef()
{
    return ++nRefCount;
}

ULONG CD3D9GL::Release()
{
    ULONG nLeft = --nRefCount;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT CD3D9GL::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    (void)Adapter;
    (void)pMode;
    return D3DERR_NOTAVAILABLE;
}

HRESULT CD3D9GL::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                              D3DPRESENT_PARAMETERS* pPresentationParameters,
                              IDirect3DDevice9** ppReturnedDeviceInterface)
{
    (void)Adapter;
    (void)DeviceType;
    (void)hFocusWindow;
    (void)BehaviorFlags;
    (void)pPresentationParameters;
    if (ppReturnedDeviceInterface) {
        *ppReturnedDeviceInterface = nullptr;
    }
    return D3DERR_NOTAVAILABLE;
}
