/*
 * Checks what collecting an item does to the world: the counter it raises, the sound request it
 * sets, the popup spawner it adds and, for keys, the score and chain. The first tests call Collect
 * directly or run a single step, so each effect can be read by itself. The last one lets the rig
 * run 60 frames, with magnetic items flying to the ship and a collision callback collecting them,
 * and then checks the totals, the sounds started and the popups drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <vector>

#include "framework/render_command.h"
#include "world/effects_popup.h"
#include "world/item.h"
#include "world/player.h"
#include "world_test.h"

namespace {

class ItemCollectTest : public WorldTest {
protected:
    // The chain popup sits in globals that outlive the world, so it has to be reset for the next
    // test to start without it.
    void TearDown() override
    {
        WorldTest::TearDown();
        ResetChainPopup();
    }

    // The spawners that the last action added, by class.
    const std::type_info* LastSpawnerType(size_t nBefore)
    {
        const auto& deq = Rig().World()->ehEffectSpawner.deqElements;
        // nBefore must be the list's size just before the action; an unchanged size means that no
        // spawner was added.
        if (deq.size() == nBefore) {
            return nullptr;
        }
        // typeid on the dereferenced pointer gives the object's real class. The type_info lives as
        // long as the program, so its address may be returned.
        return &typeid(*deq.back());
    }
};

const D3DXVECTOR2 POS(200.0f, 150.0f);

// One item and its expected outcome. before sets the counters that check reads, since the world is
// shared by the cases and keeps what earlier ones left. nRequest is the one sound flag that may be
// raised, and a null pPopup means that no popup is expected.
struct CollectCase {
    const char* pszName;
    std::function<CGameEntityItem*()> make;
    std::function<void(CGameWorld*)> before;
    std::function<void(CGameWorld*)> check;
    DWORD nRequest;
    const std::type_info* pPopup;
};

TEST_F(ItemCollectTest, EachItemAppliesItsEffectRaisesItsSoundAndShowsItsPopup)
{
    // Drink, heart and sakura each run once below their cap and once at it: 10 bombs, 10 lives,
    // power level 5. At the cap the counter stays put, but the sound and the popup still come.
    // Scorn stops at 1000.
    const CollectCase CASES[] = {
        {"drink with 3 bombs", [] { return new CGameEntityItemFruitDrink(POS, 0); },
         [](CGameWorld* w) { w->pPlayer->nBomb = 3; }, [](CGameWorld* w) { EXPECT_EQ(w->pPlayer->nBomb, 4u); },
         SE_REQ_GET_LIFE, &typeid(CEffectGetBombItem)},
        {"drink with 10 bombs", [] { return new CGameEntityItemFruitDrink(POS, 0); },
         [](CGameWorld* w) { w->pPlayer->nBomb = 10; }, [](CGameWorld* w) { EXPECT_EQ(w->pPlayer->nBomb, 10u); },
         SE_REQ_GET_LIFE, &typeid(CEffectGetBombItem)},
        {"heart with 5 lives", [] { return new CGameEntityItemHeart(POS, 0); },
         [](CGameWorld* w) { w->pPlayer->nLife = 5; }, [](CGameWorld* w) { EXPECT_EQ(w->pPlayer->nLife, 6u); },
         SE_REQ_GET_LIFE, &typeid(CEffectGetLifeItem)},
        {"heart with 10 lives", [] { return new CGameEntityItemHeart(POS, 0); },
         [](CGameWorld* w) { w->pPlayer->nLife = 10; }, [](CGameWorld* w) { EXPECT_EQ(w->pPlayer->nLife, 10u); },
         SE_REQ_GET_LIFE, &typeid(CEffectGetLifeItem)},
        {"small scorn at 995", [] { return new CGameEntityItemScorn(POS, 0, 0); },
         [](CGameWorld* w) { w->pPlayer->nScorn = 995; }, [](CGameWorld* w) { EXPECT_EQ(w->pPlayer->nScorn, 1000u); },
         SE_REQ_GET_SCORN, nullptr},
        {"large scorn at 0", [] { return new CGameEntityItemScorn(POS, 1, 0); },
         [](CGameWorld* w) { w->pPlayer->nScorn = 0; }, [](CGameWorld* w) { EXPECT_EQ(w->pPlayer->nScorn, 50u); },
         SE_REQ_GET_SCORN, nullptr},
        {"sakura at level 4", [] { return new CGameEntityItemSakura(POS, 0); },
         [](CGameWorld* w) { w->nPowerLevel = 4; }, [](CGameWorld* w) { EXPECT_EQ(w->nPowerLevel, 5u); },
         SE_REQ_GET_ITEM, &typeid(CEffectGetShotItem)},
        {"sakura at level 5", [] { return new CGameEntityItemSakura(POS, 0); },
         [](CGameWorld* w) { w->nPowerLevel = 5; }, [](CGameWorld* w) { EXPECT_EQ(w->nPowerLevel, 5u); },
         SE_REQ_GET_ITEM, &typeid(CEffectGetShotItem)},
        {"orb", [] { return new CGameEntityItemOrb(POS, 0, 0); },
         [](CGameWorld* w) {
             // An orb must leave these four values alone, so they are set to known numbers and
             // read back.
             w->pPlayer->nBomb = 3;
             w->pPlayer->nLife = 5;
             w->nPowerLevel = 2;
             w->nScore = 0;
         },
         [](CGameWorld* w) {
             EXPECT_EQ(w->pPlayer->nBomb, 3u);
             EXPECT_EQ(w->pPlayer->nLife, 5u);
             EXPECT_EQ(w->nPowerLevel, 2u);
             EXPECT_EQ(w->nScore, 0u);
         },
         SE_REQ_GET_ITEM, nullptr},
    };
    for (const CollectCase& c : CASES) {
        SCOPED_TRACE(c.pszName);
        CGameWorld* pWorld = Rig().World();
        c.before(pWorld);
        CGameEntityItem* pItem = Rig().AddItem(c.make());
        // No step runs between the cases, so spawners from earlier ones are still listed and the
        // size is needed to tell a new one apart.
        size_t nSpawners = pWorld->ehEffectSpawner.GetSize();
        // Drops the flag that the previous case raised; the loop below expects exactly one flag to
        // be set.
        pWorld->soundRequests.Clear();

        pItem->Collect(pWorld);

        c.check(pWorld);
        EXPECT_FALSE(pItem->IsAlive());
        for (DWORD n = 0; n < SE_REQ_COUNT; ++n) {
            EXPECT_EQ(pWorld->soundRequests.abRequest[n], n == c.nRequest ? 1 : 0) << "flag " << n;
        }
        const std::type_info* pPopup = LastSpawnerType(nSpawners);
        // Either both are null or neither is; the classes can be compared only in the second case.
        EXPECT_EQ(pPopup == nullptr, c.pPopup == nullptr);
        if (pPopup != nullptr && c.pPopup != nullptr) {
            EXPECT_EQ(*pPopup, *c.pPopup);
            const CGameObject* pSpawner = pWorld->ehEffectSpawner.deqElements.back();
            EXPECT_EQ(pSpawner->GetPos(), POS);
        }
    }
}

TEST_F(ItemCollectTest, KeysScoreTheirValuePlusTheChainAndShowTheNewChain)
{
    // A key adds its value plus the chain as it stood before, then the chain grows by one. Kind 1
    // is worth 100 and kind 0 is worth 10: 0 + 100 + 0 = 100, then 100 + 100 + 1 = 201, then 201 +
    // 10 + 2 = 213.
    struct {
        DWORD nKind;
        DWORD nScoreAfter;
        DWORD nChainAfter;
    } const STEPS[] = {{1, 100, 1}, {1, 201, 2}, {0, 213, 3}};
    CGameWorld* pWorld = Rig().World();
    for (const auto& s : STEPS) {
        CGameEntityItemKey* pKey = Rig().AddItem(new CGameEntityItemKey(POS, s.nKind, 0.0f, 0.0f, 0));
        pKey->Collect(pWorld);
        EXPECT_EQ(pWorld->nScore, s.nScoreAfter);
        EXPECT_EQ(pWorld->nChain, s.nChainAfter);
        EXPECT_EQ(pWorld->soundRequests.abRequest[SE_REQ_GET_KEY], 1);
        auto* pChain = dynamic_cast<CEffectChain*>(pWorld->ehEffectSpawner.deqElements.back());
        ASSERT_NE(pChain, nullptr);
        EXPECT_EQ(pChain->nChain, s.nChainAfter);
        EXPECT_FALSE(pKey->IsAlive());
    }
}

TEST_F(ItemCollectTest, OnlyAFreeKeyLeavingTheFieldEndsTheChain)
{
    struct {
        BYTE bMagnet;
        DWORD nChainAfter;
    } const CASES[] = {{0, 0}, {1, 7}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.bMagnet);
        CGameWorld* pWorld = Rig().World();
        pWorld->nChain = 7;
        // Below the field's bound (480 + 32) after its first move, whether it falls or
        // flies toward the ship.
        Rig().AddItem(new CGameEntityItemKey(D3DXVECTOR2(240.0f, 530.0f), 0, 0.0f, 3.0f, c.bMagnet));
        // The free key falls by 3 to y 533 and the magnetic one flies 8 up to 522. Both are past
        // 512, so both are removed in this step, but the magnetic one leaves the chain at 7.
        Rig().Step();
        EXPECT_EQ(pWorld->ehItem.GetSize(), 0u);
        EXPECT_EQ(pWorld->nChain, c.nChainAfter);
    }
}

class ItemPickupTest : public ItemCollectTest {
protected:
    WorldRigOptions Options() const override
    {
        WorldRigOptions options;
        options.bLoadEffects = true;
        return options;
    }
};

TEST_F(ItemPickupTest, ItemsFlyToTheShipAndAreCollectedWithTheirSoundsPopupsAndScore)
{
    // The ship is at (240, 400). The farthest item is 340 units away and needs about 43 frames at
    // 8 a frame, so 60 frames are enough for all of them.
    CGameWorld* pWorld = Rig().World();
    // Magnetic items reach the ship one after another: 8 units a frame from their distances.
    Rig().AddItem(new CGameEntityItemKey(D3DXVECTOR2(240.0f, 300.0f), 1, 0.0f, 0.0f, 1));
    Rig().AddItem(new CGameEntityItemKey(D3DXVECTOR2(240.0f, 180.0f), 1, 0.0f, 0.0f, 1));
    Rig().AddItem(new CGameEntityItemKey(D3DXVECTOR2(240.0f, 60.0f), 0, 0.0f, 0.0f, 1));
    Rig().AddItem(new CGameEntityItemHeart(D3DXVECTOR2(100.0f, 400.0f), 1));
    Rig().AddItem(new CGameEntityItemFruitDrink(D3DXVECTOR2(400.0f, 400.0f), 1));
    Rig().AddItem(new CGameEntityItemScorn(D3DXVECTOR2(240.0f, 460.0f), 1, 1));
    Rig().AddItem(new CGameEntityItemSakura(D3DXVECTOR2(60.0f, 220.0f), 1));
    Rig().AddItem(new CGameEntityItemOrb(D3DXVECTOR2(420.0f, 220.0f), 0, 1));
    // Where the collision passes run: touching the ship collects.
    Rig().onCollide = [](CGameWorld* w) {
        const CGameEntityPlayer* pShip = w->pPlayer;
        // Collect must not add to or remove from ehItem, as this loop is walking it; it marks the
        // item dead and leaves the removal to a later sweep.
        for (CGameEntityItem* pItem : w->ehItem.deqElements) {
            float dx = pItem->fX - pShip->fX, dy = pItem->fY - pShip->fY;
            // The sizes are full widths, so half their sum is the distance at which the two
            // circles touch. Comparing squares saves the root.
            float r = (float)(pItem->nSize + pShip->nSize) / 2;
            if (pItem->IsAlive() && dx * dx + dy * dy < r * r) {
                pItem->Collect(w);
            }
        }
    };
    std::vector<int> vecSounds;
    size_t nAlphaQuads = 0;
    for (int i = 0; i < 60; ++i) {
        Rig().Step();
        // Read after each step, to gather the sounds of the whole run.
        for (int n : Rig().EffectsStarted()) {
            vecSounds.push_back(n);
        }
        for (const auto& pCommand : Rig().Queued()) {
            auto* pDraw = dynamic_cast<const CIndexedDrawCommand*>(pCommand.get());
            if (pDraw != nullptr && pCommand->nSortKey == 0x40000f9 && pDraw->vecVertices[0].nDiffuse == 0xFFFFFFFF) {
                // Four vertices make one quad.
                nAlphaQuads += pDraw->vecVertices.size() / 4;
            }
        }
    }
    EXPECT_EQ(pWorld->ehItem.GetSize(), 0u);
    // The same total comes out in whatever order the keys arrive: 210 for the keys plus 0 + 1 + 2
    // for the chain.
    EXPECT_EQ(pWorld->nScore, 100u + 101u + 12u);
    EXPECT_EQ(pWorld->nChain, 3u);
    EXPECT_EQ(pWorld->pPlayer->nLife, 6u);
    EXPECT_EQ(pWorld->pPlayer->nBomb, 4u);
    EXPECT_EQ(pWorld->pPlayer->nScorn, 50u);
    EXPECT_EQ(pWorld->nPowerLevel, 3u);
    // unique drops only neighbouring repeats, so the list is sorted first. The eight items raise
    // four different requests, as heart and drink share one, sakura and orb another, and the three
    // keys a third.
    std::sort(vecSounds.begin(), vecSounds.end());
    vecSounds.erase(std::unique(vecSounds.begin(), vecSounds.end()), vecSounds.end());
    EXPECT_EQ(vecSounds, (std::vector<int>{5, 6, 7, 8}));
    // The pop-ups and the chain's label and digits were drawn.
    EXPECT_GT(nAlphaQuads, 0u);
    // Only the last chain is still shown.
    ASSERT_FALSE(g_pChainPopup.IsNull());
    // A chain of 3 has a single digit.
    EXPECT_EQ(g_vecChainDigits.GetSize(), 1u);
}

} // namespace
