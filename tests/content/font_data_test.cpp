#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_recording.h"
#include "platform/d3d9/d3dx9.h"

namespace {

const int FONT_SIZE = 512;
const int CELL = 32;

// The font as the game loads it into slot 255: through D3DX on a device.
class FontDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        D3D9Recording_Reset();
        D3D9_SetBackend(D3D9_BACKEND_RECORDING);
        pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pD3D, nullptr);
        D3DPRESENT_PARAMETERS pp = {};
        pp.Windowed = TRUE;
        ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &pDevice),
                  D3D_OK);
        ASSERT_EQ(D3DXCreateTextureFromFileExA(pDevice, "data/font.dds", D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                               0, &info, nullptr, &pTexture),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        vecTexels.resize(FONT_SIZE * FONT_SIZE);
        for (int y = 0; y < FONT_SIZE; ++y) {
            const uint32_t* pRow = (const uint32_t*)((const uint8_t*)locked.pBits + y * locked.Pitch);
            std::copy(pRow, pRow + FONT_SIZE, vecTexels.begin() + y * FONT_SIZE);
        }
        pTexture->UnlockRect(0);
    }
    void TearDown() override
    {
        if (pTexture) {
            pTexture->Release();
        }
        if (pDevice) {
            pDevice->Release();
        }
        if (pD3D) {
            pD3D->Release();
        }
        D3D9_SetBackend(D3D9_BACKEND_OPENGL);
    }
    uint32_t Alpha(int nCode, int x, int y) const
    {
        return vecTexels[((nCode / 16) * CELL + y) * FONT_SIZE + (nCode % 16) * CELL + x] >> 24;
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
                nInk += Alpha(c, x, y) > 8; // what survives the debug text's alpha test
            }
        }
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
    EXPECT_GT(nSolid, 94u * 20);
    EXPECT_GT(nPartial, nSolid / 3);
}

TEST_F(FontDataTest, GlyphsShareOneBaseline)
{
    // The lowest ink row of letters without descenders is the same for all of them.
    auto lowest = [this](int c) {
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
    EXPECT_GT(lowest('g'), nBase);
}

} // namespace
