// Enemy bullets: fired only through the pattern engine, drawn from one texture by the
// enemy-bullet pass.
#pragma once

#include "world/game_object.h"

class CGameEntityEnemyBullet : public CGameObject {
public:
    CGameEntityEnemyBullet(const D3DXVECTOR2& pos, WORD nAngle, WORD nAngularVelocity, float fSpeed, LONG nHitSize)
        : CGameObject(pos, nHitSize), nAngle(nAngle), nAngularVelocity(nAngularVelocity), fSpeed(fSpeed)
    {
    }

    // Writes the bullet's four corners for the draw pass.
    virtual void Draw(CGameWorld* pWorld, ScreenVertex* pOut) = 0;
    virtual void Vanish(LONG nUnused) = 0;

    WORD nAngle;
    WORD nAngularVelocity;
    float fSpeed;
};
