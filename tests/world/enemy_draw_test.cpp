/*
 * Compares the quads enemies draw with ones built by the drawing helpers: how each style turns or
 * stretches the sprite as the frame counter runs, how a hit colours it, and how a whole drawn
 * frame looks with shadows. The first two tests set up an enemy by hand and call Draw on it; the
 * last steps the rig with drawing on and searches the recorded draws. Fire clears the flash, so a
 * hit has to come after it to be seen.
 */
#include "framework/anim_frames.h"
#include "framework/sprite_records.h"
#include "world/enemy_common.h"
#include "world/enemy_fixture.h"

namespace {

class EnemyDrawTest : public EnemyTest {
protected:
    EntityQuad DrawOf(CGameEntity* pEnemy)
    {
        EntityQuad quad;
        quad.nTexture = -1;
        quad.nBlend = -1;
        pEnemy->Draw(World(), &quad);
        return quad;
    }
    static void ExpectQuad(const EntityQuad& quad, const ScreenVertex* pExpected)
    {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(quad.aVertex[i].fX, pExpected[i].fX) << i;
            EXPECT_EQ(quad.aVertex[i].fY, pExpected[i].fY) << i;
            EXPECT_EQ(quad.aVertex[i].fZ, pExpected[i].fZ) << i;
            EXPECT_EQ(quad.aVertex[i].nDiffuse, pExpected[i].nDiffuse) << i;
            EXPECT_EQ(quad.aVertex[i].nSpecular, pExpected[i].nSpecular) << i;
            EXPECT_EQ(quad.aVertex[i].fU, pExpected[i].fU) << i;
            EXPECT_EQ(quad.aVertex[i].fV, pExpected[i].fV) << i;
        }
    }
};

TEST_F(EnemyDrawTest, StylesTurnAndScaleTheSpriteWithTheFrameCounter)
{
    struct Case {
        const char* pszName;
        int nKind;
        DWORD nValue;
        DWORD nFrame;
        WORD nAngle;
        float fWidth, fHeight;
        const AnimFrameRecord* pFrame;
    };
    // Angles are 16-bit, 65536 to the turn. Sway reaches 2730, about 15 degrees, at frame 15, and
    // 62806 is -2730 wrapped. Spin fits 65535 * frame / 60 cut to an integer: frame 15 gives
    // 16383, and frame 61 gives 66627, which wraps to 1091. Pulse adds 6 to one side while taking
    // 6 from the other: 54 by 42 at frame 15, 42 by 54 at frame 45.
    const Case CASES[] = {
        {"sway 0", 1, 0, 0, 0, 48, 48, &ANIM_APOLLO1_0},
        {"sway 15", 1, 0, 15, 2730, 48, 48, &ANIM_APOLLO1_0},
        {"sway 45", 1, 0, 45, 62806, 48, 48, &ANIM_APOLLO1_0},
        {"spin 15", 3, 0, 15, 16383, 48, 48, &ANIM_JERRYBEANS1[0]},
        {"spin 30", 3, 0, 30, 32767, 48, 48, &ANIM_JERRYBEANS1[0]},
        {"spin 60", 3, 0, 60, 65535, 48, 48, &ANIM_JERRYBEANS1[0]},
        {"spin 61", 3, 0, 61, 1091, 48, 48, &ANIM_JERRYBEANS1[0]},
        {"pulse 0", 6, 0, 0, 0, 48, 48, &ANIM_BOOK1_0},
        {"pulse 15", 6, 0, 15, 0, 54, 42, &ANIM_BOOK1_0},
        {"pulse 45", 6, 0, 45, 0, 42, 54, &ANIM_BOOK1_0},
        {"still", 9, 0, 45, 0, 64, 64, &ANIM_KAKIPI1[0]},
        {"turned from the top", 18, 0, 45, 0, 48, 48, &ANIM_TAKOKURAGE1[0]},
        {"turned", 18, 1, 45, 32767, 48, 48, &ANIM_TAKOKURAGE1[0]},
    };
    World()->fScrollX = 30.5f;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pszName);
        CGameEntity* pEnemy = AddKind(c.nKind, 101.7f, 80.2f, c.nValue);
        pEnemy->nFrame = c.nFrame;
        ScreenVertex expected[4];
        AnimCursor cursor{0, c.pFrame};
        // The enemy's position is cut to whole pixels, 101.7 to 101 and 80.2 to 80, but the scroll
        // keeps its fraction: x is 101 + 140 - 30.5 = 210.5.
        MakeRotatedAnimQuad(D3DXVECTOR2(101.0f + 140.0f - 30.5f, 80.0f), D3DXVECTOR2(c.fWidth, c.fHeight), c.nAngle,
                            1.0f / 128.0f, 1.0f, 0xFFFFFFFF, 0xFF000000, &cursor, expected);
        ExpectQuad(DrawOf(pEnemy), expected);
    }
}

TEST_F(EnemyDrawTest, AHitEnemyFlashesYellowAndEnemyOneWhite)
{
    CGameEntity* pApollo = AddKind(1, 200.0f, 100.0f);
    CGameEntity* pEnemy01 = AddKind(29, 200.0f, 100.0f);
    pApollo->Damage(1, 0, World());
    pEnemy01->Damage(1, 0, World());
    EXPECT_EQ(DrawOf(pApollo).aVertex[0].nSpecular, 0xFFFFFF00u);
    EntityQuad quad = DrawOf(pEnemy01);
    ScreenVertex expected[4];
    // No scroll is subtracted here, so the expected quad relies on the world's scroll being 0.
    MakeQuad(D3DXVECTOR2((float)pEnemy01->nX + 140.0f, (float)pEnemy01->nY), D3DXVECTOR2(48.0f, 48.0f), 7.0f / 512.0f,
             1.0f, 0xFFFF8080, 0xFFFFFFFF, &SPR_ENEMY01, expected);
    ExpectQuad(quad, expected);
    EXPECT_EQ(quad.nTexture, 36);
    pApollo->Fire(World());
    pEnemy01->Fire(World());
    EXPECT_EQ(DrawOf(pApollo).aVertex[0].nSpecular, 0xFF000000u);
    EXPECT_EQ(DrawOf(pEnemy01).aVertex[0].nSpecular, 0xFF000000u);
}

TEST_F(EnemyDrawTest, ADrawnFrameShowsTheFlashAndTheShadowsOfAirAndGroundEnemies)
{
    CGameEntity* pAir = AddKind(9, 200.0f, 100.0f);     // slot 38, air
    CGameEntity* pGround = AddKind(10, 300.0f, 200.0f); // slot 38, ground
    // Hit where the collision passes run, after the frame's Fire.
    rig.onCollide = [pAir](CGameWorld* pWorld) { pAir->Damage(1, 0, pWorld); };
    rig.Step(1);
    ASSERT_TRUE(pAir->IsFlashing());

    const float SHADOW_Z = 15.0f / 1024.0f;
    const D3D9Draw* pEnemies = nullptr;
    const D3D9Draw* pShadows = nullptr;
    for (const D3D9Draw& draw : rig.Draws()) {
        // Two quads of four vertices: both enemies use one texture slot, so their quads go out in
        // one draw and their shadows in another.
        if (draw.GetVertexCount() != 8) {
            continue;
        }
        (draw.GetVertex<ScreenVertex>(0).fZ == SHADOW_Z ? pShadows : pEnemies) = &draw;
    }
    ASSERT_NE(pEnemies, nullptr);
    ASSERT_NE(pShadows, nullptr);
    for (UINT i = 0; i < 4; ++i) {
        // Quads follow the order in which the enemies were added: vertices 0 to 3 belong to the
        // air enemy, 4 to 7 to the ground one.
        ScreenVertex air = pEnemies->GetVertex<ScreenVertex>(i);
        ScreenVertex ground = pEnemies->GetVertex<ScreenVertex>(4 + i);
        EXPECT_EQ(air.nSpecular, 0xFFFFFF00u);
        EXPECT_EQ(ground.nSpecular, 0xFF000000u);
        ScreenVertex airShadow = pShadows->GetVertex<ScreenVertex>(i);
        ScreenVertex groundShadow = pShadows->GetVertex<ScreenVertex>(4 + i);
        // A shadow lies to the right of and above its enemy, four times as far off for one in the
        // air.
        EXPECT_EQ(airShadow.fX - air.fX, 32.0f);
        EXPECT_EQ(airShadow.fY - air.fY, -32.0f);
        EXPECT_EQ(groundShadow.fX - ground.fX, 8.0f);
        EXPECT_EQ(groundShadow.fY - ground.fY, -8.0f);
        EXPECT_EQ(airShadow.nSpecular, 0xFF000000u);
    }
    (void)pGround;
}

} // namespace
