/*
 * Checks one table row per enemy, or per variant of one, against the enemy built for it: size,
 * life, score, layer, first drawn quad and drops. The test adds the enemy, reads its fields,
 * compares its quad at frame 0 with one made by the drawing helpers, then deals exactly its life
 * in damage and sorts the new items by class. Nothing steps the world, so items of earlier rows
 * stay, and each row counts from where the item list stood before its kill.
 */
#include <typeinfo>

#include "framework/anim_frames.h"
#include "framework/sprite_records.h"
#include "world/enemy_common.h"
#include "world/enemy_fixture.h"
#include "world/item.h"

namespace {

// Codes local to this table, returned by DropOf. Its -1 matches none of them, so an item of
// another class fails the row.
enum { SCORN, KEY, ORB, SAKURA, FRUITDRINK, HEART };

struct CatalogueRow {
    const char* pszName;
    int nKind;
    DWORD nValue1, nValue2;
    LONG nSize;
    DWORD nLife;
    BYTE bGround;
    DWORD nScore;
    LONG nTexture;
    const AnimFrameRecord* pFrame; // NULL: Enemy01's own sprite
    float fZ;
    // Not looked at when nDropCount is 0, though such rows still carry a value.
    int nDrop;
    DWORD nDropKind; // small 0, large 1
    size_t nDropCount;
};

// Fractions over powers of two are exact in a float, so these depths can be compared for equality.
const float AIR = 1.0f / 128.0f;
const float GROUND = 7.0f / 512.0f;

// The two values select variants: JerryBeans with nValue2 4 shows frame record 4, Applepie with
// nValue1 7 shows record 7, and a Kuma's nValue1 of 0 to 3 selects Sakura, FruitDrink, Heart or
// nothing.
const CatalogueRow CATALOGUE[] = {
    {"Apollo", 1, 0, 0, 48, 6, 0, 50, 37, &ANIM_APOLLO1_0, AIR, SCORN, 0, 1},
    {"Pocky", 2, 0, 0, 32, 6, 0, 50, 37, &ANIM_POCKY1_0, AIR, SCORN, 0, 5},
    {"JerryBeans", 3, 0, 4, 48, 6, 0, 50, 37, &ANIM_JERRYBEANS1[4], AIR, SCORN, 0, 1},
    {"Kuma Sakura", 4, 0, 0, 64, 80, 0, 500, 37, &ANIM_KUMA1_0, AIR, SAKURA, 0, 1},
    {"Kuma FruitDrink", 4, 1, 10, 64, 80, 0, 500, 37, &ANIM_KUMA2_0, AIR, FRUITDRINK, 0, 1},
    {"Kuma Heart", 4, 2, 20, 64, 80, 0, 500, 37, &ANIM_KUMA2_0, AIR, HEART, 0, 1},
    {"Kuma nothing", 4, 3, 30, 64, 80, 0, 500, 37, &ANIM_KUMA2_0, AIR, SCORN, 0, 0},
    {"Pashel with Orb", 5, 1, 0, 48, 64, 0, 500, 37, &ANIM_PASHEL1_0, AIR, ORB, 0, 1},
    {"Pashel without", 5, 2, 0, 48, 64, 0, 500, 37, &ANIM_PASHEL1_0, AIR, ORB, 0, 0},
    {"Book", 6, 0, 0, 32, 6, 0, 50, 37, &ANIM_BOOK1_0, AIR, KEY, 0, 5},
    {"Book2", 7, 0, 0, 32, 6, 0, 50, 37, &ANIM_BOOK2_0, AIR, KEY, 0, 5},
    {"Printer", 8, 0, 0, 32, 6, 0, 50, 37, &ANIM_PRINTER1_0, AIR, KEY, 0, 5},
    {"Kakipi", 9, 0, 0, 64, 100, 0, 500, 38, &ANIM_KAKIPI1[0], AIR, SCORN, 0, 1},
    {"Kakipi mirrored", 9, 25, 0, 64, 100, 0, 500, 38, &ANIM_KAKIPI2[0], AIR, SCORN, 0, 1},
    {"FruitPunch", 10, 0, 0, 64, 100, 1, 800, 38, &ANIM_FRUITPUNCH[0], GROUND, SCORN, 1, 1},
    {"Applepie", 11, 7, 0, 64, 19, 1, 100, 38, &ANIM_APPLEPIE[7], GROUND, SCORN, 1, 1},
    {"Tovek left", 12, 0, 0, 64, 100, 0, 500, 37, &ANIM_TOVEK_LEFT, AIR, KEY, 0, 10},
    {"Tovek right", 12, 6, 1, 64, 100, 0, 500, 37, &ANIM_TOVEK_RIGHT, AIR, KEY, 0, 10},
    {"Sandwich", 16, 0, 0, 48, 12, 0, 50, 38, &ANIM_SANDWICH1_0, AIR, SCORN, 0, 5},
    {"Sandwich mirrored", 16, 15, 0, 48, 12, 0, 50, 38, &ANIM_SANDWICH1_1, AIR, SCORN, 0, 5},
    {"Kestelpen", 17, 0, 0, 48, 12, 0, 50, 38, &ANIM_KESTELPEN1_0, AIR, KEY, 0, 5},
    {"Takokurage", 18, 0, 0, 48, 18, 0, 50, 39, &ANIM_TAKOKURAGE1[0], AIR, KEY, 0, 5},
    {"Umiushi", 19, 0, 0, 48, 128, 0, 50, 39, &ANIM_UMIUSHI1[0], AIR, KEY, 0, 5},
    {"Itachoco", 28, 0, 0, 64, 128, 0, 50, 37, &ANIM_GORIM[0], AIR, SCORN, 1, 1},
    {"Enemy01", 29, 0, 0, 16, 10, 0, 30, 36, nullptr, GROUND, SCORN, 0, 1},
};

// Tries the item classes in turn by dynamic_cast. Only Scorn and Key report their own nKind; for
// the others, and for an item that matches none, *pnKind stays 0, which is what the rows expect.
int DropOf(CGameEntityItem* pItem, DWORD* pnKind)
{
    *pnKind = 0;
    if (auto* p = dynamic_cast<CGameEntityItemScorn*>(pItem)) {
        *pnKind = p->nKind;
        return SCORN;
    }
    if (auto* p = dynamic_cast<CGameEntityItemKey*>(pItem)) {
        *pnKind = p->nKind;
        return KEY;
    }
    if (dynamic_cast<CGameEntityItemOrb*>(pItem)) {
        return ORB;
    }
    if (dynamic_cast<CGameEntityItemSakura*>(pItem)) {
        return SAKURA;
    }
    if (dynamic_cast<CGameEntityItemFruitDrink*>(pItem)) {
        return FRUITDRINK;
    }
    if (dynamic_cast<CGameEntityItemHeart*>(pItem)) {
        return HEART;
    }
    return -1;
}

// Compares floats exactly. That holds only while the expected quad comes from the same calculation
// with the same inputs; a value worked out another way could differ in its last bit.
void ExpectSameQuad(const EntityQuad& quad, const ScreenVertex* pExpected)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.aVertex[i].fX, pExpected[i].fX) << "vertex " << i;
        EXPECT_EQ(quad.aVertex[i].fY, pExpected[i].fY) << "vertex " << i;
        EXPECT_EQ(quad.aVertex[i].fZ, pExpected[i].fZ) << "vertex " << i;
        EXPECT_EQ(quad.aVertex[i].fRhw, pExpected[i].fRhw) << "vertex " << i;
        EXPECT_EQ(quad.aVertex[i].nDiffuse, pExpected[i].nDiffuse) << "vertex " << i;
        EXPECT_EQ(quad.aVertex[i].nSpecular, pExpected[i].nSpecular) << "vertex " << i;
        EXPECT_EQ(quad.aVertex[i].fU, pExpected[i].fU) << "vertex " << i;
        EXPECT_EQ(quad.aVertex[i].fV, pExpected[i].fV) << "vertex " << i;
    }
}

class EnemyCatalogueTest : public EnemyTest {};

TEST_F(EnemyCatalogueTest, EveryClassHasItsSizeLifeScoreLookAndDrop)
{
    World()->fScrollX = 60.0f;
    for (const CatalogueRow& row : CATALOGUE) {
        SCOPED_TRACE(row.pszName);
        CGameEntity* pEnemy = AddKind(row.nKind, 200.0f, 100.0f, row.nValue1, row.nValue2);
        EXPECT_EQ(pEnemy->nSize, row.nSize);
        EXPECT_EQ(pEnemy->nLife, row.nLife);
        EXPECT_EQ(pEnemy->nMaxLife, row.nLife);
        EXPECT_EQ(pEnemy->bGround, row.bGround);
        EXPECT_EQ(pEnemy->GetScore(), row.nScore);

        // At frame 0 every style draws the frame upright at its own size.
        EntityQuad quad;
        // Start values that match no row, so a field Draw leaves unset fails the checks below.
        quad.nTexture = -1;
        quad.nBlend = -1;
        pEnemy->Draw(World(), &quad);
        EXPECT_EQ(quad.nTexture, row.nTexture);
        EXPECT_EQ(quad.nBlend, BLEND_OPAQUE);
        ScreenVertex expected[4];
        // 200 plus 140, less the scroll of 60, puts the centre at x 280.
        D3DXVECTOR2 screen(200.0f + 140.0f - 60.0f, 100.0f);
        // Enemy01 has no animation record: it draws a plain tinted sprite, 48 by 48 although its
        // nSize is 16.
        if (row.pFrame == nullptr) {
            MakeQuad(screen, D3DXVECTOR2(48.0f, 48.0f), row.fZ, 1.0f, 0xFFFF8080, 0xFF000000, &SPR_ENEMY01, expected);
        } else {
            AnimCursor cursor{0, row.pFrame};
            MakeRotatedAnimQuad(screen, D3DXVECTOR2(row.pFrame->fWidth, row.pFrame->fHeight), 0, row.fZ, 1.0f,
                                0xFFFFFFFF, 0xFF000000, &cursor, expected);
        }
        ExpectSameQuad(quad, expected);

        size_t nItemsBefore = Items();
        pEnemy->Damage((LONG)row.nLife, 0, World());
        EXPECT_FALSE(pEnemy->IsAlive());
        // An assert, unlike the checks around it, so a wrong drop count ends the whole table at
        // that row.
        ASSERT_EQ(Items() - nItemsBefore, row.nDropCount);
        for (size_t i = nItemsBefore; i < Items(); ++i) {
            DWORD nDropKind;
            EXPECT_EQ(DropOf(World()->ehItem.deqElements[i], &nDropKind), row.nDrop);
            EXPECT_EQ(nDropKind, row.nDropKind);
        }
    }
}

} // namespace
