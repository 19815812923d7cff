// The enemies that fly a fixed route: each steers straight at the next waypoint of its
// chain (an offset from where it appeared) and fires its pack every frame.
#pragma once

#include "framework/sprite.h"
#include "world/enemy_common.h"
#include "world/waypoint_tables.h"

class CGameWorld;

// The route's first waypoint is record nPathStart of the class's table.
#define WAYPOINT_ENEMY_FIELDS                                                                                          \
    const WaypointRecord* pWaypoint;                                                                                   \
    float fBaseX, fBaseY;                                                                                              \
    float fTargetX, fTargetY;                                                                                          \
    AnimCursor animCursor

class CGameEntityEnemyApollo : public CGameEntity {
public:
    CGameEntityEnemyApollo(const D3DXVECTOR2& pos, DWORD nPathStart);
    ~CGameEntityEnemyApollo() override;
    ENEMY_SLOTS;

    WAYPOINT_ENEMY_FIELDS;
};

class CGameEntityEnemyItachoco : public CGameEntity {
public:
    CGameEntityEnemyItachoco(const D3DXVECTOR2& pos, DWORD nPathStart);
    ~CGameEntityEnemyItachoco() override;
    ENEMY_SLOTS;

    WAYPOINT_ENEMY_FIELDS;
};

#define JERRYBEANS_LOOKS 6
#define TOVEK_LOOKS 2

class CGameEntityEnemyJerryBeans : public CGameEntity {
public:
    // nLook picks the sprite.
    CGameEntityEnemyJerryBeans(const D3DXVECTOR2& pos, DWORD nPathStart, DWORD nLook);
    ~CGameEntityEnemyJerryBeans() override;
    ENEMY_SLOTS;

    WAYPOINT_ENEMY_FIELDS;
};

class CGameEntityEnemyKakipi : public CGameEntity {
public:
    CGameEntityEnemyKakipi(const D3DXVECTOR2& pos, DWORD nPathStart);
    ~CGameEntityEnemyKakipi() override;
    ENEMY_SLOTS;

    WAYPOINT_ENEMY_FIELDS;
};

class CGameEntityEnemyKestelpen : public CGameEntity {
public:
    CGameEntityEnemyKestelpen(const D3DXVECTOR2& pos, DWORD nPathStart);
    ~CGameEntityEnemyKestelpen() override;
    ENEMY_SLOTS;

    WAYPOINT_ENEMY_FIELDS;
};

// nItemKind: 0 drops a Sakura, 1 a FruitDrink, 2 a Heart, anything else nothing.
#define KUMA_ITEM_SAKURA 0
#define KUMA_ITEM_FRUITDRINK 1
#define KUMA_ITEM_HEART 2

class CGameEntityEnemyKuma : public CGameEntity {
public:
    CGameEntityEnemyKuma(const D3DXVECTOR2& pos, DWORD nItemKind, DWORD nPathStart);
    ~CGameEntityEnemyKuma() override;
    ENEMY_SLOTS;

    DWORD nItemKind;
    WAYPOINT_ENEMY_FIELDS;
};

class CGameEntityEnemySandwich : public CGameEntity {
public:
    CGameEntityEnemySandwich(const D3DXVECTOR2& pos, DWORD nPathStart);
    ~CGameEntityEnemySandwich() override;
    ENEMY_SLOTS;

    WAYPOINT_ENEMY_FIELDS;
};

class CGameEntityEnemyTovek : public CGameEntity {
public:
    // nLook 0 faces left, 1 right.
    CGameEntityEnemyTovek(const D3DXVECTOR2& pos, DWORD nPathStart, DWORD nLook);
    ~CGameEntityEnemyTovek() override;
    ENEMY_SLOTS;

    AnimCursor animCursor;
    const WaypointRecord* pWaypoint;
    float fBaseX, fBaseY;
    float fTargetX, fTargetY;
};

class CGameEntityEnemyUmiushi : public CGameEntity {
public:
    CGameEntityEnemyUmiushi(const D3DXVECTOR2& pos, DWORD nPathStart);
    ~CGameEntityEnemyUmiushi() override;
    ENEMY_SLOTS;

    WAYPOINT_ENEMY_FIELDS;
};
