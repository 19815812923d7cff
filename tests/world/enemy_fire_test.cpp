/*
 * Checks in which frame an enemy fires, and what. The fire packs are first overwritten with one
 * simple record, either a single shot at clock 1 or a shot every frame, so the bullets counted per
 * step show when an enemy's own clock runs and whether it may fire at all. The shots come from
 * stepping the rig, so the enemies also move and change state on the way.
 */
#include <vector>

#include "platform/crt/crt_rand.h"
#include "world/enemy_bullet.h"
#include "world/enemy_fixture.h"

namespace {

// One bullet every frame, wherever the shooter is on the field and beyond.
FireInfo FiringEveryFrame()
{
    FireInfo info = FiringAtClockOne();
    info.nPeriod = 1;
    info.nInterval = 1;
    // Far below y 448, past which the Book in these tests is gone, so its height never holds a
    // shot back.
    info.nMaxY = 1000;
    return info;
}

class EnemyFireTest : public EnemyTest {
protected:
    // Bullets that each of n frames added.
    std::vector<size_t> BulletsPerFrame(int nFrames)
    {
        std::vector<size_t> counts;
        for (int i = 0; i < nFrames; ++i) {
            counts.push_back(StepCountingBullets());
        }
        return counts;
    }
};

TEST_F(EnemyFireTest, BookFiresInItsFirstFrameAndApolloInItsSecond)
{
    SetEveryPack(FiringAtClockOne());
    // 380 is within 48 of the player's 400, so this Book may fire at once.
    Add(new CGameEntityEnemyBook(D3DXVECTOR2(240.0f, 380.0f)));
    EXPECT_EQ(BulletsPerFrame(2), (std::vector<size_t>{1, 0}));

    Add(new CGameEntityEnemyApollo(D3DXVECTOR2(100.0f, 100.0f), 0));
    EXPECT_EQ(BulletsPerFrame(2), (std::vector<size_t>{0, 1}));
}

TEST_F(EnemyFireTest, PrinterFiresBarcodesInItsFirstFrameOfBraking)
{
    SetEveryPack(FiringAtClockOne());
    auto* pPrinter = Add(new CGameEntityEnemyPrinter(D3DXVECTOR2(240.0f, 200.0f)));
    int nFrame = 0;
    while (pPrinter->nState == 0 && nFrame < 100) {
        size_t nFired = StepCountingBullets();
        ++nFrame;
        EXPECT_EQ(nFired, pPrinter->nState == 1 ? 1u : 0u) << "frame " << nFrame;
    }
    ASSERT_EQ(pPrinter->nState, 1u);
    // Whatever the file's bullet type (1 here).
    ASSERT_EQ(Bullets(), 1u);
    EXPECT_NE(dynamic_cast<CGameEntityEnemyBulletBarcode*>(World()->ehEnemyBullet.deqElements[0]), nullptr);
}

TEST_F(EnemyFireTest, PockyFiresInTheSecondFrameOfEachOfItsStates)
{
    SetEveryPack(FiringAtClockOne());
    // Left of 300 from the right: it stops in its first frame.
    auto* pPocky = Add(new CGameEntityEnemyPocky(D3DXVECTOR2(301.0f, 100.0f), 1));
    std::vector<size_t> counts = BulletsPerFrame(305);
    std::vector<size_t> expected(305, 0);
    // Index 1 is the second frame. State 1 lasts 301 frames and the clock starts over with state
    // 2, so the next shot falls on index 302.
    expected[1] = 1;   // state 1 from frame 1 on
    expected[302] = 1; // state 2 from frame 302 on
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(pPocky->nState, 2u);
}

TEST_F(EnemyFireTest, ApplepieTurnsEveryRecordToItsDirection)
{
    FireInfo info = FiringAtClockOne();
    info.nAngle = 1000;
    SetEveryPack(info);
    Add(new CGameEntityEnemyApplepie(D3DXVECTOR2(240.0f, 100.0f), 2));
    rig.StepUndrawn(2);
    ASSERT_EQ(Bullets(), 1u);
    // The direction replaces the record's 1000; adding the two would give 17384. The shared pack
    // must keep its 1000, as it serves more than this one Applepie.
    EXPECT_EQ(World()->ehEnemyBullet.deqElements[0]->nAngle, 16384);
    EXPECT_EQ(g_fipApplepie.aInfo[0].nAngle, 1000);
}

TEST_F(EnemyFireTest, BookTwoNeverFires)
{
    SetEveryPack(FiringEveryFrame());
    Add(new CGameEntityEnemyBook2(D3DXVECTOR2(240.0f, 390.0f)));
    rig.StepUndrawn(120);
    EXPECT_EQ(Bullets(), 0u);
}

TEST_F(EnemyFireTest, BookFiresOnlyOnceItHasBeenLevelWithThePlayerAndThenForEver)
{
    SetEveryPack(FiringEveryFrame());
    // Straight down at 5.2: within 48 of y 400 from y 352.
    auto* pBook = Add(new CGameEntityEnemyBook(D3DXVECTOR2(240.0f, 100.0f)));
    int nFrame = 0;
    while (pBook->IsAlive()) {
        size_t nFired = StepCountingBullets();
        ++nFrame;
        // Frame 48 reaches 349.6 and frame 49 reaches 354.8, so 49 is the first to fire. The 0.01
        // absorbs the rounding that builds up over repeated additions.
        bool bReached = 100.0f + 5.2f * (float)nFrame > 352.0f + 0.01f;
        EXPECT_EQ(nFired, bReached ? 1u : 0u) << "frame " << nFrame << " y " << pBook->fY;
        ASSERT_LT(nFrame, 200);
    }
    EXPECT_GT(pBook->fY, 448.0f);
}

TEST_F(EnemyFireTest, AFrameOfMovesAndFiresDrawsNoRandomNumber)
{
    SetEveryPack(FiringEveryFrame());
    for (int nKind : ENEMY_KINDS) {
        AddKind(nKind, 240.0f, 300.0f);
    }
    for (int i = 0; i < 5; ++i) {
        rig.StepUndrawn(1);
        EXPECT_EQ(rig.RandCallsLastStep(), 0u);
    }
    // Shows that enemies did fire, so the zero counts above are not those of an idle world.
    EXPECT_GT(Bullets(), 0u);
}

} // namespace
