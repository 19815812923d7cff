/*
 * Checks how items move, sparkle and are drawn. Bouncing items turn at the edges of the scrolled
 * view, scorn and keys fall with growing speed, and a magnetic item flies at the ship instead.
 * Most tests place the ship first, because its x sets the scroll and its position is the magnet's
 * target, then step the rig without drawing and compare positions exactly. Tests of one rule set
 * nFrame, nDir or the scroll by hand and call Move or Sparkle directly. The last test draws a full
 * frame and compares the item vertices with quads it builds itself.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "framework/int_math.h"
#include "framework/render_command.h"
#include "framework/sprite_records.h"
#include "world/effect_particles.h"
#include "world/effects_popup.h"
#include "world/item.h"
#include "world_test.h"

namespace {

class ItemMoveTest : public WorldTest {};

TEST_F(ItemMoveTest, BouncingItemsTurnAtTheEdgesOfTheViewAndStepBack)
{
    // The view's edges follow the scroll: field x from s - 24 to s + 384 for a 48 item.
    enum { LEFT, RIGHT, TOP, BOTTOM };
    // Directions 0 to 3 are up-left, down-left, up-right and down-right, so bit 0 means down and
    // bit 1 means right. A side edge flips bit 1 (0 becomes 2) and the top or bottom flips bit 0
    // (0 becomes 1).
    struct {
        DWORD nDir;
        int nEdge;
        DWORD nNewDir;
    } const CASES[] = {
        {0, LEFT, 2},  {0, TOP, 1}, {1, LEFT, 3},  {1, BOTTOM, 0},
        {2, RIGHT, 0}, {2, TOP, 3}, {3, RIGHT, 1}, {3, BOTTOM, 2},
    };
    for (float fScroll : {0.0f, 100.7f}) {
        for (const auto& c : CASES) {
            SCOPED_TRACE(testing::Message() << "scroll " << fScroll << " dir " << c.nDir << " edge " << c.nEdge);
            CGameWorld* pWorld = Rig().World();
            // Set by hand, with Move called directly, because a rig step would work out the scroll
            // anew from the ship.
            pWorld->fScrollX = fScroll;
            // The edges go by the whole part of the scroll: 100.7 counts as 100, which puts the
            // left edge at 76.
            int s = TruncToInt32(fScroll);
            // An item moves 2 units on each axis, so it starts just inside one edge and its next
            // move would cross it. The other axis stays well inside, so that a single edge is
            // tested.
            float fX = c.nEdge == LEFT ? (float)(s - 24) : c.nEdge == RIGHT ? (float)(s + 383) : (float)(s + 180);
            float fY = c.nEdge == TOP ? -23.0f : c.nEdge == BOTTOM ? 503.0f : 100.0f;
            CGameEntityItemHeart* pItem = Rig().AddItem(new CGameEntityItemHeart(D3DXVECTOR2(fX, fY), 0));
            pItem->nDir = c.nDir;
            pItem->Move(pWorld);
            EXPECT_EQ(pItem->nDir, c.nNewDir);
            EXPECT_TRUE(pItem->IsAlive());
            // The step is taken back on both axes, not only on the one that hit the edge, while
            // the frame still counts.
            EXPECT_EQ(pItem->GetPos(), D3DXVECTOR2(fX, fY));
            EXPECT_EQ(pItem->nFrame, 1u);
        }
    }
}

TEST_F(ItemMoveTest, AnItemBesideTheViewStandsUntilTheScrollBringsItIn)
{
    Rig().PlacePlayer(448.0f, 400.0f); // scroll 112
    // At scroll 112 the view's left edge for an item is 112 - 24 = 88, so x 20 lies outside it.
    CGameEntityItemSakura* pItem = Rig().AddItem(new CGameEntityItemSakura(D3DXVECTOR2(20.0f, 100.0f), 0));
    for (int i = 0; i < 10; ++i) {
        Rig().StepUndrawn(1);
        ASSERT_TRUE(pItem->IsAlive());
        EXPECT_EQ(pItem->GetPos(), D3DXVECTOR2(20.0f, 100.0f));
    }
}

TEST_F(ItemMoveTest, After3600FramesABouncingItemFliesOutOfTheField)
{
    // Up-left from (100, 30) at scroll 8: the top of the view is crossed in the 28th move.
    struct {
        DWORD nStartFrame;
        bool bAliveAfter;
    } const CASES[] = {{3600, false}, {0, true}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.nStartFrame);
        Rig().PlacePlayer(32.0f, 400.0f);
        CGameEntityItemFruitDrink* pItem = Rig().AddItem(new CGameEntityItemFruitDrink(D3DXVECTOR2(100.0f, 30.0f), 0));
        pItem->nDir = 0;
        pItem->nFrame = c.nStartFrame;
        Rig().StepUndrawn(27);
        ASSERT_TRUE(pItem->IsAlive());
        // 27 moves of 2 units: 100 - 54 = 46 and 30 - 54 = -24, which is still just inside. The
        // next move would reach -26.
        EXPECT_EQ(pItem->GetPos(), D3DXVECTOR2(46.0f, -24.0f));
        if (c.bAliveAfter) {
            Rig().StepUndrawn(1);
            EXPECT_TRUE(pItem->IsAlive());
            EXPECT_EQ(pItem->nDir, 1u);
            EXPECT_EQ(pItem->GetPos(), D3DXVECTOR2(46.0f, -24.0f));
        } else {
            Rig().StepUndrawn(1);
            EXPECT_EQ(Rig().World()->ehItem.GetSize(), 0u);
        }
    }
}

TEST_F(ItemMoveTest, ScornAndKeysFallFasterEveryFrame)
{
    CGameEntityItemScorn* pScorn = Rig().AddItem(new CGameEntityItemScorn(D3DXVECTOR2(100.0f, 100.0f), 0, 0));
    CGameEntityItemKey* pKey = Rig().AddItem(new CGameEntityItemKey(D3DXVECTOR2(300.0f, 100.0f), 0, 1.5f, -2.0f, 0));
    // The expected values repeat the item's own order: first the position takes the speed, then
    // the speed grows by 0.1. Scorn starts at rest, so it stays at 100.0 in the first frame.
    float fScornY = 100.0f, fScornV = 0.0f;
    float fKeyX = 300.0f, fKeyY = 100.0f, fKeyV = -2.0f;
    const float SCORN_Y[] = {100.0f, 100.1f, 100.3f, 100.6f};
    for (int i = 0; i < 4; ++i) {
        Rig().StepUndrawn(1);
        fScornY += fScornV;
        fScornV += 0.1f;
        fKeyX += 1.5f;
        fKeyY += fKeyV;
        fKeyV += 0.1f;
        // The decimals in the table need some tolerance, whereas the sums built up above take the
        // same float steps and must match exactly.
        EXPECT_FLOAT_EQ(pScorn->fY, SCORN_Y[i]);
        EXPECT_EQ(pScorn->fY, fScornY);
        EXPECT_EQ(pKey->GetPos(), D3DXVECTOR2(fKeyX, fKeyY));
        EXPECT_EQ(pKey->nY, TruncToInt32(fKeyY));
    }
}

TEST_F(ItemMoveTest, MagneticItemsStepEightUnitsTowardTheShip)
{
    Rig().PlacePlayer(300.0f, 400.0f);
    // The magnet beats every item's own motion, even when the ship is nearer than a step.
    CGameEntityItemScorn* pFar = Rig().AddItem(new CGameEntityItemScorn(D3DXVECTOR2(100.0f, 100.0f), 0, 1));
    CGameEntityItemHeart* pNear = Rig().AddItem(new CGameEntityItemHeart(D3DXVECTOR2(297.0f, 404.0f), 1));
    CGameEntityItemKey* pOn = Rig().AddItem(new CGameEntityItemKey(D3DXVECTOR2(300.0f, 400.0f), 0, 5.0f, 5.0f, 1));
    Rig().StepUndrawn(1);

    // From (100, 100) to the ship at (300, 400).
    D3DXVECTOR2 d(200.0f, 300.0f);
    D3DXVec2Normalize(&d, &d);
    EXPECT_EQ(pFar->GetPos(), D3DXVECTOR2(100.0f + 8.0f * d.x, 100.0f + 8.0f * d.y));
    // The ship is only 5 units away, but the step is still a full 8, so the heart overshoots to
    // about (301.8, 397.6).
    D3DXVECTOR2 dNear(3.0f, -4.0f);
    D3DXVec2Normalize(&dNear, &dNear);
    EXPECT_EQ(pNear->GetPos(), D3DXVECTOR2(297.0f + 8.0f * dNear.x, 404.0f + 8.0f * dNear.y));
    // Already on the ship there is no direction to fly in, so the key stays, and its own speed of
    // 5 is ignored too.
    EXPECT_EQ(pOn->GetPos(), D3DXVECTOR2(300.0f, 400.0f));
    EXPECT_EQ(pOn->nFrame, 1u);
    EXPECT_EQ(pFar->GetPrevIntPos().x, 100);
}

TEST_F(ItemMoveTest, OrbCyclesGreenRedBlueOnceASecond)
{
    CGameEntityItemOrb* pOrb = Rig().AddItem(new CGameEntityItemOrb(D3DXVECTOR2(200.0f, 200.0f), 0, 1));
    Rig().PlacePlayer(200.0f, 200.0f); // the magnet holds it still on the ship
    // The frame counts add up to 59, 60, 119, 120, 180 and 240. The colour changes on each
    // multiple of 60 and goes from 2 back to 0.
    struct {
        DWORD nFrames;
        DWORD nColor;
    } const STEPS[] = {{59, 0}, {1, 1}, {59, 1}, {1, 2}, {60, 0}, {60, 1}};
    for (const auto& s : STEPS) {
        Rig().StepUndrawn(s.nFrames);
        EXPECT_EQ(pOrb->nColor, s.nColor) << "at frame " << pOrb->nFrame;
    }
}

TEST_F(ItemMoveTest, ItemsSparkleEveryThirdFrameNearTheirCentre)
{
    Rig().PlacePlayer(200.0f, 200.0f);
    Rig().AddItem(new CGameEntityItemScorn(D3DXVECTOR2(200.0f, 200.0f), 0, 1));
    CGameWorld* pWorld = Rig().World();
    for (DWORD nFrame = 1; nFrame <= 9; ++nFrame) {
        Rig().StepUndrawn(1);
        // The glitter spawns in the frame of the sparkle, drawing one rand() value.
        bool bSparkle = nFrame % 3 == 0;
        EXPECT_EQ(Rig().RandCallsLastStep(), bSparkle ? 1u : 0u) << nFrame;
        // The spawner has done its work and gone within the same step, leaving only its particle.
        EXPECT_EQ(pWorld->ehEffectSpawner.GetSize(), 0u);
        EXPECT_EQ(pWorld->ehEffectParticle.GetSize(), nFrame / 3) << nFrame;
    }
    const auto& deq = pWorld->ehEffectParticle.deqElements;
    // The oldest comes first, so deq[2] belongs to frame 9. Its offset is 9 % 15 - 7 = 2 across
    // and 81 % 15 - 7 = -1 down.
    ASSERT_EQ(deq.size(), 3u);
    EXPECT_TRUE(dynamic_cast<CEffectGlitterParticle*>(deq[0]) != nullptr);
    // The newest has not moved yet: it lies where the sparkle of frame 9 put it.
    EXPECT_EQ(deq[2]->GetPos(), D3DXVECTOR2(200.0f + 9 - 7, 200.0f + 81 % 15 - 7));
}

TEST_F(ItemMoveTest, SparkleOffsetsFollowTheWrappedSquare)
{
    // The offset is nFrame % 15 - 7 across and the square of nFrame % 15 - 7 down. The square of
    // 46341 is 2147488281, which wraps to -2147479015 as a signed 32-bit number. Its remainder
    // keeps the sign, -10, and gives -17, so this offset can go below -7.
    struct {
        DWORD nFrame;
        float fDX, fDY;
    } const CASES[] = {{3, -4.0f, 2.0f}, {6, -1.0f, -1.0f}, {46341, -1.0f, -17.0f}};
    CGameWorld* pWorld = Rig().World();
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.nFrame);
        CGameEntityItemSakura* pItem = Rig().AddItem(new CGameEntityItemSakura(D3DXVECTOR2(150.5f, 250.0f), 0));
        pItem->nFrame = c.nFrame;
        pItem->Sparkle(pWorld);
        auto* pGlitter = dynamic_cast<CEffectGlitter*>(pWorld->ehEffectSpawner.deqElements.back());
        ASSERT_NE(pGlitter, nullptr);
        EXPECT_EQ(pGlitter->GetPos(), D3DXVECTOR2(150.5f + c.fDX, 250.0f + c.fDY));
    }
}

TEST_F(ItemMoveTest, ItemsDrawTheirSpriteAt48PixelsWithTheirColour)
{
    // The rig gets these items through AddItem below, and the pointers are used again after the
    // step to read where each item ended up. The heart is the one item drawn with a tint.
    struct {
        CGameEntityItem* pItem;
        const SpriteRecord* pSprite;
        DWORD nDiffuse;
    } const CASES[] = {
        {new CGameEntityItemFruitDrink(D3DXVECTOR2(100, 100), 1), &SPR_ITEM_FRUITDRINK, 0xFFFFFFFF},
        {new CGameEntityItemHeart(D3DXVECTOR2(110, 100), 1), &SPR_ITEM_HEART, 0xFFFF00FF},
        {new CGameEntityItemScorn(D3DXVECTOR2(120, 100), 0, 1), &SPR_ITEM_SCORNSMALL, 0xFFFFFFFF},
        {new CGameEntityItemScorn(D3DXVECTOR2(130, 100), 2, 1), &SPR_ITEM_SCORNLARGE, 0xFFFFFFFF},
        {new CGameEntityItemSakura(D3DXVECTOR2(140, 100), 1), &SPR_ITEM_SAKURA, 0xFFFFFFFF},
        {new CGameEntityItemKey(D3DXVECTOR2(150, 100), 0, 0, 0, 1), &SPR_ITEM_KEYSMALL, 0xFFFFFFFF},
        {new CGameEntityItemKey(D3DXVECTOR2(160, 100), 1, 0, 0, 1), &SPR_ITEM_KEYLARGE, 0xFFFFFFFF},
        {new CGameEntityItemOrb(D3DXVECTOR2(170, 100), 0, 1), &SPR_ITEM_ORBGREEN, 0xFFFFFFFF},
        {new CGameEntityItemOrb(D3DXVECTOR2(180, 100), 1, 1), &SPR_ITEM_ORBRED, 0xFFFFFFFF},
        {new CGameEntityItemOrb(D3DXVECTOR2(190, 100), 2, 1), &SPR_ITEM_ORBBLUE, 0xFFFFFFFF},
    };
    Rig().PlacePlayer(300.0f, 400.0f);
    for (const auto& c : CASES) {
        Rig().AddItem(c.pItem);
    }
    Rig().Step();

    const CIndexedDrawCommand* pDraw = nullptr;
    for (const auto& pCommand : Rig().Queued()) {
        if (pCommand->nSortKey == 0x1000009) {
            if (auto* p = dynamic_cast<const CIndexedDrawCommand*>(pCommand.get())) {
                pDraw = p;
            }
        }
    }
    ASSERT_NE(pDraw, nullptr);
    // The items share one draw command, four vertices each, in the order in which they were added.
    ASSERT_EQ(pDraw->vecVertices.size(), 4 * std::size(CASES));
    for (size_t i = 0; i < std::size(CASES); ++i) {
        SCOPED_TRACE(i);
        const CGameEntityItem* pItem = CASES[i].pItem;
        ScreenVertex aExpected[4];
        // The quad is centred on the item's whole-number position after the step, shifted by 140
        // and the scroll. The first item flies to x 104.4, so with scroll 75 its centre is drawn
        // at 140 - 75 + 104 = 169.
        MakeQuad(D3DXVECTOR2(140.0f - Rig().World()->fScrollX + (float)pItem->nX, (float)pItem->nY),
                 D3DXVECTOR2(48.0f, 48.0f), 9.0f / 1024, 1.0f, CASES[i].nDiffuse, 0xFF000000, CASES[i].pSprite,
                 aExpected);
        for (int k = 0; k < 4; ++k) {
            const ScreenVertex& v = pDraw->vecVertices[4 * i + k];
            EXPECT_EQ(v.fX, aExpected[k].fX);
            EXPECT_EQ(v.fY, aExpected[k].fY);
            // This is 9 / 1024, which a float holds exactly.
            EXPECT_EQ(v.fZ, 0.0087890625f);
            EXPECT_EQ(v.nDiffuse, CASES[i].nDiffuse);
            EXPECT_EQ(v.nSpecular, 0xFF000000u);
            EXPECT_EQ(v.fU, aExpected[k].fU);
            EXPECT_EQ(v.fV, aExpected[k].fV);
        }
        EXPECT_EQ(pDraw->vecVertices[4 * i + 1].fX - pDraw->vecVertices[4 * i].fX, 48.0f);
    }
}

} // namespace
