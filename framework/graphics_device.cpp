/*
 * Sets up Direct3D 9, its device and the helper objects built on them, and wraps the device calls
 * used for drawing. Create has to succeed first: it sets bCreated, and until then the HRESULT
 * wrappers return D3DERR_INVALIDCALL. Render and texture-stage states go through the state cache
 * and texture slots through the texture table, while the other wrappers call the device directly.
 * Release undoes Create and leaves the object ready for another Create.
 */
#include "framework/graphics_device.h"

#include <cstring>

#include "framework/command_list.h"
#include "framework/render_state_cache.h"
#include "framework/texture_table.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"

CGraphicsDevice::CGraphicsDevice()
    : bCreated(0), pD3D(nullptr), pDevice(nullptr), pTextureTable(nullptr), pAuxTable(nullptr), pAuxPairTable(nullptr),
      pStateCache(nullptr), pCommandList(nullptr), bClearTarget(1), bClearZ(1), bClearStencil(0),
      nClearColor(0xFF000000), fClearZ(1.0f), nClearStencil(0)
{
    std::memset(&params, 0, sizeof(params));
    std::memset(&pp, 0, sizeof(pp));
    std::memset(&caps, 0, sizeof(caps));
}

CGraphicsDevice::~CGraphicsDevice() { Release(); }

// Fills pp, creates the device and then the helpers. pParams->bSync may come back cleared, so the
// caller has to read it again before choosing how to pace frames. A second call without a Release
// between returns false and changes nothing.
bool CGraphicsDevice::Create(GraphicsDeviceParams* pParams)
{
    if (bCreated) {
        return false;
    }
    pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (pD3D == nullptr) {
        return false;
    }

    std::memset(&pp, 0, sizeof(pp));
    D3DDISPLAYMODE mode;
    // If the query below fails, the format stays 0, D3DFMT_UNKNOWN, which in windowed mode means
    // the desktop's own format.
    std::memset(&mode, 0, sizeof(mode));
    HRESULT hrMode = pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    // Vertical sync only paces the game correctly at 60 Hz. A full-screen window keeps
    // the desktop's mode here, so the check applies to it too.
    if (FAILED(hrMode) || mode.RefreshRate != 60) {
        // The comparison is exact: a display that reports 59 or 144 Hz loses vertical sync as
        // well.
        pParams->bSync = 0;
    }
    if (pParams->bFullScreen) {
        pp.BackBufferWidth = pParams->nWidth;
        pp.BackBufferHeight = pParams->nHeight;
        pp.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp.hDeviceWindow = pParams->hWnd;
        pp.Windowed = FALSE;
        pp.FullScreen_RefreshRateInHz = 60;
    } else {
        // In windowed mode a size of 0 makes Direct3D take the client area of the window, so
        // nWidth and nHeight count only in full screen.
        pp.BackBufferWidth = 0;
        pp.BackBufferHeight = 0;
        pp.BackBufferFormat = mode.Format;
        // With no device window given, Direct3D presents to the focus window, which is the hWnd
        // passed to CreateDevice.
        pp.hDeviceWindow = nullptr;
        pp.Windowed = TRUE;
        pp.FullScreen_RefreshRateInHz = 0;
    }
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.MultiSampleQuality = 0;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.Flags = 0;
    pp.PresentationInterval = pParams->bSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;

    HRESULT hr = pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, pParams->hWnd,
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &pDevice);
    if (FAILED(hr)) {
        pDevice = nullptr;
        // Second try for adapters that cannot process vertices in hardware; the message below
        // appears only when both tries fail.
        hr = pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, pParams->hWnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &pp, &pDevice);
    }
    if (FAILED(hr)) {
        pDevice = nullptr;
        // bCreated is still 0, so Release would skip this object; the interface has to be let go
        // here.
        pD3D->Release();
        pD3D = nullptr;
        MessageBoxA(nullptr, "D3D9::CreateDeviceに失敗しました。", "Fatal", MB_ICONERROR);
        PostQuitMessage(0);
        return false;
    }

    // The device reports the interval it could keep; without real vertical sync the
    // frame loop must pace itself.
    if (pp.PresentationInterval != D3DPRESENT_INTERVAL_ONE) {
        pParams->bSync = 0;
    }

    // The tables and the cache receive this object in Init, so pDevice has to exist before they
    // are built.
    pTextureTable = new CTextureTable;
    pTextureTable->Init({pParams->nTextureSlots, this});
    pAuxTable = new CAuxResourceTable;
    pAuxTable->Init({16, this});
    pAuxPairTable = new CAuxResourcePairTable;
    pAuxPairTable->Init({16, this});
    pStateCache = new CRenderStateCache;
    pStateCache->Init(this);
    pCommandList = new CCommandList;

    // Copied only now, so that the stored bSync is the final value after both checks above.
    params = *pParams;
    // Set after the helpers are ready: a wrapper called during their Init still returns
    // D3DERR_INVALIDCALL.
    bCreated = 1;

    pDevice->GetDeviceCaps(&caps);
    pDevice->ShowCursor(FALSE);
    return true;
}

void CGraphicsDevice::Release()
{
    // Makes a repeated call harmless, such as the destructor's after an explicit Release, and
    // covers a Create that failed.
    if (!bCreated) {
        return;
    }
    // The helpers go first, while the device they were given in Init is still alive; the device
    // then goes before the interface that created it.
    delete pCommandList;
    pCommandList = nullptr;
    delete pStateCache;
    pStateCache = nullptr;
    delete pTextureTable;
    pTextureTable = nullptr;
    delete pAuxPairTable;
    pAuxPairTable = nullptr;
    delete pAuxTable;
    pAuxTable = nullptr;
    pDevice->Release();
    pDevice = nullptr;
    pD3D->Release();
    pD3D = nullptr;
    bCreated = 0;
}

// Every wrapper refuses to run on a device that was never created, rather than crash.
#define REQUIRE_DEVICE()                                                                                               \
    do {                                                                                                               \
        if (!bCreated) {                                                                                               \
            return D3DERR_INVALIDCALL;                                                                                 \
        }                                                                                                              \
    } while (0)

// Shows the back buffer. The frame loop ends the program on any result other than D3D_OK,
// including the refusal of a device that was never created.
HRESULT CGraphicsDevice::Present()
{
    REQUIRE_DEVICE();
    return pDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

HRESULT CGraphicsDevice::BeginScene()
{
    REQUIRE_DEVICE();
    return pDevice->BeginScene();
}

HRESULT CGraphicsDevice::EndScene()
{
    REQUIRE_DEVICE();
    return pDevice->EndScene();
}

HRESULT CGraphicsDevice::Clear()
{
    REQUIRE_DEVICE();
    DWORD nFlags = 0;
    if (bClearTarget) {
        nFlags |= D3DCLEAR_TARGET;
    }
    if (bClearZ) {
        nFlags |= D3DCLEAR_ZBUFFER;
    }
    // Create asks for a D16 depth buffer, which has no stencil bits. Turning bClearStencil on
    // needs another depth format, or the whole Clear call fails.
    if (bClearStencil) {
        nFlags |= D3DCLEAR_STENCIL;
    }
    // A count of 0 with no rectangles clears the whole viewport.
    return pDevice->Clear(0, nullptr, nFlags, nClearColor, fClearZ, nClearStencil);
}

HRESULT CGraphicsDevice::SetVertexShader(IDirect3DVertexShader9* pShader)
{
    REQUIRE_DEVICE();
    return pDevice->SetVertexShader(pShader);
}

HRESULT CGraphicsDevice::SetFVF(DWORD nFVF)
{
    REQUIRE_DEVICE();
    return pDevice->SetFVF(nFVF);
}

// nPrimitiveCount counts primitives, not vertices: a triangle list of 6 vertices is 2. nStride is
// the size of one vertex in bytes and has to agree with the format set by SetFVF.
HRESULT CGraphicsDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE nPrimType, UINT nPrimitiveCount, const void* pVertices,
                                         UINT nStride)
{
    REQUIRE_DEVICE();
    return pDevice->DrawPrimitiveUP(nPrimType, nPrimitiveCount, pVertices, nStride);
}

HRESULT CGraphicsDevice::SetRenderState(D3DRENDERSTATETYPE nState, DWORD nValue)
{
    REQUIRE_DEVICE();
    return pStateCache->SetRenderState(nState, nValue);
}

HRESULT CGraphicsDevice::SetTextureStageState(DWORD nStage, D3DTEXTURESTAGESTATETYPE nType, DWORD nValue)
{
    REQUIRE_DEVICE();
    return pStateCache->SetTextureStageState(nStage, nType, nValue);
}

HRESULT CGraphicsDevice::SetTexture(DWORD nStage, LONG nSlot)
{
    REQUIRE_DEVICE();
    // Tested before the cast, which would turn -1 into slot 0xFFFFFFFF.
    if (nSlot == -1) {
        return pDevice->SetTexture(nStage, nullptr);
    }
    return pTextureTable->SetTexture(nStage, (DWORD)nSlot);
}
