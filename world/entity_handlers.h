// The world's seven typed lists, each with its own action and draw pass.
#pragma once

#include "world/effect_object.h"
#include "world/enemy_bullet.h"
#include "world/entity_handler.h"
#include "world/game_object.h"
#include "world/item.h"
#include "world/player_weapons.h"

class CEntityHandlerPlayerBullet : public CEntityHandler<CGameEntityPlayerBullet> {
public:
    void ActAll(CGameWorld* pWorld) { ActAllWith(&CGameEntityPlayerBullet::Act, pWorld); }
    void Draw(CGameWorld* pWorld, CTaskList* pTaskList) override;
};

class CEntityHandlerPlayerBomb : public CEntityHandler<CGameEntityPlayerWeapon> {
public:
    void ActAll(CGameWorld* pWorld) { ActAllWith(&CGameEntityPlayerWeapon::Act, pWorld); }
    void Draw(CGameWorld* pWorld, CTaskList* pTaskList) override;
};

// Every CGameEntity: enemies, bosses, options, satellites.
class CEntityHandlerEnemy : public CEntityHandler<CGameEntity> {
public:
    void ActAll(CGameWorld* pWorld) { ActAllWith(&CGameEntity::Fire, pWorld); }
    void Draw(CGameWorld* pWorld, CTaskList* pTaskList) override;
    void DrawShadow(CGameWorld* pWorld, CTaskList* pTaskList);
};

// Bullets act in their Move.
class CEntityHandlerEnemyBullet : public CEntityHandler<CGameEntityEnemyBullet> {
public:
    void Draw(CGameWorld* pWorld, CTaskList* pTaskList) override;
};

class CEntityHandlerItem : public CEntityHandler<CGameEntityItem> {
public:
    void ActAll(CGameWorld* pWorld) { ActAllWith(&CGameEntityItem::Act, pWorld); }
    void Draw(CGameWorld* pWorld, CTaskList* pTaskList) override;
};

class CEntityHandlerEffectSpawner : public CEntityHandler<CEffectSpawner> {
public:
    void ActAll(CGameWorld* pWorld) { ActAllWith(&CEffectSpawner::Spawn, pWorld); }
    // Spawners are invisible; the stage never calls it.
    void Draw(CGameWorld* pWorld, CTaskList* pTaskList) override;
};

// Particles act in their Move.
class CEntityHandlerEffectParticle : public CEntityHandler<CEffectParticle> {
public:
    void Draw(CGameWorld* pWorld, CTaskList* pTaskList) override;
};
