// Every enemy kind built the way the spawner builds it, for tests and benchmarks.
#pragma once

#include "world/enemy_drift.h"
#include "world/enemy_path.h"
#include "world/enemy_states.h"
#include "world/enemy_waypoint.h"
#include "world/fire_pattern_tables.h"

// The spawn kinds of the enemies, with the construction values that follow the position.
inline CGameEntity* MakeEnemyOfKind(int nKind, const D3DXVECTOR2& pos, DWORD nValue1, DWORD nValue2, CGameWorld* pWorld)
{
    // The second value reaches only kinds 3, 4 and 12, and the world only the two path followers,
    // 18 and 29. Numbers without a case, such as 13 or 20, give null. The object comes straight
    // from new, so the caller has to take it into a counted pointer, as the fixture's Add does.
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
        // Compared as a whole DWORD: 257 does not count as set although its low byte is 1.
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
        // The start number becomes a point index here: 1 begins one stride in, at point 105.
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
// Has to match the switch: a list shorter than the count is filled up with zeros, which the switch
// answers with null.
inline const int ENEMY_KINDS[ENEMY_KIND_COUNT] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 19, 28, 29};
