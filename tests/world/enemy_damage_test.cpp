/*
 * Checks what damage does to enemies: when a hit kills, which items a kill leaves and how they are
 * placed and start to fall, in which order the new objects join the world, and how long the hit
 * flash lasts. Enemies are damaged directly, without stepping the world, so items and effects stay
 * as the kill made them and can be read from the item list or the tail of the master list.
 */
#include "world/effects_combat.h"
#include "world/enemy_common.h"
#include "world/enemy_fixture.h"
#include "world/item.h"

namespace {

class EnemyDamageTest : public EnemyTest {
protected:
    // The last n objects of the master list, oldest first.
    std::vector<CGameObject*> LastObjects(size_t n)
    {
        std::vector<CGameObject*> objects;
        const auto& deq = World()->objectList.deqObjects;
        // n must not exceed the size of the list, or the unsigned start index wraps round and the
        // loop collects nothing.
        for (size_t i = deq.size() - n; i < deq.size(); ++i) {
            objects.push_back(deq[i].Get());
        }
        return objects;
    }
};

TEST_F(EnemyDamageTest, AHitOfTheRemainingLifeKillsAndOneLessDoesNot)
{
    for (int nKind : ENEMY_KINDS) {
        SCOPED_TRACE(nKind);
        CGameEntity* pEnemy = AddKind(nKind, 240.0f, 100.0f);
        DWORD nLife = pEnemy->nLife;
        // A life of 6 takes 5 here and is left with 1, the smallest life that still counts as
        // alive.
        pEnemy->Damage((LONG)nLife - 1, 0, World());
        EXPECT_TRUE(pEnemy->IsAlive());
        EXPECT_EQ(pEnemy->nLife, 1u);
        EXPECT_TRUE(pEnemy->IsFlashing());
        pEnemy->Damage(1, 0, World());
        EXPECT_FALSE(pEnemy->IsAlive());
        // The killing hit leaves the life as it was.
        EXPECT_EQ(pEnemy->nLife, 1u);
    }
}

TEST_F(EnemyDamageTest, ABookDiesFromTwoShotsOfThreeAndLeavesFiveSmallKeysFallingFromRest)
{
    CGameEntity* pBook = AddKind(6, 240.0f, 100.0f);
    pBook->Damage(3, 0, World());
    ASSERT_TRUE(pBook->IsAlive());
    pBook->Damage(3, 0, World());
    EXPECT_FALSE(pBook->IsAlive());
    ASSERT_EQ(Items(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        auto* pKey = dynamic_cast<CGameEntityItemKey*>(World()->ehItem.deqElements[i]);
        ASSERT_NE(pKey, nullptr);
        EXPECT_EQ(pKey->nKind, 0u);
        EXPECT_EQ(pKey->fVx, 0.0f);
        // Each Key starts 0.1 faster than the one before, from 0 to 0.4, so the column draws apart
        // as it falls.
        EXPECT_EQ(pKey->fVy, (float)i * 0.1f);
        EXPECT_EQ(pKey->bMagnet, 0);
        // Killed at frame 0: a short column at x - 16.
        EXPECT_EQ(pKey->fX, 240.0f - 16.0f);
        EXPECT_EQ(pKey->fY, 100.0f - 16.0f + (float)i);
    }
}

TEST_F(EnemyDamageTest, OnlyTheLaserMakesTheDropsFlyToThePlayer)
{
    for (LONG nAttack : {0, 1, 2}) {
        SCOPED_TRACE(nAttack);
        size_t nBefore = Items();
        // Ten Keys and a Kuma's Heart.
        AddKind(12, 240.0f, 100.0f)->Damage(100, nAttack, World());
        AddKind(4, 240.0f, 100.0f, 2, 0)->Damage(80, nAttack, World());
        ASSERT_EQ(Items() - nBefore, 11u);
        for (size_t i = nBefore; i < Items(); ++i) {
            EXPECT_EQ(World()->ehItem.deqElements[i]->bMagnet, nAttack == 1 ? 1 : 0);
        }
        // The Keys' speeds do not depend on the attack.
        auto* pKey = dynamic_cast<CGameEntityItemKey*>(World()->ehItem.deqElements[nBefore + 9]);
        ASSERT_NE(pKey, nullptr);
        EXPECT_EQ(pKey->fVy, 9.0f * 0.1f);
    }
}

TEST_F(EnemyDamageTest, ScatterOffsetsFollowTheFrameCounterAndTheIndex)
{
    struct Case {
        DWORD nFrame;
        LONG nSpread;
        LONG anDx[5];
        LONG anDy[5];
    };
    // The rows fit dx = (a² * f) mod spread - spread / 2 and dy = a mod spread - spread / 2. Frame
    // 1, item 4, spread 32: a is 5, so dx is 25 - 16 = 9 and dy is 5 - 16 = -11. At frame 0 the
    // factor f is 0, which leaves a column. Without the 32-bit wrap the last row's dy would begin
    // at -8, as 2^32 mod 48 is 16.
    const Case CASES[] = {
        {0, 32, {-16, -16, -16, -16, -16}, {-16, -15, -14, -13, -12}},
        {1, 32, {-15, -12, -7, 0, 9}, {-15, -14, -13, -12, -11}},
        {0, 64, {-32, -32, -32, -32, -32}, {-32, -31, -30, -29, -28}},
        // a = f² + i wraps in 32 bits: 65536² is 0.
        {65536, 48, {-24, -8, -8, -24, -8}, {-24, -23, -22, -21, -20}},
    };
    for (const Case& c : CASES) {
        for (DWORD i = 0; i < 5; ++i) {
            LONG nDx, nDy;
            GetDropScatterOffset(c.nFrame, i, c.nSpread, &nDx, &nDy);
            EXPECT_EQ(nDx, c.anDx[i]) << "frame " << c.nFrame << " item " << i;
            EXPECT_EQ(nDy, c.anDy[i]) << "frame " << c.nFrame << " item " << i;
        }
    }
}

TEST_F(EnemyDamageTest, TwoEnemiesKilledAtOneFrameCounterScatterAlike)
{
    CGameEntity* pFirst = AddKind(17, 100.0f, 100.0f);
    CGameEntity* pSecond = AddKind(17, 300.0f, 200.0f);
    // The enemies stand at different places but share the counter, on which the scatter depends. A
    // counter of 0 would give all items the same x offset and so test less.
    pFirst->nFrame = pSecond->nFrame = 77;
    pFirst->Damage(12, 0, World());
    pSecond->Damage(12, 0, World());
    ASSERT_EQ(Items(), 10u);
    for (size_t i = 0; i < 5; ++i) {
        CGameEntityItem* pA = World()->ehItem.deqElements[i];
        CGameEntityItem* pB = World()->ehItem.deqElements[i + 5];
        EXPECT_EQ(pA->fX - 100.0f, pB->fX - 300.0f) << i;
        EXPECT_EQ(pA->fY - 100.0f, pB->fY - 200.0f) << i;
    }
}

TEST_F(EnemyDamageTest, ItemsComeBeforeTheExplosionExceptPashelsOrb)
{
    AddKind(16, 240.0f, 100.0f)->Damage(12, 0, World());
    std::vector<CGameObject*> objects = LastObjects(7);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(dynamic_cast<CGameEntityItemScorn*>(objects[i]), nullptr) << i;
    }
    EXPECT_NE(dynamic_cast<CEffectExplosion*>(objects[5]), nullptr);
    EXPECT_NE(dynamic_cast<CEffectScore*>(objects[6]), nullptr);

    AddKind(5, 240.0f, 100.0f, 1)->Damage(64, 0, World());
    objects = LastObjects(3);
    EXPECT_NE(dynamic_cast<CEffectExplosion*>(objects[0]), nullptr);
    EXPECT_NE(dynamic_cast<CEffectScore*>(objects[1]), nullptr);
    auto* pOrb = dynamic_cast<CGameEntityItemOrb*>(objects[2]);
    ASSERT_NE(pOrb, nullptr);
    EXPECT_EQ(pOrb->nColor, 0u);
    // The Orb is in the item list as well as at the end of the master list.
    EXPECT_EQ(World()->ehItem.deqElements.back(), pOrb);
}

TEST_F(EnemyDamageTest, TheFlashLastsUntilTheNextFire)
{
    for (int nKind : ENEMY_KINDS) {
        SCOPED_TRACE(nKind);
        CGameEntity* pEnemy = AddKind(nKind, 240.0f, 100.0f);
        pEnemy->Damage(1, 0, World());
        EXPECT_TRUE(pEnemy->IsFlashing());
        pEnemy->Move(World());
        EXPECT_TRUE(pEnemy->IsFlashing());
        // Fire, not Move, ends the flash, so a hit that lands after a frame's Fire still shows
        // when that frame is drawn.
        pEnemy->Fire(World());
        EXPECT_FALSE(pEnemy->IsFlashing());
        EXPECT_EQ(pEnemy->nFlashTimer, 0);
    }
}

} // namespace
