// Enemies whose whole flight is a table of path points: where to go next (absolute, from
// the spawn point or from the player), how fast, whether to fire on the way, and which
// point follows. Enemy01 closes in on the player and circles it; Takokurage, a jellyfish,
// descends in four pulses.
#pragma once

#include "framework/sprite.h"
#include "world/enemy_common.h"

#define PATH_POS_ABSOLUTE 0
#define PATH_POS_SPAWN 1
// Taken from where the player is when the point becomes current.
#define PATH_POS_PLAYER 2

#define PATH_NEXT_NONE (-1)

struct PathPointRecord {
    LONG nPosType;
    float fX, fY;
    // Also the arrival window.
    float fSpeed;
    BYTE bFire;
    // Index in the same table, or PATH_NEXT_NONE: the enemy then rests on the point.
    LONG nNext;
};

#define PATH_ENEMY01_COUNT 5
#define PATH_TAKOKURAGE_COUNT 108
// Takokurage starts at point TAKOKURAGE_START_STRIDE × its event value, which is below
// TAKOKURAGE_STARTS.
#define TAKOKURAGE_START_STRIDE 105
#define TAKOKURAGE_STARTS 2

extern const PathPointRecord PATH_ENEMY01[PATH_ENEMY01_COUNT];
extern const PathPointRecord PATH_TAKOKURAGE[PATH_TAKOKURAGE_COUNT];

class CGameEntityEnemy01 : public CGameEntity {
public:
    CGameEntityEnemy01(const D3DXVECTOR2& pos, LONG nSize, DWORD nLife, BYTE bGround, CGameWorld* pWorld,
                       const PathPointRecord* pTable, DWORD nFirst, const FireInfo* pPack);
    ~CGameEntityEnemy01() override;
    ENEMY_SLOTS;
    // Works out the speed and the target of pCur.
    virtual void LoadPathPoint(CGameWorld* pWorld);

    const PathPointRecord* pPathTable;
    const FireInfo* pFireInfoPack;
    const PathPointRecord* pCur;
    float fBaseX, fBaseY;
    float fTargetX, fTargetY;
    float fSpeed;
};

class CGameEntityEnemyTakokurage : public CGameEntityEnemy01 {
public:
    CGameEntityEnemyTakokurage(const D3DXVECTOR2& pos, CGameWorld* pWorld, const PathPointRecord* pTable, DWORD nFirst);
    ~CGameEntityEnemyTakokurage() override;
    void Fire(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;
    DWORD GetScore() override;

    BYTE bStartOfTable;
    AnimCursor animCursor;
};
