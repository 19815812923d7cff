/*
 * Renders a small world on the real graphics backend and compares single pixels with blend results
 * worked out by hand. A sprite sheet of flat colours is written to a temporary file and loaded
 * into the texture slot the particles use; the passes are queued, executed in one scene and read
 * back from the back buffer. Flat colours make each expected value a matter of simple arithmetic.
 * Without a usable device the test skips itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "world/effect_particles.h"
#include "world/effects_popup.h"
#include "world/game_world.h"
#include "world/item.h"
#include "world/pixel_frame.h"
#include "world/player.h"

namespace {

// Matches the whole name, case included, and gives null when no cell has it. The names listed in
// MakeShotSheet() must therefore exist on the sheet.
const SpriteCell* FindCell(const char* pszName)
{
    for (size_t i = 0; i < SHEET_PLAYERSHOT.nCellCount; ++i) {
        if (std::strcmp(SHEET_PLAYERSHOT.pCells[i].pszName, pszName) == 0) {
            return &SHEET_PLAYERSHOT.pCells[i];
        }
    }
    return nullptr;
}

// The shot sheet with only the three pictures drawn, each one flat colour.
std::vector<BYTE> MakeShotSheet()
{
    // Texels are ARGB. The heart and the glitter are opaque greys, so their tint and blend show in
    // the result; the pop-up is white at half alpha. The rest of the sheet stays transparent.
    const struct {
        const char* pszCell;
        DWORD nTexel;
    } PICTURES[] = {{"Item_Heart", 0xFF808080}, {"Particle_3", 0xFF404040}, {"GetBombItem_0", 0x80FFFFFF}};
    UINT nWidth = SHEET_PLAYERSHOT.nWidth, nHeight = SHEET_PLAYERSHOT.nHeight;
    std::vector<DWORD> vecTexels((size_t)nWidth * nHeight, 0);
    for (const auto& picture : PICTURES) {
        const SpriteCell* pCell = FindCell(picture.pszCell);
        for (UINT y = pCell->nY; y < (UINT)(pCell->nY + pCell->nHeight); ++y) {
            for (UINT x = pCell->nX; x < (UINT)(pCell->nX + pCell->nWidth); ++x) {
                vecTexels[(size_t)y * nWidth + x] = picture.nTexel;
            }
        }
    }
    return MakeArgbDds(nWidth, nHeight, vecTexels);
}

// Compares red, green and blue and ignores alpha. The margin of 3 per channel absorbs rounding in
// the blending.
void ExpectColor(DWORD nPixel, int r, int g, int b, const char* pszWhat)
{
    SCOPED_TRACE(pszWhat);
    EXPECT_NEAR((int)((nPixel >> 16) & 0xFF), r, 3);
    EXPECT_NEAR((int)((nPixel >> 8) & 0xFF), g, 3);
    EXPECT_NEAR((int)(nPixel & 0xFF), b, 3);
}

TEST(EffectPixelTest, AGlitterAddsAndAPopupBlendsOverAMagentaHeart)
{
    PlatformBackends previous = Platform_UseRealBackends();
    CFramework* pFramework = Harness_CreateFramework(FALSE, FALSE);
    // Shared by the skip path and the normal end. The framework is deleted while the real backends
    // are still in place, and the previous ones return last.
    auto tearDown = [&]() {
        Harness_DeleteFramework(pFramework);
        Win32_ResetMessageQueue();
        Platform_RestoreBackends(previous);
    };
    CGraphicsDevice* pGraphics = pFramework->pGraphics;
    if (pGraphics == nullptr || pGraphics->GetD3DDevice() == nullptr) {
        tearDown();
        GTEST_SKIP() << "no OpenGL device under this display driver: " << DebugOutput_GetText();
    }
    std::string strSheet = testing::TempDir() + "effect_pixel_playershot.dds";
    ASSERT_TRUE(WriteDdsFile(strSheet, MakeShotSheet()));
    ASSERT_EQ(pGraphics->GetTextureTable()->Load(strSheet.c_str(), 0xFFFFFFFF, 0xFFFFFFFF, 1, 0, D3DFMT_UNKNOWN,
                                                 D3DPOOL_MANAGED, 1, 1, 0, nullptr, nullptr, 33),
              D3D_OK);
    CRootTask* pRoot = new CRootTask(pFramework);
    {
        // The inner scope releases the world before the root task and the framework are deleted,
        // so its objects go while the device still exists.
        CGameWorldRef pWorld = new CGameWorld();
        pWorld->pPlayer = new CGameEntityPlayer(D3DXVECTOR2(240.0f, 400.0f));
        pWorld->objectList.Add(pWorld->pPlayer.Get());
        CGameEntityItemHeart* pHeart = new CGameEntityItemHeart(D3DXVECTOR2(200.0f, 200.0f), 0);
        pWorld->objectList.Add(pHeart);
        pWorld->ehItem.Add(pHeart);
        CEffectGlitterParticle* pGlitter =
            new CEffectGlitterParticle(D3DXVECTOR2(200.0f, 190.0f), 4, EFFECT_ANIM_FULL_END);
        // A life of 30 gives the glitter an alpha of 30 * 8 = 240.
        pGlitter->nLife = 30;
        AddEffectParticle(pWorld, pGlitter);
        CEffectPopupParticle* pPopup = new CEffectPopupParticle(D3DXVECTOR2(200.0f, 216.0f), 34, &ANIM_GETBOMBITEM_0);
        pPopup->nLife = 30;
        AddEffectParticle(pWorld, pPopup);

        // What the stage's frame sets up before its passes, the enemy pass whose states the
        // items draw with, then the two passes under test.
        CCommandList* pCommands = pGraphics->GetCommandList();
        pCommands->Clear();
        QueueStageBaseState(pCommands);
        pWorld->ehEnemy.Draw(pWorld, pRoot->pTaskList);
        pWorld->ehItem.Draw(pWorld, pRoot->pTaskList);
        pWorld->ehEffectParticle.Draw(pWorld, pRoot->pTaskList);
        pGraphics->nClearColor = 0xFF000000;
        pGraphics->fClearZ = 1.0f;
        pGraphics->BeginScene();
        pGraphics->Clear();
        pCommands->Execute(pGraphics);
        pGraphics->EndScene();
        pCommands->Clear();
    }
    std::vector<DWORD> vecPixels;
    UINT nWidth = 0, nHeight = 0;
    ASSERT_TRUE(D3D9_ReadBackBuffer(pGraphics->GetD3DDevice(), &vecPixels, &nWidth, &nHeight));
    auto At = [&](UINT x, UINT y) { return vecPixels[(size_t)y * nWidth + x]; };
    // The heart covers screen x 316-363, y 176-223; the glitter 332-346 by 183-197; the
    // pop-up 308-371 by 208-223.
    ExpectColor(At(320, 180), 128, 0, 128, "texels times the heart's magenta");
    // The glitter's grey of 64 scaled by 240 / 255 is about 60, added to each channel of the
    // heart's 128, 0, 128.
    ExpectColor(At(339, 190), 128 + 60, 60, 128 + 60, "glitter added at alpha 240");
    // White at alpha 128 contributes 128 to each channel and lets about half of the heart through:
    // 128 + 64 = 192 in red and blue, 128 in green.
    ExpectColor(At(340, 215), 192, 128, 192, "pop-up blended at alpha 128 over the heart");
    ExpectColor(At(310, 215), 128, 128, 128, "pop-up over the background");
    ExpectColor(At(300, 150), 0, 0, 0, "background");
    delete pRoot;
    tearDown();
    std::remove(strSheet.c_str());
}

} // namespace
