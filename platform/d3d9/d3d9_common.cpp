/*
 * Holds what the device backends share: checks on draw arguments and injected failures for Present
 * and CreateTexture. The indexed check builds on the plain one, and both size their data with
 * D3D9_GetDrawVertexCount. Each fault is a global that its Set function replaces and its Take
 * function counts down.
 */
#include <algorithm>

#include "platform/d3d9/d3d9_internal.h"

namespace {

// A call's injected failure: hr once nGrace more calls have succeeded.
struct CallFault {
    HRESULT hr = D3D_OK;
    UINT nGrace = 0;

    // Each call uses up one grace, so it must be made once per otherwise valid operation. With
    // nGrace 2, two calls return D3D_OK and every later one returns hr.
    HRESULT Take()
    {
        if (hr == D3D_OK) {
            return D3D_OK;
        }
        if (nGrace > 0) {
            --nGrace;
            return D3D_OK;
        }
        return hr;
    }
};

CallFault g_presentFault;
CallFault g_createTextureFault;

} // namespace

UINT D3D9_GetDrawVertexCount(D3DPRIMITIVETYPE eType, UINT nPrimitives)
{
    switch (eType) {
    case D3DPT_POINTLIST:
        return nPrimitives;
    case D3DPT_LINELIST:
        return nPrimitives * 2;
    case D3DPT_LINESTRIP:
        return nPrimitives + 1;
    case D3DPT_TRIANGLELIST:
        return nPrimitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return nPrimitives + 2;
    }
    // Zero marks an unknown primitive type, which D3D9_ValidateDrawUP turns into a refusal.
    return 0;
}

HRESULT D3D9_ValidateDrawUP(const D3DCAPS9& caps, D3DPRIMITIVETYPE eType, UINT nPrimitives, const void* pVertices,
                            UINT nStride)
{
    // A negative count passed as unsigned, or one whose vertex count would not fit in 32
    // bits, is refused whatever the caps say.
    const UINT MAX_DRAW_PRIMITIVES = 0x0FFFFFFF;
    // The limit keeps the largest case, three vertices per triangle, at 0x2FFFFFFD.
    if (nPrimitives == 0 || nPrimitives > caps.MaxPrimitiveCount || nPrimitives > MAX_DRAW_PRIMITIVES || !pVertices ||
        nStride == 0 || D3D9_GetDrawVertexCount(eType, nPrimitives) == 0) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT D3D9_ValidateDrawIndexedUP(const D3DCAPS9& caps, D3DPRIMITIVETYPE eType, UINT nMinIndex, UINT nNumVertices,
                                   UINT nPrimitives, const void* pIndices, D3DFORMAT eIndexFormat,
                                   const void* pVertices, UINT nStride)
{
    // The sum is taken in 64 bits so that it cannot wrap past the test. It may reach 0x10000,
    // since 16-bit indices address 65536 vertices.
    if (FAILED(D3D9_ValidateDrawUP(caps, eType, nPrimitives, pVertices, nStride)) || !pIndices ||
        eIndexFormat != D3DFMT_INDEX16 || nNumVertices == 0 || nMinIndex + (uint64_t)nNumVertices > 0x10000) {
        return D3DERR_INVALIDCALL;
    }
    const WORD* pIdx = (const WORD*)pIndices;
    UINT nCount = D3D9_GetDrawVertexCount(eType, nPrimitives);
    // The plain check has ruled out a zero count, so both iterators point at real indices.
    auto [itMin, itMax] = std::minmax_element(pIdx, pIdx + nCount);
    // Every index must lie in the declared range: a minimum of 4 with 3 vertices allows 4 to 6.
    if (*itMin < nMinIndex || *itMax >= nMinIndex + nNumVertices) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

void D3D9_SetPresentFault(HRESULT hr, UINT nAfter) { g_presentFault = CallFault{hr, nAfter}; }

HRESULT D3D9_TakePresentResult() { return g_presentFault.Take(); }

void D3D9_SetCreateTextureFault(HRESULT hr, UINT nAfter) { g_createTextureFault = CallFault{hr, nAfter}; }

HRESULT D3D9_TakeCreateTextureResult() { return g_createTextureFault.Take(); }
