#include "world/player.h"

#include <cmath>

#include "framework/anim_frames.h"
#include "framework/command_list.h"
#include "framework/framework.h"
#include "framework/graphics_device.h"
#include "framework/render_command.h"
#include "framework/sine_table.h"
#include "framework/sprite_records.h"
#include "framework/task.h"
#include "world/effect_object.h"
#include "world/effects_player.h"
#include "world/game_world.h"
#include "world/player_weapons.h"
#include "world/shot_pattern.h"
#include "world/sprite_states.h"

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
#define PLAYER_INVINCIBLE_FRAMES 60
// Hits lower the power level no further than this.
#define PLAYER_MIN_POWER_LEVEL 2
// Shots and lasers in flight before the next volley is held back.
#define PLAYER_SHOT_LIMIT 42
#define PLAYER_SHOT_SPEED 16.0f
#define PLAYER_SHOT_SIZE 24
#define PLAYER_SHOT_DAMAGE 3
#define PLAYER_LASER_SPEED 15.0f
#define PLAYER_LASER_SIZE 48
#define PLAYER_LASER_DAMAGE 1
// Gauge the barrier spends per frame: a full gauge lasts 100 frames.
#define BARRIER_SCORN_COST 10
#define BARRIER_RADIUS 48.0f
#define BARRIER_TURN_FRAMES 30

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

void CGameEntityPlayer::Fire(CGameWorld* pWorld)
{
    if (nLock != 0) {
        pWorld->soundRequests.Raise(SE_REQ_LASER_STOP);
    } else {
        FireShots(pWorld);
        FireLaser(pWorld);
        DropBomb(pWorld);
        RaiseBarrier(pWorld);
    }
    StepAnimation(&animShip);
    // The sweat mark lasts 60 frames, so a full gauge keeps it showing.
    if (nScorn == PLAYER_MAX_SCORN && nFrame % 60 == 0) {
        AddEffectSpawner(pWorld, new CEffectScornFull(GetPos()));
    }
    if (nLife == 0) {
        nLock = 1;
    }
    ++nFrame;
}

void CGameEntityPlayer::FireShots(CGameWorld* pWorld)
{
    const CPlayerInputState& input = pWorld->inputState;
    // The list is counted once, so a volley may take it past the limit.
    if (!input.bShot || (input.nAutoFire & 3) != 0 || pWorld->ehPlayerBullet.GetSize() >= PLAYER_SHOT_LIMIT) {
        return;
    }
    const ShotPattern& pattern = SHOT_PATTERN_TABLE[pWorld->nPowerLevel];
    for (DWORD i = 0; i < pattern.nCount; ++i) {
        const ShotPatternEntry& entry = pattern.pEntries[i];
        D3DXVECTOR2 pos((float)(nX + entry.nDx), (float)(nY + entry.nDy));
        AddPlayerBullet(pWorld, new CGameEntityPlayerShot(pos, entry.nKind, (WORD)(32768 - entry.nAngle),
                                                          PLAYER_SHOT_SPEED, PLAYER_SHOT_SIZE, PLAYER_SHOT_DAMAGE));
    }
    AddEffectSpawner(pWorld, new CEffectShotFlash(GetPos()));
    pWorld->soundRequests.Raise(SE_REQ_SHOT);
}

void CGameEntityPlayer::FireLaser(CGameWorld* pWorld)
{
    const CPlayerInputState& input = pWorld->inputState;
    if (!input.bSlow) {
        pWorld->soundRequests.Raise(SE_REQ_LASER_STOP);
        return;
    }
    if ((input.nSlowFrames & 1) != 0) {
        return;
    }
    D3DXVECTOR2 pos((float)nX, (float)nY);
    AddPlayerBullet(pWorld, new CGameEntityPlayerLaser(pos, 32768, PLAYER_LASER_SPEED, PLAYER_LASER_SIZE,
                                                       PLAYER_LASER_DAMAGE, nFrame));
    AddEffectSpawner(pWorld, new CEffectLaserFlash(GetPos()));
    if (input.nSlowFrames == 0) {
        pWorld->soundRequests.Raise(SE_REQ_LASER_START);
    }
}

// One bomb at a time: the list must be empty, killed but unswept weapons included.
void CGameEntityPlayer::DropBomb(CGameWorld* pWorld)
{
    if (!pWorld->inputState.bBomb || nBomb == 0 || pWorld->ehPlayerBomb.GetSize() != 0) {
        return;
    }
    AddPlayerWeapon(pWorld, new CGameEntityPlayerBomb(D3DXVECTOR2((float)nX, (float)nY)));
    --nBomb;
    pWorld->soundRequests.Raise(SE_REQ_BOMB);
}

// Two blades opposite each other on a circle of 48 round the ship, once round in 30 frames.
void CGameEntityPlayer::RaiseBarrier(CGameWorld* pWorld)
{
    if (!pWorld->inputState.bBarrier || nScorn == 0) {
        return;
    }
    DWORD nPhase = (DWORD)(nFrame * 65536u) / BARRIER_TURN_FRAMES;
    float fS = Sin16((WORD)nPhase) * BARRIER_RADIUS;
    float fC = Cos16((WORD)nPhase) * BARRIER_RADIUS;
    float fShipX = (float)nX;
    float fShipY = (float)nY;
    AddPlayerWeapon(pWorld,
                    new CGameEntityPlayerBarrier(D3DXVECTOR2(fShipX + fS, fShipY + fC), (WORD)(32768 - nPhase)));
    AddPlayerWeapon(pWorld, new CGameEntityPlayerBarrier(D3DXVECTOR2(fShipX - fS, fShipY - fC), (WORD)(0 - nPhase)));
    pWorld->soundRequests.Raise(SE_REQ_BARRIER);
    nScorn = nScorn < BARRIER_SCORN_COST ? 0 : nScorn - BARRIER_SCORN_COST;
}

void CGameEntityPlayer::OnHit(LONG, CGameWorld* pWorld)
{
    // Without a life left a hit takes nothing more: the count would wrap.
    if (bInvincible || nLife == 0) {
        return;
    }
    --nLife;
    if (pWorld->nPowerLevel > PLAYER_MIN_POWER_LEVEL) {
        --pWorld->nPowerLevel;
    }
    bInvincible = 1;
    nInvincibleTimer = PLAYER_INVINCIBLE_FRAMES;
    AddEffectSpawner(pWorld, new CEffectPlayerDamage(GetPos()));
    pWorld->soundRequests.Raise(SE_REQ_PLAYER_HIT);
}

void CGameEntityPlayer::UpdateInvincible()
{
    if (nInvincibleTimer > 0) {
        --nInvincibleTimer;
        if (nInvincibleTimer == 0) {
            bInvincible = 0;
        }
    }
}

static DWORD CapCount(DWORD n, DWORD nMax) { return n > nMax ? nMax : n; }

void CGameEntityPlayer::AddLife(DWORD n) { nLife = CapCount(nLife + n, PLAYER_MAX_LIFE); }

void CGameEntityPlayer::AddBomb(DWORD n) { nBomb = CapCount(nBomb + n, PLAYER_MAX_BOMB); }

void CGameEntityPlayer::AddScorn(DWORD n) { nScorn = CapCount(nScorn + n, PLAYER_MAX_SCORN); }

namespace {

#define SORT_KEY_SHIP 0x0100000A
#define SORT_KEY_SHADOW 0x040000F0
#define SORT_KEY_HITMARK 0x040000F5
#define TEXTURE_PLAYER 32
#define SHIP_Z 0.009765625f
#define SHADOW_Z 0.0146484375f
#define SHADOW_OFFSET 32.0f
#define SHIP_TILT_MAX 8 // degrees

const char* const LABEL_SHIP = "GameEntityPlayer";
const char* const LABEL_SHADOW = "GameEntityPlayer Shadow";
const char* const LABEL_HITMARK = "CGameEntityPlayer HitMark";

const WORD QUAD_INDICES[6] = {0, 1, 2, 2, 1, 3};

// One block of the ship's drawing: its states, the player texture and the quad, under one key.
void QueueShipBlock(CCommandList* pList, DWORD nKey, BOOL bBlend, DWORD nDestBlend, const ScreenVertex* pQuad)
{
    CStateBlockCommand states;
    states.nSortKey = nKey;
    // The shadow and the hit mark leave the depth buffer to the ship.
    SetSpriteRenderStates(&states, bBlend, nDestBlend, 8, !bBlend);
    SetSpriteStageStates(&states, D3DTOP_MODULATE, 2);
    pList->Add(states);

    CTextureListCommand textures;
    textures.nSortKey = nKey;
    textures.vecTextures = {{0, TEXTURE_PLAYER}};
    pList->Add(textures);

    CIndexedDrawCommand draw;
    draw.nSortKey = nKey;
    draw.vecVertices.assign(pQuad, pQuad + 4);
    draw.vecIndices.assign(QUAD_INDICES, QUAD_INDICES + 6);
    draw.nPrimType = D3DPT_TRIANGLELIST;
    pList->Add(draw);
}

} // namespace

// The ship leans up to 8 degrees toward the side it has been steered to.
WORD CGameEntityPlayer::GetTilt(const CPlayerInputState& input)
{
    DWORD nDegrees = input.nHoldX >> 1;
    if (nDegrees > SHIP_TILT_MAX) {
        nDegrees = SHIP_TILT_MAX;
    }
    LONG nTilt = input.bLeft ? -(LONG)nDegrees : (LONG)nDegrees;
    return (WORD)(nTilt * 65536 / 360);
}

void CGameEntityPlayer::Draw(CGameWorld* pWorld, CTaskList* pTaskList)
{
    CCommandList* pList = pTaskList->pFramework->pGraphics->GetCommandList();
    D3DXVECTOR2 centre((float)FIELD_SCREEN_X - pWorld->fScrollX + (float)nX, (float)nY);
    D3DXVECTOR2 size(animShip.pFrame->fWidth, animShip.pFrame->fHeight);
    WORD nTilt = GetTilt(pWorld->inputState);
    ScreenVertex aQuad[4];

    // Yellow is added to the ship while it cannot be hit.
    MakeRotatedAnimQuad(centre, size, nTilt, SHIP_Z, 1.0f, 0xFFFFFFFF, bInvincible ? 0xFFFFFF00 : 0xFF000000, &animShip,
                        aQuad);
    QueueShipBlock(pList, SORT_KEY_SHIP, FALSE, D3DBLEND_INVSRCALPHA, aQuad);

    MakeRotatedAnimQuad(centre, size, nTilt, SHADOW_Z, 1.0f, 0x60000000, 0xFF000000, &animShip, aQuad);
    for (ScreenVertex& vertex : aQuad) {
        vertex.fX += SHADOW_OFFSET;
        vertex.fY -= SHADOW_OFFSET;
    }
    QueueShipBlock(pList, SORT_KEY_SHADOW, TRUE, D3DBLEND_INVSRCALPHA, aQuad);

    MakeQuad(centre, D3DXVECTOR2(16.0f, 16.0f), SHIP_Z, 1.0f, 0xFFFFFFFF, 0xFF000000, &SPR_PLAYER1_HITMARK, aQuad);
    QueueShipBlock(pList, SORT_KEY_HITMARK, TRUE, D3DBLEND_ONE, aQuad);

    // Later commands under the hit mark's key blend normally again.
    CStateBlockCommand reset;
    reset.nSortKey = SORT_KEY_HITMARK;
    reset.vecRenderStates = {{D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
    pList->Add(reset);
}
