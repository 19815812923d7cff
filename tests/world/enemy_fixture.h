// The enemies' fixture: the world rig with the player at (240, 400), layer 0 scrolling at
// 1.0 and pattern packs set in memory; enemies are made the way the spawner makes them.
#pragma once

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "harness/world_rig.h"
#include "world/enemy_kinds.h"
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
