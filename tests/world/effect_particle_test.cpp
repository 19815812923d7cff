/*
 * Follows effect particles through moving, ageing and drawing. Some tests step a whole world
 * through the rig, where Batches() turns the queued render commands of the drawn step back into
 * slot, blend and vertices; others call Move or Draw on a single particle and read the result
 * directly. Expected widths, alphas and positions are worked out from the life left. Where several
 * cases share one world, the particle list is emptied between them, since a leftover quad would be
 * counted in the next case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/anim_frames.h"
#include "framework/render_command.h"
#include "framework/sine_table.h"
#include "platform/crt/crt_rand.h"
#include "world/effect_particles.h"
#include "world/effects_combat.h"
#include "world/effects_player.h"
#include "world/effects_popup.h"
#include "world_test.h"

namespace {

const DWORD KEY_EPH = 0x40000f9;

// One batch of the particle pass as queued: its texture slot, blend mode and quads.
struct ParticleBatch {
    LONG nSlot;
    int nBlend;
    std::vector<ScreenVertex> vecVertices;
};

// Reduces a state block to one of three blend modes. A state missing from the block counts as 0
// and a repeated one takes its last value; enabled blending with a destination factor other than
// D3DBLEND_ONE counts as BLEND_ALPHA.
int BlendOf(const CStateBlockCommand& block)
{
    DWORD nEnable = 0, nDest = 0;
    for (const RenderStateValue& rs : block.vecRenderStates) {
        if (rs.nState == D3DRS_ALPHABLENDENABLE) {
            nEnable = rs.nValue;
        } else if (rs.nState == D3DRS_DESTBLEND) {
            nDest = rs.nValue;
        }
    }
    if (!nEnable) {
        return BLEND_OPAQUE;
    }
    return nDest == D3DBLEND_ONE ? BLEND_ADD : BLEND_ALPHA;
}

class EffectParticleTest : public WorldTest {
protected:
    // The chain popup is held in globals that outlast the world, so its references would carry
    // over into the next test if they were not dropped here too.
    void TearDown() override
    {
        WorldTest::TearDown();
        ResetChainPopup();
    }

    // The batches of the last drawn step's particle pass (its opening block left out).
    std::vector<ParticleBatch> Batches()
    {
        std::vector<ParticleBatch> vecBatches;
        bool bOpening = true;
        // Slot and blend carry over from command to command, so a draw takes the latest values
        // queued before it. A -1 in a batch means that no command had set that value yet.
        int nBlend = -1;
        LONG nSlot = -1;
        for (const auto& pCommand : Rig().Queued()) {
            if (pCommand->nSortKey != KEY_EPH) {
                continue;
            }
            if (auto* pBlock = dynamic_cast<const CStateBlockCommand*>(pCommand.get())) {
                if (bOpening) {
                    bOpening = false;
                } else {
                    nBlend = BlendOf(*pBlock);
                }
            } else if (auto* pTextures = dynamic_cast<const CTextureListCommand*>(pCommand.get())) {
                nSlot = pTextures->vecTextures.at(0).nSlot;
            } else if (auto* pDraw = dynamic_cast<const CIndexedDrawCommand*>(pCommand.get())) {
                vecBatches.push_back({nSlot, nBlend, pDraw->vecVertices});
            }
        }
        return vecBatches;
    }
};

TEST_F(EffectParticleTest, AParticleIsDrawnForExactlyItsLifetime)
{
    // Made during the frame (where the collisions run): drawn in that frame with its full
    // life, moved from the next on, killed by the move of its last.
    const DWORD LIFE = 4;
    CEffectGlitterParticle* pParticle = nullptr;
    Rig().onCollide = [&](CGameWorld* pWorld) {
        if (pParticle == nullptr) {
            pParticle = new CEffectGlitterParticle(D3DXVECTOR2(200.0f, 200.0f), 4, EFFECT_ANIM_FULL_END);
            pParticle->nLife = LIFE;
            AddEffectParticle(pWorld, pParticle);
        }
    };
    std::vector<DWORD> vecAlpha;
    for (int i = 0; i < 6; ++i) {
        Rig().Step();
        for (const ParticleBatch& b : Batches()) {
            vecAlpha.push_back(b.vecVertices.at(0).nDiffuse >> 24);
        }
    }
    // The alpha is eight per frame of life left: 4 * 8 = 32 in the frame of its making, then 24,
    // 16 and 8. The last two of the six steps must add no batch.
    EXPECT_EQ(vecAlpha, (std::vector<DWORD>{32, 24, 16, 8}));
    EXPECT_EQ(Rig().World()->ehEffectParticle.GetSize(), 0u);
}

// A size of 4 puts the right-hand limit at 480 + 2 = 482: at 481 the particle lives on, at 482 it
// has reached the limit and dies. The life of 30 rules out old age as the cause.
TEST_F(EffectParticleTest, TheFieldBoundTakesHalfTheParticlesSize)
{
    struct {
        float fX;
        bool bAlive;
    } const CASES[] = {{481.0f, true}, {482.0f, false}};
    for (const auto& c : CASES) {
        CEffectSparkParticle spark(D3DXVECTOR2(c.fX, 100.0f), 4, EFFECT_ANIM_EXPLOSION);
        spark.nLife = 30;
        spark.Move(Rig().World());
        EXPECT_EQ(spark.IsAlive() != 0, c.bAlive) << c.fX;
    }
}

// The position takes the old velocity; then the acceleration is added and the sum is damped. So x
// goes to 100 + 3 = 103 while its speed becomes (3 + 1) * 0.5 = 2, and the y speed becomes (4 -
// 0.5) * 0.5 = 1.75.
TEST_F(EffectParticleTest, MoveStepsXBeforeTakingThePreviousPositionThenY)
{
    CEffectSparkParticle spark(D3DXVECTOR2(100.0f, 100.0f), 4, EFFECT_ANIM_SPARK_GROW);
    spark.nLife = 30;
    spark.fVX = 3.0f;
    spark.fVY = 4.0f;
    spark.fAX = 1.0f;
    spark.fAY = -0.5f;
    spark.fDamping = 0.5f;
    spark.Move(Rig().World());
    EXPECT_EQ(spark.GetPrevIntPos().x, 100);
    EXPECT_EQ(spark.GetPrevIntPos().y, 100);
    EXPECT_EQ(spark.GetIntPos().x, 103);
    EXPECT_EQ(spark.GetPos(), D3DXVECTOR2(103.0f, 104.0f));
    EXPECT_EQ(spark.fVX, 2.0f);
    EXPECT_EQ(spark.fVY, 1.75f);
    EXPECT_EQ(spark.nLife, 29u);
    EXPECT_EQ(spark.nFrame, 1u);
    EXPECT_EQ(spark.anim.pFrame, &EFFECT_ANIM_TABLE[35]);
}

// The first step leaves the spawner waiting at frame 0 with no particle made. In the second it
// spawns its one label, 32 above itself, and leaves the list in that same step.
TEST_F(EffectParticleTest, SpawnersMadeByTheCollisionsSpawnInTheNextFrame)
{
    CGameWorld* pWorld = Rig().World();
    bool bMade = false;
    Rig().onCollide = [&](CGameWorld* w) {
        if (!bMade) {
            AddEffectSpawner(w, new CEffectGetLifeItem(D3DXVECTOR2(198.0f, 302.0f)));
            bMade = true;
        }
    };
    Rig().StepUndrawn(1);
    ASSERT_EQ(pWorld->ehEffectSpawner.GetSize(), 1u);
    EXPECT_EQ(pWorld->ehEffectSpawner.deqElements[0]->nFrame, 0u);
    EXPECT_EQ(pWorld->ehEffectParticle.GetSize(), 0u);

    Rig().StepUndrawn(1);
    ASSERT_EQ(pWorld->ehEffectParticle.GetSize(), 1u);
    const CEffectParticle* pLabel = pWorld->ehEffectParticle.deqElements[0];
    EXPECT_TRUE(dynamic_cast<const CEffectPopupParticle*>(pLabel) != nullptr);
    EXPECT_EQ(pLabel->GetPos(), D3DXVECTOR2(198.0f, 302.0f - 32.0f));
    EXPECT_EQ(pLabel->anim.pFrame, &ANIM_GETLIFEITEM_0);
    EXPECT_EQ(pWorld->ehEffectSpawner.GetSize(), 0u);
}

// Each kind is drawn alone, so that the single batch found must be its own. Slot 34 is expected
// for the bomb ring and bomb flash, slot 33 for the others.
TEST_F(EffectParticleTest, EachParticleKindDrawsFromItsTextureWithItsBlend)
{
    typedef std::function<CEffectParticle*(const D3DXVECTOR2&)> MakeFn;
    struct Case {
        const char* pszName;
        MakeFn make;
        LONG nSlot;
        int nBlend;
    };
    const Case CASES[] = {
        {"chain", [](auto& p) { return new CEffectChainParticle(p, 34, &ANIM_CHAIN_0); }, 33, BLEND_ALPHA},
        {"spark", [](auto& p) { return new CEffectSparkParticle(p, 4, EFFECT_ANIM_EXPLOSION); }, 33, BLEND_ADD},
        {"boss spark", [](auto& p) { return new CEffectBossSparkParticle(p, 4, EFFECT_ANIM_EXPLOSION); }, 33,
         BLEND_ADD},
        {"ring", [](auto& p) { return new CEffectRingParticle(p, 4, EFFECT_ANIM_RING_1); }, 33, BLEND_ADD},
        {"popup", [](auto& p) { return new CEffectPopupParticle(p, 34, &ANIM_GETBOMBITEM_0); }, 33, BLEND_ALPHA},
        {"glitter", [](auto& p) { return new CEffectGlitterParticle(p, 4, EFFECT_ANIM_FULL_END); }, 33, BLEND_ADD},
        {"score digit", [](auto& p) { return new CEffectScoreDigitParticle(p, 34, &ANIM_NUMBER[3]); }, 33, BLEND_ALPHA},
        {"bomb ring", [](auto& p) { return new CEffectBombRingParticle(p, 64, EFFECT_ANIM_PLAYERBOMB1); }, 34,
         BLEND_ADD},
        {"bomb flash", [](auto& p) { return new CEffectBombFlashParticle(p, 64, EFFECT_ANIM_PLAYERBOMB2); }, 34,
         BLEND_ADD},
        {"bomb spark", [](auto& p) { return new CEffectBombSparkParticle(p, 8, EFFECT_ANIM_SPARK_SHRINK); }, 33,
         BLEND_ADD},
        {"hit spark", [](auto& p) { return new CEffectHitSparkParticle(p, 4, EFFECT_ANIM_PARTICLE_1_1); }, 33,
         BLEND_ADD},
        {"damage", [](auto& p) { return new CEffectDamageParticle(p, 4, EFFECT_ANIM_DAMAGE_R); }, 33, BLEND_OPAQUE},
        {"flash", [](auto& p) { return new CEffectFlashParticle(p, 8, EFFECT_ANIM_SPARK_GROW); }, 33, BLEND_ADD},
        {"trail", [](auto& p) { return new CEffectTrailParticle(p, 8, EFFECT_ANIM_SPARK_SHRINK); }, 33, BLEND_ADD},
        {"beam", [](auto& p) { return new CEffectBeamParticle(p, 8, EFFECT_ANIM_PLAYERLASER); }, 33, BLEND_ALPHA},
        {"afterimage", [](auto& p) { return new CEffectAfterimageParticle(p, 8, EFFECT_ANIM_BARRIER); }, 33, BLEND_ADD},
        {"sweat", [](auto& p) { return new CEffectSweatParticle(p, 4, EFFECT_ANIM_SWEAT); }, 33, BLEND_OPAQUE},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pszName);
        CEffectParticle* pParticle = Rig().AddParticle(c.make(D3DXVECTOR2(200.0f, 200.0f)));
        pParticle->nLife = 10;
        Rig().Step();
        std::vector<ParticleBatch> vecBatches = Batches();
        ASSERT_EQ(vecBatches.size(), 1u);
        EXPECT_EQ(vecBatches[0].nSlot, c.nSlot);
        EXPECT_EQ(vecBatches[0].nBlend, c.nBlend);
        EXPECT_EQ(vecBatches[0].vecVertices.size(), 4u);
        // The step after the kill takes the particle off the list; without it the next case would
        // find two particles in the pass.
        pParticle->Kill();
        Rig().StepUndrawn(1);
    }
}

TEST_F(EffectParticleTest, BossSparksTakeANewColourAtEveryDrawnFrameOnly)
{
    // Bit 0 of the index switches blue on, bit 1 green and bit 2 red: index 5 gives 0xFF00FF.
    static const DWORD COLORS[8] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // The expected colours are taken from the generator first, then the seed is set again so that
    // the spark meets the same values. This holds as long as making the spark takes no value
    // itself.
    crt_srand(7);
    std::vector<DWORD> vecExpected;
    for (int i = 0; i < 3; ++i) {
        vecExpected.push_back(COLORS[crt_rand() % 8]);
    }
    crt_srand(7);
    CEffectBossSparkParticle* pSpark =
        Rig().AddParticle(new CEffectBossSparkParticle(D3DXVECTOR2(200.0f, 200.0f), 4, EFFECT_ANIM_EXPLOSION));
    pSpark->nLife = 50;
    std::vector<DWORD> vecColors;
    for (int i = 0; i < 3; ++i) {
        // The draw takes the value: count the whole frame, not only its logic.
        unsigned nBefore = crt_rand_count();
        Rig().Step();
        EXPECT_EQ(crt_rand_count() - nBefore, 1u);
        DWORD nDiffuse = Batches().at(0).vecVertices[0].nDiffuse;
        vecColors.push_back(nDiffuse & 0xFFFFFF);
        // Each round costs two frames of life, and the first move comes before the first draw:
        // lives of 49, 47 and 45 give alphas of 24, 23 and 22 in integer division.
        EXPECT_EQ(nDiffuse >> 24, (49u - 2 * i) / 2);
        nBefore = crt_rand_count();
        Rig().StepUndrawn(1);
        EXPECT_EQ(crt_rand_count() - nBefore, 0u);
    }
    EXPECT_EQ(vecColors, vecExpected);
}

TEST_F(EffectParticleTest, ShapesChangeOverTheParticlesLives)
{
    struct Probe {
        const char* pszName;
        std::function<CEffectSpawner*(const D3DXVECTOR2&)> make;
        // Width of the quad and its alpha in each drawn frame, from the first.
        std::vector<float> vecWidth;
        // Read with the same index as vecWidth, whose length sets the number of steps, so the two
        // lists must be equally long.
        std::vector<DWORD> vecAlpha;
    };
    const Probe PROBES[] = {
        {"shot flash grows", [](auto& p) { return new CEffectShotFlash(p); }, {32.0f, 64.0f, 96.0f}, {255, 255, 255}},
        {"popup grows to 3.9 times its size",
         [](auto& p) { return new CEffectGetShotItem(p); },
         {64.0f, 64.0f * (1.0f + 1 * 0.1f)},
         {255, 255}},
    };
    for (const Probe& probe : PROBES) {
        SCOPED_TRACE(probe.pszName);
        Rig().AddSpawner(probe.make(D3DXVECTOR2(200.0f, 200.0f)));
        for (size_t i = 0; i < probe.vecWidth.size(); ++i) {
            Rig().Step();
            std::vector<ParticleBatch> vecBatches = Batches();
            ASSERT_EQ(vecBatches.size(), 1u);
            const std::vector<ScreenVertex>& v = vecBatches[0].vecVertices;
            // Vertices 0 and 1 end the top edge, so their distance is the width of an unrotated
            // quad. The popup's second frame measures 64 * 1.1 = 70.4.
            EXPECT_FLOAT_EQ(v[1].fX - v[0].fX, probe.vecWidth[i]) << i;
            EXPECT_EQ(v[0].nDiffuse >> 24, probe.vecAlpha[i]) << i;
        }
        Rig().World()->ehEffectParticle.KillAll();
        Rig().StepUndrawn(1);
    }
}

// Draws loose particles with chosen lives, so no frames need stepping. The scale is 1 + (30 -
// life) * 0.1, which gives 2.5 at a life of 15. The digit's alpha is 255 * life / 30 rounded down:
// 127 at 15 and 8 at 1.
TEST_F(EffectParticleTest, PopupsAndScoreDigitsGrowAndDigitsFade)
{
    struct {
        DWORD nLife;
        float fScale;
        DWORD nDigitAlpha;
    } const CASES[] = {{30, 1.0f, 255}, {15, 2.5f, 127}, {1, 3.9f, 8}};
    CGameWorld* pWorld = Rig().World();
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.nLife);
        CEffectPopupParticle popup(D3DXVECTOR2(200.0f, 200.0f), 34, &ANIM_GETBOMBITEM_0);
        CEffectScoreDigitParticle digit(D3DXVECTOR2(200.0f, 200.0f), 34, &ANIM_NUMBER[0]);
        popup.nLife = digit.nLife = c.nLife;
        EntityQuad quad;
        popup.Draw(pWorld, &quad);
        EXPECT_FLOAT_EQ(quad.aVertex[1].fX - quad.aVertex[0].fX, 64.0f * c.fScale);
        digit.Draw(pWorld, &quad);
        EXPECT_FLOAT_EQ(quad.aVertex[2].fY - quad.aVertex[0].fY, 16.0f * c.fScale);
        EXPECT_EQ(quad.aVertex[0].nDiffuse >> 24, c.nDigitAlpha);
    }
}

TEST_F(EffectParticleTest, LaserSparksNeverStartAboveTheLaser)
{
    CGameWorld* pWorld = Rig().World();
    for (int i = 0; i < 300; ++i) {
        Rig().AddSpawner(new CEffectLaserFlash(D3DXVECTOR2(200.0f, 300.0f)));
        Rig().AddSpawner(new CEffectLaserTrail(D3DXVECTOR2(200.0f, 300.0f)));
    }
    // Spawned before anything moves them: every spark still lies where it started.
    for (CEffectSpawner* pSpawner : pWorld->ehEffectSpawner.deqElements) {
        pSpawner->Spawn(pWorld);
    }
    // Two sparks from each of the 600 spawners. With an empty list the loop below would pass
    // without checking anything.
    ASSERT_EQ(pWorld->ehEffectParticle.GetSize(), 300u * 2 + 300u * 2);
    for (const CEffectParticle* pSpark : pWorld->ehEffectParticle.deqElements) {
        EXPECT_GE(pSpark->fY, 300.0f);
        if (dynamic_cast<const CEffectTrailParticle*>(pSpark) != nullptr) {
            EXPECT_GE(pSpark->fVY, 4.0f);
        }
    }
}

// The image starts 48 to the right of the player, and its one move adds 12 percent of that
// distance: 248 + 5.76 = 253.76. Its alpha is 16 per frame of life left, from 8 * 16 = 128 down to
// 16.
TEST_F(EffectParticleTest, ABarrierAfterimageMovesOutwardOnceThenStands)
{
    Rig().PlacePlayer(200.0f, 300.0f);
    Rig().AddSpawner(new CEffectBarrier(D3DXVECTOR2(248.0f, 300.0f), 0x4000));
    Rig().StepUndrawn(1);
    CGameWorld* pWorld = Rig().World();
    ASSERT_EQ(pWorld->ehEffectParticle.GetSize(), 1u);
    auto* pImage = dynamic_cast<CEffectAfterimageParticle*>(pWorld->ehEffectParticle.deqElements[0]);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->nAngle, 0x4000);
    std::vector<float> vecX;
    std::vector<DWORD> vecAlpha;
    // The size check stops the loop once the image has left the list, before its pointer is used
    // again. The ninth round is there to catch an image that lives too long.
    for (int i = 0; i < 9 && pWorld->ehEffectParticle.GetSize() == 1; ++i) {
        vecX.push_back(pImage->fX);
        EntityQuad quad;
        pImage->Draw(pWorld, &quad);
        vecAlpha.push_back(quad.aVertex[0].nDiffuse >> 24);
        Rig().StepUndrawn(1);
    }
    const float MOVED = 248.0f + 48.0f * 0.12f;
    EXPECT_EQ(vecX, (std::vector<float>{248.0f, MOVED, MOVED, MOVED, MOVED, MOVED, MOVED, MOVED}));
    EXPECT_EQ(vecAlpha, (std::vector<DWORD>{128, 112, 96, 80, 64, 48, 32, 16}));
}

// The ship moves between the two steps, and the marks must be found at its new place. Both kinds
// draw opaque from slot 33 and so share one batch: vertices 0 to 3 are the damage mark, whose
// spawner was added first, 4 to 7 the sweat.
TEST_F(EffectParticleTest, DamageAndSweatMarksFollowTheShip)
{
    Rig().PlacePlayer(200.0f, 300.0f);
    Rig().AddSpawner(new CEffectPlayerDamage(D3DXVECTOR2(200.0f, 300.0f)));
    Rig().AddSpawner(new CEffectScornFull(D3DXVECTOR2(200.0f, 300.0f)));
    Rig().Step();
    Rig().PlacePlayer(260.0f, 100.0f);
    Rig().Step();
    std::vector<ParticleBatch> vecBatches = Batches();
    ASSERT_EQ(vecBatches.size(), 1u);
    const std::vector<ScreenVertex>& v = vecBatches[0].vecVertices;
    ASSERT_EQ(v.size(), 8u);
    // Field x becomes screen x by adding 140 and taking off the scroll, here that of the last
    // drawn step. Averaging two corners gives the quad's centre, which lies half a pixel up and
    // left of the nominal position.
    float fScreenX = 140.0f - Rig().World()->fScrollX + 260.0f;
    // Damage: 32 wide, 16 right of and 24 above the ship; sweat: 64 wide, on it.
    EXPECT_EQ((v[0].fX + v[1].fX) / 2, fScreenX + 16.0f - 0.5f);
    EXPECT_EQ((v[0].fY + v[2].fY) / 2, 100.0f - 24.0f - 0.5f);
    EXPECT_EQ((v[4].fX + v[5].fX) / 2, fScreenX - 0.5f);
    EXPECT_EQ((v[4].fY + v[6].fY) / 2, 100.0f - 0.5f);
    EXPECT_EQ(v[0].nDiffuse, 0x80FFFFFFu);
}

} // namespace
