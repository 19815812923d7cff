// A character overlay of 75 rows by 100 columns with a colour per character. Anyone may
// print into it during a frame; the frame loop clears it at the start of every frame and
// draws it over everything at the end of every drawn frame, with the font in slot 255.
#pragma once

#include <vector>

#include "platform/win32/win32_types.h"

class CGraphicsDevice;

#define DEBUG_TEXT_ROWS 75
#define DEBUG_TEXT_COLUMNS 100
#define DEBUG_TEXT_FONT_SLOT 255

// The overlay's own vertex: no specular colour.
struct GlyphVertex {
    float fX, fY, fZ, fRhw;
    DWORD nDiffuse;
    float fU, fV;
};
static_assert(sizeof(GlyphVertex) == 28);

// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1
#define FVF_GLYPHVERTEX 0x144

class CDebugTextScreen {
public:
    CDebugTextScreen();

    // Copies nLength characters of pszText from (nColumn, nRow) on, cut at the right
    // edge and at the end of the text; rows past the bottom print nothing.
    void Print(DWORD nColumn, DWORD nRow, const char* pszText, DWORD nColor, DWORD nLength);
    void Clear();
    // Draws every non-blank cell as one triangle list; draws nothing and sets no state
    // when the screen is empty.
    void Draw(CGraphicsDevice* pDevice);

    std::vector<std::vector<char>> vecChars;
    std::vector<std::vector<DWORD>> vecColors;

private:
    std::vector<GlyphVertex> vecVertices;
    // Rows that Print wrote since the last Clear: a quiet frame then costs nothing to
    // clear or draw.
    bool abRowUsed[DEBUG_TEXT_ROWS] = {};
};
