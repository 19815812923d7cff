/*
 * Feeds one spawn record at a time through the stage event cursor and checks what appears in the
 * world: the class, the start position and the fields filled from the record's values. The helper
 * builds the record, runs it at time 0 and returns the enemies added by that run; the typed helper
 * on top of it narrows this to one enemy of the expected class. The enemies are not stepped, so
 * pointers such as pWaypoint still show the starting record.
 */
#include "framework/anim_frames.h"
#include "platform/crt/crt_rand.h"
#include "world/enemy_fixture.h"
#include "world/stage_event.h"
#include "world/stage_event_builder.h"

namespace {

class EnemySpawnTest : public EnemyTest {
protected:
    // Runs the one record at time 0; the enemies it created, in list order.
    std::vector<CGameEntity*> Spawn(LONG nKind, LONG nX, LONG nY, LONG nValue3 = 0, LONG nValue4 = 0)
    {
        // The records live in this member while the cursor reads them through a bare pointer, so
        // the builder must not be reset or refilled before Run has finished.
        builder = CStageEventBuilder();
        builder.Spawn(0, nKind, nX, nY, nValue3, nValue4);
        size_t nBefore = World()->ehEnemy.GetSize();
        CStageEventCursor cursor;
        cursor.SetRecord(builder.Records().data(), (DWORD)builder.Records().size());
        cursor.Start();
        cursor.Run(0, World(), World()->pBG, rig.GetTasks());
        // New enemies go to the end of the list, so those from the old size onward belong to this
        // run, even with enemies of earlier calls still present.
        std::vector<CGameEntity*> made(World()->ehEnemy.deqElements.begin() + (long)nBefore,
                                       World()->ehEnemy.deqElements.end());
        return made;
    }
    template <class T>
    T* SpawnOne(LONG nKind, LONG nValue3 = 0, LONG nValue4 = 0)
    {
        std::vector<CGameEntity*> made = Spawn(nKind, 120, 60, nValue3, nValue4);
        EXPECT_EQ(made.size(), 1u);
        // A fatal assertion cannot be used in a function that returns a value, so a wrong count is
        // reported above and null is returned. A wrong class gives null as well, through the cast,
        // which is why callers test the pointer first.
        if (made.size() != 1) {
            return nullptr;
        }
        EXPECT_EQ(made[0]->fX, 120.0f);
        EXPECT_EQ(made[0]->fY, 60.0f);
        // The enemy has to be in the general object list as well as in the enemy list.
        EXPECT_EQ(World()->objectList.deqObjects.back().Get(), made[0]);
        return dynamic_cast<T*>(made[0]);
    }

    CStageEventBuilder builder;
};

TEST_F(EnemySpawnTest, EveryEnemyKindGetsItsClassAndValues)
{
    auto* pApollo = SpawnOne<CGameEntityEnemyApollo>(SPAWN_APOLLO, 46);
    ASSERT_NE(pApollo, nullptr);
    EXPECT_EQ(pApollo->pWaypoint, &WAYPOINTS_APOLLO[46]);
    auto* pPocky = SpawnOne<CGameEntityEnemyPocky>(SPAWN_POCKY, 7);
    ASSERT_NE(pPocky, nullptr);
    // The side is stored as given, even a 7.
    EXPECT_EQ(pPocky->nSide, 7u);
    auto* pJerry = SpawnOne<CGameEntityEnemyJerryBeans>(SPAWN_JERRYBEANS, 33);
    ASSERT_NE(pJerry, nullptr);
    EXPECT_EQ(pJerry->pWaypoint, &WAYPOINTS_JERRYBEANS[33]);
    // Two values with different roles: the first is the item kind, the second the starting record.
    auto* pKuma = SpawnOne<CGameEntityEnemyKuma>(SPAWN_KUMA, 9, 58);
    ASSERT_NE(pKuma, nullptr);
    EXPECT_EQ(pKuma->nItemKind, 9u);
    EXPECT_EQ(pKuma->pWaypoint, &WAYPOINTS_KUMA[58]);
    auto* pPashel = SpawnOne<CGameEntityEnemyPashel>(SPAWN_PASHEL, 1);
    ASSERT_NE(pPashel, nullptr);
    EXPECT_EQ(pPashel->bDropOrb, 1);
    // 257 is 0x101, with a low byte of 1. It must not set the flag, which shows that the whole
    // value is compared.
    pPashel = SpawnOne<CGameEntityEnemyPashel>(SPAWN_PASHEL, 257);
    ASSERT_NE(pPashel, nullptr);
    EXPECT_EQ(pPashel->bDropOrb, 0);
    EXPECT_NE(SpawnOne<CGameEntityEnemyBook>(SPAWN_BOOK), nullptr);
    EXPECT_NE(SpawnOne<CGameEntityEnemyBook2>(SPAWN_BOOK2), nullptr);
    EXPECT_NE(SpawnOne<CGameEntityEnemyPrinter>(SPAWN_PRINTER), nullptr);
    auto* pKakipi = SpawnOne<CGameEntityEnemyKakipi>(SPAWN_KAKIPI, 49);
    ASSERT_NE(pKakipi, nullptr);
    EXPECT_EQ(pKakipi->pWaypoint, &WAYPOINTS_KAKIPI[49]);
    EXPECT_NE(SpawnOne<CGameEntityEnemyFruitPunch>(SPAWN_FRUITPUNCH), nullptr);
    auto* pApplepie = SpawnOne<CGameEntityEnemyApplepie>(SPAWN_APPLEPIE, 7);
    ASSERT_NE(pApplepie, nullptr);
    EXPECT_EQ(pApplepie->nDirection, 7u);
    auto* pTovek = SpawnOne<CGameEntityEnemyTovek>(SPAWN_TOVEK, 31, 1);
    ASSERT_NE(pTovek, nullptr);
    EXPECT_EQ(pTovek->pWaypoint, &WAYPOINTS_TOVEK[31]);
    // The second value, 1, selects the animation facing right.
    EXPECT_EQ(pTovek->animCursor.pFrame, &ANIM_TOVEK_RIGHT);
    auto* pSandwich = SpawnOne<CGameEntityEnemySandwich>(SPAWN_SANDWICH, 29);
    ASSERT_NE(pSandwich, nullptr);
    EXPECT_EQ(pSandwich->pWaypoint, &WAYPOINTS_SANDWICH[29]);
    auto* pKestelpen = SpawnOne<CGameEntityEnemyKestelpen>(SPAWN_KESTELPEN, 109);
    ASSERT_NE(pKestelpen, nullptr);
    EXPECT_EQ(pKestelpen->pWaypoint, &WAYPOINTS_KESTELPEN[109]);
    auto* pTako = SpawnOne<CGameEntityEnemyTakokurage>(SPAWN_TAKOKURAGE, 1);
    ASSERT_NE(pTako, nullptr);
    // Start 1 is not point 1: the number is multiplied by the stride.
    EXPECT_EQ(pTako->pCur, &PATH_TAKOKURAGE[105]);
    auto* pUmiushi = SpawnOne<CGameEntityEnemyUmiushi>(SPAWN_UMIUSHI, 46);
    ASSERT_NE(pUmiushi, nullptr);
    EXPECT_EQ(pUmiushi->pWaypoint, &WAYPOINTS_UMIUSHI[46]);
    auto* pItachoco = SpawnOne<CGameEntityEnemyItachoco>(SPAWN_ITACHOCO, 46);
    ASSERT_NE(pItachoco, nullptr);
    EXPECT_EQ(pItachoco->pWaypoint, &WAYPOINTS_ITACHOCO[46]);
    auto* p01 = SpawnOne<CGameEntityEnemy01>(SPAWN_ENEMY01);
    ASSERT_NE(p01, nullptr);
    // Size, life and fire pack are fixed for this kind and do not come from the record.
    EXPECT_EQ(p01->nSize, 16);
    EXPECT_EQ(p01->nLife, 10u);
    EXPECT_EQ(p01->pFireInfoPack, g_fipMoveTable2.aInfo);
    EXPECT_EQ(p01->pCur, &PATH_ENEMY01[0]);
}

TEST_F(EnemySpawnTest, JerryBeansDrawsItsLookFromTheGenerator)
{
    crt_srand(1);
    // Read after seeding, so that only numbers drawn by the spawn are counted.
    unsigned int nBefore = crt_rand_count();
    auto* pJerry = SpawnOne<CGameEntityEnemyJerryBeans>(SPAWN_JERRYBEANS, 0);
    ASSERT_NE(pJerry, nullptr);
    EXPECT_EQ(crt_rand_count() - nBefore, 1u);
    // Seeding again replays the same sequence. As the spawn drew exactly one number, the first one
    // now, modulo 6, gives the index of the picture it chose.
    crt_srand(1);
    EXPECT_EQ(pJerry->animCursor.pFrame, &ANIM_JERRYBEANS1[crt_rand() % 6]);
}

} // namespace
