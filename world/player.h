// The player's ship: the one object of the master list in no typed list; it carries the
// lives, bombs and scorn gauge from stage to stage.
#pragma once

#include "framework/sprite.h"
#include "world/game_object.h"

class CPlayerInputState;
class CTaskList;

// Caps of the counters.
#define PLAYER_MAX_LIFE 10
#define PLAYER_MAX_BOMB 10
#define PLAYER_MAX_SCORN 1000

class CGameEntityPlayer : public CGameObject {
public:
    explicit CGameEntityPlayer(const D3DXVECTOR2& pos);

    // Steering, the clamp to the field and the view scroll.
    void Move(CGameWorld* pWorld) override;
    // The ship's action of the frame, before every other object acts: the weapons, the
    // animation, the full-gauge mark and the lock once no life is left.
    void Fire(CGameWorld* pWorld);
    // An enemy or an enemy bullet touched the ship; the first argument is unused.
    void OnHit(LONG nUnused, CGameWorld* pWorld);
    void UpdateInvincible();
    // Ship, shadow and hit mark, queued straight on the command list.
    void Draw(CGameWorld* pWorld, CTaskList* pTaskList);

    BYTE IsInvincible() const { return bInvincible; }
    DWORD GetLife() const { return nLife; }
    DWORD GetBomb() const { return nBomb; }
    DWORD GetScorn() const { return nScorn; }
    void AddLife(DWORD n);
    void AddBomb(DWORD n);
    void AddScorn(DWORD n);

    float fSpeed;
    float fSlowSpeed;
    BYTE bInvincible;
    DWORD nInvincibleTimer;
    DWORD nLife;
    DWORD nBomb;
    DWORD nScorn;
    DWORD nLock;
    AnimCursor animShip;

private:
    // The ship's lean while steered sideways, as drawn: up to 8 degrees.
    static WORD GetTilt(const CPlayerInputState& input);
    void FireShots(CGameWorld* pWorld);
    void FireLaser(CGameWorld* pWorld);
    void DropBomb(CGameWorld* pWorld);
    void RaiseBarrier(CGameWorld* pWorld);
};
