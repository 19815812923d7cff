/*
 * Keeps a grid of characters and colours that Print fills and Draw turns into textured triangles.
 * Print marks the rows it touches in abRowUsed, and Draw and Clear skip the others. Draw leaves
 * the grid as it is, so text stays until it is overwritten or Clear is called.
 */
#include "framework/debug_text_screen.h"

#include <algorithm>
#include <cstring>

#include "framework/graphics_device.h"

CDebugTextScreen::CDebugTextScreen()
    : vecChars(DEBUG_TEXT_ROWS, std::vector<char>(DEBUG_TEXT_COLUMNS, '\0')),
      vecColors(DEBUG_TEXT_ROWS, std::vector<DWORD>(DEBUG_TEXT_COLUMNS, 0))
{
}

void CDebugTextScreen::Print(DWORD nColumn, DWORD nRow, const char* pszText, DWORD nColor, DWORD nLength)
{
    if (nRow >= DEBUG_TEXT_ROWS || nColumn >= DEBUG_TEXT_COLUMNS || pszText == nullptr) {
        return;
    }
    // The caller's length may run past the text or past the row; neither is read.
    size_t nCount = nLength;
    // At least 1, because the column was checked above. Text past the right edge is cut, not
    // wrapped.
    size_t nRoom = DEBUG_TEXT_COLUMNS - nColumn;
    if (nCount > nRoom) {
        nCount = nRoom;
    }
    // Stops at the terminator or at the limit, whichever comes first: "FPS" with a length of 100
    // gives 3 where the row has room.
    nCount = strnlen(pszText, nCount);
    if (nCount == 0) {
        return;
    }
    abRowUsed[nRow] = true;
    std::memcpy(&vecChars[nRow][nColumn], pszText, nCount);
    for (size_t i = 0; i < nCount; ++i) {
        vecColors[nRow][nColumn + i] = nColor;
    }
}

void CDebugTextScreen::Clear()
{
    for (DWORD r = 0; r < DEBUG_TEXT_ROWS; ++r) {
        if (!abRowUsed[r]) {
            continue;
        }
        std::fill(vecChars[r].begin(), vecChars[r].end(), '\0');
        std::fill(vecColors[r].begin(), vecColors[r].end(), 0);
        abRowUsed[r] = false;
    }
}

void CDebugTextScreen::Draw(CGraphicsDevice* pDevice)
{
    vecVertices.clear();
    // Room for six vertices in each cell, so the inserts below never reallocate.
    vecVertices.reserve((size_t)DEBUG_TEXT_ROWS * DEBUG_TEXT_COLUMNS * 6);

    const float fCell = 1.0f / 16.0f;
    for (DWORD r = 0; r < DEBUG_TEXT_ROWS; ++r) {
        if (!abRowUsed[r]) {
            continue;
        }
        for (DWORD c = 0; c < DEBUG_TEXT_COLUMNS; ++c) {
            // The unsigned type keeps codes above 127 from giving negative texture coordinates.
            BYTE ch = (BYTE)vecChars[r][c];
            if (ch == '\0' || ch == ' ') {
                continue;
            }
            float x = 8.0f * (float)c - 0.5f;
            float y = 8.0f * (float)r - 0.5f;
            // The font is a 16 by 16 grid in code order: 'A' is 65, so column 1 and row 4, or u
            // 0.0625 and v 0.25.
            float u = (float)(ch % 16) / 16.0f;
            float v = (float)(ch / 16) / 16.0f;
            DWORD nColor = vecColors[r][c];
            // Two triangles that share the diagonal from top right to bottom left, both wound the
            // same way.
            const GlyphVertex aQuad[6] = {
                {x, y, 0.0f, 1.0f, nColor, u, v},
                {x + 8.0f, y, 0.0f, 1.0f, nColor, u + fCell, v},
                {x, y + 8.0f, 0.0f, 1.0f, nColor, u, v + fCell},
                {x + 8.0f, y + 8.0f, 0.0f, 1.0f, nColor, u + fCell, v + fCell},
                {x, y + 8.0f, 0.0f, 1.0f, nColor, u, v + fCell},
                {x + 8.0f, y, 0.0f, 1.0f, nColor, u + fCell, v},
            };
            vecVertices.insert(vecVertices.end(), aQuad, aQuad + 6);
        }
    }
    // With nothing to show, the device's states are left untouched.
    if (vecVertices.empty()) {
        return;
    }

    // These states are not put back afterwards, so later drawing must set its own. With the depth
    // test off, the text covers what was drawn before it.
    pDevice->SetRenderState(D3DRS_ZENABLE, 0);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // Blending is off, so the alpha test cuts out the glyphs: texels with alpha 8 or less are
    // dropped.
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    pDevice->SetRenderState(D3DRS_ALPHAREF, 8);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    // Alpha comes from the texture alone, so the alpha in a Print colour has no effect.
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    pDevice->SetTexture(0, DEBUG_TEXT_FONT_SLOT);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(FVF_GLYPHVERTEX);
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, (UINT)(vecVertices.size() / 3), vecVertices.data(),
                             sizeof(GlyphVertex));
}
