// The boss base: glides to a target point, fires from a table of four pattern packs and
// holds its options by reference. The stage task reads it through the world's pBoss.
#pragma once

#include "framework/int_math.h"
#include "world/game_object.h"
#include "world/ref_ptr_vector.h"

struct FireInfo;
class CTaskList;

#define BOSS_FIRE_DIRS 8

class CGameEntityBoss : public CGameEntity {
public:
    CGameEntityBoss(const D3DXVECTOR2& pos, LONG nSize, DWORD nLife, BYTE bGround, FireInfo* pFireInfoTable)
        : CGameEntity(pos, nSize, nLife, bGround), nTargetX(TruncToInt32(pos.x)), nTargetY(TruncToInt32(pos.y)),
          fMoveSpeed(0.0f), pFireInfoTable(pFireInfoTable), nActivePack(0), bFireEnable(0), anFireDir{}
    {
    }

    void Move(CGameWorld* pWorld) override = 0;
    void Fire(CGameWorld* pWorld) override = 0;
    virtual void ScriptInitialize(CGameWorld* pWorld, CTaskList* pTaskList)
    {
        (void)pWorld;
        (void)pTaskList;
    }
    virtual void ScriptTick(CGameWorld* pWorld, CTaskList* pTaskList)
    {
        (void)pWorld;
        (void)pTaskList;
    }
    virtual DWORD GetBossNo() = 0;
    virtual BYTE IsBigBoss() = 0;

    CRefPtrVector vecOptions;
    LONG nTargetX, nTargetY;
    float fMoveSpeed;
    FireInfo* pFireInfoTable;
    DWORD nActivePack;
    BYTE bFireEnable;
    WORD anFireDir[BOSS_FIRE_DIRS];
};
