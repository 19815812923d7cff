// The game's Direct3D 9 objects: the interface, the one device of the main window, the
// texture table, the render-state cache and the frame's command list. The game draws
// only pretransformed vertices from user memory.
#pragma once

#include "platform/d3d9/d3d9.h"

class CTextureTable;
class CAuxResourceTable;
class CAuxResourcePairTable;
class CRenderStateCache;
class CCommandList;

struct GraphicsDeviceParams {
    HWND hWnd;
    HINSTANCE hInstance;
    DWORD nWidth; // back buffer in full screen
    DWORD nHeight;
    LONG bFullScreen;
    LONG bSync; // in and out: Create clears it when the display does not run at 60 Hz
    DWORD nTextureSlots;
};

class CGraphicsDevice {
public:
    CGraphicsDevice();
    ~CGraphicsDevice();

    bool Create(GraphicsDeviceParams* pParams);
    void Release();

    IDirect3DDevice9* GetD3DDevice() const { return pDevice; }
    CRenderStateCache* GetStateCache() const { return pStateCache; }
    CCommandList* GetCommandList() const { return pCommandList; }
    CTextureTable* GetTextureTable() const { return pTextureTable; }
    const D3DCAPS9& GetCaps() const { return caps; }

    HRESULT Present();
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear();
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader);
    HRESULT SetFVF(DWORD nFVF);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE nPrimType, UINT nPrimitiveCount, const void* pVertices, UINT nStride);

    // Through the state cache.
    HRESULT SetRenderState(D3DRENDERSTATETYPE nState, DWORD nValue);
    HRESULT SetTextureStageState(DWORD nStage, D3DTEXTURESTAGESTATETYPE nType, DWORD nValue);
    // Slot -1 unbinds the stage; any other slot goes to the texture table.
    HRESULT SetTexture(DWORD nStage, LONG nSlot);

    BYTE bCreated;
    IDirect3D9* pD3D;
    IDirect3DDevice9* pDevice;
    CTextureTable* pTextureTable;
    CAuxResourceTable* pAuxTable;
    CAuxResourcePairTable* pAuxPairTable;
    CRenderStateCache* pStateCache;
    CCommandList* pCommandList;
    GraphicsDeviceParams params;
    D3DPRESENT_PARAMETERS pp;
    D3DCAPS9 caps;
    BYTE bClearTarget;
    BYTE bClearZ;
    BYTE bClearStencil;
    DWORD nClearColor;
    float fClearZ;
    DWORD nClearStencil;

private:
    CGraphicsDevice(const CGraphicsDevice&) = delete;
    CGraphicsDevice& operator=(const CGraphicsDevice&) = delete;
};
