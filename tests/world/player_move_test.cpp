/*
 * Calls Move directly on the rig's player, with no frame loop around it, and checks the position,
 * the clamp and the view scroll against tables of cases. Steering goes straight into the world's
 * input state and the ship is placed before each Move, since the result depends on where it stood.
 * Floats are compared exactly, so even a change of precision in the arithmetic fails here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/player.h"
#include "world_test.h"

namespace {

struct Steer {
    // The tables fill this by position: {0, 1, 1, 0, 0} is right and down at full speed.
    BYTE bUp, bRight, bDown, bLeft, bSlow;
};

void SetSteer(CGameWorld* pWorld, const Steer& steer)
{
    CPlayerInputState& s = pWorld->inputState;
    s.bUp = steer.bUp;
    s.bRight = steer.bRight;
    s.bDown = steer.bDown;
    s.bLeft = steer.bLeft;
    s.bSlow = steer.bSlow;
}

} // namespace

TEST_F(WorldTest, ShipMovesByItsSpeedAndDiagonalsInSinglePrecision)
{
    const float fDiag = 3.0f / sqrtf(2.0f);
    const float fSlowDiag = 1.5f / sqrtf(2.0f);
    EXPECT_EQ(2.12132049f, fDiag);
    const struct {
        Steer steer;
        float fDX, fDY;
    } aCases[] = {
        {{0, 1, 0, 0, 0}, 3.0f, 0.0f},
        {{1, 0, 0, 0, 0}, 0.0f, -3.0f},
        {{0, 0, 1, 0, 1}, 0.0f, 1.5f},
        {{0, 1, 1, 0, 0}, fDiag, fDiag},
        {{1, 0, 0, 1, 1}, -fSlowDiag, -fSlowDiag},
        // Right and left cancel, yet up still moves by the diagonal step.
        {{1, 1, 0, 1, 0}, 0.0f, -fDiag},
        {{0, 1, 0, 1, 0}, 0.0f, 0.0f},
    };
    CGameEntityPlayer* pPlayer = Rig().Player();
    for (const auto& c : aCases) {
        Rig().PlacePlayer(240.0f, 240.0f);
        SetSteer(World(), c.steer);
        pPlayer->Move(World());
        EXPECT_EQ(240.0f + c.fDX, pPlayer->fX);
        EXPECT_EQ(240.0f + c.fDY, pPlayer->fY);
        // The whole-pixel position drops the fraction: 240 - 2.12 = 237.88 gives nX 237.
        EXPECT_EQ((LONG)(240.0f + c.fDX), pPlayer->nX);
        EXPECT_EQ(240, pPlayer->nPrevX);
    }
}

TEST_F(WorldTest, ShipIsClampedToTheFieldAlsoWhileLocked)
{
    const struct {
        float fFrom, fTo;
        BYTE bLock;
    } aCases[] = {
        {460.0f, 448.0f, 0}, {448.0f, 448.0f, 0}, {447.99f, 447.99f, 0}, {31.99f, 32.0f, 0},
        {32.0f, 32.0f, 0},   {460.0f, 448.0f, 1}, {10.0f, 32.0f, 1},
    };
    CGameEntityPlayer* pPlayer = Rig().Player();
    SetSteer(World(), {0, 0, 0, 0, 0});
    for (const auto& c : aCases) {
        pPlayer->nLock = c.bLock;
        Rig().PlacePlayer(c.fFrom, c.fFrom);
        pPlayer->Move(World());
        EXPECT_EQ(c.fTo, pPlayer->fX) << c.fFrom;
        EXPECT_EQ(c.fTo, pPlayer->fY) << c.fFrom;
    }
    // Locked, the keys do nothing.
    pPlayer->nLock = 1;
    Rig().PlacePlayer(100.0f, 100.0f);
    SetSteer(World(), {1, 1, 0, 0, 0});
    pPlayer->Move(World());
    EXPECT_EQ(100.0f, pPlayer->fX);
    EXPECT_EQ(100.0f, pPlayer->fY);
}

TEST_F(WorldTest, ViewScrollFollowsTheShipAQuarterOfItsX)
{
    const struct {
        float fX, fScroll;
    } aCases[] = {{240.0f, 60.0f}, {0.0f, 8.0f}, {500.0f, 112.0f}, {101.9f, 25.25f}};
    // The scroll is taken after the clamp and from the whole pixel: 0 becomes 32 and gives 8, 500
    // becomes 448 and gives 112, and 101.9 counts as 101 and gives 25.25.
    SetSteer(World(), {0, 0, 0, 0, 0});
    for (const auto& c : aCases) {
        Rig().PlacePlayer(c.fX, 240.0f);
        Rig().Player()->Move(World());
        EXPECT_EQ(c.fScroll, World()->fScrollX) << c.fX;
    }
}
