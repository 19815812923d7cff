/*
 * Each Execute replays its command's stored values on the device it is given: state blocks through
 * the state cache, indexed draws straight on the Direct3D device, the others through
 * CGraphicsDevice. What one command sets stays in force for those run after it, so sort keys must
 * place state ahead of the draws that need it. Draws store no primitive count but derive it from
 * their vertices or indices.
 */
#include "framework/render_command.h"

#include "framework/graphics_device.h"
#include "framework/render_state_cache.h"

LONG GetPrimitiveCount(D3DPRIMITIVETYPE nPrimType, DWORD nCount)
{
    // Signed, so that a triangle strip of one vertex gives -1 and not 4294967295. Lists drop the
    // remainder: 7 vertices make 2 triangles.
    LONG n = (LONG)nCount;
    switch (nPrimType) {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return n / 2;
    case D3DPT_LINESTRIP:
        return n - 1;
    case D3DPT_TRIANGLELIST:
        return n / 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return n - 2;
    default:
        return 0;
    }
}

namespace {

// The indices that nPrimitives primitives of the type read, the inverse of GetPrimitiveCount.
DWORD IndicesRead(D3DPRIMITIVETYPE nPrimType, DWORD nPrimitives)
{
    // Leftovers are not counted: 7 indices of a triangle list make 2 primitives, which read 6.
    switch (nPrimType) {
    case D3DPT_LINELIST:
        return nPrimitives * 2;
    case D3DPT_LINESTRIP:
        return nPrimitives + 1;
    case D3DPT_TRIANGLELIST:
        return nPrimitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return nPrimitives + 2;
    default:
        return nPrimitives;
    }
}

} // namespace

HRESULT CSetVertexShaderCommand::Execute(CGraphicsDevice* pDevice) { return pDevice->SetVertexShader(pShader); }

HRESULT CSetFvfCommand::Execute(CGraphicsDevice* pDevice) { return pDevice->SetFVF(nFVF); }

HRESULT CTextureListCommand::Execute(CGraphicsDevice* pDevice)
{
    // An empty list succeeds without touching the device.
    HRESULT hr = D3D_OK;
    for (const TextureBinding& binding : vecTextures) {
        hr = pDevice->SetTexture(binding.nStage, binding.nSlot);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return hr;
}

HRESULT CStateBlockCommand::Execute(CGraphicsDevice* pDevice)
{
    CRenderStateCache* pCache = pDevice->GetStateCache();
    HRESULT hr = D3D_OK;
    // A failure leaves the states already set in force; nothing is rolled back.
    for (const RenderStateValue& s : vecRenderStates) {
        hr = pCache->SetRenderState((D3DRENDERSTATETYPE)s.nState, s.nValue);
        if (FAILED(hr)) {
            return hr;
        }
    }
    for (const StageStateValue& s : vecStageStates) {
        hr = pCache->SetTextureStageState(s.nStage, (D3DTEXTURESTAGESTATETYPE)s.nType, s.nValue);
        if (FAILED(hr)) {
            return hr;
        }
    }
    for (const SamplerStateValue& s : vecSamplerStates) {
        hr = pCache->SetSamplerState(s.nSampler, (D3DSAMPLERSTATETYPE)s.nType, s.nValue);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return hr;
}

HRESULT CDrawCommand::Execute(CGraphicsDevice* pDevice)
{
    // A count of 0 or less would reach the device as a huge unsigned count.
    LONG nPrimitives = GetPrimitiveCount(nPrimType, (DWORD)vecVertices.size());
    if (nPrimitives <= 0) {
        return D3D_OK;
    }
    return pDevice->DrawPrimitiveUP(nPrimType, (UINT)nPrimitives, vecVertices.data(), sizeof(ScreenVertex));
}

HRESULT CIndexedDrawCommand::Execute(CGraphicsDevice* pDevice)
{
    LONG nPrimitives = GetPrimitiveCount(nPrimType, (DWORD)vecIndices.size());
    if (nPrimitives <= 0 || vecVertices.empty()) {
        return D3D_OK;
    }
    IDirect3DDevice9* pD3DDevice = pDevice->GetD3DDevice();
    if (pD3DDevice == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Trailing indices past the last primitive are never read, so they may hold anything.
    DWORD nRead = IndicesRead(nPrimType, (DWORD)nPrimitives);
    // An index equal to the vertex count is already one too far: with 4 vertices, 3 is the last
    // valid index. One bad index refuses the whole draw, which would otherwise read beyond the
    // vertex array.
    for (DWORD i = 0; i < nRead; ++i) {
        if (vecIndices[i] >= vecVertices.size()) {
            return D3DERR_INVALIDCALL;
        }
    }
    // Vertices and indices come straight from the vectors, without buffers. Direct3D clears stream
    // 0 and the index buffer binding after such a draw.
    return pD3DDevice->DrawIndexedPrimitiveUP(nPrimType, 0, (UINT)vecVertices.size(), (UINT)nPrimitives,
                                              vecIndices.data(), D3DFMT_INDEX16, vecVertices.data(),
                                              sizeof(ScreenVertex));
}
