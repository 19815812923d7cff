#include "world/player.h"

#include <cmath>

#include "framework/anim_frames.h"
#include "world/game_world.h"

#define PLAYER_SIZE 2
#define PLAYER_SPEED 3.0f
#define PLAYER_SLOW_SPEED 1.5f
#define PLAYER_LIVES 5
#define PLAYER_BOMBS 3
// The ship's centre stays this far inside the field.
#define PLAYER_MIN_POS 32.0f
#define PLAYER_MAX_POS 448.0f
// Field x to view scroll: the view runs from 8 to 112 as the ship crosses the field.
#define PLAYER_SCROLL_FACTOR 0.25f

CGameEntityPlayer::CGameEntityPlayer(const D3DXVECTOR2& pos)
    : CGameObject(pos, PLAYER_SIZE), fSpeed(PLAYER_SPEED), fSlowSpeed(PLAYER_SLOW_SPEED), bInvincible(0),
      nInvincibleTimer(0), nLife(PLAYER_LIVES), nBomb(PLAYER_BOMBS), nScorn(0), nLock(0), animShip{0, &ANIM_PLAYER1[0]}
{
}

static float ClampToField(float f)
{
    if (f < PLAYER_MIN_POS) {
        return PLAYER_MIN_POS;
    }
    if (f >= PLAYER_MAX_POS) {
        return PLAYER_MAX_POS;
    }
    return f;
}

void CGameEntityPlayer::Move(CGameWorld* pWorld)
{
    nPrevX = nX;
    nPrevY = nY;
    const CPlayerInputState& input = pWorld->inputState;
    if (nLock == 0) {
        float v = input.bSlow ? fSlowSpeed : fSpeed;
        // Right and left cancel, yet a diagonal is slowed all the same.
        if ((input.bRight || input.bLeft) && (input.bUp || input.bDown)) {
            v = v / sqrtf(2.0f);
        }
        if (input.bRight) {
            fX += v;
        }
        if (input.bLeft) {
            fX -= v;
        }
        if (input.bUp) {
            fY -= v;
        }
        if (input.bDown) {
            fY += v;
        }
    }
    fX = ClampToField(fX);
    fY = ClampToField(fY);
    UpdateIntPos();
    pWorld->fScrollX = (float)nX * PLAYER_SCROLL_FACTOR;
}
