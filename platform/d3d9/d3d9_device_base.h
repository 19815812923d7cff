// The state machine both devices share: every state Direct3D 9 defines, with its
// defaults and its checks, the bound textures (held by reference) and the scene.
// The backends add what they do with it.
#pragma once

#include "platform/d3d9/d3d9_state.h"

class CD3D9DeviceBase : public IDirect3DDevice9 {
public:
    explicit CD3D9DeviceBase(const D3DCAPS9& caps);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    BOOL ShowCursor(BOOL bShow) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9** ppShader) override;
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT GetFVF(DWORD* pFVF) override;

    // Without an automatic depth buffer a device starts with depth testing off.
    void SetDepthBufferPresent(BOOL bPresent) { state.anRender[D3DRS_ZENABLE] = bPresent ? D3DZB_TRUE : D3DZB_FALSE; }

    const D3DCAPS9& GetCaps() const { return caps; }
    const D3D9DeviceState& GetState() const { return state; }
    BOOL IsInScene() const { return bInScene; }
    BOOL IsCursorShown() const { return bCursorShown; }
    UINT GetRefCount() const { return nRefCount; }
    UINT GetReadCount() const { return nReads; }

protected:
    ~CD3D9DeviceBase() override;
    // The textures go before the derived device does, while its resources still exist.
    void UnbindAllTextures();
    HRESULT CheckClear(DWORD Count, const D3DRECT* pRects, DWORD Flags, float Z) const;
    // Textures hold one level of A8R8G8B8.
    HRESULT CheckCreateTexture(UINT Width, UINT Height, UINT Levels, D3DFORMAT Format) const;

    D3DCAPS9 caps;
    D3D9DeviceState state;
    UINT nReads;

private:
    ULONG nRefCount;
    BOOL bInScene;
    BOOL bCursorShown;
};
