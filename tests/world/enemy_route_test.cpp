/*
 * Flies single enemies frame by frame and compares their position, speed and current record with
 * values worked out by hand. The cases cover four ways of moving: waypoint routes, state machines
 * that brake and charge, path points placed relative to the player, and plain drift. Each enemy is
 * added through the fixture, stepped without drawing, and read even after its death, because the
 * fixture holds a reference of its own. Many expectations rest on the player standing at (240,
 * 400) until a test moves it.
 */
#include <cmath>
#include <map>

#include "framework/distance.h"
#include "platform/win32/message_box.h"
#include "world/effects_combat.h"
#include "world/enemy_fixture.h"

namespace {

class EnemyRouteTest : public EnemyTest {
protected:
    // Steps until the enemy is dead; the frames it took.
    int RunUntilDead(CGameEntity* pEnemy, int nLimit)
    {
        // The limit ends the loop for an enemy that never dies, so a return value alone does not
        // prove death; callers also check IsAlive or the exact frame count.
        int nFrames = 0;
        while (pEnemy->IsAlive() && nFrames < nLimit) {
            rig.StepUndrawn(1);
            ++nFrames;
        }
        return nFrames;
    }
    bool AnyExplosion()
    {
        // The object list mixes classes, so the cast picks out the explosions; one that has
        // already left the list is not seen.
        for (const auto& object : World()->objectList.deqObjects) {
            if (dynamic_cast<CEffectExplosion*>(object.Get()) != nullptr) {
                return true;
            }
        }
        return false;
    }
};

// --- Waypoints

TEST_F(EnemyRouteTest, ARouteStartingOnTheSpawnPointSwitchesRecordWithoutMoving)
{
    // The first record's target is the spawn point itself, so the whole first frame goes into
    // switching to record 1. Its target is again taken from the spawn point: 12 below y 50 gives
    // 62.
    auto* pApollo = Add(new CGameEntityEnemyApollo(D3DXVECTOR2(200.0f, 50.0f), 0));
    rig.StepUndrawn(1);
    EXPECT_EQ(pApollo->fX, 200.0f);
    EXPECT_EQ(pApollo->fY, 50.0f);
    EXPECT_EQ(pApollo->pWaypoint, &WAYPOINTS_APOLLO[1]);
    EXPECT_FLOAT_EQ(pApollo->fTargetX, 200.0f + 5.0059028f);
    EXPECT_EQ(pApollo->fTargetY, 62.0f);
}

TEST_F(EnemyRouteTest, AWaveFromItsMiddleCrossingFirstFliesStraightDown)
{
    // Record 20 is reached after 240 units at 2.5 a frame, which is 240 / 2.5 = 96 frames; on the
    // 96th the next record becomes current. Multiples of 2.5 are exact in a float, so the
    // positions can be compared for equality.
    auto* pUmiushi = Add(new CGameEntityEnemyUmiushi(D3DXVECTOR2(240.0f, 0.0f), 20));
    for (int nFrame = 1; nFrame <= 96; ++nFrame) {
        rig.StepUndrawn(1);
        ASSERT_EQ(pUmiushi->fX, 240.0f) << nFrame;
        ASSERT_EQ(pUmiushi->fY, 2.5f * (float)nFrame) << nFrame;
        EXPECT_EQ(pUmiushi->pWaypoint, nFrame < 96 ? &WAYPOINTS_UMIUSHI[20] : &WAYPOINTS_UMIUSHI[21]) << nFrame;
    }
    // Weaving from there on.
    rig.StepUndrawn(1);
    EXPECT_LT(pUmiushi->fX, 240.0f);
}

TEST_F(EnemyRouteTest, TovekLeavesTheFieldOnItsWayToAFarTargetWithoutDropsOrExplosion)
{
    auto* pTovek = Add(new CGameEntityEnemyTovek(D3DXVECTOR2(240.0f, 100.0f), 24, 0));
    int nFrames = RunUntilDead(pTovek, 1000);
    EXPECT_FALSE(pTovek->IsAlive());
    EXPECT_LT(nFrames, 300);
    EXPECT_EQ(pTovek->pWaypoint, &WAYPOINTS_TOVEK[25]);
    // The field is 480 wide and this enemy is given up 32 beyond its edge. Record 25 is still
    // current then, so it died on the way and not by arriving.
    EXPECT_GE(pTovek->nX, 480 + 32);
    // One frame more, so that anything the death left behind would be in the lists and the dead
    // enemy is out of its own.
    rig.StepUndrawn(1);
    EXPECT_EQ(Items(), 0u);
    EXPECT_FALSE(AnyExplosion());
    EXPECT_EQ(World()->ehEnemy.GetSize(), 0u);
}

TEST_F(EnemyRouteTest, TovekFromTheLastRecordOfARouteFliesStraightToIt)
{
    const D3DXVECTOR2 spawn(100.0f, 0.0f);
    auto* pTovek = Add(new CGameEntityEnemyTovek(spawn, 5, 1));
    // The target lies (96, 608) from the spawn point, far below the field, so the enemy dies at y
    // 512 or just past it without ever reaching the record.
    EXPECT_EQ(pTovek->fTargetX, 196.0f);
    EXPECT_EQ(pTovek->fTargetY, 608.0f);
    while (pTovek->IsAlive()) {
        rig.StepUndrawn(1);
        EXPECT_EQ(pTovek->pWaypoint, &WAYPOINTS_TOVEK[5]);
        // On the line from the spawn point to the target (distance from it).
        float fOff = ((pTovek->fX - spawn.x) * 608.0f - (pTovek->fY - spawn.y) * 96.0f) / hypotf(96.0f, 608.0f);
        ASSERT_NEAR(fOff, 0.0f, 0.01f);
    }
    EXPECT_GE(pTovek->nY, 480 + 32);
}

TEST_F(EnemyRouteTest, KumaSpawnedNearTheTopLeavesUpward)
{
    // For this class the first value, 3, is the kind of item it carries; the starting record is
    // the second value, 0.
    auto* pKuma = Add(new CGameEntityEnemyKuma(D3DXVECTOR2(240.0f, 20.0f), 3, 0));
    RunUntilDead(pKuma, 5000);
    EXPECT_FALSE(pKuma->IsAlive());
    EXPECT_EQ(pKuma->pWaypoint, &WAYPOINTS_KUMA[9]);
    EXPECT_LT(pKuma->nY, -32);
}

TEST_F(EnemyRouteTest, AtTheLastWaypointAnEnemyStaysWithinOneStep)
{
    // Kakipi's first route ends 336 right of where it appeared, inside the field.
    auto* pKakipi = Add(new CGameEntityEnemyKakipi(D3DXVECTOR2(60.0f, 100.0f), 0));
    // Long enough to fly the whole route and then hover. The target is x 60 + 336 = 396, and being
    // off by up to one step of 1.25 counts as arrived, so the loop below allows a distance and not
    // an exact position.
    rig.StepUndrawn(2000);
    ASSERT_TRUE(pKakipi->IsAlive());
    EXPECT_EQ(pKakipi->pWaypoint, &WAYPOINTS_KAKIPI[24]);
    for (int i = 0; i < 10; ++i) {
        rig.StepUndrawn(1);
        EXPECT_LE(GetDistanceF(pKakipi->GetPos(), D3DXVECTOR2(396.0f, 100.0f)), 1.25f);
    }
}

TEST_F(EnemyRouteTest, EveryClassRunsItsLastValidStartToTheEnd)
{
    struct Last {
        int nKind;
        DWORD nValue1, nValue2;
    };
    // The value that selects the start differs by class: kind 4 takes its record, 58, from the
    // second value, and for kind 11 the 7 is a direction and not a record. Kinds without such a
    // start, such as 2, 5 or 6, are left out.
    const Last LASTS[] = {{1, 46, 0},  {3, 33, 5},   {4, 3, 58}, {9, 49, 0},  {11, 7, 0}, {12, 31, 1},
                          {16, 29, 0}, {17, 109, 0}, {18, 1, 0}, {19, 46, 0}, {28, 46, 0}};
    for (const Last& last : LASTS) {
        AddKind(last.nKind, 240.0f, 240.0f, last.nValue1, last.nValue2);
    }
    // All of them fly together, long enough to run past the last records. Only those still in the
    // enemy list are checked afterwards, since the others have left the field.
    rig.StepUndrawn(3000);
    for (CGameEntity* pEnemy : World()->ehEnemy.deqElements) {
        EXPECT_TRUE(std::isfinite(pEnemy->fX) && std::isfinite(pEnemy->fY));
    }
}

// --- States

TEST_F(EnemyRouteTest, ABookLevelWithThePlayerTurnsAtOnceAndKeepsItsVerticalSpeed)
{
    // Only 5 units to the right of the player, so state 1 begins on the first frame. The aim
    // points slightly left, hence a negative fDirX, and the acceleration against it bends the
    // flight to the right, away from the player.
    auto* pBook = Add(new CGameEntityEnemyBook(D3DXVECTOR2(245.0f, 200.0f)));
    rig.StepUndrawn(1);
    ASSERT_EQ(pBook->nState, 1u);
    EXPECT_EQ(pBook->nStateFrame, 1u);
    EXPECT_EQ(pBook->fVelX, 0.0f);
    EXPECT_EQ(pBook->fVelY, pBook->fDirY * 5.2f);
    EXPECT_EQ(pBook->fAccelX, -pBook->fDirX * 0.2f);
    EXPECT_GT(pBook->fAccelX, 0.0f);
    for (int i = 0; i < 20 && pBook->IsAlive(); ++i) {
        float fY = pBook->fY;
        float fVelX = pBook->fVelX;
        rig.StepUndrawn(1);
        // The vertical speed has to stay constant while the horizontal one grows by the same
        // amount each frame.
        EXPECT_EQ(pBook->fY, fY + pBook->fVelY);
        EXPECT_EQ(pBook->fVelX, fVelX + pBook->fAccelX);
    }
}

TEST_F(EnemyRouteTest, BookTwoBelowThePlayerBrakesAtOnceThenChargesWhereThePlayerIsThen)
{
    auto* pBook2 = Add(new CGameEntityEnemyBook2(D3DXVECTOR2(100.0f, 420.0f)));
    rig.StepUndrawn(1);
    EXPECT_EQ(pBook2->nState, 1u);
    EXPECT_EQ(pBook2->fY, 423.5f);
    rig.StepUndrawn(20);
    // Moved in the middle of braking: the aim checked below must point at this new place, which
    // proves that it is taken when state 1 ends and not when it began.
    rig.PlacePlayer(300.0f, 100.0f);
    // Starts at 20 for the frames already stepped in state 1.
    int nBraking = 20;
    while (pBook2->nState == 1) {
        rig.StepUndrawn(1);
        ++nBraking;
    }
    // Braking from 3.5 to a stop in 28 frames fits a loss of 0.125 a frame: 3.5 + 3.375 + ... +
    // 0.125 = 50.75, the distance checked next.
    EXPECT_EQ(nBraking, 28);
    EXPECT_EQ(pBook2->fY, 423.5f + 50.75f);
    D3DXVECTOR2 aim = D3DXVECTOR2(300.0f, 100.0f) - pBook2->GetPos();
    D3DXVec2Normalize(&aim, &aim);
    EXPECT_EQ(pBook2->fDirX, aim.x);
    EXPECT_EQ(pBook2->fDirY, aim.y);
    // Charging: +0.3 a frame up to 10.5.
    float fExpected = 0.0f;
    // The first charging frame covers no distance, since the speed is raised after the move. 10.5
    // / 0.3 = 35 raises reach the cap, so the last five of the 40 frames run at full speed.
    for (int i = 0; i < 40 && pBook2->IsAlive(); ++i) {
        D3DXVECTOR2 before = pBook2->GetPos();
        rig.StepUndrawn(1);
        EXPECT_NEAR(GetDistanceF(before, pBook2->GetPos()), fExpected, 1e-3f) << i;
        fExpected = fminf(fExpected + 0.3f, 10.5f);
    }
    EXPECT_EQ(pBook2->fSpeed, 10.5f);
}

TEST_F(EnemyRouteTest, PockyFromTheRightStopsAtOnceWaitsAndLeavesTowardTheTopCentre)
{
    auto* pPocky = Add(new CGameEntityEnemyPocky(D3DXVECTOR2(290.0f, 200.0f), 1));
    rig.StepUndrawn(1);
    EXPECT_EQ(pPocky->nState, 1u);
    EXPECT_EQ(pPocky->fX, 288.5f);
    // The first frame moved it 1.5 to the left; during these 301 frames it must not move at all,
    // and the aim is then taken from where it stood.
    rig.StepUndrawn(301);
    EXPECT_EQ(pPocky->nState, 2u);
    EXPECT_EQ(pPocky->fX, 288.5f);
    EXPECT_EQ(pPocky->fY, 200.0f);
    D3DXVECTOR2 aim = D3DXVECTOR2(240.0f, 0.0f) - D3DXVECTOR2(288.5f, 200.0f);
    D3DXVec2Normalize(&aim, &aim);
    EXPECT_EQ(pPocky->fDirX, aim.x);
    EXPECT_EQ(pPocky->fDirY, aim.y);
    float fExpected = 0.0f;
    // As with the charge above, the first frame stands still; the cap of 7 is reached after 35
    // raises of 0.2.
    while (pPocky->IsAlive()) {
        D3DXVECTOR2 before = pPocky->GetPos();
        rig.StepUndrawn(1);
        EXPECT_NEAR(GetDistanceF(before, pPocky->GetPos()), fExpected, 1e-3f);
        fExpected = fminf(fExpected + 0.2f, 7.0f);
    }
    EXPECT_EQ(pPocky->fSpeed, 7.0f);
    EXPECT_LT(pPocky->nY, -16);
}

TEST_F(EnemyRouteTest, PrinterHaltsTenFramesIntoBrakingAndBacksAwayUntilTheFieldEnds)
{
    auto* pPrinter = Add(new CGameEntityEnemyPrinter(D3DXVECTOR2(240.0f, 100.0f)));
    while (pPrinter->nState == 0) {
        rig.StepUndrawn(1);
    }
    // Down is the larger y, so the greatest value seen marks the turning point. Its frame may lie
    // between 9 and 11, because the speed passes through zero there and rounding decides which
    // frame is the last to gain.
    float fLowest = pPrinter->fY;
    int nLowestAt = 0;
    for (int nFrame = 1; pPrinter->IsAlive(); ++nFrame) {
        rig.StepUndrawn(1);
        if (pPrinter->fY > fLowest) {
            fLowest = pPrinter->fY;
            nLowestAt = nFrame;
        }
        ASSERT_LT(nFrame, 500);
    }
    EXPECT_GE(nLowestAt, 9);
    EXPECT_LE(nLowestAt, 11);
    EXPECT_LT(pPrinter->nY, -16);
}

TEST_F(EnemyRouteTest, AnAimAtItsOwnPositionLeavesTheEnemyStandingFinite)
{
    auto* pBook = Add(new CGameEntityEnemyBook(D3DXVECTOR2(240.0f, 400.0f)));
    // The first step of 1.5 to the left puts it exactly on (240, 0), the point it aims at when its
    // wait ends. The book stands on the player from the start. Both therefore normalise a zero
    // vector, which D3DX turns into a zero vector and not into a division by zero.
    auto* pPocky = Add(new CGameEntityEnemyPocky(D3DXVECTOR2(241.5f, 0.0f), 1));
    rig.StepUndrawn(400);
    EXPECT_EQ(pPocky->nState, 2u);
    EXPECT_EQ(pBook->fX, 240.0f);
    EXPECT_EQ(pBook->fY, 400.0f);
    EXPECT_EQ(pPocky->fX, 240.0f);
    EXPECT_EQ(pPocky->fY, 0.0f);
    EXPECT_TRUE(pBook->IsAlive() && pPocky->IsAlive());
}

// --- Path points

TEST_F(EnemyRouteTest, EnemyOneSnapsOntoItsFirstCornerAndStepsOnAtTheNextSpeed)
{
    auto* pEnemy = Add(MakeEnemyOfKind(29, D3DXVECTOR2(240.0f, 100.0f), 0, 0, World()));
    auto* p01 = static_cast<CGameEntityEnemy01*>(pEnemy);
    // The first corner is at y 336, 64 above the player. At 8 a frame, 29 frames reach 332, and
    // the 4 left are less than a step.
    rig.StepUndrawn(29);
    EXPECT_EQ(p01->fX, 240.0f);
    EXPECT_EQ(p01->fY, 332.0f);
    EXPECT_EQ(p01->pCur, &PATH_ENEMY01[0]);
    rig.StepUndrawn(1);
    EXPECT_EQ(p01->pCur, &PATH_ENEMY01[1]);
    EXPECT_EQ(p01->fSpeed, 2.0f);
    D3DXVECTOR2 dir(-64.0f, 64.0f);
    D3DXVec2Normalize(&dir, &dir);
    // The 30th frame does both: it snaps onto the corner and then moves 2 along the new diagonal,
    // so the position is the corner plus one step at the new speed.
    EXPECT_EQ(p01->fX, 240.0f + dir.x * 2.0f);
    EXPECT_EQ(p01->fY, 336.0f + dir.y * 2.0f);
}

TEST_F(EnemyRouteTest, EnemyOneCirclingAPlayerAtTheLeftWallLeavesTheField)
{
    // The second corner lies 64 left of the player, here at x -34, so the enemy leaves the field
    // before it can reach it.
    rig.PlacePlayer(30.0f, 400.0f);
    auto* p01 = static_cast<CGameEntityEnemy01*>(Add(MakeEnemyOfKind(29, D3DXVECTOR2(100.0f, 100.0f), 0, 0, World())));
    RunUntilDead(p01, 500);
    EXPECT_FALSE(p01->IsAlive());
    EXPECT_EQ(p01->pCur, &PATH_ENEMY01[1]);
    EXPECT_LT(p01->nX, -8);
}

TEST_F(EnemyRouteTest, ACornerIsFixedWhenItBecomesCurrent)
{
    auto* p01 = static_cast<CGameEntityEnemy01*>(Add(MakeEnemyOfKind(29, D3DXVECTOR2(240.0f, 300.0f), 0, 0, World())));
    while (p01->pCur != &PATH_ENEMY01[1]) {
        rig.StepUndrawn(1);
    }
    EXPECT_EQ(p01->fTargetX, 240.0f - 64.0f);
    EXPECT_EQ(p01->fTargetY, 400.0f);
    // The current target must not follow this move; only the corner picked after arrival uses the
    // new position.
    rig.PlacePlayer(300.0f, 300.0f);
    while (p01->pCur == &PATH_ENEMY01[1]) {
        rig.StepUndrawn(1);
        // Checked again after the step, because the frame that arrives already holds the next
        // corner's target.
        if (p01->pCur == &PATH_ENEMY01[1]) {
            EXPECT_EQ(p01->fTargetX, 176.0f);
        }
    }
    // It arrived at the old corner; the next comes from where the player is now.
    EXPECT_EQ(p01->fTargetX, 300.0f);
    EXPECT_EQ(p01->fTargetY, 364.0f);
}

TEST_F(EnemyRouteTest, ALastPointKeepsTheEnemyStandingAndFiringAtItsSpeed)
{
    // The enemy keeps pointers into this pack and into the table below, so both have to last while
    // it is stepped.
    FireInfo pack[FIREINFO_PACK_RECORDS];
    for (FireInfo& info : pack) {
        info = FIREINFO_DEFAULT;
    }
    pack[0] = FiringAtClockOne();
    pack[0].nPeriod = 1;
    pack[0].nInterval = 1;
    const PathPointRecord TABLE[] = {{PATH_POS_ABSOLUTE, 200.0f, 200.0f, 3.0f, 1, PATH_NEXT_NONE}};
    auto* p01 = Add(new CGameEntityEnemy01(D3DXVECTOR2(200.0f, 190.0f), 16, 10, 0, World(), TABLE, 0, pack));
    // The 10 units at speed 3 take four frames, so it stands on the point well before the count
    // begins. With period and interval at 1 it then fires once a frame.
    rig.StepUndrawn(10);
    EXPECT_EQ(p01->fX, 200.0f);
    EXPECT_EQ(p01->fY, 200.0f);
    EXPECT_EQ(p01->fSpeed, 3.0f);
    size_t nBefore = Bullets();
    rig.StepUndrawn(5);
    EXPECT_EQ(Bullets() - nBefore, 5u);
}

TEST_F(EnemyRouteTest, TakokurageFromTheSecondStartDropsOutOfTheFieldTurned)
{
    auto* pTako = static_cast<CGameEntityEnemyTakokurage*>(AddKind(18, 240.0f, 0.0f, 1));
    EXPECT_EQ(pTako->pCur, &PATH_TAKOKURAGE[105]);
    EXPECT_EQ(pTako->fTargetY, 500.0f);
    EXPECT_EQ(pTako->fSpeed, 8.0f);
    // The flag is set only when the route begins at point 0, as the next test shows.
    EXPECT_EQ(pTako->bStartOfTable, 0);
    int nFrames = RunUntilDead(pTako, 200);
    EXPECT_EQ(nFrames, 63); // 8 a frame until y 504
    EXPECT_GE(pTako->nY, 504);
}

TEST_F(EnemyRouteTest, TakokurageCreepsTheLastTenUnitsOfAStrokeOnePointAtATime)
{
    auto* pTako = static_cast<CGameEntityEnemyTakokurage*>(AddKind(18, 240.0f, 0.0f, 0));
    EXPECT_EQ(pTako->bStartOfTable, 1);
    std::map<long, int> frames;
    while (pTako->pCur < &PATH_TAKOKURAGE[25]) {
        // Counts the frames by the point that was current before the step. A point skipped
        // altogether would read as 0 below.
        frames[pTako->pCur - PATH_TAKOKURAGE]++;
        rig.StepUndrawn(1);
    }
    // 2-unit points take 10 frames at 0.2, 1-unit points 5.
    EXPECT_EQ(frames[13], 10);
    EXPECT_EQ(frames[14], 10);
    for (long i = 15; i < 25; ++i) {
        EXPECT_EQ(frames[i], 5) << i;
    }
}

TEST_F(EnemyRouteTest, AnUnknownPositionTypeIsReportedAndTakenAsAbsolute)
{
    // The records outlast a test, so they are cleared before and after, lest one test count
    // another's boxes.
    MessageBox_ClearRecords();
    const PathPointRecord TABLE[] = {{3, 100.0f, 120.0f, 2.0f, 0, PATH_NEXT_NONE}};
    auto* p01 =
        Add(new CGameEntityEnemy01(D3DXVECTOR2(200.0f, 200.0f), 16, 10, 0, World(), TABLE, 0, g_fipMoveTable2.aInfo));
    // Read before any step: the box has to come from construction, where the first point is
    // resolved.
    std::vector<MessageBoxRecord> boxes = MessageBox_GetRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].strText, "pCur->nPosType invalid");
    EXPECT_EQ(boxes[0].strCaption, "pCur->nPosType invalid");
    EXPECT_EQ(boxes[0].uType, (UINT)MB_OK);
    EXPECT_EQ(p01->fTargetX, 100.0f);
    EXPECT_EQ(p01->fTargetY, 120.0f);
    MessageBox_ClearRecords();
}

// --- Drift

TEST_F(EnemyRouteTest, GroundEnemiesDriftWithLayerZeroAndPashelFloatsDown)
{
    auto* pApplepie = Add(new CGameEntityEnemyApplepie(D3DXVECTOR2(100.0f, 10.0f), 3));
    auto* pFruitPunch = Add(new CGameEntityEnemyFruitPunch(D3DXVECTOR2(200.0f, 10.0f)));
    auto* pPashel = Add(new CGameEntityEnemyPashel(D3DXVECTOR2(300.0f, 10.0f), 0));
    rig.StepUndrawn(4);
    // The drift follows the speed of each frame: 4 frames at 1.0 and 2 at 2.5 add 4 + 5. Pashel
    // ignores the layer and falls 1 a frame, 10 + 6 = 16.
    World()->pBG[0].SetScrollSpeed(2.5f);
    rig.StepUndrawn(2);
    EXPECT_EQ(pApplepie->fY, 10.0f + 4.0f + 5.0f);
    EXPECT_EQ(pFruitPunch->fY, 10.0f + 4.0f + 5.0f);
    EXPECT_EQ(pPashel->fY, 16.0f);
    EXPECT_EQ(pApplepie->fX, 100.0f);
    // The position before the last step was 16.5, cut to 16 as a whole number.
    EXPECT_EQ(pApplepie->nPrevY, 16);
    EXPECT_EQ(pApplepie->nY, 19);
}

} // namespace
