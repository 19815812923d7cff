/*
 * Opens the OpenGL side of Direct3D 9. Create starts SDL video and returns an object holding one
 * reference. Its CreateDevice turns the window handle into an SDL window, builds the device on it
 * and hands it out only on success. It keeps no pointer to the device afterwards.
 */
#include "platform/d3d9/d3d9_gl.h"

#include <SDL.h>

#include "platform/d3d9/d3d9_gl_device.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/win32_sdl.h"
#include "platform/win32/window.h"

IDirect3D9* CD3D9GL::Create()
{
    if (!Win32_InitVideo()) {
        return nullptr;
    }
    return new CD3D9GL();
}

CD3D9GL::~CD3D9GL() = default;

ULONG CD3D9GL::AddRef() { return ++nRefCount; }

ULONG CD3D9GL::Release()
{
    // The count is copied first because nRefCount no longer exists after the delete.
    ULONG nLeft = --nRefCount;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT CD3D9GL::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    SDL_DisplayMode mode = {};
    // A negative display count becomes a huge UINT and passes the range test, but
    // SDL_GetDesktopDisplayMode then fails, so the result is still an error.
    if (!pMode || Adapter >= (UINT)SDL_GetNumVideoDisplays() || SDL_GetDesktopDisplayMode((int)Adapter, &mode) != 0) {
        return D3DERR_INVALIDCALL;
    }
    pMode->Width = (UINT)mode.w;
    pMode->Height = (UINT)mode.h;
    // 0 when the display does not say.
    pMode->RefreshRate = (UINT)mode.refresh_rate;
    pMode->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
}

HRESULT CD3D9GL::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                              D3DPRESENT_PARAMETERS* pPresentationParameters,
                              IDirect3DDevice9** ppReturnedDeviceInterface)
{
    (void)DeviceType;
    (void)BehaviorFlags;
    if (!ppReturnedDeviceInterface || !pPresentationParameters || Adapter != 0) {
        return D3DERR_INVALIDCALL;
    }
    *ppReturnedDeviceInterface = nullptr;
    HWND hWnd = pPresentationParameters->hDeviceWindow ? pPresentationParameters->hDeviceWindow : hFocusWindow;
    SDL_Window* pWindow = Win32_GetSdlWindow(hWnd);
    if (!pWindow) {
        OutputDebugStringA("D3D9 over GL: CreateDevice needs a window\n");
        return D3DERR_INVALIDCALL;
    }
    // Create may write the chosen back buffer size and presentation interval into the caller's
    // parameters.
    CD3D9GLDevice* pDevice = CD3D9GLDevice::Create(pWindow, pPresentationParameters, D3D9_GetDefaultCaps());
    if (!pDevice) {
        return D3DERR_NOTAVAILABLE;
    }
    pDevice->SetDepthBufferPresent(pPresentationParameters->EnableAutoDepthStencil);
    *ppReturnedDeviceInterface = pDevice;
    return D3D_OK;
}
