// The ship and a turned enemy bullet drawn by the OpenGL device under the offscreen
// driver, from sheets the tests paint at the layout's cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/command_list.h"
#include "framework/framework.h"
#include "framework/graphics_device.h"
#include "framework/render_command.h"
#include "framework/sprite_layout.h"
#include "framework/task.h"
#include "framework/texture_table.h"
#include "harness/harness.h"
#include "platform/backends.h"
#include "platform/d3d9/d3d9_backbuffer.h"
#include "platform/d3d9_dds_file.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/messages.h"
#include "world/enemy_bullet.h"
#include "world/game_world.h"
#include "world/pixel_frame.h"
#include "world/player.h"

namespace {

struct Paint {
    const char* pszCell;
    DWORD nTexel;
    // Only rows from this fraction of the cell's height down.
    float fFromRow = 0.0f;
};

// A sheet transparent everywhere but the painted cells.
std::vector<BYTE> PaintSheet(const SpriteSheet& sheet, const std::vector<Paint>& vecPaint)
{
    std::vector<DWORD> vecTexels((size_t)sheet.nWidth * sheet.nHeight, 0);
    for (const Paint& paint : vecPaint) {
        const SpriteCell* pCell = nullptr;
        for (size_t i = 0; i < sheet.nCellCount; ++i) {
            if (std::strcmp(sheet.pCells[i].pszName, paint.pszCell) == 0) {
                pCell = &sheet.pCells[i];
            }
        }
        EXPECT_NE(pCell, nullptr) << paint.pszCell;
        if (pCell == nullptr) {
            continue;
        }
        UINT nTop = pCell->nY + (UINT)(paint.fFromRow * pCell->nHeight);
        for (UINT y = nTop; y < (UINT)(pCell->nY + pCell->nHeight); ++y) {
            for (UINT x = pCell->nX; x < (UINT)(pCell->nX + pCell->nWidth); ++x) {
                vecTexels[(size_t)y * sheet.nWidth + x] = paint.nTexel;
            }
        }
    }
    return MakeArgbDds(sheet.nWidth, sheet.nHeight, vecTexels);
}

void ExpectColor(DWORD nPixel, int r, int g, int b, const char* pszWhat)
{
    SCOPED_TRACE(pszWhat);
    EXPECT_NEAR((int)((nPixel >> 16) & 0xFF), r, 3);
    EXPECT_NEAR((int)((nPixel >> 8) & 0xFF), g, 3);
    EXPECT_NEAR((int)(nPixel & 0xFF), b, 3);
}

class PlayerPixelTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous = Platform_UseRealBackends();
        pFramework = Harness_CreateFramework(FALSE, FALSE);
        pGraphics = pFramework->pGraphics;
        if (pGraphics == nullptr || pGraphics->GetD3DDevice() == nullptr) {
            GTEST_SKIP() << "no OpenGL device under this display driver: " << DebugOutput_GetText();
        }
        pRoot = new CRootTask(pFramework);
        pWorld = new CGameWorld();
        pWorld->pPlayer = new CGameEntityPlayer(D3DXVECTOR2(240.0f, 400.0f));
        pWorld->objectList.Add(pWorld->pPlayer.Get());
    }
    void TearDown() override
    {
        pWorld = nullptr;
        delete pRoot;
        Harness_DeleteFramework(pFramework);
        Win32_ResetMessageQueue();
        Platform_RestoreBackends(previous);
        if (!strSheet.empty()) {
            std::remove(strSheet.c_str());
        }
    }

    void LoadSheet(const SpriteSheet& sheet, const std::vector<Paint>& vecPaint, DWORD nSlot)
    {
        strSheet = testing::TempDir() + "player_pixels_" + std::to_string(nSlot) + ".dds";
        ASSERT_TRUE(WriteDdsFile(strSheet, PaintSheet(sheet, vecPaint)));
        ASSERT_EQ(pGraphics->GetTextureTable()->Load(strSheet.c_str(), 0xFFFFFFFF, 0xFFFFFFFF, 1, 0, D3DFMT_UNKNOWN,
                                                     D3DPOOL_MANAGED, 1, 1, 0, nullptr, nullptr, nSlot),
                  D3D_OK);
    }

    // The stage's base state, then what queue() adds, over a frame cleared to nClear.
    void DrawFrame(DWORD nClear, const std::function<void()>& queue)
    {
        CCommandList* pCommands = pGraphics->GetCommandList();
        pCommands->Clear();
        QueueStageBaseState(pCommands);
        queue();
        pGraphics->nClearColor = nClear;
        pGraphics->fClearZ = 1.0f;
        pGraphics->BeginScene();
        pGraphics->Clear();
        pCommands->Execute(pGraphics);
        pGraphics->EndScene();
        pCommands->Clear();
        ASSERT_TRUE(D3D9_ReadBackBuffer(pGraphics->GetD3DDevice(), &vecPixels, &nWidth, &nHeight));
    }

    DWORD At(UINT x, UINT y) const { return vecPixels[(size_t)y * nWidth + x]; }

    PlatformBackends previous;
    CFramework* pFramework = nullptr;
    CGraphicsDevice* pGraphics = nullptr;
    CRootTask* pRoot = nullptr;
    CGameWorldRef pWorld;
    std::string strSheet;
    std::vector<DWORD> vecPixels;
    UINT nWidth = 0, nHeight = 0;
};

// A green ship on a white field: its shadow 32 right and up, black at alpha 96, hidden
// where the ship is; the grey hit mark added onto the ship.
TEST_F(PlayerPixelTest, ShipShadowAndHitMark)
{
    LoadSheet(SHEET_PLAYER, {{"Player1_0", 0xFF00FF00}, {"Player1_hitmark", 0xFF404040}}, 32);
    pWorld->fScrollX = 60.0f;
    DrawFrame(0xFFFFFFFF, [&]() { pWorld->pPlayer->Draw(pWorld, pRoot->pTaskList); });
    // The ship covers screen x 288-351, y 368-431; the shadow 320-383 by 336-399.
    ExpectColor(At(300, 420), 0, 255, 0, "ship");
    ExpectColor(At(340, 380), 0, 255, 0, "ship over its own shadow");
    ExpectColor(At(370, 345), 159, 159, 159, "shadow over the field");
    ExpectColor(At(320, 400), 64, 255, 64, "hit mark added onto the ship");
    ExpectColor(At(200, 200), 255, 255, 255, "field");
}

// The turned bullet's head is the bottom of its cell; flying right, it shows on the right.
TEST_F(PlayerPixelTest, TurnedBulletPointsAlongItsFlight)
{
    LoadSheet(SHEET_ENEMYSHOT, {{"EnemyBullet24t", 0xFF00FF00}, {"EnemyBullet24t", 0xFFFF0000, 0.75f}}, 48);
    pWorld->fScrollX = 0.0f;
    SpawnEnemyBullet(D3DXVECTOR2(200.0f, 200.0f), 16384, 0, 1.0f, ENEMY_BULLET_24T_S, pWorld);
    DrawFrame(0xFF000000, [&]() { pWorld->ehEnemyBullet.Draw(pWorld, pRoot->pTaskList); });
    // 16 by 4 across screen x 332-347 round (340, 200).
    ExpectColor(At(346, 199), 255, 0, 0, "head on the right");
    ExpectColor(At(334, 199), 0, 255, 0, "tail on the left");
    ExpectColor(At(340, 190), 0, 0, 0, "nothing above");
}

} // namespace
