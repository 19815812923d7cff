#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "world/ref_ptr_vector.h"
#include "world_test.h"

TEST(GameObjectTest, ConstructionTruncatesThePositionIntoBothIntegerPairs)
{
    CRefPtr<CGameObject> pObject = new CStandInEnemy(D3DXVECTOR2(-3.7f, 12.9f));
    EXPECT_EQ(1u, pObject->nRefCount);
    EXPECT_EQ(1, pObject->bAlive);
    EXPECT_EQ(-3, pObject->nX);
    EXPECT_EQ(12, pObject->nY);
    EXPECT_EQ(-3, pObject->nPrevX);
    EXPECT_EQ(12, pObject->nPrevY);
    EXPECT_EQ(0u, pObject->nFrame);
    pObject->SetPos(D3DXVECTOR2(5.5f, 6.5f));
    EXPECT_EQ(5, pObject->GetIntPos().x);
    EXPECT_EQ(-3, pObject->GetPrevIntPos().x);
}

TEST_F(WorldTest, KillBoundsUseHalfTheSizeAndTheTruncatedScroll)
{
    const struct {
        LONG nSize;
        float fX, fY, fScroll;
        bool bInsideField, bInsideView;
    } aCases[] = {
        {5, -2, 240, 0, true, true},        {5, 362, 240, 0, true, false},   {5, 361, 240, 0, true, true},
        {5, 481, 240, 0, true, false},      {5, -3, 240, 0, false, false},   {5, 482, 240, 0, false, false},
        {5, 240, -2, 0, true, true},        {5, 240, -3, 0, false, false},   {5, 240, 482, 0, false, false},
        {0, 480, 240, 120, false, false},   {0, 479, 240, 120, true, true},  {0, 120, 240, 120.7f, true, true},
        {0, 119, 240, 120.7f, true, false}, {10, 484, 240, 120, true, true}, {10, 485, 240, 120, false, false},
    };
    for (const auto& c : aCases) {
        World()->fScrollX = c.fScroll;
        CRefPtr<CGameObject> pField = new CStandInEnemy(D3DXVECTOR2(c.fX, c.fY), "", c.nSize);
        CRefPtr<CGameObject> pView = new CStandInEnemy(D3DXVECTOR2(c.fX, c.fY), "", c.nSize);
        pField->KillOutsideField();
        pView->KillOutsideView(World());
        EXPECT_EQ(c.bInsideField, pField->IsAlive() != 0) << c.nSize << " at " << c.fX << ", " << c.fY;
        EXPECT_EQ(c.bInsideView, pView->IsAlive() != 0) << c.nSize << " at " << c.fX << " scroll " << c.fScroll;
        // Neither bound revives.
        pField->SetPos(D3DXVECTOR2(240, 240));
        pField->KillOutsideField();
        EXPECT_EQ(c.bInsideField, pField->IsAlive() != 0);
    }
}

// NaN and far-off floats truncate to INT_MIN, outside every bound; nothing overflows.
TEST_F(WorldTest, ObjectSentToNaNOrFarOffIsKilledByBothBounds)
{
    const float aPositions[] = {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f,
                                std::numeric_limits<float>::infinity()};
    for (float f : aPositions) {
        for (int nAxis = 0; nAxis < 2; ++nAxis) {
            CRefPtr<CGameObject> pA = new CStandInEnemy(D3DXVECTOR2(240, 240), "", INT_MAX);
            CRefPtr<CGameObject> pB = new CStandInEnemy(D3DXVECTOR2(240, 240), "", INT_MAX);
            D3DXVECTOR2 pos = nAxis == 0 ? D3DXVECTOR2(f, 240) : D3DXVECTOR2(240, f);
            pA->SetPos(pos);
            pB->SetPos(pos);
            EXPECT_EQ(INT_MIN, nAxis == 0 ? pA->nX : pA->nY);
            pA->KillOutsideField();
            pB->KillOutsideView(World());
            EXPECT_FALSE(pA->IsAlive()) << f;
            EXPECT_FALSE(pB->IsAlive()) << f;
        }
    }
    World()->fScrollX = std::numeric_limits<float>::quiet_NaN();
    CRefPtr<CGameObject> pInView = new CStandInEnemy(D3DXVECTOR2(240, 240), "", INT_MAX);
    pInView->KillOutsideView(World());
    EXPECT_FALSE(pInView->IsAlive());
}

TEST_F(WorldTest, AngleToPlayerCountsFromUpTowardRightUnreduced)
{
    const struct {
        LONG dx, dy;
        LONG nExpected;
    } aCases[] = {
        {0, -100, 0},  {100, 0, 16384}, {0, 100, 32768},   {-100, 0, 49152},   {-100, -100, -8192},
        {0, 0, 16384}, {1, -2, 4836},   {100, 100, 24576}, {-100, 100, 40960}, {-1, -1000, -10},
    };
    CRefPtr<CGameEntity> pEnemy = new CStandInEnemy(D3DXVECTOR2(240, 240));
    for (const auto& c : aCases) {
        Rig().PlacePlayer(240.0f + c.dx, 240.0f + c.dy);
        EXPECT_EQ(c.nExpected, pEnemy->GetAngleToPlayer(World())) << c.dx << ", " << c.dy;
    }
    // Differences that overflow int32 wrap instead of being undefined.
    Rig().Player()->nX = INT_MIN;
    pEnemy->nX = 1;
    Rig().Player()->nY = 240;
    EXPECT_EQ(16384, pEnemy->GetAngleToPlayer(World()));
}

TEST_F(WorldTest, MoveAllMovesDeadObjectsAndThoseAppendedDuringTheWalk)
{
    CStandInSpawner* pAppender = new CStandInSpawner(D3DXVECTOR2(100, 100), "appender");
    CStandInEnemy* pVictim = new CStandInEnemy(D3DXVECTOR2(200, 100), "victim");
    CStandInEnemy* pAppended = new CStandInEnemy(D3DXVECTOR2(300, 100), "appended");
    World()->objectList.Add(pAppender);
    World()->objectList.Add(pVictim);
    // The first object's move kills a later one and appends another.
    struct CKillingMover : CStandInEnemy {
        CKillingMover(CStandInEnemy* pVictim, CStandInEnemy* pAppended)
            : CStandInEnemy(D3DXVECTOR2(0, 0), "killer"), pVictim(pVictim), pAppended(pAppended)
        {
        }
        void Move(CGameWorld* pWorld) override
        {
            CStandInEnemy::Move(pWorld);
            pVictim->Kill();
            if (pAppended != nullptr) {
                pWorld->objectList.Add(pAppended);
                pAppended = nullptr;
            }
        }
        CStandInEnemy* pVictim;
        CStandInEnemy* pAppended;
    };
    CKillingMover* pKiller = new CKillingMover(pVictim, pAppended);
    World()->objectList.deqObjects.push_front(pKiller);

    World()->objectList.MoveAll(World());
    EXPECT_EQ(1, pKiller->counts.nMoves);
    EXPECT_EQ(1, pAppender->counts.nMoves);
    EXPECT_EQ(1, pVictim->counts.nMoves);
    EXPECT_EQ(1, pAppended->counts.nMoves);
    EXPECT_FALSE(pVictim->IsAlive());
}

TEST_F(WorldTest, RemoveDeadKeepsOrderAndDeletesOnlyUnheldObjects)
{
    CStandInEnemy* apEnemy[5];
    for (int i = 0; i < 5; ++i) {
        apEnemy[i] = Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(50.0f * i, 50), "e" + std::to_string(i)));
    }
    CStandInBoss* pBoss = Rig().AddEnemy(new CStandInBoss(D3DXVECTOR2(240, 80)));
    World()->pBoss = pBoss;
    apEnemy[0]->Kill();
    apEnemy[2]->Kill();
    apEnemy[3]->Kill();
    pBoss->Kill();
    World()->ehEnemy.RemoveDead();
    World()->objectList.RemoveDead();

    EXPECT_EQ((std::vector<std::string>{"e0", "e2", "e3"}), StandInDestructionLog());
    ASSERT_EQ(3u, World()->objectList.GetSize());
    EXPECT_EQ(Rig().Player(), World()->objectList.deqObjects[0].Get());
    EXPECT_EQ(apEnemy[1], World()->objectList.deqObjects[1].Get());
    EXPECT_EQ(apEnemy[4], World()->objectList.deqObjects[2].Get());
    EXPECT_EQ((std::deque<CGameEntity*>{apEnemy[1], apEnemy[4]}), World()->ehEnemy.deqElements);
    // The boss survives in pBoss until the stage drops it.
    EXPECT_EQ(1u, pBoss->nRefCount);
    World()->pBoss = nullptr;
    EXPECT_EQ((std::vector<std::string>{"e0", "e2", "e3", "boss"}), StandInDestructionLog());
}

TEST(RefPtrVectorTest, GrowingNeverDropsACountAndClearingReleasesEach)
{
    StandInDestructionLog().clear();
    CRefPtr<CGameObject> pFirst = new CStandInEnemy(D3DXVECTOR2(0, 0), "first");
    {
        CRefPtrVector vec;
        vec.Add(pFirst);
        for (int i = 0; i < 100; ++i) {
            vec.Add(new CStandInEnemy(D3DXVECTOR2(0, 0), "o" + std::to_string(i)));
            EXPECT_EQ(2u, pFirst->nRefCount);
        }
        EXPECT_TRUE(StandInDestructionLog().empty());
        ASSERT_EQ(101u, vec.GetSize());
        EXPECT_EQ(pFirst.Get(), vec.Get(0));
        vec.Clear();
        EXPECT_EQ(100u, StandInDestructionLog().size());
        EXPECT_EQ(1u, pFirst->nRefCount);
        vec.Add(pFirst);
    }
    EXPECT_EQ(1u, pFirst->nRefCount);
}
