// The player's ship: the one object of the master list in no typed list; it carries the
// lives, bombs and scorn gauge from stage to stage.
#pragma once

#include "framework/sprite.h"
#include "world/game_object.h"

class CGameEntityPlayer : public CGameObject {
public:
    explicit CGameEntityPlayer(const D3DXVECTOR2& pos);

    // Steering, the clamp to the field and the view scroll.
    void Move(CGameWorld* pWorld) override;

    float fSpeed;
    float fSlowSpeed;
    BYTE bInvincible;
    DWORD nInvincibleTimer;
    DWORD nLife;
    DWORD nBomb;
    DWORD nScorn;
    DWORD nLock;
    AnimCursor animShip;
};
