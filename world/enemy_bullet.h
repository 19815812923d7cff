// Enemy bullets: created only by SpawnEnemyBullet, they fly straight or curve at a fixed
// speed, die once they leave the view, and are drawn from the one enemy-bullet texture.
#pragma once

#include "framework/screen_vertex.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/win32_types.h"
#include "world/fire_info.h"
#include "world/game_object.h"

struct SpriteRecord;
struct EnemyBulletLook;

// The bullet types a pattern record selects.
enum {
    ENEMY_BULLET_16S = 0,
    ENEMY_BULLET_16 = 1,
    ENEMY_BULLET_24T_S = 2,
    ENEMY_BULLET_24 = 3,
    ENEMY_BULLET_24T = 4,
    ENEMY_BULLET_32 = 5,
    ENEMY_BULLET_BARCODE = 6,
    ENEMY_BULLET_TYPE_COUNT = 7,
};
static_assert(ENEMY_BULLET_TYPE_COUNT == FIREINFO_BULLET_TYPE_COUNT);

class CGameEntityEnemyBullet : public CGameObject {
public:
    CGameEntityEnemyBullet(const D3DXVECTOR2& pos, WORD nAngle, WORD nAngularVelocity, float fSpeed, LONG nHitSize);

    void Move(CGameWorld* pWorld) override;
    // Writes the bullet's four corners for the enemy-bullet pass.
    virtual void Draw(CGameWorld* pWorld, ScreenVertex* pOut) = 0;
    // A bomb or the barrier wiped the bullet out.
    virtual void Vanish(LONG nUnused) = 0;

    WORD nAngle;
    WORD nAngularVelocity;
    float fSpeed;

protected:
    // The added grey rises and falls once every 30 frames, up to nRange (0: none).
    DWORD GetPulse(DWORD nRange) const;
    void DrawLook(CGameWorld* pWorld, ScreenVertex* pOut, const EnemyBulletLook& look) const;
};

// How a type looks and how large it is to hit.
struct EnemyBulletLook {
    LONG nHitSize;
    const SpriteRecord* pSprite;
    float fWidth, fHeight;
    bool bTurned;      // the sprite turns with the direction of flight
    DWORD nPulseRange; // the added grey's peak; 0 adds none
};
extern const EnemyBulletLook ENEMY_BULLET_LOOKS[ENEMY_BULLET_TYPE_COUNT];

// The seven types differ only in their look.
template <WORD TYPE>
class CGameEntityEnemyBulletOfType : public CGameEntityEnemyBullet {
public:
    CGameEntityEnemyBulletOfType(const D3DXVECTOR2& pos, WORD nAngle, WORD nAngularVelocity, float fSpeed)
        : CGameEntityEnemyBullet(pos, nAngle, nAngularVelocity, fSpeed, ENEMY_BULLET_LOOKS[TYPE].nHitSize)
    {
    }
    void Draw(CGameWorld* pWorld, ScreenVertex* pOut) override { DrawLook(pWorld, pOut, ENEMY_BULLET_LOOKS[TYPE]); }
    void Vanish(LONG) override { Kill(); }
};

#define ENEMY_BULLET_CLASS(name, type)                                                                                 \
    class name : public CGameEntityEnemyBulletOfType<type> {                                                           \
    public:                                                                                                            \
        using CGameEntityEnemyBulletOfType::CGameEntityEnemyBulletOfType;                                              \
    }
ENEMY_BULLET_CLASS(CGameEntityEnemyBullet16S, ENEMY_BULLET_16S);
ENEMY_BULLET_CLASS(CGameEntityEnemyBullet16, ENEMY_BULLET_16);
ENEMY_BULLET_CLASS(CGameEntityEnemyBullet24tS, ENEMY_BULLET_24T_S);
ENEMY_BULLET_CLASS(CGameEntityEnemyBullet24, ENEMY_BULLET_24);
ENEMY_BULLET_CLASS(CGameEntityEnemyBullet24t, ENEMY_BULLET_24T);
ENEMY_BULLET_CLASS(CGameEntityEnemyBullet32, ENEMY_BULLET_32);
ENEMY_BULLET_CLASS(CGameEntityEnemyBulletBarcode, ENEMY_BULLET_BARCODE);
#undef ENEMY_BULLET_CLASS

// Creates one bullet of the type in the master list and the enemy-bullet list and asks
// for the enemy-shot sound. A type with no class creates nothing and asks for nothing.
void SpawnEnemyBullet(const D3DXVECTOR2& pos, WORD nAngle, WORD nAngularVelocity, float fSpeed, WORD nType,
                      CGameWorld* pWorld);
