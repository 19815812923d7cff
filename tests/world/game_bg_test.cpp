// Background layers on the recording device: scrolling, the tile queue that advances only
// in drawn frames, and the commands of one layer's draw.
#include <gtest/gtest.h>

#include <vector>

#include "framework/command_list.h"
#include "framework/render_command.h"
#include "stage_gl_screen.h"
#include "world/game_bg.h"
#include "world_test.h"

namespace {

const DWORD TILE_A = 66, TILE_B = 67, TILE_C = 68;

class GameBGTest : public WorldTest {
protected:
    // One layer's commands, drawn on their own.
    std::vector<CRenderCommand*> DrawAlone(CGameBG& layer)
    {
        CCommandList* pList = Rig().GetCommandList();
        pList->Clear();
        layer.Draw(World(), Rig().GetTasks());
        return pList->vecCommands;
    }

    // The texture slots that the layer's draws of the last drawn frame bound, lower last.
    static std::vector<LONG> BoundTiles(const std::vector<CRenderCommand*>& commands)
    {
        std::vector<LONG> vec;
        for (CRenderCommand* p : commands) {
            if (auto* pTex = dynamic_cast<CTextureListCommand*>(p)) {
                vec.push_back(pTex->vecTextures.at(0).nSlot);
            }
        }
        if (!vec.empty()) {
            vec.pop_back(); // the closing unbind
        }
        return vec;
    }

    static std::vector<const CDrawCommand*> DrawsOf(const std::vector<CRenderCommand*>& commands)
    {
        std::vector<const CDrawCommand*> vec;
        for (CRenderCommand* p : commands) {
            if (auto* pDraw = dynamic_cast<CDrawCommand*>(p)) {
                vec.push_back(pDraw);
            }
        }
        return vec;
    }

    // The frame's commands of a layer at the default order and blend.
    static std::vector<CRenderCommand*> QueuedForLayer(const CWorldRig& rig)
    {
        std::vector<CRenderCommand*> vec;
        for (const auto& p : rig.Queued()) {
            if (p->nSortKey == 0x1000011) {
                vec.push_back(p.get());
            }
        }
        return vec;
    }
    static std::vector<LONG> QueuedTiles(const CWorldRig& rig) { return BoundTiles(QueuedForLayer(rig)); }

    CGameBG& Layer0() { return Rig().Layers()[0]; }

    void ShowTiles(std::initializer_list<DWORD> tiles)
    {
        Layer0().SetUseFixedTexture(0);
        for (DWORD n : tiles) {
            Layer0().PushTile(n);
        }
        Layer0().Show();
    }
};

} // namespace

TEST_F(GameBGTest, DefaultsAndAHiddenLayerDoNothing)
{
    CGameBG& layer = Layer0();
    EXPECT_EQ(World()->pBG, Rig().Layers());
    EXPECT_EQ(layer.fScroll, 0.0f);
    EXPECT_EQ(layer.GetScrollSpeed(), 1.0f);
    EXPECT_EQ(layer.nFixedTexture, 255u);
    EXPECT_EQ(layer.nOrder, 17u);
    EXPECT_EQ(layer.nColor, 0x00FFFFFFu);
    EXPECT_EQ(layer.nSpecular, 0xFF000000u);
    EXPECT_EQ(layer.bFixedTexture, 1);

    layer.bTwoTiles = 1;
    Rig().Step(3);
    EXPECT_EQ(layer.fScroll, 0.0f);
    EXPECT_TRUE(QueuedForLayer(Rig()).empty());
    EXPECT_EQ(layer.bTwoTiles, 1);
    EXPECT_EQ(layer.bTwoTilesBefore, 0);
}

TEST_F(GameBGTest, ScrollShowsTwoTilesWhileMoreThan32RowsRemain)
{
    CGameBG& layer = Layer0();
    layer.Show();
    layer.Scroll();
    EXPECT_EQ(layer.fScroll, 511.0f);
    // From 511 down: two tiles while iS > 32.
    struct {
        float fScroll;
        BYTE bTwoTiles;
    } const cases[] = {{511.0f, 1},
                       {33.0f, 1},
                       {32.9f, 0},
                       {32.0f, 0},
                       {0.0f, 0},
                       // Driven far by a negative speed, the row count wraps.
                       {2147483520.0f, 0}};
    for (const auto& c : cases) {
        layer.fScroll = c.fScroll;
        DrawAlone(layer);
        EXPECT_EQ(layer.bTwoTiles, c.bTwoTiles) << c.fScroll;
    }
    layer.fScroll = 0.0f;
    layer.Scroll();
    EXPECT_EQ(layer.fScroll, 511.0f);
}

TEST_F(GameBGTest, QueueDropsEachTileOnceItHasScrolledOutAndRepeatsTheLast)
{
    ShowTiles({TILE_A, TILE_B, TILE_C});
    // Step k leaves the scroll at 512 - k: two tiles until k = 479, one from 480.
    std::vector<int> vecChanged;
    for (int k = 1; k <= 1600; ++k) {
        Rig().Step();
        if (Layer0().HasTileChanged()) {
            vecChanged.push_back(k);
        }
        std::vector<LONG> tiles = QueuedTiles(Rig());
        if (k == 1) {
            EXPECT_EQ(tiles, (std::vector<LONG>{TILE_B, TILE_A}));
        } else if (k == 480) {
            EXPECT_EQ(tiles, (std::vector<LONG>{TILE_B}));
        } else if (k == 513) {
            EXPECT_EQ(tiles, (std::vector<LONG>{TILE_C, TILE_B}));
        } else if (k == 992) {
            EXPECT_EQ(tiles, (std::vector<LONG>{TILE_C}));
        } else if (k == 1025 || k == 1537) {
            EXPECT_EQ(tiles, (std::vector<LONG>{TILE_C, TILE_C})) << k;
        }
    }
    EXPECT_EQ(vecChanged, (std::vector<int>{480, 992, 1504}));
    EXPECT_EQ(Layer0().dqTiles.size(), 1u);
}

TEST_F(GameBGTest, FixedTextureReportsTheBoundaryButKeepsItsQueue)
{
    Layer0().PushTile(TILE_A);
    Layer0().PushTile(TILE_B);
    Layer0().SetFixedTexture(42);
    Layer0().Show();
    int nChanged = 0;
    for (int k = 1; k <= 1024; ++k) {
        Rig().Step();
        nChanged += Layer0().HasTileChanged() ? 1 : 0;
        EXPECT_EQ(QueuedTiles(Rig()).at(0), 42) << k;
    }
    EXPECT_EQ(nChanged, 2);
    EXPECT_EQ(Layer0().dqTiles.size(), 2u);
}

TEST_F(GameBGTest, UndrawnFramesAcrossABoundaryDropNothing)
{
    ShowTiles({TILE_A, TILE_B});
    ASSERT_TRUE(Rig().RunFrames(470));
    ASSERT_TRUE(Rig().RunFramesUndrawn(20));
    EXPECT_EQ(Layer0().fScroll, 22.0f);
    EXPECT_EQ(Layer0().dqTiles.size(), 2u);
    EXPECT_FALSE(Layer0().HasTileChanged());
    ASSERT_TRUE(Rig().RunFrames(1));
    EXPECT_TRUE(Layer0().HasTileChanged());
    EXPECT_EQ(Layer0().dqTiles.size(), 1u);
    EXPECT_EQ(QueuedTiles(Rig()), (std::vector<LONG>{TILE_B}));
}

TEST_F(GameBGTest, EmptyQueueDrawsTheFontSlot)
{
    ShowTiles({});
    Layer0().fScroll = 100.0f;
    EXPECT_EQ(BoundTiles(DrawAlone(Layer0())), (std::vector<LONG>{255, 255}));
    Layer0().fScroll = 10.0f;
    EXPECT_EQ(BoundTiles(DrawAlone(Layer0())), (std::vector<LONG>{255}));
}

TEST_F(GameBGTest, SortKeyAndRenderStatesFollowTheBlendMode)
{
    const DWORD T = TRUE, F = FALSE;
    const std::vector<RenderStateValue> TAIL = {{D3DRS_ALPHATESTENABLE, T},
                                                {D3DRS_ALPHAREF, 8},
                                                {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                                                {D3DRS_ZENABLE, D3DZB_TRUE},
                                                {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}};
    struct {
        DWORD nMode;
        DWORD nOrder;
        DWORD nKey;
        std::vector<RenderStateValue> blend;
    } const cases[] = {
        {0,
         17,
         0x1000011,
         {{D3DRS_ALPHABLENDENABLE, F}, {D3DRS_SRCBLEND, 5}, {D3DRS_DESTBLEND, 6}, {D3DRS_ZWRITEENABLE, T}}},
        {1,
         16,
         0x4000000 + 239,
         {{D3DRS_ALPHABLENDENABLE, T}, {D3DRS_SRCBLEND, 5}, {D3DRS_DESTBLEND, 6}, {D3DRS_ZWRITEENABLE, F}}},
        {2,
         7,
         0x4000000 + 248,
         {{D3DRS_ALPHABLENDENABLE, T}, {D3DRS_SRCBLEND, 5}, {D3DRS_DESTBLEND, 2}, {D3DRS_ZWRITEENABLE, F}}},
        {3, 12, 12, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode);
        CGameBG layer;
        layer.Show();
        layer.SetBlend(c.nMode, 128);
        layer.SetDrawOrder(c.nOrder);
        std::vector<CRenderCommand*> commands = DrawAlone(layer);
        // States, shader, format, the tile and its draw, the unbind.
        ASSERT_EQ(commands.size(), 6u);
        for (CRenderCommand* p : commands) {
            EXPECT_EQ(p->nSortKey, c.nKey);
        }
        auto* pBlock = dynamic_cast<CStateBlockCommand*>(commands[0]);
        ASSERT_NE(pBlock, nullptr);
        std::vector<RenderStateValue> expected = c.blend;
        expected.insert(expected.end(), TAIL.begin(), TAIL.end());
        ASSERT_EQ(pBlock->vecRenderStates.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(pBlock->vecRenderStates[i].nState, expected[i].nState) << i;
            EXPECT_EQ(pBlock->vecRenderStates[i].nValue, expected[i].nValue) << i;
        }
        EXPECT_EQ(pBlock->vecStageStates.size(), 14u);
        EXPECT_EQ(pBlock->vecStageStates[0].nValue, (DWORD)D3DTOP_MODULATE);
        EXPECT_EQ(pBlock->vecSamplerStates.size(), 6u);
        EXPECT_NE(dynamic_cast<CSetVertexShaderCommand*>(commands[1]), nullptr);
        auto* pFvf = dynamic_cast<CSetFvfCommand*>(commands[2]);
        ASSERT_NE(pFvf, nullptr);
        EXPECT_EQ(pFvf->nFVF, (DWORD)FVF_SCREENVERTEX);
        auto* pEnd = dynamic_cast<CTextureListCommand*>(commands.back());
        ASSERT_NE(pEnd, nullptr);
        EXPECT_EQ(pEnd->vecTextures.at(0).nSlot, -1);
    }
}

namespace {

struct ExpectedCorner {
    float fX, fY, fU, fV;
};

void ExpectCorners(const CDrawCommand* pDraw, const std::vector<ExpectedCorner>& corners, DWORD nDiffuse, float fZ)
{
    ASSERT_EQ(pDraw->vecVertices.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const ScreenVertex& v = pDraw->vecVertices[i];
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v.fX, corners[i].fX);
        EXPECT_FLOAT_EQ(v.fY, corners[i].fY);
        EXPECT_FLOAT_EQ(v.fU, corners[i].fU);
        EXPECT_FLOAT_EQ(v.fV, corners[i].fV);
        EXPECT_EQ(v.fZ, fZ);
        EXPECT_EQ(v.fRhw, 1.0f);
        EXPECT_EQ(v.nDiffuse, nDiffuse);
        EXPECT_EQ(v.nSpecular, 0x00102030u);
    }
}

} // namespace

TEST_F(GameBGTest, VerticesMapTheTileOneToOne)
{
    for (float fScrollX : {0.0f, 60.0f}) {
        SCOPED_TRACE(fScrollX);
        World()->fScrollX = fScrollX;
        const float u0 = fScrollX / 512, u1 = (fScrollX + 360) / 512;
        CGameBG layer;
        layer.Show();
        layer.SetColor(0x00405060, 0x00102030);
        layer.SetBlend(1, 0x80);
        layer.SetDrawOrder(12);
        const DWORD nDiffuse = 0x80405060;
        const float fZ = 12.0f / 1024;

        layer.fScroll = 20.5f;
        std::vector<const CDrawCommand*> one = DrawsOf(DrawAlone(layer));
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0]->nPrimType, D3DPT_TRIANGLESTRIP);
        ExpectCorners(one[0],
                      {{139.5f, -0.5f, u0, 20.5f / 512},
                       {499.5f, -0.5f, u1, 20.5f / 512},
                       {139.5f, 479.5f, u0, 500.5f / 512},
                       {499.5f, 479.5f, u1, 500.5f / 512}},
                      nDiffuse, fZ);

        layer.fScroll = 100.5f;
        std::vector<const CDrawCommand*> two = DrawsOf(DrawAlone(layer));
        ASSERT_EQ(two.size(), 2u);
        const float fB = 411.5f, v0 = 100.5f / 512;
        EXPECT_EQ(two[0]->nPrimType, D3DPT_TRIANGLELIST);
        ExpectCorners(two[0],
                      {{139.5f, -0.5f, u0, v0},
                       {499.5f, -0.5f, u1, v0},
                       {139.5f, fB, u0, 1.0f},
                       {139.5f, fB, u0, 1.0f},
                       {499.5f, -0.5f, u1, v0},
                       {499.5f, fB, u1, 1.0f}},
                      nDiffuse, fZ);
        const float v1 = 68.5f / 512;
        ExpectCorners(two[1],
                      {{139.5f, fB, u0, 0.0f},
                       {499.5f, fB, u1, 0.0f},
                       {139.5f, 479.5f, u0, v1},
                       {139.5f, 479.5f, u0, v1},
                       {499.5f, fB, u1, 0.0f},
                       {499.5f, 479.5f, u1, v1}},
                      nDiffuse, fZ);
    }
}

namespace {

// Every texel of a tile tells its tile and its place apart.
DWORD TileTexel(DWORD nTile, UINT x, UINT y)
{
    return 0xFF000000 | ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | ((x >> 8) << 1) | ((y >> 8) << 2) | (nTile << 4);
}

class GameBGScreenTest : public StageGLScreenTest {};

} // namespace

TEST_F(GameBGScreenTest, TilesReachTheScreenTexelForPixel)
{
    LoadTile(TILE_A, [](UINT x, UINT y) { return TileTexel(0, x, y); });
    LoadTile(TILE_B, [](UINT x, UINT y) { return TileTexel(1, x, y); });
    pWorld->fScrollX = 60.75f;
    const UINT X = 60;
    CGameBG layer;
    layer.SetUseFixedTexture(0);
    layer.PushTile(TILE_A);
    layer.PushTile(TILE_B);
    layer.Show();
    // One tile at S = 20; two at S = 100, B above its boundary row 412 and A below.
    struct {
        float fScroll;
        UINT nBoundary;
    } const cases[] = {{20.0f, 0}, {100.0f, 412}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fScroll);
        layer.fScroll = c.fScroll;
        std::vector<DWORD> vecScreen = DrawFrame([&]() { layer.Draw(pWorld.Get(), pTasks); });
        const UINT S = (UINT)c.fScroll;
        int nWrong = 0;
        for (UINT y = 0; y < 480; ++y) {
            for (UINT x = 0; x < 640; ++x) {
                DWORD nWant = 0xFF000000;
                if (x >= 140 && x < 500) {
                    const UINT i = x - 140;
                    nWant = y < c.nBoundary ? TileTexel(1, X + i, S + y) : TileTexel(0, X + i, (S + y) % 512);
                }
                if (vecScreen[y * 640 + x] != nWant && nWrong++ < 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << vecScreen[y * 640 + x]
                                  << " instead of " << nWant;
                }
            }
        }
        EXPECT_EQ(nWrong, 0);
    }
}
