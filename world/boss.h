// The boss base: glides to a target point, fires from a table of four pattern packs and
// holds its options by reference. While a boss lives the stage clock stands still.
#pragma once

#include "framework/int_math.h"
#include "framework/sprite.h"
#include "world/game_object.h"
#include "world/ref_ptr_vector.h"

struct FireInfo;
class CTaskList;

#define BOSS_FIRE_DIRS 8
#define BOSS_FIRE_PACKS 4

class CGameEntityBoss : public CGameEntity {
public:
    CGameEntityBoss(const D3DXVECTOR2& pos, LONG nSize, DWORD nLife, BYTE bGround, FireInfo* pFireInfoTable);
    ~CGameEntityBoss() override;

    void Move(CGameWorld* pWorld) override;
    void Destroy(LONG nKind, CGameWorld* pWorld) override;
    void Fire(CGameWorld* pWorld) override;
    virtual void ScriptInitialize(CGameWorld* pWorld, CTaskList* pTaskList);
    virtual void ScriptTick(CGameWorld* pWorld, CTaskList* pTaskList);
    virtual DWORD GetBossNo() = 0;
    virtual BYTE IsBigBoss() = 0;

    // n below 4; the script function maps other values to 0.
    void SetActiveFireInfoPack(DWORD n);
    void SetFireEnable(BYTE bEnable);
    void SetFireDir(DWORD k, WORD nDir);
    void MoveToTarget(float fSpeed);

    CRefPtrVector vecOptions;
    LONG nTargetX, nTargetY;
    float fMoveSpeed;
    FireInfo* pFireInfoTable;
    DWORD nActivePack;
    BYTE bFireEnable;
    WORD anFireDir[BOSS_FIRE_DIRS];

protected:
    // The two damage rules the boss classes choose from: plain, and taking every living
    // option down at death.
    void DamagePlain(LONG nAmount, LONG nKind, CGameWorld* pWorld);
    void DamageWithOptions(LONG nAmount, LONG nKind, CGameWorld* pWorld);
    void DrawAnimated(CGameWorld* pWorld, AnimCursor* pCursor, EntityQuad* pQuad);
};
