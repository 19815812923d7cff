// The two bosses that are programmed in the game instead of a script, and the UFOs that
// fight beside the big one.
#pragma once

#include "framework/ref_ptr.h"
#include "world/boss.h"

class CGameEntityUfo : public CGameEntity {
public:
    CGameEntityUfo(const D3DXVECTOR2& pos, DWORD nSide);

    void Move(CGameWorld* pWorld) override;
    void Fire(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;
    DWORD GetScore() override;

    void Charge(CGameWorld* pWorld);
    void StepToward(float fSpeed);

    enum { STATE_FOLLOW = 0, STATE_CHARGE = 1, STATE_RETURN = 2 };

    DWORD nState;
    DWORD nTimer;
    DWORD nSide;
    int nTargetX, nTargetY;
    float fSpeed;

private:
    void FollowBoss(CGameWorld* pWorld);
    bool IsWithin(float fDistance) const;
};

class CGameEntityBossOstra : public CGameEntityBoss {
public:
    CGameEntityBossOstra(const D3DXVECTOR2& pos, CGameEntityUfo* pUfo0, CGameEntityUfo* pUfo1);
    ~CGameEntityBossOstra() override;

    void Move(CGameWorld* pWorld) override;
    void Fire(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;
    DWORD GetScore() override;
    DWORD GetBossNo() override;
    BYTE IsBigBoss() override;

    DWORD nPhase;
    DWORD nPhaseTimer;
    DWORD nSubState;
    DWORD nCycle;
    DWORD nDeathKind;
    CRefPtr<CGameEntityUfo> apUfo[2];

private:
    void MoveAndHold(CGameWorld* pWorld, float fSpeed, float fArrival, bool bCharges);
    void CheckPhase();
    void EnterPhase(DWORD n);
};

class CGameEntityBossSmallOstra : public CGameEntityBoss {
public:
    explicit CGameEntityBossSmallOstra(const D3DXVECTOR2& pos);

    void Move(CGameWorld* pWorld) override;
    void Fire(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;
    DWORD GetScore() override;
    DWORD GetBossNo() override;
    BYTE IsBigBoss() override;

    DWORD nTimer;
    DWORD nSubState;
    DWORD nCycle;
};

// The hop target of the Ostra bosses' last phase, from the frame count before it is
// advanced and the new place in the cycle of four.
POINT GetOstraHopTarget(DWORD nFrame, DWORD nCycle, CGameWorld* pWorld);
