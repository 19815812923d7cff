// The pretransformed vertex of every game draw: screen pixels, depth, colours and one
// set of texture coordinates. A sprite is four of them: top-left, top-right,
// bottom-left, bottom-right (a two-triangle strip).
#pragma once

#include "platform/win32/win32_types.h"

struct ScreenVertex {
    float fX, fY, fZ, fRhw;
    DWORD nDiffuse;
    DWORD nSpecular;
    float fU, fV;
};
static_assert(sizeof(ScreenVertex) == 32);

// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1
#define FVF_SCREENVERTEX 0x1C4
