// The enemies' fixture: the world rig with the player at (240, 400), layer 0 scrolling at
// 1.0 and pattern packs set in memory; enemies are made the way the spawner makes them.
#pragma once

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "harness/world_rig.h"
#include "world/enemy_drift.h"
#include "world/enemy_path.h"
#include "world/enemy_states.h"
#include "world/enemy_waypoint.h"
#include "world/fire_pattern_tables.h"
#include "world/game_bg.h"

// Fires one bullet (type 1, straight down at 1.0) at clock 1 of every 1000.
inline FireInfo FiringAtClockOne()
{
    FireInfo info = FIREINFO_DEFAULT;
    info.nPeriod = 1000;
    info.nInterval = 1000;
    info.nShotCount = 1;
    info.nWays = 1;
    info.nMaxY = 480;
    info.nBulletType = 1;
    return info;
}

// The spawn kinds of the enemies, with the construction values that follow the position.
inline CGameEntity* MakeEnemyOfKind(int nKind, const D3DXVECTOR2& pos, DWORD nValue1, DWORD nValue2, CGameWorld* pWorld)
{
    switch (nKind) {
    case 1:
        return new CGameEntityEnemyApollo(pos, nValue1);
    case 2:
        return new CGameEntityEnemyPocky(pos, nValue1);
    case 3:
        return new CGameEntityEnemyJerryBeans(pos, nValue1, nValue2);
    case 4:
        return new CGameEntityEnemyKuma(pos, nValue1, nValue2);
    case 5:
        return new CGameEntityEnemyPashel(pos, nValue1 == 1);
    case 6:
        return new CGameEntityEnemyBook(pos);
    case 7:
        return new CGameEntityEnemyBook2(pos);
    case 8:
        return new CGameEntityEnemyPrinter(pos);
    case 9:
        return new CGameEntityEnemyKakipi(pos, nValue1);
    case 10:
        return new CGameEntityEnemyFruitPunch(pos);
    case 11:
        return new CGameEntityEnemyApplepie(pos, nValue1);
    case 12:
        return new CGameEntityEnemyTovek(pos, nValue1, nValue2);
    case 16:
        return new CGameEntityEnemySandwich(pos, nValue1);
    case 17:
        return new CGameEntityEnemyKestelpen(pos, nValue1);
    case 18:
        return new CGameEntityEnemyTakokurage(pos, pWorld, PATH_TAKOKURAGE, TAKOKURAGE_START_STRIDE * nValue1);
    case 19:
        return new CGameEntityEnemyUmiushi(pos, nValue1);
    case 28:
        return new CGameEntityEnemyItachoco(pos, nValue1);
    case 29:
        return new CGameEntityEnemy01(pos, 16, 10, 0, pWorld, PATH_ENEMY01, 0, g_fipMoveTable2.aInfo);
    default:
        return nullptr;
    }
}

#define ENEMY_KIND_COUNT 18
inline const int ENEMY_KINDS[ENEMY_KIND_COUNT] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 19, 28, 29};

class EnemyTest : public ::testing::Test {
protected:
    EnemyTest()
    {
        World()->pBG[0].SetScrollSpeed(1.0f);
        rig.PlacePlayer(240.0f, 400.0f);
    }
    ~EnemyTest() override { ResetFireInfoTables(); }

    CGameWorld* World() { return rig.World(); }
    // Held also by the test, so an enemy can be read after the sweep that drops it.
    template <class T>
    T* Add(T* p)
    {
        vecHeld.push_back(CRefPtr<CGameObject>(p));
        return rig.AddEnemy(p);
    }
    CGameEntity* AddKind(int nKind, float fX, float fY, DWORD nValue1 = 0, DWORD nValue2 = 0)
    {
        return Add(MakeEnemyOfKind(nKind, D3DXVECTOR2(fX, fY), nValue1, nValue2, World()));
    }
    // Record 0 of every pack; the other records stay silent.
    void SetEveryPack(const FireInfo& info)
    {
        for (const FireInfoFileEntry& entry : FIREINFO_FILES) {
            entry.pPack->aInfo[0] = info;
        }
    }
    size_t Bullets() { return World()->ehEnemyBullet.GetSize(); }
    // Bullets fired during the frames, however many left the view meanwhile.
    size_t StepCountingBullets(DWORD nFrames = 1)
    {
        size_t nNew = 0;
        for (DWORD i = 0; i < nFrames; ++i) {
            std::set<CGameObject*> before(World()->ehEnemyBullet.deqElements.begin(),
                                          World()->ehEnemyBullet.deqElements.end());
            rig.StepUndrawn(1);
            for (CGameObject* pBullet : World()->ehEnemyBullet.deqElements) {
                nNew += before.count(pBullet) == 0 ? 1 : 0;
            }
        }
        return nNew;
    }
    size_t Items() { return World()->ehItem.GetSize(); }

    CWorldRig rig;
    std::vector<CRefPtr<CGameObject>> vecHeld;
};
