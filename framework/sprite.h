// Sprite records (named rectangles of texture coordinates), animation frames that chain
// them with a drawn size and a duration, and the quad builders that turn a centre, a
// size, an optional angle and a sprite into four ScreenVertex corners.
#pragma once

#include "framework/screen_vertex.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/win32_types.h"

// The label is UTF-8, which needs more bytes than the 32 of a Shift-JIS label.
#define SPRITE_NAME_SIZE 48

struct SpriteRecord {
    char szName[SPRITE_NAME_SIZE];
    float fU0, fV0;
    float fU1, fV1;
};

struct AnimFrameRecord {
    const SpriteRecord* pSprite;
    float fWidth, fHeight;
    DWORD nDuration;
    // NULL: the frame is held for ever.
    const AnimFrameRecord* pNext;
};

struct AnimCursor {
    DWORD nFrame;
    const AnimFrameRecord* pFrame;
};

// Advances by one step; a frame lasts nDuration steps (at least one).
void StepAnimation(AnimCursor* pCursor);

void GetSpriteUV(const SpriteRecord* pSprite, D3DXVECTOR2* pUV0, D3DXVECTOR2* pUV1);
// The cell of a 16 by 16 glyph font laid out in character-code order.
void GetGlyphUV(char ch, D3DXVECTOR2* pUV0, D3DXVECTOR2* pUV1);

// Each builder writes four vertices to pOut.
void MakeQuad(const D3DXVECTOR2& pos, const D3DXVECTOR2& size, float fZ, float fRhw, DWORD nDiffuse, DWORD nSpecular,
              const SpriteRecord* pSprite, ScreenVertex* pOut);
void MakeRotatedQuad(const D3DXVECTOR2& pos, const D3DXVECTOR2& size, WORD nAngle, float fZ, float fRhw, DWORD nDiffuse,
                     DWORD nSpecular, const SpriteRecord* pSprite, ScreenVertex* pOut);
void MakeAnimQuad(const D3DXVECTOR2& pos, const D3DXVECTOR2& size, float fZ, float fRhw, DWORD nDiffuse,
                  DWORD nSpecular, const AnimCursor* pCursor, ScreenVertex* pOut);
void MakeRotatedAnimQuad(const D3DXVECTOR2& pos, const D3DXVECTOR2& size, WORD nAngle, float fZ, float fRhw,
                         DWORD nDiffuse, DWORD nSpecular, const AnimCursor* pCursor, ScreenVertex* pOut);
