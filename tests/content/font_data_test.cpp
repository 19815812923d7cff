/*
 * Checks the font picture twice: as texels copied out of the loaded texture, and as pixels on a
 * rendered screen. FontDataTest loads it on the recording backend and tests its cells for ink,
 * clear edges, baseline and legibility at 8 x 8 pixels. FontOnScreenTest repeats the loading on an
 * OpenGL device, draws the glyphs and compares the back buffer with the pictures OverlayGlyph
 * predicts from the texels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_backbuffer.h"
#include "platform/d3d9/d3d9_recording.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/window.h"
#include "tests/platform/test_window.h"

namespace {

const int FONT_SIZE = 512;
// 512 / 32 gives 16 cells a row and 16 rows, one for each of 256 character codes.
const int CELL = 32;
// The debug text shows a cell as 8 x 8 screen pixels.
const int TEXT_PIXELS = 8;
// 32 / 8 = 4 texels to a screen pixel in each direction.
const int STEP = CELL / TEXT_PIXELS;
// Compared with "greater than", so 8 vanishes and 9 shows. The screen test sets the same value as
// the device's alpha reference.
const uint32_t ALPHA_REF = 8;

// The font as the game loads it into slot 255: through D3DX on a device.
class FontDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        D3D9Recording_Reset();
        D3D9_SetBackend(D3D9_BACKEND_RECORDING);
        CreateDevice(nullptr);
    }
    // Shared by both fixtures, so the backend must be chosen before the call. A failed ASSERT
    // leaves only this function, with the later pointers still null.
    void CreateDevice(HWND hWnd)
    {
        pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pD3D, nullptr);
        D3DPRESENT_PARAMETERS pp = {};
        pp.Windowed = TRUE;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, hWnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &pDevice),
                  D3D_OK);
        // One mip level, no filtering and the file's own format, so that the checks see the texels
        // as stored. "info" receives what the file itself says.
        ASSERT_EQ(D3DXCreateTextureFromFileExA(pDevice, "data/font.dds", D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                               &info, nullptr, &pTexture),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        vecTexels.resize(FONT_SIZE * FONT_SIZE);
        for (int y = 0; y < FONT_SIZE; ++y) {
            // Pitch counts bytes and may exceed the 2048 of a row of texels, so each row is
            // located by it and copied separately.
            const uint32_t* pRow = (const uint32_t*)((const uint8_t*)locked.pBits + y * locked.Pitch);
            std::copy(pRow, pRow + FONT_SIZE, vecTexels.begin() + y * FONT_SIZE);
        }
        pTexture->UnlockRect(0);
    }
    void TearDown() override
    {
        // Set-up may have stopped halfway, hence the null checks; the release order is the reverse
        // of creation.
        if (pTexture) {
            pTexture->Release();
        }
        if (pDevice) {
            pDevice->Release();
        }
        if (pD3D) {
            pD3D->Release();
        }
        // The backend choice is not tied to the device, so it is put back for whatever runs next
        // in this process.
        D3D9_SetBackend(D3D9_BACKEND_OPENGL);
    }
    // Finds the cell by code, 16 to a row: 'A' is 65, so row 4, column 1, starting at texel (32,
    // 128). Alpha is the top byte. Coordinates outside 0 to 31 would read a neighbouring cell.
    uint32_t Alpha(int nCode, int x, int y) const
    {
        return vecTexels[((nCode / 16) * CELL + y) * FONT_SIZE + (nCode % 16) * CELL + x] >> 24;
    }
    // A glyph quad starts half a pixel before its first pixel centre, so the centre of pixel
    // i maps to the texel boundary before texel 4i+2, where the point sampler may round
    // either way. *pbSteady tells whether all four texels around it agree.
    bool OverlayPixel(int nCode, int i, int j, bool* pbSteady) const
    {
        // Pixel 0 gives texel 2 and pixel 7 gives texel 30, so the neighbours at -1 below stay
        // inside the cell.
        const int x = STEP * i + STEP / 2, y = STEP * j + STEP / 2;
        const bool bLit = Alpha(nCode, x, y) > ALPHA_REF;
        *pbSteady = (Alpha(nCode, x - 1, y) > ALPHA_REF) == bLit && (Alpha(nCode, x, y - 1) > ALPHA_REF) == bLit &&
                    (Alpha(nCode, x - 1, y - 1) > ALPHA_REF) == bLit;
        return bLit;
    }
    // The 8 x 8 picture of a glyph, one bit a pixel, row by row.
    uint64_t OverlayGlyph(int nCode) const
    {
        uint64_t nBits = 0;
        for (int j = 0; j < TEXT_PIXELS; ++j) {
            for (int i = 0; i < TEXT_PIXELS; ++i) {
                bool bSteady;
                if (OverlayPixel(nCode, i, j, &bSteady)) {
                    // Bit 0 is the top left pixel and bit 63 the bottom right; the 64-bit 1 is
                    // needed for shifts past 31.
                    nBits |= 1ull << (j * TEXT_PIXELS + i);
                }
            }
        }
        return nBits;
    }

    IDirect3D9* pD3D = nullptr;
    IDirect3DDevice9* pDevice = nullptr;
    IDirect3DTexture9* pTexture = nullptr;
    D3DXIMAGE_INFO info = {};
    std::vector<uint32_t> vecTexels;
};

TEST_F(FontDataTest, IsA512SquareArgbPictureOfWhiteTexels)
{
    EXPECT_EQ(info.Width, (UINT)FONT_SIZE);
    EXPECT_EQ(info.Height, (UINT)FONT_SIZE);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    size_t nColoured = 0;
    for (uint32_t n : vecTexels) {
        // Straight alpha: tinting by the cell colour must not darken the soft edges.
        nColoured += (n & 0x00FFFFFF) != 0x00FFFFFF && (n >> 24) != 0;
    }
    EXPECT_EQ(nColoured, 0u);
}

TEST_F(FontDataTest, DrawsPrintableAsciiAndLeavesEveryOtherCellEmpty)
{
    for (int c = 0; c < 256; ++c) {
        int nInk = 0;
        for (int y = 0; y < CELL; ++y) {
            for (int x = 0; x < CELL; ++x) {
                nInk += Alpha(c, x, y) > ALPHA_REF; // what survives the debug text's alpha test
            }
        }
        // Codes 33 to 126. The space, 32, counts among the cells that must be empty.
        if (c > 32 && c < 127) {
            EXPECT_GT(nInk, 8) << "glyph " << c << " is blank";
        } else {
            EXPECT_EQ(nInk, 0) << "cell " << c << " should be empty";
        }
    }
}

TEST_F(FontDataTest, GlyphsKeepClearOfTheirCellEdges)
{
    // Filtering when captions are scaled must never pick up a neighbour's ink.
    for (int c = 33; c < 127; ++c) {
        for (int i = 0; i < CELL; ++i) {
            // Exactly 0, not merely below the alpha reference, because filtering would blend in
            // even faint ink.
            ASSERT_EQ(Alpha(c, i, 0), 0u) << c;
            ASSERT_EQ(Alpha(c, i, CELL - 1), 0u) << c;
            ASSERT_EQ(Alpha(c, 0, i), 0u) << c;
            ASSERT_EQ(Alpha(c, CELL - 1, i), 0u) << c;
        }
    }
}

TEST_F(FontDataTest, EdgesAreSoftAndCoresSolid)
{
    // Soft ramps let scaled text dissolve evenly through the alpha test; solid cores keep
    // it legible at 8 x 8 pixels.
    size_t nPartial = 0, nSolid = 0;
    for (int c = 33; c < 127; ++c) {
        for (int y = 0; y < CELL; ++y) {
            for (int x = 0; x < CELL; ++x) {
                uint32_t a = Alpha(c, x, y);
                nPartial += a > 16 && a < 240;
                nSolid += a >= 250;
            }
        }
    }
    // 94 is the number of glyphs from 33 to 126, so this asks for more than 1880 solid texels in
    // total, an average of 20 a glyph and not a minimum for each.
    EXPECT_GT(nSolid, 94u * 20);
    EXPECT_GT(nPartial, nSolid / 3);
}

TEST_F(FontDataTest, EveryGlyphReadsAsItselfAtEightPixels)
{
    // Maps each picture to the first character that produced it.
    std::map<uint64_t, char> mapSeen;
    // Starts at the space, so the empty picture is entered too.
    for (int c = 32; c < 127; ++c) {
        for (int j = 0; j < TEXT_PIXELS; ++j) {
            for (int i = 0; i < TEXT_PIXELS; ++i) {
                bool bSteady;
                OverlayPixel(c, i, j, &bSteady);
                EXPECT_TRUE(bSteady) << "glyph '" << (char)c << "' pixel " << i << "," << j
                                     << " depends on how the sampler rounds";
            }
        }
        const uint64_t nBits = OverlayGlyph(c);
        // Blank exactly when the character is the space: fails for a vanished glyph as well as for
        // ink in the space.
        EXPECT_EQ(nBits == 0, c == ' ') << "glyph '" << (char)c << "'";
        // emplace leaves an existing entry alone, so on a clash "it" points at the earlier
        // character, which the message names.
        auto [it, bNew] = mapSeen.emplace(nBits, (char)c);
        EXPECT_TRUE(bNew) << "'" << (char)c << "' looks like '" << it->second << "' at 8 x 8";
    }
    // Look-alikes that a heavy face tends to merge at this size.
    const char* PAIRS[][2] = {{"H", "#"}, {"E", "G"}, {"E", "F"}, {"O", "0"}, {"O", "Q"}, {"B", "8"},
                              {"l", "1"}, {"l", "I"}, {"c", "e"}, {"g", "q"}, {"g", "y"}, {"S", "5"}};
    for (const auto& pair : PAIRS) {
        // XOR leaves the differing pixels. The map already rules out identical pictures; these
        // pairs must differ in at least two.
        const uint64_t nDiff = OverlayGlyph(pair[0][0]) ^ OverlayGlyph(pair[1][0]);
        EXPECT_GE(__builtin_popcountll(nDiff), 2) << pair[0] << " and " << pair[1] << " differ too little";
    }
}

TEST_F(FontDataTest, GlyphsShareOneBaseline)
{
    // The lowest ink row of letters without descenders is the same for all of them.
    auto lowest = [this](int c) {
        // Scans upwards from the bottom and stops at the first row with alpha above 128, so the
        // faint fringe of a soft edge does not count. An empty cell gives -1.
        for (int y = CELL - 1; y >= 0; --y) {
            for (int x = 0; x < CELL; ++x) {
                if (Alpha(c, x, y) > 128) {
                    return y;
                }
            }
        }
        return -1;
    };
    const int nBase = lowest('H');
    for (char c : std::string("ABEHIKLMNTXZ0147mnx")) {
        EXPECT_EQ(lowest(c), nBase) << c;
    }
    // y grows downwards, so a descender ends at a larger row number.
    EXPECT_GT(lowest('g'), nBase);
}

// The same font drawn by the OpenGL device the way the debug text draws it, to show that the
// screen picks up exactly the texels the checks above expect.
class FontOnScreenTest : public FontDataTest {
protected:
    // Replaces the base set-up, which would choose the recording backend. The window comes first
    // because the device is created on it.
    void SetUp() override
    {
        hWnd = CreateTestWindow("__cls_font_test", 640, 480);
        ASSERT_NE(hWnd, nullptr);
        D3D9_SetBackend(D3D9_BACKEND_OPENGL);
        CreateDevice(hWnd);
    }
    // The device must be released while its window still exists.
    void TearDown() override
    {
        FontDataTest::TearDown();
        DestroyWindow(hWnd);
    }

    HWND hWnd = nullptr;
};

// Field order and sizes must match the SetFVF flags below: transformed position, diffuse colour,
// one texture coordinate pair.
struct GlyphVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};

TEST_F(FontOnScreenTest, EightPixelTextShowsTheDesignedGlyphs)
{
    // 94 glyphs fill three rows of 32, an area of 256 x 24 pixels that fits the 640 x 480 window.
    const int COLUMNS = 32;
    std::vector<GlyphVertex> vecVertices;
    for (int c = 33; c < 127; ++c) {
        // Direct3D 9 puts pixel centres at whole coordinates, so half a pixel is taken off. For
        // 'A', 65 - 33 = 32 gives column 0 of row 1: x = -0.5, y = 7.5.
        const float x = (float)(TEXT_PIXELS * ((c - 33) % COLUMNS)) - 0.5f;
        const float y = (float)(TEXT_PIXELS * ((c - 33) / COLUMNS)) - 0.5f;
        // Each cell is a sixteenth of the texture; 'A' starts at u = 1/16, v = 4/16.
        const float u = (float)(c % 16) / 16.0f, v = (float)(c / 16) / 16.0f, d = 1.0f / 16.0f;
        const float s = (float)TEXT_PIXELS;
        const DWORD n = 0xFFFFFFFF;
        const GlyphVertex aQuad[6] = {{x, y, 0, 1, n, u, v},         {x + s, y, 0, 1, n, u + d, v},
                                      {x, y + s, 0, 1, n, u, v + d}, {x + s, y + s, 0, 1, n, u + d, v + d},
                                      {x, y + s, 0, 1, n, u, v + d}, {x + s, y, 0, 1, n, u + d, v}};
        vecVertices.insert(vecVertices.end(), aQuad, aQuad + 6);
    }
    // Black, so that any other colour read back later must come from a glyph.
    ASSERT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    pDevice->BeginScene();
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pDevice->SetRenderState(D3DRS_ZENABLE, 0);
    // With blending off, a pixel that passes the alpha test shows the texel's full colour, so even
    // a soft edge reads as lit.
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    pDevice->SetRenderState(D3DRS_ALPHAREF, ALPHA_REF);
    // Colour and alpha come from the texture alone; the vertex colour plays no part.
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // No sampler filter is set, which leaves Direct3D's default of point sampling, the case
    // OverlayPixel models.
    pDevice->SetTexture(0, pTexture);
    pDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    // Six vertices a glyph make two triangles, so 94 glyphs give 188.
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, (UINT)(vecVertices.size() / 3), vecVertices.data(),
                             sizeof(GlyphVertex));
    pDevice->EndScene();
    D3D9_Finish(pDevice);
    std::vector<DWORD> vecScreen;
    UINT nWidth = 0, nHeight = 0;
    ASSERT_TRUE(D3D9_ReadBackBuffer(pDevice, &vecScreen, &nWidth, &nHeight));
    for (int c = 33; c < 127; ++c) {
        const int x0 = TEXT_PIXELS * ((c - 33) % COLUMNS), y0 = TEXT_PIXELS * ((c - 33) / COLUMNS);
        uint64_t nShown = 0;
        for (int j = 0; j < TEXT_PIXELS; ++j) {
            for (int i = 0; i < TEXT_PIXELS; ++i) {
                // nWidth is the row length of the data read back. The mask drops the top byte,
                // which carries no colour.
                if ((vecScreen[(y0 + j) * nWidth + x0 + i] & 0x00FFFFFF) != 0) {
                    nShown |= 1ull << (j * TEXT_PIXELS + i);
                }
            }
        }
        // Same bit order as OverlayGlyph, so one comparison covers all 64 pixels of a glyph.
        EXPECT_EQ(nShown, OverlayGlyph(c)) << "glyph '" << (char)c << "'";
    }
}

} // namespace
