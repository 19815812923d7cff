/*
 * Runs all enemy kinds together in one world for 600 frames while they fire. Each kind is added
 * twice, except the circling one: one copy is killed in the collision phase of frame 30 to count
 * the drops, the other flies on until it leaves the field. At the end neither the enemy list nor
 * the object list may hold an enemy.
 */
#include <vector>

#include "world/enemy_fixture.h"

namespace {

struct Spawn {
    int nKind;
    float fX, fY;
    DWORD nValue1, nValue2;
};

// Places from which each enemy's route or states take it out of the field within 600
// frames; Enemy01 circles the player for ever.
const Spawn SPAWNS[] = {
    {1, 100, 0, 0, 0},   {2, 0, 100, 0, 0},     {3, 300, 0, 0, 2},    {4, 240, 20, 0, 0},  {5, 200, 0, 1, 0},
    {6, 240, 100, 0, 0}, {7, 100, 0, 0, 0},     {8, 240, 100, 0, 0},  {9, 200, 100, 0, 0}, {10, 300, 0, 0, 0},
    {11, 100, 0, 3, 0},  {12, 240, 100, 24, 0}, {16, 300, 0, 0, 0},   {17, 120, 10, 0, 0}, {18, 240, 0, 0, 0},
    {19, 380, 0, 0, 0},  {28, 150, 0, 0, 0},    {29, 240, 100, 0, 0},
};

// Items each kind leaves with the values above.
const size_t DROPS_TOTAL = 1 + 5 + 1 + 1 + 1 + 5 + 5 + 5 + 1 + 1 + 1 + 10 + 5 + 5 + 5 + 5 + 1 + 1;

class EnemyWorldTest : public EnemyTest {};

TEST_F(EnemyWorldTest, EveryKindFlyingSixHundredFramesIsKilledOrLeavesTheField)
{
    FireInfo info = FiringAtClockOne();
    info.nPeriod = 60;
    info.nInterval = 60;
    SetEveryPack(info);

    std::vector<CGameEntity*> hit;
    std::vector<CGameEntity*> leavers;
    for (const Spawn& s : SPAWNS) {
        hit.push_back(AddKind(s.nKind, s.fX, s.fY, s.nValue1, s.nValue2));
        // Kind 29 stands last in the table, so skipping it here keeps the indices of leavers and
        // SPAWNS equal, which the message near the end relies on.
        if (s.nKind != 29) {
            leavers.push_back(AddKind(s.nKind, s.fX, s.fY, s.nValue1, s.nValue2));
        }
    }
    ASSERT_EQ(hit.size(), (size_t)ENEMY_KIND_COUNT);

    DWORD nFrame = 0;
    rig.onCollide = [&](CGameWorld* pWorld) {
        // The 29 frames stepped below bring the count to 29, so the kill falls into the single
        // drawn step after them.
        if (++nFrame != 30) {
            return;
        }
        for (CGameEntity* pEnemy : hit) {
            ASSERT_TRUE(pEnemy->IsAlive());
            // Damage equal to the life left kills in one hit.
            pEnemy->Damage((LONG)pEnemy->nLife, 0, pWorld);
        }
    };
    size_t nFired = StepCountingBullets(29);
    rig.Step(1);
    EXPECT_EQ(Items(), DROPS_TOTAL);
    for (CGameEntity* pEnemy : hit) {
        EXPECT_FALSE(pEnemy->IsAlive());
    }
    EXPECT_EQ(World()->ehEnemy.GetSize(), leavers.size());

    // 30 frames are done; 570 more make 600.
    for (int i = 0; i < 570; ++i) {
        nFired += StepCountingBullets();
    }
    for (size_t i = 0; i < leavers.size(); ++i) {
        EXPECT_FALSE(leavers[i]->IsAlive()) << "kind " << SPAWNS[i].nKind;
    }
    EXPECT_EQ(World()->ehEnemy.GetSize(), 0u);
    for (const auto& object : World()->objectList.deqObjects) {
        EXPECT_EQ(dynamic_cast<CGameEntity*>(object.Get()), nullptr);
    }
    EXPECT_GT(nFired, 0u);
}

} // namespace
