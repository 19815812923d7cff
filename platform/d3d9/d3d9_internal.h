// What both backends share behind the interface: draw validation, the Present fault
// hook and the state tables' rules.
#pragma once

#include "platform/d3d9/d3d9.h"

// Vertices a draw of nPrimitives reads; 0 for a type the device does not know.
UINT D3D9_GetDrawVertexCount(D3DPRIMITIVETYPE eType, UINT nPrimitives);

// The checks Direct3D makes before a user-memory draw. Draws of no primitives, of more
// than the caps allow, or whose indices leave [nMinIndex, nMinIndex + nNumVertices) are
// refused, so that no backend reads past the caller's arrays.
HRESULT D3D9_ValidateDrawUP(const D3DCAPS9& caps, D3DPRIMITIVETYPE eType, UINT nPrimitives, const void* pVertices,
                            UINT nStride);
HRESULT D3D9_ValidateDrawIndexedUP(const D3DCAPS9& caps, D3DPRIMITIVETYPE eType, UINT nMinIndex, UINT nNumVertices,
                                   UINT nPrimitives, const void* pIndices, D3DFORMAT eIndexFormat,
                                   const void* pVertices, UINT nStride);

// D3D_OK, or the injected failure once its grace count has run out.
HRESULT D3D9_TakePresentResult();
// The result a valid texture creation gets from the fault set by D3D9_SetCreateTextureFault.
HRESULT D3D9_TakeCreateTextureResult();
