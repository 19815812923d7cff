// The enemies that drift down the field: Applepie and FruitPunch lie on the ground and
// scroll with it, Pashel floats down at a fixed speed.
#pragma once

#include "framework/sprite.h"
#include "world/enemy_common.h"

#define APPLEPIE_DIRECTIONS 8

// nDirection picks the sprite and the direction of every pattern, in eighths of a turn.
class CGameEntityEnemyApplepie : public CGameEntity {
public:
    CGameEntityEnemyApplepie(const D3DXVECTOR2& pos, DWORD nDirection);
    ~CGameEntityEnemyApplepie() override;
    ENEMY_SLOTS;

    DWORD nDirection;
    AnimCursor animCursor;
};

class CGameEntityEnemyFruitPunch : public CGameEntity {
public:
    explicit CGameEntityEnemyFruitPunch(const D3DXVECTOR2& pos);
    ~CGameEntityEnemyFruitPunch() override;
    ENEMY_SLOTS;

    AnimCursor animCursor;
};

class CGameEntityEnemyPashel : public CGameEntity {
public:
    CGameEntityEnemyPashel(const D3DXVECTOR2& pos, BYTE bDropOrb);
    ~CGameEntityEnemyPashel() override;
    ENEMY_SLOTS;

    BYTE bDropOrb;
    AnimCursor animCursor;
};
