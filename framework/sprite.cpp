/*
 * Advances sprite animations and builds textured quads in screen space. The animated variants take
 * the sprite from the cursor's current frame and pass it to the plain ones, which work out the
 * corners and leave the vertices to FillQuad. Corners run top left, top right, bottom left, bottom
 * right, the order of a triangle strip.
 */
#include "framework/sprite.h"

#include <cmath>

#include "framework/int_math.h"

void StepAnimation(AnimCursor* pCursor)
{
    const AnimFrameRecord* pFrame = pCursor->pFrame;
    // A frame without a successor is held for good, and its counter stops too.
    if (pFrame == nullptr || pFrame->pNext == nullptr) {
        return;
    }
    ++pCursor->nFrame;
    // With a duration of 3, the third call moves to the next frame; 0 and 1 both move on at every
    // call.
    if (pCursor->nFrame >= pFrame->nDuration) {
        pCursor->pFrame = pFrame->pNext;
        pCursor->nFrame = 0;
    }
}

void GetSpriteUV(const SpriteRecord* pSprite, D3DXVECTOR2* pUV0, D3DXVECTOR2* pUV1)
{
    *pUV0 = D3DXVECTOR2(pSprite->fU0, pSprite->fV0);
    *pUV1 = D3DXVECTOR2(pSprite->fU1, pSprite->fV1);
}

void GetGlyphUV(char ch, D3DXVECTOR2* pUV0, D3DXVECTOR2* pUV1)
{
    // The unsigned cast keeps codes above 127 from giving negative cells. The texture is a 16 by
    // 16 grid: 'A', 0x41, is column 1, row 4, so its UV starts at (0.0625, 0.25).
    BYTE c = (BYTE)ch;
    pUV0->x = (float)(c & 15) / 16.0f;
    pUV0->y = (float)(c >> 4) / 16.0f;
    pUV1->x = pUV0->x + 0.0625f;
    pUV1->y = pUV0->y + 0.0625f;
}

// Truncation toward zero as the game's x86 code did it (out of range: INT_MIN).
static float Trunc32(float f) { return (float)TruncToInt32(f); }

static void FillQuad(const float afX[4], const float afY[4], float fZ, float fRhw, DWORD nDiffuse, DWORD nSpecular,
                     const SpriteRecord* pSprite, ScreenVertex* pOut)
{
    const float afU[4] = {pSprite->fU0, pSprite->fU1, pSprite->fU0, pSprite->fU1};
    const float afV[4] = {pSprite->fV0, pSprite->fV0, pSprite->fV1, pSprite->fV1};
    for (int i = 0; i < 4; ++i) {
        pOut[i].fX = afX[i];
        pOut[i].fY = afY[i];
        pOut[i].fZ = fZ;
        pOut[i].fRhw = fRhw;
        pOut[i].nDiffuse = nDiffuse;
        pOut[i].nSpecular = nSpecular;
        pOut[i].fU = afU[i];
        pOut[i].fV = afV[i];
    }
}

void MakeQuad(const D3DXVECTOR2& pos, const D3DXVECTOR2& size, float fZ, float fRhw, DWORD nDiffuse, DWORD nSpecular,
              const SpriteRecord* pSprite, ScreenVertex* pOut)
{
    // Only the top left corner is truncated, so the quad keeps its exact size: centre 100 and
    // width 33 give 83.5, then 83, so x runs from 82.5 to 115.5. The half pixel lines texels up
    // with Direct3D's pixel centres.
    float x0 = Trunc32(pos.x - size.x * 0.5f) - 0.5f;
    float y0 = Trunc32(pos.y - size.y * 0.5f) - 0.5f;
    float x1 = x0 + size.x;
    float y1 = y0 + size.y;
    const float afX[4] = {x0, x1, x0, x1};
    const float afY[4] = {y0, y0, y1, y1};
    FillQuad(afX, afY, fZ, fRhw, nDiffuse, nSpecular, pSprite, pOut);
}

void MakeRotatedQuad(const D3DXVECTOR2& pos, const D3DXVECTOR2& size, WORD nAngle, float fZ, float fRhw, DWORD nDiffuse,
                     DWORD nSpecular, const SpriteRecord* pSprite, ScreenVertex* pOut)
{
    float hw = size.x * 0.5f;
    float hh = size.y * 0.5f;
    D3DXMATRIX m;
    // The factor is 2 pi / 65536, so a WORD covers one full turn and 16384 is a quarter.
    D3DXMatrixRotationZ(&m, (float)nAngle * 9.587380e-5f);
    D3DXVECTOR2 c1(hw, hh);
    D3DXVECTOR2 c2(-hw, hh);
    D3DXVECTOR4 r1;
    D3DXVECTOR4 r2;
    D3DXVec2Transform(&r1, &c1, &m);
    D3DXVec2Transform(&r2, &c2, &m);

    // Opposite corners mirror each other about the centre, so two rotated vectors give all four.
    // Each corner is truncated separately, so side lengths can shift slightly with the angle.
    const float afX[4] = {Trunc32(pos.x - r1.x) - 0.5f, Trunc32(pos.x - r2.x) - 0.5f, Trunc32(pos.x + r2.x) - 0.5f,
                          Trunc32(pos.x + r1.x) - 0.5f};
    const float afY[4] = {Trunc32(pos.y - r1.y) - 0.5f, Trunc32(pos.y - r2.y) - 0.5f, Trunc32(pos.y + r2.y) - 0.5f,
                          Trunc32(pos.y + r1.y) - 0.5f};
    FillQuad(afX, afY, fZ, fRhw, nDiffuse, nSpecular, pSprite, pOut);
}

void MakeAnimQuad(const D3DXVECTOR2& pos, const D3DXVECTOR2& size, float fZ, float fRhw, DWORD nDiffuse,
                  DWORD nSpecular, const AnimCursor* pCursor, ScreenVertex* pOut)
{
    // The cursor must have a frame here, although StepAnimation accepts one without.
    MakeQuad(pos, size, fZ, fRhw, nDiffuse, nSpecular, pCursor->pFrame->pSprite, pOut);
}

void MakeRotatedAnimQuad(const D3DXVECTOR2& pos, const D3DXVECTOR2& size, WORD nAngle, float fZ, float fRhw,
                         DWORD nDiffuse, DWORD nSpecular, const AnimCursor* pCursor, ScreenVertex* pOut)
{
    MakeRotatedQuad(pos, size, nAngle, fZ, fRhw, nDiffuse, nSpecular, pCursor->pFrame->pSprite, pOut);
}
