/*
 * Steps effect spawners frame by frame and checks which particles they leave, when, and with which
 * values. Many of those values come from a seeded random generator, so the tests fix both the
 * number of calls in each frame and their order: an added, dropped or swapped call would shift
 * what later effects receive. Most checks use undrawn steps and pick particles out of the world's
 * list by type with ParticlesOf(). The chain popup is held in globals outside the world and needs
 * its own reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "framework/anim_frames.h"
#include "framework/sine_table.h"
#include "harness/world_standins.h"
#include "platform/crt/crt_rand.h"
#include "world/effect_particles.h"
#include "world/effects_combat.h"
#include "world/effects_player.h"
#include "world/effects_popup.h"
#include "world_test.h"

namespace {

const D3DXVECTOR2 POS(200.0f, 240.0f);

class EffectSpawnerTest : public WorldTest {
protected:
    void TearDown() override
    {
        WorldTest::TearDown();
        ResetChainPopup();
    }

    // Keeps the order of the world's list, which the tests use as the order of creation. The
    // pointers are borrowed and must be fetched again after a step that may have removed
    // particles.
    template <class T>
    std::vector<T*> ParticlesOf()
    {
        std::vector<T*> vec;
        for (CEffectParticle* p : Rig().World()->ehEffectParticle.deqElements) {
            if (T* t = dynamic_cast<T*>(p)) {
                vec.push_back(t);
            }
        }
        return vec;
    }
};

TEST_F(EffectSpawnerTest, EachSpawnerDrawsItsRandomValuesFrameByFrame)
{
    typedef std::function<CEffectSpawner*()> MakeFn;
    // Calls per frame while the spawner lives (undrawn frames: drawing takes none here).
    auto Bomb = [] {
        // The bomb lives for frames 0 to 60. A burst takes two values for its offset and two for
        // each of 128 sparks: 2 + 256 = 258. The rings in between take none.
        std::vector<unsigned> v(61, 0);
        for (int i = 0; i <= 60; i += 6) {
            v[i] = 258;
        }
        return v;
    };
    // One ring in each of the 30 frames takes three values. The second frame adds two for each of
    // 128 sparks: 3 + 256 = 259.
    auto Boss = [] {
        std::vector<unsigned> v(30, 3);
        v[1] = 259;
        return v;
    };
    // The length of vecCalls also fixes the spawner's lifetime in frames. The score 123 has digits
    // at frames 0, 6 and 12, hence thirteen zeros.
    struct {
        const char* pszName;
        MakeFn make;
        std::vector<unsigned> vecCalls;
    } const CASES[] = {
        {"explosion", [] { return new CEffectExplosion(POS); }, {134}},
        {"boss explosion", [] { return new CEffectBossExplosion(POS); }, Boss()},
        {"glitter", [] { return new CEffectGlitter(POS); }, {1}},
        {"bomb", [] { return new CEffectBomb(POS); }, Bomb()},
        {"shot hit", [] { return new CEffectShotHit(POS); }, {6}},
        {"laser flash", [] { return new CEffectLaserFlash(POS); }, {6}},
        {"laser trail", [] { return new CEffectLaserTrail(POS); }, {3}},
        {"shot flash", [] { return new CEffectShotFlash(POS); }, {0}},
        {"barrier", [] { return new CEffectBarrier(POS, 0); }, {0}},
        {"damage", [] { return new CEffectPlayerDamage(POS); }, {0}},
        {"scorn full", [] { return new CEffectScornFull(POS); }, {0}},
        {"score", [] { return new CEffectScore(POS, 123); }, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"chain", [] { return new CEffectChain(POS, 5); }, {0}},
        {"bomb popup", [] { return new CEffectGetBombItem(POS); }, {0}},
    };
    CGameWorld* pWorld = Rig().World();
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.pszName);
        Rig().AddSpawner(c.make());
        std::vector<unsigned> vecCalls;
        while (pWorld->ehEffectSpawner.GetSize() != 0 && vecCalls.size() < 100) {
            Rig().StepUndrawn(1);
            vecCalls.push_back(Rig().RandCallsLastStep());
        }
        EXPECT_EQ(vecCalls, c.vecCalls);
        pWorld->ehEffectParticle.KillAll();
        Rig().StepUndrawn(1);
    }
}

TEST_F(EffectSpawnerTest, ExplosionSparksTakeDirectionThenDamping)
{
    // The rig's generator starts from seed 1: 41, 18467, 6334, 26500 ...
    Rig().AddSpawner(new CEffectExplosion(POS));
    Rig().StepUndrawn(1);
    std::vector<CEffectSparkParticle*> vecSparks = ParticlesOf<CEffectSparkParticle>();
    std::vector<CEffectRingParticle*> vecRings = ParticlesOf<CEffectRingParticle>();
    ASSERT_EQ(vecSparks.size(), 64u);
    ASSERT_EQ(vecRings.size(), 2u);
    // Each spark takes two values. The first gives 41 * 2 = 82 as direction and 18467 % 5 = 2 as
    // damping step; the second gives 6334 * 2 = 12668 and 26500 % 5 = 0.
    EXPECT_EQ(vecSparks[0]->fVX, Cos16(82) * 5.0f);
    EXPECT_EQ(vecSparks[0]->fVY, Sin16(82) * 5.0f);
    // Exact equality holds against the same float expression. The decimal 0.72 may round
    // differently, so it gets the tolerant comparison.
    EXPECT_EQ(vecSparks[0]->fDamping, 0.5f + 0.11f * 2);
    EXPECT_FLOAT_EQ(vecSparks[0]->fDamping, 0.72f);
    EXPECT_EQ(vecSparks[1]->fVX, Cos16(12668) * 5.0f);
    EXPECT_EQ(vecSparks[1]->fDamping, 0.5f);
    for (size_t i = 0; i < vecSparks.size(); ++i) {
        // Lives run from 30 to 59 and then start over, so spark 30 has 30 again. They are still
        // whole because a new particle is first moved in the next frame.
        EXPECT_EQ(vecSparks[i]->nLife, i % 30 + 30);
        EXPECT_EQ(vecSparks[i]->fAY, -0.1f);
        EXPECT_EQ(vecSparks[i]->anim.pFrame, &EFFECT_ANIM_TABLE[EFFECT_ANIM_EXPLOSION]);
    }
    for (const CEffectRingParticle* pRing : vecRings) {
        EXPECT_EQ(pRing->nLife, 15u);
        EXPECT_EQ(pRing->nLifeStart, 15u);
        // Width and height growth share 12 units: 3 and 9, 6 and 6, or 9 and 3, depending on the
        // random shape.
        EXPECT_EQ(pRing->fGrowW + pRing->fGrowH, 12.0f);
        EXPECT_EQ(pRing->anim.pFrame, &EFFECT_ANIM_TABLE[EFFECT_ANIM_RING_1]);
    }
}

// The generator's values from seed 1, as the spawners must draw them.
std::vector<int> RandFromSeed1(size_t nCount)
{
    crt_srand(1);
    std::vector<int> v;
    for (size_t i = 0; i < nCount; ++i) {
        v.push_back(crt_rand());
    }
    // Winds the generator back, so that the effects stepped next receive exactly the values just
    // recorded.
    crt_srand(1);
    return v;
}

TEST_F(EffectSpawnerTest, ExplosionAndBombDrawTheirValuesInOrder)
{
    // Spawners run in the order they were added: the explosion takes the first 134 values and the
    // bomb the 258 after them.
    std::vector<int> v = RandFromSeed1(134 + 258);
    Rig().AddSpawner(new CEffectExplosion(POS));
    Rig().AddSpawner(new CEffectBomb(POS));
    Rig().StepUndrawn(1);

    std::vector<CEffectSparkParticle*> vecSparks = ParticlesOf<CEffectSparkParticle>();
    ASSERT_EQ(vecSparks.size(), 64u);
    for (size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(vecSparks[i]->fVX, Cos16((WORD)(v[2 * i] * 2)) * 5.0f) << i;
        EXPECT_EQ(vecSparks[i]->fDamping, 0.5f + 0.11f * (float)(v[2 * i + 1] % 5)) << i;
    }
    // Per ring: its shape, its angle, then one value left unused.
    std::vector<CEffectRingParticle*> vecRings = ParticlesOf<CEffectRingParticle>();
    ASSERT_EQ(vecRings.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        // The sparks used values 0 to 127. Ring 0 takes 128 to 130 and ring 1 takes 131 to 133.
        int r = v[128 + 3 * k] % 3;
        EXPECT_EQ(vecRings[k]->fGrowW, (float)(3 * r + 3));
        EXPECT_EQ(vecRings[k]->nAngle, (WORD)v[129 + 3 * k]);
    }
    // The bomb's burst: its offset x then y, then direction and speed per spark.
    const int* b = &v[134];
    std::vector<CEffectBombFlashParticle*> vecFlash = ParticlesOf<CEffectBombFlashParticle>();
    ASSERT_EQ(vecFlash.size(), 1u);
    // The remainder gives an offset from -64 to 63 on each axis. The bomb moves before it spawns,
    // so its first burst is centred one unit above POS.
    D3DXVECTOR2 burst(POS.x + (float)(b[0] % 128 - 64), POS.y - 1.0f + (float)(b[1] % 128 - 64));
    EXPECT_EQ(vecFlash[0]->GetPos(), burst);
    std::vector<CEffectBombSparkParticle*> vecBurst = ParticlesOf<CEffectBombSparkParticle>();
    ASSERT_EQ(vecBurst.size(), 128u);
    for (size_t i = 0; i < 128; ++i) {
        float fSpeed = (float)(b[3 + 2 * i] % 4 + 4);
        EXPECT_EQ(vecBurst[i]->fVY, Sin16((WORD)(b[2 + 2 * i] * 2)) * fSpeed) << i;
    }
}

// A ring made in one step is counted in that step and the fourteen after it. The spawner makes its
// last ring at index 29, so at index 30 one ring has expired with none to replace it, leaving 14.
TEST_F(EffectSpawnerTest, TheBossExplosionBurstsInItsSecondFrameAndRingsForThirty)
{
    Rig().AddSpawner(new CEffectBossExplosion(POS));
    std::vector<size_t> vecSparks, vecRings;
    for (int i = 0; i < 31; ++i) {
        Rig().StepUndrawn(1);
        vecSparks.push_back(ParticlesOf<CEffectBossSparkParticle>().size());
        vecRings.push_back(ParticlesOf<CEffectRingParticle>().size());
    }
    EXPECT_EQ(vecSparks[0], 0u);
    EXPECT_EQ(vecSparks[1], 128u);
    // Rings live 15 frames: one more each frame up to 15, then steady until the last.
    EXPECT_EQ(vecRings[0], 1u);
    EXPECT_EQ(vecRings[14], 15u);
    EXPECT_EQ(vecRings[29], 15u);
    EXPECT_EQ(vecRings[30], 14u);
    EXPECT_EQ(Rig().World()->ehEffectSpawner.GetSize(), 0u);
    for (const CEffectRingParticle* pRing : ParticlesOf<CEffectRingParticle>()) {
        EXPECT_EQ(pRing->fGrowW + pRing->fGrowH, 48.0f);
    }
}

TEST_F(EffectSpawnerTest, TheBombEffectRisesWithRingsEveryTenFramesAndBurstsEverySix)
{
    CEffectBomb* pBomb = Rig().AddSpawner(new CEffectBomb(POS));
    CGameWorld* pWorld = Rig().World();
    size_t nSeen = 0;
    for (DWORD nFrame = 0; nFrame <= 60; ++nFrame) {
        SCOPED_TRACE(nFrame);
        ASSERT_EQ(pWorld->ehEffectSpawner.GetSize(), 1u);
        Rig().StepUndrawn(1);
        float fY = POS.y - (float)(nFrame + 1);
        const auto& deq = pWorld->ehEffectParticle.deqElements;
        std::vector<CEffectParticle*> vecNew;
        for (CEffectParticle* p : deq) {
            // A frame count of 0 marks the particles made in this step, since older ones have been
            // moved at least once.
            if (p->nFrame == 0) {
                vecNew.push_back(p);
            }
        }
        size_t nRings = nFrame % 10 == 0 ? 1 : 0;
        size_t nBurst = nFrame % 6 == 0 ? 129 : 0;
        ASSERT_EQ(vecNew.size(), nRings + nBurst);
        if (nRings != 0) {
            auto* pRing = dynamic_cast<CEffectBombRingParticle*>(vecNew[0]);
            ASSERT_NE(pRing, nullptr);
            EXPECT_EQ(pRing->GetPos(), D3DXVECTOR2(POS.x, fY));
            // The ring turns one degree per frame, with 65536 units to the full circle: frame 10
            // gives 655360 / 360 = 1820, rounded down.
            EXPECT_EQ(pRing->nAngle, (WORD)(nFrame * 65536 / 360));
            EXPECT_EQ(pRing->nLife, 60u);
        }
        if (nBurst != 0) {
            auto* pFlash = dynamic_cast<CEffectBombFlashParticle*>(vecNew[nRings]);
            ASSERT_NE(pFlash, nullptr);
            EXPECT_LE(std::abs(pFlash->fX - POS.x), 64.0f);
            EXPECT_LE(std::abs(pFlash->fY - fY), 64.0f);
            for (size_t i = nRings + 1; i < vecNew.size(); ++i) {
                ASSERT_TRUE(dynamic_cast<CEffectBombSparkParticle*>(vecNew[i]) != nullptr);
                EXPECT_EQ(vecNew[i]->GetPos(), pFlash->GetPos());
            }
        }
        nSeen += vecNew.size();
        // The spawner leaves the world in frame 60, so its pointer must not be followed after that
        // step.
        if (nFrame < 60) {
            EXPECT_EQ(pBomb->fY, fY);
        }
    }
    // Rings come at frames 0, 10 and so on to 60, seven in number; the eleven bursts are one flash
    // and 128 sparks each.
    EXPECT_EQ(nSeen, 7u + 11u * 129u);
    EXPECT_EQ(pWorld->ehEffectSpawner.GetSize(), 0u);
}

TEST_F(EffectSpawnerTest, RingsGrowAndFadeAndSparksFadeWithTheirLife)
{
    CGameWorld* pWorld = Rig().World();
    // A boss ring with r = 1: 24 units a frame both ways.
    CEffectRingParticle ring(POS, 4, EFFECT_ANIM_RING_1);
    ring.fGrowW = ring.fGrowH = 24.0f;
    ring.nLifeStart = ring.nLife = 15;
    // A fifteenth move would end the ring. Fourteen frames of growth add 14 * 24 = 336 to a
    // starting width of 64, which makes 400. With one of 15 frames left the alpha is 255 / 15 =
    // 17, or 0x11; the spark's is 59 / 2 = 29, or 0x1D.
    for (int i = 0; i < 14; ++i) {
        ring.Move(pWorld);
    }
    ASSERT_TRUE(ring.IsAlive());
    EntityQuad quad;
    ring.Draw(pWorld, &quad);
    // Unrotated: the corners lie 200 either side of the centre.
    EXPECT_FLOAT_EQ(quad.aVertex[1].fX - quad.aVertex[0].fX, 400.0f);
    EXPECT_EQ(quad.aVertex[0].nDiffuse, 0x11FF8080u);

    CEffectSparkParticle spark(POS, 4, EFFECT_ANIM_EXPLOSION);
    spark.nLife = 59;
    spark.Draw(pWorld, &quad);
    EXPECT_EQ(quad.aVertex[0].nDiffuse, 0x1DFFFFFFu);
}

// Digits stand 24 apart, starting half the digit count, rounded down, to the left: three digits
// start at -24 and four at -48. A score of 0 still shows one digit.
TEST_F(EffectSpawnerTest, ScoreDigitsAppearOneBySixFramesApartCentredOnTheSpawner)
{
    struct {
        DWORD nScore;
        std::vector<float> vecX;
    } const CASES[] = {
        {500, {-24.0f, 0.0f, 24.0f}},
        {5000, {-48.0f, -24.0f, 0.0f, 24.0f}},
        {0, {0.0f}},
    };
    CGameWorld* pWorld = Rig().World();
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.nScore);
        Rig().AddSpawner(new CEffectScore(POS, c.nScore));
        char szDigits[16];
        snprintf(szDigits, sizeof(szDigits), "%u", (unsigned)c.nScore);
        size_t nMade = 0;
        for (DWORD nFrame = 0; pWorld->ehEffectSpawner.GetSize() != 0; ++nFrame) {
            ASSERT_LT(nFrame, 100u);
            Rig().StepUndrawn(1);
            std::vector<CEffectScoreDigitParticle*> vecDigits = ParticlesOf<CEffectScoreDigitParticle>();
            // The longest case makes its last digit at frame 18, well within the first digit's
            // life of 30, so the count rises by one each time and never falls.
            if (nFrame % 6 == 0) {
                ASSERT_EQ(vecDigits.size(), nMade + 1) << nFrame;
                const CEffectScoreDigitParticle* pDigit = vecDigits.back();
                EXPECT_EQ(pDigit->GetPos(), D3DXVECTOR2(POS.x + c.vecX[nMade], POS.y - 32.0f));
                EXPECT_EQ(pDigit->anim.pFrame, &ANIM_NUMBER[szDigits[nMade] - '0']);
                EXPECT_EQ(pDigit->nLife, 30u);
                EXPECT_EQ(pDigit->fVY, -0.1f);
                ++nMade;
            } else {
                EXPECT_EQ(vecDigits.size(), nMade) << nFrame;
            }
        }
        EXPECT_EQ(nMade, c.vecX.size());
        pWorld->ehEffectParticle.KillAll();
        Rig().StepUndrawn(1);
    }
}

TEST_F(EffectSpawnerTest, AnEntityKilledAboveTheFieldShowsOnlyItsFirstDigit)
{
    // Size 1 gives a field bound of 0: the spawner dies in its first move, yet spawns then.
    Rig().AddSpawner(new CEffectScore(D3DXVECTOR2(200.0f, -1.0f), 500));
    Rig().StepUndrawn(1);
    // The later digits of 500 would have come at frames 6 and 12, which the dead spawner does not
    // reach; its leading 5 is all that shows.
    ASSERT_EQ(ParticlesOf<CEffectScoreDigitParticle>().size(), 1u);
    EXPECT_EQ(ParticlesOf<CEffectScoreDigitParticle>()[0]->anim.pFrame, &ANIM_NUMBER[5]);
    EXPECT_EQ(Rig().World()->ehEffectSpawner.GetSize(), 0u);
}

// The label lies 24 left of the spawner, and the digits follow from 6 right of it at steps of 12.
// They appear together in one frame, unlike the digits of a score.
TEST_F(EffectSpawnerTest, AChainShowsItsLabelAndDigitsAndANewChainReplacesThem)
{
    CGameWorld* pWorld = Rig().World();
    Rig().AddSpawner(new CEffectChain(POS, 12));
    Rig().StepUndrawn(1);
    std::vector<CEffectChainParticle*> vecShown = ParticlesOf<CEffectChainParticle>();
    ASSERT_EQ(vecShown.size(), 3u);
    EXPECT_EQ(vecShown[0]->GetPos(), D3DXVECTOR2(POS.x - 24.0f, POS.y - 32.0f));
    EXPECT_EQ(vecShown[0]->anim.pFrame, &ANIM_CHAIN_0);
    EXPECT_EQ(vecShown[1]->GetPos(), D3DXVECTOR2(POS.x + 6.0f, POS.y - 32.0f));
    EXPECT_EQ(vecShown[1]->anim.pFrame, &ANIM_CHAINNUMBER[1]);
    EXPECT_EQ(vecShown[2]->GetPos(), D3DXVECTOR2(POS.x + 18.0f, POS.y - 32.0f));
    EXPECT_EQ(vecShown[2]->anim.pFrame, &ANIM_CHAINNUMBER[2]);
    EXPECT_EQ(g_pChainPopup.Get(), vecShown[0]);
    ASSERT_EQ(g_vecChainDigits.GetSize(), 2u);

    Rig().StepUndrawn(5);
    Rig().AddSpawner(new CEffectChain(D3DXVECTOR2(100.0f, 100.0f), 3));
    Rig().StepUndrawn(1);
    vecShown = ParticlesOf<CEffectChainParticle>();
    ASSERT_EQ(vecShown.size(), 2u);
    EXPECT_EQ(vecShown[0]->GetPos(), D3DXVECTOR2(76.0f, 68.0f));
    EXPECT_EQ(vecShown[1]->anim.pFrame, &ANIM_CHAINNUMBER[3]);
    EXPECT_EQ(g_vecChainDigits.GetSize(), 1u);
    // Two particles and not five: the old label and digits leave the list in the very step that
    // brings the new ones.
    EXPECT_EQ(pWorld->ehEffectParticle.GetSize(), 2u);
}

TEST_F(EffectSpawnerTest, ADestroyedEntityLeavesAnExplosionThenItsScore)
{
    CGameWorld* pWorld = Rig().World();
    CStandInEnemy* pEnemy = Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(150.0f, 100.0f)));
    bool bDone = false;
    Rig().onCollide = [&](CGameWorld* w) {
        if (!bDone) {
            pEnemy->Destroy(0, w);
            EXPECT_EQ(w->soundRequests.abRequest[SE_REQ_EXPLOSION], 1);
            EXPECT_FALSE(pEnemy->IsAlive());
            bDone = true;
        }
    };
    Rig().StepUndrawn(1);
    const auto& deq = pWorld->ehEffectSpawner.deqElements;
    ASSERT_EQ(deq.size(), 2u);
    EXPECT_TRUE(dynamic_cast<CEffectExplosion*>(deq[0]) != nullptr);
    auto* pScore = dynamic_cast<CEffectScore*>(deq[1]);
    ASSERT_NE(pScore, nullptr);
    EXPECT_EQ(pScore->nScore, 100u);
    EXPECT_EQ(pScore->GetPos(), D3DXVECTOR2(150.0f, 100.0f));
    // Making the two spawners takes no random value; the explosion's 134 are drawn when it spawns.
    EXPECT_EQ(Rig().RandCallsLastStep(), 0u);

    // Made at the collisions, they spawn in the next frame.
    Rig().StepUndrawn(1);
    EXPECT_EQ(Rig().RandCallsLastStep(), 134u);
    EXPECT_EQ(ParticlesOf<CEffectSparkParticle>().size(), 64u);
    ASSERT_EQ(ParticlesOf<CEffectScoreDigitParticle>().size(), 1u);
    // The score of 100 has three digits, so the first stands at 150 - 24 = 126, and 32 above the
    // enemy at 100 - 32 = 68.
    EXPECT_EQ(ParticlesOf<CEffectScoreDigitParticle>()[0]->GetPos(), D3DXVECTOR2(126.0f, 68.0f));
}

// Uses no fixture, because the worlds have to end inside the test while the globals live on. Each
// inner scope destroys its rig, and the reference counts show who still holds the particles.
TEST(EffectChainLifetime, AChainOutlivesItsWorldUntilTheNextOneReplacesIt)
{
    {
        CWorldRig first;
        first.AddSpawner(new CEffectChain(POS, 45));
        first.StepUndrawn(1);
    }
    // The ended game's label and digits are held by the chain popup alone.
    ASSERT_FALSE(g_pChainPopup.IsNull());
    EXPECT_EQ(g_pChainPopup->nRefCount, 1u);
    ASSERT_EQ(g_vecChainDigits.GetSize(), 2u);
    EXPECT_EQ(g_vecChainDigits.Get(0)->nRefCount, 1u);
    {
        CWorldRig second;
        second.AddSpawner(new CEffectChain(POS, 7));
        second.StepUndrawn(1);
        // One reference belongs to the global and one to the running world. The old label was let
        // go when the new chain took its place.
        EXPECT_EQ(g_pChainPopup->nRefCount, 2u);
        EXPECT_EQ(g_vecChainDigits.GetSize(), 1u);
    }
    ResetChainPopup();
}

} // namespace
