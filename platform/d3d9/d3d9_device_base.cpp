/*
 * Keeps the device state that does not depend on how a backend draws: render, stage and sampler
 * values, bound textures, the scene flag and the reference count. Setters check their arguments
 * and then store the value, and getters return what was stored. The Check methods only judge
 * arguments, leaving the clearing or creating to their caller. Bound textures are held by
 * reference from SetTexture until they are replaced or unbound.
 */
#include "platform/d3d9/d3d9_device_base.h"

#include "platform/d3d9/d3d9_internal.h"

// The count starts at 1 for the creator, whose Release destroys the device if nobody else holds
// it.
CD3D9DeviceBase::CD3D9DeviceBase(const D3DCAPS9& caps)
    : caps(caps), nReads(0), nRefCount(1), bInScene(FALSE), bCursorShown(TRUE)
{
    D3D9_GetDefaultState(&state);
}

CD3D9DeviceBase::~CD3D9DeviceBase() { UnbindAllTextures(); }

void CD3D9DeviceBase::UnbindAllTextures()
{
    // The loop variable is a reference to the slot, so nulling it clears the binding itself and a
    // second pass releases nothing.
    for (IDirect3DBaseTexture9*& pTexture : state.apTexture) {
        if (pTexture) {
            pTexture->Release();
            pTexture = nullptr;
        }
    }
}

ULONG CD3D9DeviceBase::AddRef() { return ++nRefCount; }

ULONG CD3D9DeviceBase::Release()
{
    // The count is copied first because the member no longer exists after the delete.
    ULONG nLeft = --nRefCount;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT CD3D9DeviceBase::GetDeviceCaps(D3DCAPS9* pCaps)
{
    if (!pCaps) {
        return D3DERR_INVALIDCALL;
    }
    *pCaps = caps;
    return D3D_OK;
}

BOOL CD3D9DeviceBase::ShowCursor(BOOL bShow)
{
    BOOL bWas = bCursorShown;
    // Any nonzero argument is stored as TRUE, so the value returned next time is exactly TRUE or
    // FALSE.
    bCursorShown = bShow ? TRUE : FALSE;
    return bWas;
}

HRESULT CD3D9DeviceBase::BeginScene()
{
    // Scenes do not nest: a second BeginScene fails until EndScene has run, and EndScene fails
    // without an open scene.
    if (bInScene) {
        return D3DERR_INVALIDCALL;
    }
    bInScene = TRUE;
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::EndScene()
{
    if (!bInScene) {
        return D3DERR_INVALIDCALL;
    }
    bInScene = FALSE;
    return D3D_OK;
}

// Null rectangles are accepted when Count is 0. Z must lie within 0 to 1 even if Flags does not
// ask for a depth clear.
HRESULT CD3D9DeviceBase::CheckClear(DWORD Count, const D3DRECT* pRects, DWORD Flags, float Z) const
{
    // The depth buffer is D16: there is no stencil to clear.
    if ((Count > 0 && !pRects) || (Flags & D3DCLEAR_STENCIL) || Z < 0.0f || Z > 1.0f) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::CheckCreateTexture(UINT Width, UINT Height, UINT Levels, D3DFORMAT Format) const
{
    // Levels may be 0 or 1, and each side may equal the caps limit but not exceed it.
    if (Width == 0 || Height == 0 || Width > caps.MaxTextureWidth || Height > caps.MaxTextureHeight || Levels > 1 ||
        Format != D3DFMT_A8R8G8B8) {
        return D3DERR_INVALIDCALL;
    }
    // This comes last so that a call refused above does not use up the injected fault's grace.
    return D3D9_TakeCreateTextureResult();
}

HRESULT CD3D9DeviceBase::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    // State is used as an array index below, so undefined values must be turned away first.
    if (!D3D9_IsRenderStateDefined((DWORD)State)) {
        return D3DERR_INVALIDCALL;
    }
    state.anRender[State] = Value;
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    // Reads are counted before the arguments are checked, so refused ones count too. The other
    // getters for changeable state do the same.
    ++nReads;
    if (!pValue || !D3D9_IsRenderStateDefined((DWORD)State)) {
        return D3DERR_INVALIDCALL;
    }
    *pValue = state.anRender[State];
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    // Both indices are checked before the table is touched, and a refused call leaves the stored
    // state unchanged.
    if (Stage >= D3D9_STAGE_COUNT || !D3D9_IsTextureStageStateDefined((DWORD)Type)) {
        return D3DERR_INVALIDCALL;
    }
    state.anTextureStage[Stage][Type] = Value;
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue)
{
    ++nReads;
    if (!pValue || Stage >= D3D9_STAGE_COUNT || !D3D9_IsTextureStageStateDefined((DWORD)Type)) {
        return D3DERR_INVALIDCALL;
    }
    *pValue = state.anTextureStage[Stage][Type];
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    if (Sampler >= D3D9_SAMPLER_COUNT || !D3D9_IsSamplerStateDefined((DWORD)Type)) {
        return D3DERR_INVALIDCALL;
    }
    state.anSampler[Sampler][Type] = Value;
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue)
{
    ++nReads;
    if (!pValue || Sampler >= D3D9_SAMPLER_COUNT || !D3D9_IsSamplerStateDefined((DWORD)Type)) {
        return D3DERR_INVALIDCALL;
    }
    *pValue = state.anSampler[Sampler][Type];
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    // Texture slots are bounded by the sampler count, not by the stage count that limits
    // SetTextureStageState.
    if (Stage >= D3D9_SAMPLER_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    // Binding the same texture again leaves its references alone. Otherwise the new texture gains
    // one before the old one loses its own, and a null pTexture simply empties the slot.
    if (state.apTexture[Stage] != pTexture) {
        if (pTexture) {
            pTexture->AddRef();
        }
        if (state.apTexture[Stage]) {
            state.apTexture[Stage]->Release();
        }
        state.apTexture[Stage] = pTexture;
    }
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture)
{
    ++nReads;
    if (!ppTexture || Stage >= D3D9_SAMPLER_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = state.apTexture[Stage];
    // The caller receives its own reference and must release it. An empty slot hands out null and
    // still succeeds.
    if (*ppTexture) {
        (*ppTexture)->AddRef();
    }
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::SetVertexShader(IDirect3DVertexShader9* pShader)
{
    // No shader objects exist behind this interface: only the fixed pipeline can be chosen.
    if (pShader) {
        return D3DERR_INVALIDCALL;
    }
    // The stored shader is therefore null after every successful call, and GetVertexShader reports
    // that.
    state.pVertexShader = nullptr;
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::GetVertexShader(IDirect3DVertexShader9** ppShader)
{
    ++nReads;
    if (!ppShader) {
        return D3DERR_INVALIDCALL;
    }
    *ppShader = state.pVertexShader;
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::SetFVF(DWORD FVF)
{
    // Any vertex format is accepted here without a check.
    state.nFVF = FVF;
    return D3D_OK;
}

HRESULT CD3D9DeviceBase::GetFVF(DWORD* pFVF)
{
    ++nReads;
    if (!pFVF) {
        return D3DERR_INVALIDCALL;
    }
    *pFVF = state.nFVF;
    return D3D_OK;
}
