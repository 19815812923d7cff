/*
 * Works the ship's shots, laser, bomb and barrier through button presses and checks the objects,
 * stocks and sound requests that result. The fixture steps the rig frame by frame, and its
 * collision hook copies the request flags in mid-frame, because they are cleared before the step
 * returns. MadeThisFrame then picks the new projectiles out of the world's lists, while
 * CountSpawners looks for live effect spawners. Angles run 65536 to the turn, and a shot at 32768
 * flies straight up.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "framework/anim_frames.h"
#include "framework/input/button_state.h"
#include "framework/sound/sound_manager.h"
#include "framework/sprite.h"
#include "framework/sprite_records.h"
#include "world/effects_combat.h"
#include "world/effects_player.h"
#include "world/player.h"
#include "world/player_weapons.h"
#include "world/world_test.h"

namespace {

// The objects of one list made this frame (they have not moved yet).
template <class T, class TList>
std::vector<T*> MadeThisFrame(const TList& list)
{
    std::vector<T*> vec;
    for (auto* p : list.deqElements) {
        T* pT = dynamic_cast<T*>(p);
        // The counter bound of 1 is loose, so the position test has to rule out an object that has
        // already moved. Killed objects stay listed until the sweep and are filtered out here. The
        // pointers are borrowed and go stale once a later step sweeps the object.
        if (pT != nullptr && pT->IsAlive() && pT->nFrame <= 1 && pT->nPrevX == pT->nX && pT->nPrevY == pT->nY) {
            vec.push_back(pT);
        }
    }
    return vec;
}

// Only live spawners count, so one that has emitted its particle and died reads as 0. To see the
// spawners made by hits, call this from the collision hook of the same frame.
template <class T>
int CountSpawners(CGameWorld* pWorld)
{
    int n = 0;
    for (CEffectSpawner* p : pWorld->ehEffectSpawner.deqElements) {
        n += p->IsAlive() && dynamic_cast<T*>(p) != nullptr ? 1 : 0;
    }
    return n;
}

class PlayerWeaponsTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        Restart();
    }

    void Restart()
    {
        // The old rig goes first; otherwise make_unique would build the new one while the old is
        // still alive. Options() is virtual and this runs from SetUp, after construction, so a
        // derived fixture's options apply.
        pRig.reset();
        pRig = std::make_unique<CWorldRig>(Options());
        // Buttons down in the first frame count as held over from before.
        Rig().StepUndrawn(1);
        // The hook runs after the weapons have raised their requests and before these are played
        // and cleared. A test that sets its own hook switches this recording off, and Requested
        // then keeps answering for the last recorded frame.
        Rig().onCollide = [this](CGameWorld* pWorld) {
            ++nFrame;
            requests.assign(pWorld->soundRequests.abRequest, pWorld->soundRequests.abRequest + SE_REQ_COUNT);
        };
    }

    bool Requested(DWORD nFlag) const { return requests.at(nFlag) != 0; }

    // The frames (counted from 0 after set-up) in which a volley left the ship.
    std::vector<DWORD> VolleyFrames(DWORD nFrames)
    {
        std::vector<DWORD> vec;
        for (DWORD i = 0; i < nFrames; ++i) {
            // Single steps are needed because each frame overwrites the recorded flags. The flag
            // does not count shots, so a three-shot volley gives one entry.
            Rig().StepUndrawn(1);
            if (Requested(SE_REQ_SHOT)) {
                vec.push_back(i);
            }
        }
        return vec;
    }

    DWORD nFrame = 0;
    std::vector<BYTE> requests = std::vector<BYTE>(SE_REQ_COUNT);
};

// The timer reads 30 at the press and a volley leaves at each multiple of 4.
TEST_F(PlayerWeaponsTest, LevelTwoVolley)
{
    // The three steps read 30, 29 and 28; only the last is a multiple of 4, hence index 2.
    Rig().SetButton(BUTTON_SHOT, true);
    EXPECT_EQ(VolleyFrames(3), std::vector<DWORD>({2}));
    std::vector<CGameEntityPlayerShot*> vecShots = MadeThisFrame<CGameEntityPlayerShot>(World()->ehPlayerBullet);
    ASSERT_EQ(vecShots.size(), 3u);
    struct Expected {
        float fX, fY;
        DWORD nKind;
        WORD nAngle;
    };
    // The ship stands at (240, 400): the middle shot starts 16 above it, the side shots 12 above
    // and 8 to each side. An angle offset of 2730 is 15 degrees, added for the left shot and
    // subtracted for the right.
    const Expected aExpected[3] = {{240, 384, 1, 32768}, {232, 388, 4, 32768 + 2730}, {248, 388, 4, 32768 - 2730}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vecShots[i]->fX, aExpected[i].fX) << i;
        EXPECT_EQ(vecShots[i]->fY, aExpected[i].fY) << i;
        EXPECT_EQ(vecShots[i]->nKind, aExpected[i].nKind) << i;
        EXPECT_EQ(vecShots[i]->nAngle, aExpected[i].nAngle) << i;
        EXPECT_EQ(vecShots[i]->fSpeed, 16.0f);
        EXPECT_EQ(vecShots[i]->nSize, 24);
        EXPECT_EQ(vecShots[i]->GetDamage(), 3);
        EXPECT_EQ(vecShots[i]->GetAttackKind(), 0);
    }
    // The flash spawned its particle and was swept.
    EXPECT_EQ(CountSpawners<CEffectShotFlash>(World()), 0);
    EXPECT_EQ(World()->objectList.GetSize(), 1u + 3u + 1u);
}

TEST_F(PlayerWeaponsTest, VolleysByPowerLevel)
{
    struct Level {
        DWORD nLevel;
        std::vector<DWORD> vecKinds;
        std::vector<LONG> vecDx;
    };
    // Each row holds the level, the kinds in creation order and the x offsets from the ship at
    // 240. Order is checked too: middle shot first, then pairs from the inside out, left before
    // right.
    const Level aLevels[] = {
        {0, {0}, {0}},
        {1, {1}, {0}},
        {2, {1, 4, 4}, {0, -8, 8}},
        {3, {1, 3, 3}, {0, -8, 8}},
        {4, {1, 3, 3, 3, 3}, {0, -4, 4, -8, 8}},
        {5, {2, 3, 3, 3, 3}, {0, -4, 4, -8, 8}},
    };
    for (const Level& level : aLevels) {
        World()->nPowerLevel = level.nLevel;
        World()->ehPlayerBullet.KillAll();
        Rig().SetButton(BUTTON_SHOT, true);
        Rig().StepUndrawn(3);
        Rig().SetButton(BUTTON_SHOT, false);
        std::vector<DWORD> vecKinds;
        std::vector<LONG> vecDx;
        for (CGameEntityPlayerShot* pShot : MadeThisFrame<CGameEntityPlayerShot>(World()->ehPlayerBullet)) {
            vecKinds.push_back(pShot->nKind);
            vecDx.push_back(pShot->nX - 240);
        }
        EXPECT_EQ(vecKinds, level.vecKinds) << level.nLevel;
        EXPECT_EQ(vecDx, level.vecDx) << level.nLevel;
        Rig().StepUndrawn(40); // auto-fire runs out
    }
    // The fourth level's inner side shots leave 5 degrees off the vertical.
    World()->nPowerLevel = 4;
    Rig().SetButton(BUTTON_SHOT, true);
    Rig().StepUndrawn(3);
    std::vector<CGameEntityPlayerShot*> vecShots = MadeThisFrame<CGameEntityPlayerShot>(World()->ehPlayerBullet);
    ASSERT_EQ(vecShots.size(), 5u);
    EXPECT_EQ(vecShots[1]->nAngle, 32768 + 910);
    EXPECT_EQ(vecShots[1]->nY, 384);
    EXPECT_EQ(vecShots[2]->nAngle, 32768 - 910);
}

TEST_F(PlayerWeaponsTest, TapFiresSevenVolleysHoldFourThenTheLaser)
{
    // One frame of press loads the timer. It keeps counting down after the release, so a tap still
    // gives the full burst.
    Rig().SetButton(BUTTON_SHOT, true);
    Rig().StepUndrawn(1);
    Rig().SetButton(BUTTON_SHOT, false);
    // Timer 29 … 1 after the press frame: volleys at 28, 24, … 4.
    EXPECT_EQ(VolleyFrames(40), std::vector<DWORD>({1, 5, 9, 13, 17, 21, 25}));

    Rig().SetButton(BUTTON_SHOT, true);
    // While the button is held, the timer fires at 28, 24, 20 and 16, in frames 2, 6, 10 and 14.
    // The next volley would fall in frame 18, but slow mode begins in frame 16 and the laser
    // replaces the shots.
    EXPECT_EQ(VolleyFrames(40), std::vector<DWORD>({2, 6, 10, 14}));
    EXPECT_TRUE(World()->inputState.bSlow);
    EXPECT_TRUE(std::any_of(World()->ehPlayerBullet.deqElements.begin(), World()->ehPlayerBullet.deqElements.end(),
                            [](CGameEntityPlayerBullet* p) { return p->GetAttackKind() == 1; }));
}

TEST_F(PlayerWeaponsTest, ShotFliesUpAndLeavesAboveTheField)
{
    // Each frame takes 16 off y: 384 becomes 368 after one and 0 after 24. At 0 the shot is still
    // listed, because it may go half its size outside.
    CGameEntityPlayerShot* pShot =
        Rig().AddPlayerBullet(new CGameEntityPlayerShot(D3DXVECTOR2(240.0f, 384.0f), 1, 32768, 16.0f, 24, 3));
    Rig().StepUndrawn(1);
    EXPECT_EQ(pShot->nY, 368);
    EXPECT_EQ(pShot->nPrevY, 384);
    EXPECT_EQ(pShot->nX, 240);
    Rig().StepUndrawn(23);
    ASSERT_EQ(World()->ehPlayerBullet.GetSize(), 1u);
    EXPECT_EQ(pShot->nY, 0);
    Rig().StepUndrawn(1); // y -16: below -12, half its size
    EXPECT_EQ(World()->ehPlayerBullet.GetSize(), 0u);
}

// The list is counted once before the volley.
TEST_F(PlayerWeaponsTest, ShotLimit)
{
    World()->nPowerLevel = 5;
    // The two counts lie on either side of the limit. At 40 the whole five-shot volley leaves and
    // makes 45, since the count is not repeated between shots; at 42 none leaves and the list
    // stays as it was.
    for (DWORD nInFlight : {40u, 42u}) {
        Restart();
        World()->nPowerLevel = 5;
        for (DWORD i = 0; i < nInFlight; ++i) {
            Rig().AddPlayerBullet(new CStandInShot(D3DXVECTOR2(240.0f, 100.0f)));
        }
        Rig().SetButton(BUTTON_SHOT, true);
        Rig().StepUndrawn(3);
        Rig().SetButton(BUTTON_SHOT, false);
        EXPECT_EQ(World()->ehPlayerBullet.GetSize(), nInFlight == 40 ? 45u : 42u);
    }
}

TEST_F(PlayerWeaponsTest, StrikingShotsSparkAndGo)
{
    CGameEntityPlayerShot* pShot =
        Rig().AddPlayerBullet(new CGameEntityPlayerShot(D3DXVECTOR2(240.0f, 200.0f), 0, 32768, 16.0f, 24, 3));
    CGameEntityPlayerLaser* pLaser =
        Rig().AddPlayerBullet(new CGameEntityPlayerLaser(D3DXVECTOR2(240.0f, 300.0f), 32768, 15.0f, 48, 1, 0));
    int nHits = -1;
    // The hits are dealt and the sparks counted inside the hook, while both bullets are still
    // listed. After the step they have been swept, and the pointers must not be used again.
    Rig().onCollide = [&](CGameWorld* pWorld) {
        pShot->Hit(0, pWorld);
        pLaser->Hit(0, pWorld);
        nHits = CountSpawners<CEffectShotHit>(pWorld);
    };
    Rig().StepUndrawn(1);
    EXPECT_EQ(nHits, 2);
    EXPECT_EQ(World()->ehPlayerBullet.GetSize(), 0u);
}

// Slow mode from frame F: a laser on F, F + 2, …, the start request on F alone; out of
// slow mode the stop request comes every frame.
TEST_F(PlayerWeaponsTest, LaserInSlowMode)
{
    Rig().SetButton(BUTTON_SHOT, true);
    std::vector<DWORD> vecLasers, vecStarts, vecStops;
    for (DWORD i = 0; i < 24; ++i) {
        Rig().StepUndrawn(1);
        if (!MadeThisFrame<CGameEntityPlayerLaser>(World()->ehPlayerBullet).empty()) {
            vecLasers.push_back(i);
        }
        if (Requested(SE_REQ_LASER_START)) {
            vecStarts.push_back(i);
        }
        if (Requested(SE_REQ_LASER_STOP)) {
            vecStops.push_back(i);
        }
    }
    // The hold count reaches 16 in frame 16.
    EXPECT_EQ(vecLasers, std::vector<DWORD>({16, 18, 20, 22}));
    EXPECT_EQ(vecStarts, std::vector<DWORD>({16}));
    EXPECT_EQ(vecStops, std::vector<DWORD>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

    Rig().SetButton(BUTTON_SHOT, false);
    Rig().StepUndrawn(1);
    EXPECT_TRUE(Requested(SE_REQ_LASER_STOP));
    EXPECT_FALSE(World()->inputState.bSlow);
}

TEST_F(PlayerWeaponsTest, LasersKeepToTheShipsX)
{
    Rig().SetButton(BUTTON_SHOT, true);
    Rig().StepUndrawn(20);
    Rig().SetButton(BUTTON_RIGHT, true);
    Rig().StepUndrawn(5);
    size_t nLasers = 0;
    for (CGameEntityPlayerBullet* pBullet : World()->ehPlayerBullet.deqElements) {
        // Lasers with a counter of 0 are left out. The older ones must match the ship's present x,
        // not the x at which they were fired, which differs because the ship has been moving
        // right.
        if (dynamic_cast<CGameEntityPlayerLaser*>(pBullet) != nullptr && pBullet->nFrame > 0) {
            EXPECT_EQ(pBullet->fX, Rig().Player()->fX);
            ++nLasers;
        }
    }
    EXPECT_GE(nLasers, 3u);
}

TEST_F(PlayerWeaponsTest, LaserTakesItsPhaseFromTheShip)
{
    // The last argument, 13, sets where the animation starts: in its fourth picture, one frame
    // into it.
    CGameEntityPlayerLaser laser(D3DXVECTOR2(240.0f, 300.0f), 32768, 15.0f, 48, 1, 13);
    EXPECT_EQ(laser.animLaser.pFrame, &ANIM_PLAYERLASER1[3]);
    EXPECT_EQ(laser.animLaser.nFrame, 1u);
    EXPECT_EQ(laser.GetAttackKind(), 1);
    EXPECT_EQ(laser.GetDamage(), 1);
    EntityQuad quad;
    laser.Draw(World(), &quad);
    // Its own sprite leaves no pixels: the trail shows the beam.
    EXPECT_EQ(quad.aVertex[0].nDiffuse, 0x00FFFFFFu);
    EXPECT_EQ(quad.aVertex[0].fZ, 0.0107421875f);
}

TEST_F(PlayerWeaponsTest, NoBombWithoutBombsOrWhileTheListHoldsOne)
{
    Rig().SetButton(BUTTON_BOMB, true);
    Rig().Player()->nBomb = 0;
    Rig().StepUndrawn(1);
    EXPECT_EQ(World()->ehPlayerBomb.GetSize(), 0u);
    EXPECT_FALSE(Requested(SE_REQ_BOMB));

    // A blade, alive or killed but not yet swept, holds the bomb back.
    for (bool bKilled : {false, true}) {
        Restart();
        CStandInWeapon* pBlade = Rig().AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(240.0f, 300.0f)));
        // Kill only marks the blade. It stays listed until a sweep, and the bomb check looks at
        // the list, not at what is alive.
        if (bKilled) {
            pBlade->Kill();
        }
        Rig().SetButton(BUTTON_BOMB, true);
        Rig().StepUndrawn(1);
        EXPECT_EQ(Rig().Player()->GetBomb(), 3u) << bKilled;
        EXPECT_FALSE(Requested(SE_REQ_BOMB)) << bKilled;
    }
}

// A bomb acts 61 times, shrinking from 360 to 300; a held button drops the next as soon
// as it is gone.
TEST_F(PlayerWeaponsTest, BombLifetime)
{
    Rig().SetButton(BUTTON_BOMB, true);
    Rig().StepUndrawn(1);
    ASSERT_EQ(World()->ehPlayerBomb.GetSize(), 1u);
    EXPECT_TRUE(Requested(SE_REQ_BOMB));
    EXPECT_EQ(Rig().Player()->GetBomb(), 2u);
    CGameEntityPlayerWeapon* pBomb = World()->ehPlayerBomb.deqElements[0];
    EXPECT_EQ(pBomb->nSize, 360);
    EXPECT_EQ(pBomb->GetAttackKind(), 3);
    // The size drops by 1 a frame from 360 in the first: 59 more frames give 301.
    Rig().StepUndrawn(59);
    ASSERT_EQ(World()->ehPlayerBomb.GetSize(), 1u);
    EXPECT_EQ(pBomb->nSize, 301);
    // Its last frame: the passes of the frame still see it, then the sweep erases it.
    LONG nLastSize = 0;
    // The bomb has to be read here, before the sweep. Afterwards pBomb must not be touched, so the
    // hook is removed before the next step. It also replaces the fixture's recorder, so Requested
    // says nothing new from here on.
    Rig().onCollide = [&](CGameWorld*) { nLastSize = pBomb->nSize; };
    Rig().StepUndrawn(1);
    EXPECT_EQ(nLastSize, 300);
    Rig().onCollide = nullptr;
    EXPECT_EQ(World()->ehPlayerBomb.GetSize(), 0u);
    EXPECT_EQ(Rig().Player()->GetBomb(), 2u);
    Rig().StepUndrawn(1);
    EXPECT_EQ(Rig().Player()->GetBomb(), 1u);
}

TEST_F(PlayerWeaponsTest, BombTurnsAndFades)
{
    CGameEntityPlayerBomb bomb(D3DXVECTOR2(240.0f, 300.0f));
    bomb.nFrame = 30;
    bomb.nSize = 330;
    EntityQuad quad;
    quad.nTexture = -1;
    bomb.Draw(World(), &quad);
    EXPECT_EQ(quad.nTexture, 34);
    ScreenVertex aExpected[4];
    // Frame 30 is halfway through the bomb's life: it has turned by 5461, about 30 degrees, and
    // its alpha is down to half, 0x80. The field is drawn 80 pixels in from the left, so x 240
    // becomes 320 on screen.
    MakeRotatedQuad(D3DXVECTOR2(320.0f, 300.0f), D3DXVECTOR2(330.0f, 330.0f), 5461, 0.0126953125f, 1.0f, 0x80FFFFFF,
                    0xFF000000, &SPR_PLAYERBOMB, aExpected);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.aVertex[i].fX, aExpected[i].fX) << i;
        EXPECT_EQ(quad.aVertex[i].fY, aExpected[i].fY) << i;
        EXPECT_EQ(quad.aVertex[i].nDiffuse, 0x80FFFFFFu) << i;
        EXPECT_EQ(quad.aVertex[i].fU, aExpected[i].fU) << i;
    }
}

// At ship frame 15 the blades stand half a turn round: straight above and below.
TEST_F(PlayerWeaponsTest, BarrierBladesCircleTheShip)
{
    Rig().Player()->nScorn = 1000;
    Rig().Player()->nFrame = 15;
    Rig().SetButton(BUTTON_BARRIER, true);
    Rig().StepUndrawn(1);
    std::vector<CGameEntityPlayerBarrier*> vecBlades = MadeThisFrame<CGameEntityPlayerBarrier>(World()->ehPlayerBomb);
    ASSERT_EQ(vecBlades.size(), 2u);
    EXPECT_EQ(vecBlades[0]->nX, 240);
    // The blades sit 48 from the ship's centre at (240, 400), opposite each other, and their
    // angles differ by half a turn.
    EXPECT_EQ(vecBlades[0]->nY, 400 - 48);
    EXPECT_EQ(vecBlades[0]->nAngle, 0);
    EXPECT_EQ(vecBlades[1]->nX, 240);
    EXPECT_EQ(vecBlades[1]->nY, 400 + 48);
    EXPECT_EQ(vecBlades[1]->nAngle, 32768);
    EXPECT_EQ(vecBlades[0]->nSize, 64);
    EXPECT_EQ(vecBlades[0]->GetAttackKind(), 3);
    EXPECT_TRUE(Requested(SE_REQ_BARRIER));
    EXPECT_EQ(Rig().Player()->GetScorn(), 990u);

    EntityQuad quad;
    vecBlades[1]->Draw(World(), &quad);
    EXPECT_EQ(quad.nTexture, 33);
    ScreenVertex aExpected[4];
    MakeRotatedQuad(D3DXVECTOR2(320.0f, 448.0f), D3DXVECTOR2(64.0f, 32.0f), 32768, 0.0126953125f, 1.0f, 0xFFFFFFFF,
                    0xFF000000, &SPR_BARRIER1_0, aExpected);
    EXPECT_EQ(quad.aVertex[0].fX, aExpected[0].fX);
    EXPECT_EQ(quad.aVertex[0].fY, aExpected[0].fY);
    EXPECT_EQ(quad.aVertex[0].fU, aExpected[0].fU);

    // A blade lives two frames: about four are out while the barrier is held.
    size_t nBlades = 0;
    int nAfterimages = 0;
    LONG nSize = 0;
    BYTE bAlive = 1;
    // The first pair dies in this frame but is still listed beside the new pair during the
    // collision passes, hence four. Its blades have to be read here, since the sweep then erases
    // them.
    Rig().onCollide = [&](CGameWorld* pWorld) {
        nBlades = pWorld->ehPlayerBomb.GetSize();
        nAfterimages = CountSpawners<CEffectBarrier>(pWorld);
        nSize = vecBlades[0]->nSize;
        bAlive = vecBlades[0]->IsAlive();
    };
    Rig().StepUndrawn(1);
    EXPECT_EQ(nBlades, 4u);
    EXPECT_EQ(nSize, 63);
    EXPECT_FALSE(bAlive);
    EXPECT_EQ(nAfterimages, 0); // each spawned its afterimage and is gone
    Rig().onCollide = nullptr;
}

TEST_F(PlayerWeaponsTest, BarrierSpendsTheGauge)
{
    struct Case {
        DWORD nGauge;
        DWORD nPairs;
    };
    // A pair costs 10 or whatever is left, so the pairs are the gauge divided by 10, rounded up:
    // 11 pays 10 for the first and 1 for the second, ending at exactly 0. The 120 frames leave
    // room for the 100 pairs of 1000.
    for (const Case& c : {Case{5, 1}, Case{10, 1}, Case{11, 2}, Case{1000, 100}}) {
        World()->ehPlayerBomb.KillAll();
        Rig().StepUndrawn(2);
        Rig().Player()->nScorn = c.nGauge;
        Rig().SetButton(BUTTON_BARRIER, true);
        DWORD nPairs = 0;
        for (int i = 0; i < 120; ++i) {
            Rig().StepUndrawn(1);
            nPairs += (DWORD)MadeThisFrame<CGameEntityPlayerBarrier>(World()->ehPlayerBomb).size() / 2;
        }
        Rig().SetButton(BUTTON_BARRIER, false);
        EXPECT_EQ(nPairs, c.nPairs) << c.nGauge;
        EXPECT_EQ(Rig().Player()->GetScorn(), 0u);
    }
}

// The laser's loop is heard while slow mode lasts and falls silent in the update after it.
class PlayerWeaponsSoundTest : public PlayerWeaponsTest {
protected:
    WorldRigOptions Options() const override
    {
        WorldRigOptions options;
        options.bLoadEffects = true;
        return options;
    }
};

TEST_F(PlayerWeaponsSoundTest, LaserSoundFollowsSlowMode)
{
    CSoundManager* pSound = Rig().GetFramework()->pSound;
    ASSERT_NE(pSound, nullptr);
    Rig().SetButton(BUTTON_SHOT, true);
    // Frames 0 to 15 fire shots only; the next step is frame 16, where slow mode starts the laser.
    Rig().StepUndrawn(16);
    Rig().StepUndrawn(1);
    std::vector<int> vecStarted = Rig().EffectsStarted();
    EXPECT_NE(std::find(vecStarted.begin(), vecStarted.end(), 2), vecStarted.end());
    Rig().StepUndrawn(10);
    EXPECT_FALSE(pSound->IsEffectFinished(&World()->soundRequests.hLaser));
    Rig().SetButton(BUTTON_SHOT, false);
    Rig().StepUndrawn(1);
    EXPECT_TRUE(pSound->IsEffectFinished(&World()->soundRequests.hLaser));
}

} // namespace
