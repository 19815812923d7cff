/*
 * Spawns enemy bullets into a test world and checks how they fly, when they vanish, how they are
 * drawn and what sound they ask for. The flight tests step the rig without drawing, then read the
 * newest bullet's fields or, once it may be gone, the size of the bullet list. Angles are 16-bit
 * with 65536 to the full turn: 0 flies down the screen, 16384 right and 49152 left. Drawing is
 * tested apart from flight, by setting the frame counter and calling Draw directly.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "framework/sprite.h"
#include "framework/sprite_records.h"
#include "world/enemy_bullet.h"
#include "world/world_test.h"

namespace {

class EnemyBulletTest : public WorldTest {
protected:
    // The bullet SpawnEnemyBullet made last.
    CGameEntityEnemyBullet* Spawn(float fX, float fY, WORD nAngle, WORD nOmega, float fSpeed, WORD nType = 1)
    {
        SpawnEnemyBullet(D3DXVECTOR2(fX, fY), nAngle, nOmega, fSpeed, nType, World());
        // Only right when the call above did add a bullet: a type without a class would hand back
        // an older one, or read an empty deque. The test of such types therefore calls
        // SpawnEnemyBullet itself.
        return World()->ehEnemyBullet.deqElements.back();
    }
    size_t BulletCount() const { return pRig->World()->ehEnemyBullet.GetSize(); }
};

TEST_F(EnemyBulletTest, FliesAlongItsAngle)
{
    CGameEntityEnemyBullet* pDown = Spawn(200.0f, 100.0f, 0, 0, 2.0f);
    CGameEntityEnemyBullet* pRight = Spawn(200.0f, 100.0f, 16384, 0, 2.0f);
    Rig().StepUndrawn(1);
    EXPECT_FLOAT_EQ(pDown->fX, 200.0f);
    EXPECT_FLOAT_EQ(pDown->fY, 102.0f);
    EXPECT_FLOAT_EQ(pRight->fX, 202.0f);
    EXPECT_NEAR(pRight->fY, 100.0f, 1e-4);
    EXPECT_EQ(pDown->nPrevY, 100);
    EXPECT_EQ(pDown->nY, 102);
    EXPECT_EQ(pDown->nFrame, 1u);
}

// The turn comes after the move: the first frame still flies straight down.
TEST_F(EnemyBulletTest, CurvesAFullCircleIn256Frames)
{
    // 256 angle units a frame over 256 frames is 65536, so the 16-bit angle wraps to exactly 0.
    // The 256 steps of one pixel then cancel out, up to rounding, around a circle about 81 pixels
    // wide.
    CGameEntityEnemyBullet* pBullet = Spawn(240.0f, 200.0f, 0, 256, 1.0f);
    Rig().StepUndrawn(1);
    EXPECT_FLOAT_EQ(pBullet->fX, 240.0f);
    EXPECT_FLOAT_EQ(pBullet->fY, 201.0f);
    EXPECT_EQ(pBullet->nAngle, 256);
    Rig().StepUndrawn(255);
    ASSERT_TRUE(pBullet->IsAlive());
    EXPECT_EQ(pBullet->nAngle, 0);
    EXPECT_NEAR(pBullet->fX, 240.0f, 0.01f);
    EXPECT_NEAR(pBullet->fY, 200.0f, 0.01f);
}

// The view that follows the ship bounds the bullets, not the field: at scroll 112 a
// bullet well inside the field is already gone on the left.
TEST_F(EnemyBulletTest, DiesOnceItLeavesTheView)
{
    struct Case {
        float fShipX;  // sets the scroll: 8 or 112
        float fStartX; // a type-1 bullet (half size 6) flying at 1 a frame
        WORD nAngle;
        DWORD nFramesAlive;
    };
    // The edges differ: a bullet dies on reaching the right limit but only past the left one. Row
    // one moves 372.5, 373.5 (373, alive), 374.5 (374, gone); row two 3.5, 2.5 (2, alive), 1.5 (1,
    // gone). The half pixel keeps rounding errors in the move from changing the truncated x.
    const Case aCases[] = {
        {32.0f, 372.5f, 16384, 1},  // dies at x 374 = 8 + 6 + 360
        {32.0f, 3.5f, 49152, 1},    // dies at x 1 < 8 - 6
        {448.0f, 476.5f, 16384, 1}, // 478 = 112 + 6 + 360
        {448.0f, 107.5f, 49152, 1}, // 105 < 112 - 6
    };
    for (const Case& c : aCases) {
        Rig().PlacePlayer(c.fShipX, 400.0f);
        CGameEntityEnemyBullet* pBullet = Spawn(c.fStartX, 240.0f, c.nAngle, 0, 1.0f);
        Rig().StepUndrawn(c.nFramesAlive);
        EXPECT_TRUE(pBullet->IsAlive()) << c.fStartX;
        Rig().StepUndrawn(1);
        // The count is read instead of the bullet, since the step drops a dead bullet from the
        // list. It also shows that earlier rows left nothing behind.
        EXPECT_EQ(BulletCount(), 0u) << c.fStartX;
    }
}

TEST_F(EnemyBulletTest, NonFiniteSpeedSendsTheBulletOutOfTheView)
{
    // NaN compares false with every limit, so a plain check for being outside would keep this
    // bullet; the step has to remove it all the same.
    Spawn(240.0f, 240.0f, 8000, 0, std::numeric_limits<float>::quiet_NaN());
    Spawn(240.0f, 240.0f, 0, 0, std::numeric_limits<float>::infinity());
    Spawn(240.0f, 240.0f, 16384, 0, -std::numeric_limits<float>::infinity());
    Rig().StepUndrawn(1);
    EXPECT_EQ(BulletCount(), 0u);
}

TEST_F(EnemyBulletTest, TypesWithoutAClassCreateNothingAndStayQuiet)
{
    // The types with a class are 0 to 6, so 7 is the first without one, and 65535 is the largest a
    // WORD holds.
    for (WORD nType : {(WORD)7, (WORD)255, (WORD)65535}) {
        SpawnEnemyBullet(D3DXVECTOR2(240.0f, 240.0f), 0, 0, 1.0f, nType, World());
    }
    EXPECT_EQ(BulletCount(), 0u);
    EXPECT_EQ(World()->objectList.GetSize(), 1u); // the ship
    EXPECT_EQ(World()->soundRequests.abRequest[SE_REQ_ENEMY_SHOT], 0);
}

// The corners' extent, whatever their order.
struct Extent {
    float fWidth, fHeight;
};

Extent ExtentOf(const ScreenVertex* pQuad)
{
    // Corner 0 of a turned sprite need not be its top left, so the extent is searched over all
    // four.
    float fMinX = pQuad[0].fX, fMaxX = pQuad[0].fX, fMinY = pQuad[0].fY, fMaxY = pQuad[0].fY;
    for (int i = 1; i < 4; ++i) {
        fMinX = std::min(fMinX, pQuad[i].fX);
        fMaxX = std::max(fMaxX, pQuad[i].fX);
        fMinY = std::min(fMinY, pQuad[i].fY);
        fMaxY = std::max(fMaxY, pQuad[i].fY);
    }
    return Extent{fMaxX - fMinX, fMaxY - fMinY};
}

TEST_F(EnemyBulletTest, TheSevenTypes)
{
    struct Type {
        WORD nType;
        LONG nHitSize;
        const SpriteRecord* pSprite;
        float fWidth, fHeight; // as drawn flying right
        DWORD anPulse[5];      // added grey at frames 0, 14, 15, 16, 29
    };
    const Type aTypes[] = {
        {ENEMY_BULLET_16S, 9, &SPR_ENEMYBULLET16, 12, 12, {0, 46, 47, 44, 0}},
        {ENEMY_BULLET_16, 12, &SPR_ENEMYBULLET16, 16, 16, {0, 46, 47, 44, 0}},
        // Turned with the flight: 4 wide, 16 long, so 16 across when flying right.
        {ENEMY_BULLET_24T_S, 3, &SPR_ENEMYBULLET24T, 16, 4, {0, 23, 24, 22, 0}},
        {ENEMY_BULLET_24, 16, &SPR_ENEMYBULLET24, 24, 24, {0, 46, 47, 44, 0}},
        {ENEMY_BULLET_24T, 6, &SPR_ENEMYBULLET24T, 32, 8, {0, 23, 24, 22, 0}},
        {ENEMY_BULLET_32, 24, &SPR_ENEMYBULLET32, 32, 32, {0, 46, 47, 44, 0}},
        {ENEMY_BULLET_BARCODE, 9, &SPR_ENEMYBULLETBARCODE, 24, 12, {0, 0, 0, 0, 0}},
    };
    // The last frame is one pulse of 30 later than the table's 29, so it also checks that the
    // pulse repeats.
    const DWORD anFrames[5] = {0, 14, 15, 16, 29 + 30};
    Rig().PlacePlayer(240.0f, 400.0f); // scroll 60
    Rig().StepUndrawn(1);
    for (const Type& t : aTypes) {
        CGameEntityEnemyBullet* pBullet = Spawn(100.5f, 50.0f, 16384, 0, 1.0f, t.nType);
        EXPECT_EQ(pBullet->nSize, t.nHitSize) << t.nType;
        for (int i = 0; i < 5; ++i) {
            pBullet->nFrame = anFrames[i];
            ScreenVertex aQuad[4];
            pBullet->Draw(World(), aQuad);
            // The grey goes into all three colour bytes: 46 is 0x2E, which gives 0xFF2E2E2E.
            EXPECT_EQ(aQuad[0].nSpecular, 0xFF000000 + t.anPulse[i] * 0x010101) << t.nType << " frame " << anFrames[i];
            EXPECT_EQ(aQuad[0].nDiffuse, 0xFFFFFFFF);
            EXPECT_FLOAT_EQ(aQuad[0].fZ, 5.0f / 1024.0f);
            EXPECT_FLOAT_EQ(aQuad[0].fRhw, 1.0f);
        }
        ScreenVertex aQuad[4];
        pBullet->Draw(World(), aQuad);
        Extent extent = ExtentOf(aQuad);
        EXPECT_NEAR(extent.fWidth, t.fWidth, 1e-3) << t.nType;
        EXPECT_NEAR(extent.fHeight, t.fHeight, 1e-3) << t.nType;
        // Centred at 140 - 60 + 100 on screen, at the integer position (less the half
        // pixel that puts texels on pixel centres).
        EXPECT_NEAR((aQuad[0].fX + aQuad[3].fX) / 2, 179.5f, 1e-3) << t.nType;
        EXPECT_NEAR((aQuad[0].fY + aQuad[3].fY) / 2, 49.5f, 1e-3) << t.nType;
        D3DXVECTOR2 uv0, uv1;
        GetSpriteUV(t.pSprite, &uv0, &uv1);
        float afU[4], afV[4];
        for (int i = 0; i < 4; ++i) {
            afU[i] = aQuad[i].fU;
            afV[i] = aQuad[i].fV;
        }
        // Turning changes which corner holds which texture coordinate, so the smallest U and the
        // largest V are compared instead of fixed corners.
        EXPECT_FLOAT_EQ(*std::min_element(afU, afU + 4), uv0.x) << t.nType;
        EXPECT_FLOAT_EQ(*std::max_element(afV, afV + 4), uv1.y) << t.nType;
    }
}

TEST_F(EnemyBulletTest, ManyBulletsInAFrameSoundOnce)
{
    WorldRigOptions options;
    options.bLoadEffects = true;
    // Destroys the old rig first; the assignment alone would build the new one while the old still
    // lived.
    pRig.reset();
    pRig = std::make_unique<CWorldRig>(options);
    for (int i = 0; i < 20; ++i) {
        Spawn(240.0f, 100.0f, (WORD)(i * 3000), 0, 1.0f, (WORD)(i % 7));
    }
    Rig().StepUndrawn(1);
    EXPECT_EQ(Rig().EffectsStarted(), std::vector<int>({11}));
    Rig().StepUndrawn(1);
    EXPECT_EQ(Rig().EffectsStarted(), std::vector<int>());
}

} // namespace
