// The stage task's contact passes and status display on the world rig, with objects
// placed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "flow/task_game_main.h"
#include "framework/command_list.h"
#include "framework/graphics_device.h"
#include "framework/sprite_records.h"
#include "harness/world_rig.h"
#include "harness/world_standins.h"
#include "world/player.h"

namespace {

// Takes damage as an enemy does: loses life and dies at none; records every hit.
class CHitEnemy : public CStandInEnemy {
public:
    // Life and maximum start equal, and an enemy counts as airborne unless bGround is given.
    CHitEnemy(const D3DXVECTOR2& pos, LONG nSize, DWORD nStartLife, BYTE bGround = 0)
        : CStandInEnemy(pos, "hit", nSize, bGround)
    {
        nLife = nMaxLife = nStartLife;
    }
    void Damage(LONG nAmount, LONG nKind, CGameWorld*) override
    {
        vecHits.push_back({nAmount, nKind});
        bFlash = 1;
        // Compares as signed and subtracts only when life is left over, so the unsigned life
        // cannot wrap below zero: 3 hit by 3 becomes 0, while 10 hit by 0 stays 10.
        nLife = (LONG)nLife > nAmount ? nLife - (DWORD)nAmount : 0;
        if (nLife == 0) {
            Kill();
        }
    }
    std::vector<std::pair<LONG, LONG>> vecHits;
};

class CLaserStandIn : public CStandInShot {
public:
    using CStandInShot::CStandInShot;
    // Reaches the victim as the nKind of Damage: a laser of 1 is recorded as {1, 1}, a plain shot
    // of 3 as {3, 0}.
    LONG GetAttackKind() override { return 1; }
};

// Puts a ship with 5 lives at (240, 400) beside a stage task. The tests call the task's passes
// directly instead of running frames, so objects stay where Place puts them between calls.
class StageFrameTest : public ::testing::Test {
protected:
    StageFrameTest()
    {
        StageDesc desc;
        pTask = new Task_GameMain(rig.GetTasks(), "no such table", desc, CGameWorldRef(rig.World()));
        task = pTask;
        rig.PlacePlayer(240.0f, 400.0f);
        rig.Player()->nLife = 5;
    }
    // Sets the old position first, because the previous coordinates are copied from the nX and nY
    // it produces, and then the new one. Place(p, 200, 401, 280, 401) leaves a sweep of 80 units
    // for the contact pass; equal positions make the object stand still.
    void Place(CGameObject* pObject, float fPrevX, float fPrevY, float fX, float fY)
    {
        pObject->SetPos(D3DXVECTOR2(fPrevX, fPrevY));
        pObject->nPrevX = pObject->nX;
        pObject->nPrevY = pObject->nY;
        pObject->SetPos(D3DXVECTOR2(fX, fY));
    }
    CStandInShot* AddShot(float fX, float fY, LONG nDamage, bool bLaser = false)
    {
        CStandInShot* pShot = bLaser ? new CLaserStandIn(D3DXVECTOR2(fX, fY)) : new CStandInShot(D3DXVECTOR2(fX, fY));
        pShot->nDamage = nDamage;
        Place(pShot, fX, fY, fX, fY);
        return rig.AddPlayerBullet(pShot);
    }

    CWorldRig rig;
    Task_GameMain* pTask;
    // Declared after rig and so destroyed before it, while the world and task list it was built on
    // still exist.
    CTaskRef task;
};

TEST_F(StageFrameTest, ContactIsStrictlyCloserThanHalfTheSizes)
{
    // Player 2 and a bullet of 9 touch below (9 + 2) / 2 = 5 units.
    struct Case {
        const char* pszName;
        float fPrevX, fPrevY, fX, fY;
        DWORD nLives;
    };
    // The swept bullet starts and ends about 40 units from the ship at (240, 400), but its path
    // passes 1 unit away, so testing the end points alone would miss it. The last row's path comes
    // no closer than exactly 5, which is not contact.
    const Case CASES[] = {
        {"4 units away", 244, 400, 244, 400, 4},
        {"exactly 5", 245, 400, 245, 400, 5},
        {"swept across the ship", 200, 401, 280, 401, 4},
        {"passing 5 away", 200, 405, 280, 405, 5},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pszName);
        // A fresh world for each row: a hit costs a life and leaves the ship protected, which
        // would spoil the rows after it.
        CWorldRig local;
        StageDesc desc;
        CTaskRef stage(new Task_GameMain(local.GetTasks(), "no such table", desc, CGameWorldRef(local.World())));
        local.PlacePlayer(240.0f, 400.0f);
        local.Player()->nLife = 5;
        CStandInEnemyBullet* pBullet = local.AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(c.fX, c.fY)));
        Place(pBullet, c.fPrevX, c.fPrevY, c.fX, c.fY);
        static_cast<Task_GameMain*>(stage.Get())->CollidePlayer();
        EXPECT_EQ(local.Player()->GetLife(), c.nLives);
        EXPECT_TRUE(pBullet->IsAlive());
    }
}

TEST_F(StageFrameTest, TwoBulletsCostOneLifeAndNoneIsTakenWithoutLives)
{
    CStandInEnemyBullet* pFirst = rig.AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(240, 400)));
    CStandInEnemyBullet* pSecond = rig.AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(241, 400)));
    Place(pFirst, 240, 400, 240, 400);
    Place(pSecond, 241, 400, 241, 400);
    pTask->CollidePlayer();
    EXPECT_EQ(rig.Player()->GetLife(), 4u);
    EXPECT_TRUE(pFirst->IsAlive());
    EXPECT_TRUE(pSecond->IsAlive());

    // Lifts the protection left by the first hit, so that only the missing lives can prevent a
    // second one. The life count is unsigned, and taking one from 0 would wrap to 4294967295.
    rig.Player()->bInvincible = 0;
    rig.Player()->nLife = 0;
    pTask->CollidePlayer();
    EXPECT_EQ(rig.Player()->GetLife(), 0u);
}

// Sizes 32 and 2 touch below 17 units, so all three enemies are in contact. The ground enemy is
// passed over although it was added first, and pAir is hit instead of the nearer pLater: the order
// of adding decides, not the distance.
TEST_F(StageFrameTest, BodyContactSkipsGroundEnemiesAndOnlyFlashes)
{
    CHitEnemy* pGround = rig.AddEnemy(new CHitEnemy(D3DXVECTOR2(240, 400), 32, 10, 1));
    CHitEnemy* pAir = rig.AddEnemy(new CHitEnemy(D3DXVECTOR2(245, 400), 32, 10));
    CHitEnemy* pLater = rig.AddEnemy(new CHitEnemy(D3DXVECTOR2(240, 402), 32, 10));
    for (CGameObject* p : {(CGameObject*)pGround, (CGameObject*)pAir, (CGameObject*)pLater}) {
        Place(p, p->fX, p->fY, p->fX, p->fY);
    }
    pTask->CollidePlayer();
    EXPECT_EQ(rig.Player()->GetLife(), 4u);
    EXPECT_TRUE(pGround->vecHits.empty());
    ASSERT_EQ(pAir->vecHits.size(), 1u);
    // A hit of 0 still goes through Damage, which sets the flash and leaves life at 10.
    EXPECT_EQ(pAir->vecHits[0], std::make_pair(0, 0));
    EXPECT_EQ(pAir->GetLife(), 10u);
    EXPECT_TRUE(pAir->bFlash);
    EXPECT_TRUE(pLater->vecHits.empty());
}

TEST_F(StageFrameTest, ShotsLasersAndBombsPassTheirDamageAndKind)
{
    CHitEnemy* pEnemy = rig.AddEnemy(new CHitEnemy(D3DXVECTOR2(100, 100), 32, 50));
    Place(pEnemy, 100, 100, 100, 100);
    CStandInShot* pShot = AddShot(100, 110, 3);
    AddShot(100, 108, 3); // one shot a frame strikes an entity
    // Starts 200 units off, so the first pass has only the two plain shots to choose from.
    CStandInShot* pLaser = AddShot(300, 100, 1, true);
    pTask->CollideEnemies();
    ASSERT_EQ(pEnemy->vecHits.size(), 1u);
    EXPECT_EQ(pEnemy->vecHits[0], std::make_pair(3, 0));
    EXPECT_FALSE(pShot->IsAlive());
    // Moved to the victim's lower edge before its hit.
    EXPECT_EQ(pShot->fY, 116.0f);
    EXPECT_TRUE(pLaser->IsAlive());

    // The laser now touches too, but the remaining plain shot was added before it and takes this
    // frame's one hit.
    Place(pLaser, 100, 100, 100, 100);
    pTask->CollideEnemies();
    EXPECT_EQ(pEnemy->vecHits.back(), std::make_pair(3, 0)); // the second shot
    CStandInWeapon* pBomb = rig.AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(100, 100)));
    Place(pBomb, 100, 100, 100, 100);
    // The first round brings the laser's hit and then the bomb's, the next two the bomb's alone:
    // with the two shots before, 2 + 2 + 1 + 1 = 6 hits. They cost 16 of the 50 lives, so the
    // enemy lasts to the end.
    for (int i = 0; i < 3; ++i) {
        pTask->CollideEnemies();
    }
    // The bomb deals 3 in every frame of contact and stays.
    ASSERT_EQ(pEnemy->vecHits.size(), 6u);
    EXPECT_EQ(pEnemy->vecHits[2], std::make_pair(1, 1)); // the laser, the one shot left
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(pEnemy->vecHits[i], std::make_pair(3, 0));
    }
    EXPECT_TRUE(pBomb->IsAlive());
}

TEST_F(StageFrameTest, AnEnemyKilledInTheFrameDiesAndScoresOnce)
{
    // Shot and bomb both touch, and the shot alone takes all 3 lives. The bomb must then skip the
    // dead enemy in the same pass, or there would be a second hit and perhaps a second score.
    CHitEnemy* pEnemy = rig.AddEnemy(new CHitEnemy(D3DXVECTOR2(100, 100), 32, 3));
    Place(pEnemy, 100, 100, 100, 100);
    AddShot(100, 100, 3);
    CStandInWeapon* pBomb = rig.AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(100, 100)));
    Place(pBomb, 100, 100, 100, 100);
    pTask->CollideEnemies();
    EXPECT_EQ(pEnemy->vecHits.size(), 1u);
    EXPECT_EQ(rig.World()->nScore, 100u);

    // Gone from the field by its own move: no longer hit.
    CHitEnemy* pLeft = rig.AddEnemy(new CHitEnemy(D3DXVECTOR2(200, 100), 32, 3));
    Place(pLeft, 200, 100, 200, 100);
    // Dead before the pass begins: the enemy is still in place, but it must neither use up the
    // shot nor add to the score.
    pLeft->Kill();
    CStandInShot* pShot = AddShot(200, 100, 3);
    pTask->CollideEnemies();
    EXPECT_TRUE(pLeft->vecHits.empty());
    EXPECT_TRUE(pShot->IsAlive());
    EXPECT_EQ(rig.World()->nScore, 100u);
}

// The bullets stand 20 and 40 units from the bomb, one on either side of its reach.
TEST_F(StageFrameTest, BombsVanishTheBulletsTheyTouch)
{
    CStandInWeapon* pBomb = rig.AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(100, 100)));
    Place(pBomb, 100, 100, 100, 100);
    CStandInEnemyBullet* pNear = rig.AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(120, 100)));
    CStandInEnemyBullet* pFar = rig.AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(140, 100)));
    Place(pNear, 120, 100, 120, 100);
    Place(pFar, 140, 100, 140, 100);
    pTask->CollideEnemyBullets();
    EXPECT_FALSE(pNear->IsAlive());
    EXPECT_TRUE(pFar->IsAlive());
}

// --- Status display ---

struct HudQuad {
    float fX0, fY0, fX1, fY1, fU0, fV0;
    DWORD nDiffuse;
};

class HudTest : public StageFrameTest {
protected:
    // Starts with no icons at all: no bombs, no lives, and power level 2, the level at which no
    // power icon is drawn. Whatever follows the icons then begins at FIRST_ICON_QUAD.
    void SetUp() override
    {
        rig.World()->nStage = 1;
        rig.Player()->nBomb = 0;
        rig.Player()->nLife = 0;
        rig.World()->nPowerLevel = 2;
    }
    // Queues the display once; its commands stay readable until the next call.
    void Draw()
    {
        CCommandList* pList = rig.GetCommandList();
        pList->Clear();
        pTask->DrawFrame();
        vecCommands.clear();
        for (CRenderCommand* pCommand : pList->vecCommands) {
            vecCommands.emplace_back(pCommand);
        }
        // The unique_ptrs own the commands now, so the list has to forget its pointers; otherwise
        // its next Clear would reach commands that belong to this fixture.
        pList->vecCommands.clear();
    }
    const std::vector<ScreenVertex>& Strip(size_t nDraw = 0) const
    {
        size_t nSeen = 0;
        for (const auto& pCommand : vecCommands) {
            if (auto* pDraw = dynamic_cast<const CDrawCommand*>(pCommand.get())) {
                if (nSeen++ == nDraw) {
                    return pDraw->vecVertices;
                }
            }
        }
        // Static, so that the returned reference stays valid. A missing draw reads as an empty
        // strip.
        static const std::vector<ScreenVertex> EMPTY;
        return EMPTY;
    }
    // Quad k of a strip whose quads repeat their first and last corners.
    HudQuad Quad(size_t k, size_t nDraw = 0) const
    {
        const std::vector<ScreenVertex>& v = Strip(nDraw);
        // The first quad takes 5 vertices, its four corners and the last one again; later quads
        // take 6, with the first corner doubled as well. Quad 1 therefore has its first corner at
        // 5 and again at 6, and quad k at 6k, with the opposite corner 3 further on.
        const size_t i = k == 0 ? 0 : 6 * k;
        // ASSERT_LT cannot be used in a function that returns a value, so the failure is recorded
        // here and the check below keeps the read in bounds.
        EXPECT_LT(i + 3, v.size());
        if (i + 3 >= v.size()) {
            return HudQuad{};
        }
        return {v[i].fX, v[i].fY, v[i + 3].fX, v[i + 3].fY, v[i].fU, v[i].fV, v[i].nDiffuse};
    }
    // A strip of n quads has 6n - 1 vertices: 233 give 39, and an empty strip gives 0.
    size_t QuadCount(size_t nDraw = 0) const { return (Strip(nDraw).size() + 1) / 6; }
    std::string Digits(size_t nFirst) const
    {
        std::string str;
        for (size_t k = nFirst; k < nFirst + 8; ++k) {
            const HudQuad q = Quad(k);
            for (int d = 0; d < 10; ++d) {
                // Recognises a digit by its exact texture corner. A quad that matches none adds
                // nothing, so the string comes out short and the comparison fails.
                if (q.fU0 == SPR_SCOREDIGIT[d].fU0 && q.fV0 == SPR_SCOREDIGIT[d].fV0) {
                    str += (char)('0' + d);
                }
            }
        }
        return str;
    }

    std::vector<std::unique_ptr<CRenderCommand>> vecCommands;
};

// Order of quads in the first strip: the gauge is 2, the face 3, then come eight digits of high
// score, eight of score, and the icons.
const size_t HIGH_SCORE_QUAD = 4;
const size_t SCORE_QUAD = 12;
const size_t FIRST_ICON_QUAD = 20;

TEST_F(HudTest, ScoresShowTheirFirstEightDigitsUnsigned)
{
    // Shorter numbers are padded with zeros, while longer ones lose their last digits: 123456789
    // shows as 12345678. The largest DWORD would show a minus sign or other digits if it were read
    // as signed.
    const std::pair<DWORD, std::string> CASES[] = {
        {1234, "00001234"}, {123456789, "12345678"}, {4294967295u, "42949672"}, {0, "00000000"}};
    for (const auto& c : CASES) {
        rig.World()->nScore = c.first;
        rig.World()->nHighScore = c.first;
        Draw();
        EXPECT_EQ(Digits(SCORE_QUAD), c.second);
        EXPECT_EQ(Digits(HIGH_SCORE_QUAD), c.second);
    }
}

TEST_F(HudTest, GaugeAndFace)
{
    struct Case {
        DWORD nScorn;
        BYTE bInvincible;
        float fRight;
        const SpriteRecord* pFace;
    };
    // The gauge grows by 120 units over 1000 points from its left edge at 9.5, so 500 ends at 9.5
    // + 60 = 69.5. The last row shows that invincibility takes precedence over the full face.
    const Case CASES[] = {
        {0, 0, 9.5f, &SPR_FACE_NORMAL},
        {500, 0, 69.5f, &SPR_FACE_NORMAL},
        {1000, 0, 129.5f, &SPR_FACE_FULL},
        {1000, 1, 129.5f, &SPR_FACE_DAMAGE},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.nScorn);
        rig.Player()->nScorn = c.nScorn;
        rig.Player()->bInvincible = c.bInvincible;
        Draw();
        const HudQuad gauge = Quad(2);
        EXPECT_EQ(gauge.fX0, 9.5f);
        EXPECT_EQ(gauge.fX1, c.fRight);
        EXPECT_EQ(Quad(3).fU0, c.pFace->fU0);
        EXPECT_EQ(Quad(3).fV0, c.pFace->fV0);
    }
}

TEST_F(HudTest, IconsStackInRowsOfFive)
{
    rig.Player()->nBomb = 6;
    rig.Player()->nLife = 10;
    rig.World()->nPowerLevel = 5;
    Draw();
    ASSERT_EQ(QuadCount(), FIRST_ICON_QUAD + 6 + 10 + 3);
    EXPECT_EQ(Strip().size(), 6 * QuadCount() - 1);
    // Averages all four corners, so it does not matter which of them is on top; rounding removes a
    // fraction before the exact comparison.
    auto CentreY = [&](size_t k) {
        const std::vector<ScreenVertex>& v = Strip();
        const size_t i = 6 * k;
        return std::round((v[i].fY + v[i + 1].fY + v[i + 2].fY + v[i + 3].fY) / 4.0f);
    };
    // Bombs come first, then lives, then power icons. The sixth icon opens a new row 24 units
    // higher, 364 - 24 = 340.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(CentreY(FIRST_ICON_QUAD + i), i < 5 ? 364.0f : 340.0f) << i;
    }
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(CentreY(FIRST_ICON_QUAD + 6 + i), i < 5 ? 460.0f : 436.0f) << i;
    }
    // Level 5 draws 5 - 2 = 3 icons, behind the 6 bombs and 10 lives.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(CentreY(FIRST_ICON_QUAD + 16 + i), 428.0f) << i;
    }
    rig.World()->nPowerLevel = 2;
    Draw();
    EXPECT_EQ(QuadCount(), FIRST_ICON_QUAD + 16);
}

TEST_F(HudTest, BossMeterColourAndWidth)
{
    struct Case {
        DWORD nLife, nMaxLife;
        float fWidth;
        DWORD nDiffuse;
    };
    // The bar is 348 wide at full life and shrinks in proportion: 25 of 100 gives 87. A maximum of
    // 0 must give an empty bar instead of a division by zero, whatever the life.
    const Case CASES[] = {
        {100, 100, 348, 0xFF00FFFF}, {50, 100, 174, 0xFF00FF00}, {25, 100, 87, 0xFFFFFF00},
        {0, 100, 0, 0xFFFF0000},     {7, 0, 0, 0xFFFF0000},
    };
    CStandInBoss* pBoss = rig.AddEnemy(new CStandInBoss(D3DXVECTOR2(240, 100)));
    rig.World()->pBoss = pBoss;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.nLife);
        pBoss->nLife = c.nLife;
        pBoss->nMaxLife = c.nMaxLife;
        Draw();
        // With no icons queued, the meter's frame takes the first icon's place and the bar comes
        // next. The frame keeps its width at any life.
        const HudQuad frame = Quad(FIRST_ICON_QUAD);
        EXPECT_EQ(frame.fX1 - frame.fX0, 356.0f);
        const HudQuad bar = Quad(FIRST_ICON_QUAD + 1);
        EXPECT_EQ(bar.fX1 - bar.fX0, c.fWidth);
        EXPECT_EQ(bar.nDiffuse, c.nDiffuse);
    }
}

TEST_F(HudTest, PlatesAndCommands)
{
    struct Case {
        DWORD nStage;
        bool bBoss;
        BYTE bBig;
        std::vector<LONG> vecTextures;
    };
    // Stages 0 and 7 get no stage plate and leave only the first list. A boss adds one more list,
    // from slot 129 for a big boss and 130 otherwise.
    const Case CASES[] = {
        {0, false, 1, {128}},          {7, false, 1, {128}},          {3, false, 1, {128, 129}},
        {3, true, 1, {128, 129, 129}}, {6, true, 0, {128, 129, 130}},
    };
    class CMidBoss : public CStandInBoss {
    public:
        using CStandInBoss::CStandInBoss;
        BYTE IsBigBoss() override { return bBig; }
        BYTE bBig = 1;
    };
    CMidBoss* pBoss = rig.AddEnemy(new CMidBoss(D3DXVECTOR2(240, 100)));
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.nStage);
        rig.World()->nStage = c.nStage;
        // The boss stays among the enemies in all rows; this pointer alone decides whether its
        // plates are drawn.
        rig.World()->pBoss = c.bBoss ? pBoss : nullptr;
        pBoss->bBig = c.bBig;
        Draw();
        std::vector<LONG> vecTextures;
        for (const auto& pCommand : vecCommands) {
            EXPECT_EQ(pCommand->nSortKey, 0x1000003u);
            if (auto* pTextures = dynamic_cast<const CTextureListCommand*>(pCommand.get())) {
                vecTextures.push_back(pTextures->vecTextures[0].nSlot);
            }
        }
        EXPECT_EQ(vecTextures, c.vecTextures);
        // One draw goes with each texture list, so three lists make six commands.
        EXPECT_EQ(vecCommands.size(), 2 * c.vecTextures.size());
        if (c.nStage == 3) {
            EXPECT_EQ(Strip(1).size(), 5u);
            // Plates are counted from zero, so stage 3 uses entry 2.
            EXPECT_EQ(Quad(0, 1).fU0, SPR_STAGEPLATE[2].fU0);
            EXPECT_EQ(Quad(0, 1).fV0, SPR_STAGEPLATE[2].fV0);
        }
    }
}

} // namespace
