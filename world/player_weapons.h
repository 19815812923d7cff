// The player's weapons: shots and the laser (player-shot list), bomb and barrier blades
// (bomb-and-barrier list). A new weapon acts in the frame the ship fires it and first
// moves in the next.
#pragma once

#include "framework/sprite.h"
#include "world/game_object.h"

class CGameEntityPlayerBullet : public CGameObject {
public:
    CGameEntityPlayerBullet(const D3DXVECTOR2& pos, LONG nSize)
        : CGameObject(pos, nSize), nAngle(0), fSpeed(0.0f), nDamage(0)
    {
    }
    CGameEntityPlayerBullet(const D3DXVECTOR2& pos, WORD nAngle, float fSpeed, LONG nSize, LONG nDamage)
        : CGameObject(pos, nSize), nAngle(nAngle), fSpeed(fSpeed), nDamage(nDamage)
    {
    }

    virtual void Act(CGameWorld* pWorld) { (void)pWorld; }
    virtual void Draw(CGameWorld* pWorld, EntityQuad* pQuad) = 0;
    // The bullet struck an enemy; the first argument is unused.
    virtual void Hit(LONG nUnused, CGameWorld* pWorld) = 0;
    virtual LONG GetAttackKind() = 0;

    LONG GetDamage() const { return nDamage; }

    WORD nAngle;
    float fSpeed;
    LONG nDamage;

protected:
    // Sparks where it struck, and gone.
    void Strike(CGameWorld* pWorld);
};

class CGameEntityPlayerWeapon : public CGameObject {
public:
    CGameEntityPlayerWeapon(const D3DXVECTOR2& pos, LONG nSize) : CGameObject(pos, nSize) {}

    virtual void Act(CGameWorld* pWorld) = 0;
    virtual void Draw(CGameWorld* pWorld, EntityQuad* pQuad) = 0;
    virtual void Hit(LONG nUnused, CGameWorld* pWorld) = 0;
    virtual LONG GetAttackKind() = 0;

protected:
    // Drifts up one unit a frame and shrinks by one a frame from nStartSize.
    void Rise(LONG nStartSize);
};

// Shot sprite kinds.
enum {
    PLAYER_SHOT_KIND_COUNT = 5,
};

class CGameEntityPlayerShot : public CGameEntityPlayerBullet {
public:
    CGameEntityPlayerShot(const D3DXVECTOR2& pos, DWORD nKind, WORD nAngle, float fSpeed, LONG nSize, LONG nDamage);

    void Move(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Hit(LONG nUnused, CGameWorld* pWorld) override;
    LONG GetAttackKind() override { return 0; }

    DWORD nKind;
};

class CGameEntityPlayerLaser : public CGameEntityPlayerBullet {
public:
    // The phase (the ship's frame) picks the beam's animation frame and step.
    CGameEntityPlayerLaser(const D3DXVECTOR2& pos, WORD nAngle, float fSpeed, LONG nSize, LONG nDamage, DWORD nPhase);

    void Move(CGameWorld* pWorld) override;
    void Act(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Hit(LONG nUnused, CGameWorld* pWorld) override;
    // Enemies killed by the laser send their items to the player.
    LONG GetAttackKind() override { return 1; }

    AnimCursor animLaser;
};

class CGameEntityPlayerBomb : public CGameEntityPlayerWeapon {
public:
    explicit CGameEntityPlayerBomb(const D3DXVECTOR2& pos);

    void Move(CGameWorld* pWorld) override;
    void Act(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Hit(LONG, CGameWorld*) override {}
    // The damage dealt in every frame of contact.
    LONG GetAttackKind() override { return 3; }
};

class CGameEntityPlayerBarrier : public CGameEntityPlayerWeapon {
public:
    CGameEntityPlayerBarrier(const D3DXVECTOR2& pos, WORD nAngle);

    void Move(CGameWorld* pWorld) override;
    void Act(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Hit(LONG, CGameWorld*) override {}
    LONG GetAttackKind() override { return 3; }

    WORD nAngle; // the blade sprite's rotation
};

// A creator's two steps: the master list, then the shot list or the bomb-and-barrier list.
void AddPlayerBullet(CGameWorld* pWorld, CGameEntityPlayerBullet* pBullet);
void AddPlayerWeapon(CGameWorld* pWorld, CGameEntityPlayerWeapon* pWeapon);
