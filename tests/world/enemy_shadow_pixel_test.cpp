#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/world_standins.h"
#include "stage_gl_screen.h"

namespace {

const DWORD WHITE_SLOT = 37;
const DWORD BULLET_SLOT = 48;

DWORD Rgb(const std::vector<DWORD>& pixels, int x, int y) { return pixels[(size_t)y * 640 + x] & 0xFFFFFF; }

bool IsGrey(DWORD nRgb, int nLevel)
{
    for (int nShift : {0, 8, 16}) {
        if (std::abs((int)((nRgb >> nShift) & 0xFF) - nLevel) > 1) {
            return false;
        }
    }
    return true;
}

} // namespace

// An opaque enemy drawn nearer than its shadow's depth hides the shadow where it covers
// it; the rest of the shadow darkens the grey background by black at alpha 96.
TEST_F(StageGLScreenTest, OpaqueEnemyHidesItsShadowWhereItIsDrawn)
{
    LoadTile(WHITE_SLOT, [](UINT, UINT) { return 0xFFFFFFFFu; });
    LoadTile(BULLET_SLOT, [](UINT, UINT) { return 0xFFFFFFFFu; });
    // A grey backdrop far behind, from the enemy-bullet pass that runs first.
    CStandInEnemyBullet* pBackdrop = new CStandInEnemyBullet(D3DXVECTOR2(240, 240));
    pBackdrop->look.fDrawSize = 300.0f;
    pBackdrop->look.fZ = 0.9f;
    pBackdrop->look.nDiffuse = 0xFF808080;
    pWorld->objectList.Add(pBackdrop);
    pWorld->ehEnemyBullet.Add(pBackdrop);
    CStandInEnemy* pEnemy = new CStandInEnemy(D3DXVECTOR2(200, 200));
    pEnemy->look.nTexture = WHITE_SLOT;
    pEnemy->look.fDrawSize = 64.0f;
    pEnemy->look.fZ = 8.0f / 1024.0f;
    pWorld->objectList.Add(pEnemy);
    pWorld->ehEnemy.Add(pEnemy);

    std::vector<DWORD> pixels = DrawFrame([&]() {
        pWorld->ehEnemy.Draw(pWorld, pTasks);
        pWorld->ehEnemy.DrawShadow(pWorld, pTasks);
        pWorld->ehEnemyBullet.Draw(pWorld, pTasks);
    });
    ASSERT_EQ(640u * 480u, pixels.size());
    // The enemy covers screen x 308-371, y 168-231; its shadow x 340-403, y 136-199.
    EXPECT_EQ(0xFFFFFFu, Rgb(pixels, 320, 220));
    EXPECT_EQ(0xFFFFFFu, Rgb(pixels, 355, 185));
    // 128 x (255 - 96) / 255
    EXPECT_TRUE(IsGrey(Rgb(pixels, 390, 150), 80)) << std::hex << Rgb(pixels, 390, 150);
    EXPECT_TRUE(IsGrey(Rgb(pixels, 450, 250), 128)) << std::hex << Rgb(pixels, 450, 250);
    EXPECT_EQ(0u, Rgb(pixels, 100, 50));
}
