/*
 * Provides rotation about Z, transformation of a 2D point as (x, y, 0, 1), and normalisation, each
 * returning pOut so that calls can be nested.
 */
#include <cmath>

#include "platform/d3d9/d3dx9.h"

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, FLOAT Angle)
{
    FLOAT c = cosf(Angle);
    FLOAT s = sinf(Angle);
    *pOut = D3DXMATRIX{};
    // With row vectors, a quarter turn takes (1, 0) to about (0, 1).
    pOut->_11 = c;
    pOut->_12 = s;
    pOut->_21 = -s;
    pOut->_22 = c;
    pOut->_33 = 1.0f;
    pOut->_44 = 1.0f;
    return pOut;
}

D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* pOut, const D3DXVECTOR2* pV, const D3DXMATRIX* pM)
{
    FLOAT x = pV->x;
    FLOAT y = pV->y;
    D3DXVECTOR4 out(x * pM->_11 + y * pM->_21 + pM->_41, x * pM->_12 + y * pM->_22 + pM->_42,
                    x * pM->_13 + y * pM->_23 + pM->_43, x * pM->_14 + y * pM->_24 + pM->_44);
    *pOut = out;
    return pOut;
}

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV)
{
    FLOAT fLength = sqrtf(pV->x * pV->x + pV->y * pV->y);
    // Tested exactly against zero to avoid dividing by it.
    if (fLength == 0.0f) {
        *pOut = D3DXVECTOR2(0.0f, 0.0f);
    } else {
        *pOut = D3DXVECTOR2(pV->x / fLength, pV->y / fLength);
    }
    return pOut;
}
