// The enemies that move through states instead of a route: Book dives at the player and
// swerves, Book2 drops, brakes and charges, Pocky slides in, waits and leaves, Printer
// glides at the player, stops and backs away. States only advance.
#pragma once

#include "framework/sprite.h"
#include "world/enemy_common.h"

class CGameEntityEnemyBook : public CGameEntity {
public:
    explicit CGameEntityEnemyBook(const D3DXVECTOR2& pos);
    ~CGameEntityEnemyBook() override;
    ENEMY_SLOTS;

    DWORD nState;
    DWORD nStateFrame;
    // Set once the enemy has come level with the player; lets the pack fire.
    BYTE bFiring;
    float fDirX, fDirY;
    float fVelX, fVelY;
    float fAccelX, fAccelY;
    AnimCursor animCursor;
};

class CGameEntityEnemyBook2 : public CGameEntity {
public:
    explicit CGameEntityEnemyBook2(const D3DXVECTOR2& pos);
    ~CGameEntityEnemyBook2() override;
    ENEMY_SLOTS;

    DWORD nState;
    DWORD nStateFrame;
    float fSpeedY;
    float fDirX, fDirY;
    float fSpeed;
    AnimCursor animCursor;
};

// nSide 0 enters from the left moving right, anything else from the right moving left.
class CGameEntityEnemyPocky : public CGameEntity {
public:
    CGameEntityEnemyPocky(const D3DXVECTOR2& pos, DWORD nSide);
    ~CGameEntityEnemyPocky() override;
    ENEMY_SLOTS;

    DWORD nState;
    DWORD nStateFrame;
    DWORD nSide;
    float fVelX;
    float fDirX, fDirY;
    float fSpeed;
    AnimCursor animCursor;
};

class CGameEntityEnemyPrinter : public CGameEntity {
public:
    explicit CGameEntityEnemyPrinter(const D3DXVECTOR2& pos);
    ~CGameEntityEnemyPrinter() override;
    ENEMY_SLOTS;

    DWORD nState;
    DWORD nStateFrame;
    float fDirX, fDirY;
    float fVelX, fVelY;
    float fAccelX, fAccelY;
    AnimCursor animCursor;
};
