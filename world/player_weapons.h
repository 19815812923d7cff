// The player's weapons: shots and the laser (player-shot list), bomb and barrier blades
// (bomb-and-barrier list).
#pragma once

#include "world/game_object.h"

class CGameEntityPlayerBullet : public CGameObject {
public:
    CGameEntityPlayerBullet(const D3DXVECTOR2& pos, LONG nSize) : CGameObject(pos, nSize) {}

    virtual void Act(CGameWorld* pWorld) { (void)pWorld; }
    virtual void Draw(CGameWorld* pWorld, EntityQuad* pQuad) = 0;
    // The bullet struck an enemy; the first argument is unused.
    virtual void Hit(LONG nUnused, CGameWorld* pWorld) = 0;
    virtual LONG GetAttackKind() = 0;

    LONG GetDamage() const { return nDamage; }

    WORD nAngle;
    float fSpeed;
    LONG nDamage;
};

class CGameEntityPlayerWeapon : public CGameObject {
public:
    CGameEntityPlayerWeapon(const D3DXVECTOR2& pos, LONG nSize) : CGameObject(pos, nSize) {}

    virtual void Act(CGameWorld* pWorld) = 0;
    virtual void Draw(CGameWorld* pWorld, EntityQuad* pQuad) = 0;
    virtual void Hit(LONG nUnused, CGameWorld* pWorld) = 0;
    virtual LONG GetAttackKind() = 0;
};
