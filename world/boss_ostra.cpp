/*
 * Runs two bosses that alternate between flying to a target and holding there, and the two UFOs
 * that fight beside the larger one. Move advances positions, timers and states, and Fire picks its
 * bullets from that state. The big boss changes phase by its UFOs and its own life and orders them
 * to charge, while they read its position through pWorld->pBoss. Its death spans four methods:
 * Damage starts it, Move counts it, Draw fades it and Fire ends it.
 */
#include "world/boss_ostra.h"

#include "framework/distance.h"
#include "framework/sprite_records.h"
#include "world/boss_common.h"
#include "world/enemy_common.h"
#include "world/fire_pattern.h"
#include "world/fire_pattern_tables.h"
#include "world/game_world.h"
#include "world/player.h"

namespace {

const POINT OSTRA_TARGET_CYCLE[2] = {{240, 84}, {240, 176}};
const DWORD OSTRA_HOLD_FRAMES = 600;
const DWORD OSTRA_CHARGE_EVERY = 300;
const DWORD OSTRA_DEATH_FRAMES = 120;
const DWORD SMALL_OSTRA_HOLD_FRAMES = 180;

enum { SUBSTATE_MOVING = 0, SUBSTATE_HOLDING = 1 };
enum { PHASE_DYING = 4 };

// Passes nFrame, not a phase timer, so a phase change switches packs without restarting the count.
void FirePack(CGameEntity* pShooter, const FireInfoPack& pack, CGameWorld* pWorld)
{
    for (int k = 0; k < FIREINFO_PACK_RECORDS; ++k) {
        ProcessFireInfo(pShooter, pShooter->nFrame, pack.aInfo[k], pWorld);
    }
}

float DistanceToTarget(const CGameObject* pObject, int nTargetX, int nTargetY)
{
    POINT target = {nTargetX, nTargetY};
    return GetDistanceI(pObject->GetIntPos(), target);
}

} // namespace

// Each cycle has its own box: odd ones take x from 240 to 359, even ones from 120 to 239, and
// cycles 2 and 3 lie 80 lower. The frame count only scatters the point inside the box. With nFrame
// 1003, nCycle 3 and the base of 32, x is 240 + 43 = 283 and y is 32 + 9 + 80 = 121.
POINT GetOstraHopTarget(DWORD nFrame, DWORD nCycle, CGameWorld* pWorld)
{
    int nBase = 32;
    // The ship never goes that low; the branch stays as the boss was written.
    if (!pWorld->pPlayer.IsNull() && pWorld->pPlayer->nY >= 492) {
        nBase = pWorld->pPlayer->nY - 492;
    }
    POINT target;
    target.x = (int)((nCycle % 2 == 1 ? 240 : 120) + nFrame % 120);
    target.y = nBase + (int)((nFrame * nFrame) % 80) + (nCycle >= 2 ? 80 : 0);
    return target;
}

CGameEntityUfo::CGameEntityUfo(const D3DXVECTOR2& pos, DWORD nSide)
    : CGameEntity(pos, 48, 300, 0), nState(STATE_FOLLOW), nTimer(0), nSide(nSide), nTargetX(TruncToInt32(pos.x)),
      nTargetY(TruncToInt32(pos.y)), fSpeed(0.0f)
{
}

// Takes the ship's position once, so later movement of the ship does not bend the charge. Without
// a ship the last followed point stays the target. The speed restarts at zero and builds up in
// Move.
void CGameEntityUfo::Charge(CGameWorld* pWorld)
{
    nState = STATE_CHARGE;
    if (!pWorld->pPlayer.IsNull()) {
        nTargetX = pWorld->pPlayer->nX;
        nTargetY = pWorld->pPlayer->nY;
    }
    fSpeed = 0.0f;
}

// Goes the full step even when the target is nearer, so callers test arrival against the step
// length and not for equality.
void CGameEntityUfo::StepToward(float fStep)
{
    D3DXVECTOR2 d((float)nTargetX - fX, (float)nTargetY - fY);
    D3DXVECTOR2 unit;
    D3DXVec2Normalize(&unit, &d);
    fX += unit.x * fStep;
    fY += unit.y * fStep;
}

// With its boss gone the UFO keeps the last place it was following.
void CGameEntityUfo::FollowBoss(CGameWorld* pWorld)
{
    if (pWorld->pBoss.IsNull()) {
        return;
    }
    // For a boss at (240, 84), side 0 aims at (200, 172) and the other side at (280, 172).
    nTargetX = pWorld->pBoss->nX + (nSide == 0 ? -40 : 40);
    nTargetY = pWorld->pBoss->nY + 88;
}

bool CGameEntityUfo::IsWithin(float fDistance) const { return DistanceToTarget(this, nTargetX, nTargetY) < fDistance; }

void CGameEntityUfo::Move(CGameWorld* pWorld)
{
    nPrevX = nX;
    nPrevY = nY;
    switch (nState) {
    case STATE_FOLLOW:
        FollowBoss(pWorld);
        StepToward(0.5f);
        break;
    case STATE_CHARGE:
        StepToward(fSpeed);
        fSpeed += 0.05f;
        // fSpeed already holds the length of the next step, so the tolerance grows with the speed
        // and a fast UFO does not step over its target unnoticed. A charge over a distance of 400
        // takes about 127 frames and ends at a speed near 6.3.
        if (IsWithin(fSpeed)) {
            nState = STATE_RETURN;
        }
        break;
    case STATE_RETURN:
        FollowBoss(pWorld);
        StepToward(3.0f);
        if (IsWithin(3.0f)) {
            nState = STATE_FOLLOW;
        }
        break;
    default:
        break;
    }
    UpdateIntPos();
    ++nFrame;
    ++nTimer;
}

void CGameEntityUfo::Fire(CGameWorld* pWorld)
{
    FirePack(this, nState == STATE_FOLLOW ? g_fipOstroBBossUfo1 : g_fipOstroBBossUfo2, pWorld);
    CountDownEnemyFlash(this);
}

void CGameEntityUfo::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawBossSprite(this, pWorld, nSide == 0 ? &SPR_UFO_LEFT : &SPR_UFO_RIGHT, D3DXVECTOR2(48.0f, 32.0f), 0xFFFFFFFF,
                   pQuad);
}

void CGameEntityUfo::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    if (TakeEnemyHit(this, nAmount)) {
        Destroy(nKind, pWorld);
    }
}

DWORD CGameEntityUfo::GetScore() { return 500; }

// Both UFOs must be given, since the other methods use them without a null test. The references in
// apUfo keep the objects available to IsAlive after they die.
CGameEntityBossOstra::CGameEntityBossOstra(const D3DXVECTOR2& pos, CGameEntityUfo* pUfo0, CGameEntityUfo* pUfo1)
    : CGameEntityBoss(pos, 64, 1536, 0, g_afipOstroBBoss[0].aInfo), nPhase(0), nPhaseTimer(0), nSubState(0), nCycle(0),
      nDeathKind(0)
{
    nTargetX = OSTRA_TARGET_CYCLE[0].x;
    nTargetY = OSTRA_TARGET_CYCLE[0].y;
    apUfo[0] = pUfo0;
    apUfo[1] = pUfo1;
}

CGameEntityBossOstra::~CGameEntityBossOstra() {}

void CGameEntityBossOstra::MoveAndHold(CGameWorld* pWorld, float fSpeed, float fArrival, bool bCharges)
{
    if (nSubState == SUBSTATE_MOVING) {
        MoveToTarget(fSpeed);
        if (DistanceToTarget(this, nTargetX, nTargetY) < fArrival) {
            nSubState = SUBSTATE_HOLDING;
            nPhaseTimer = 0;
        }
        return;
    }
    // Arrival sets the timer to 0 and Move raises it to 1 before this test first runs, so the
    // charges come at 300 and 600, the second in the same call that picks the next target.
    if (bCharges && nPhaseTimer % OSTRA_CHARGE_EVERY == 0) {
        apUfo[0]->Charge(pWorld);
        apUfo[1]->Charge(pWorld);
    }
    if (nPhaseTimer >= OSTRA_HOLD_FRAMES) {
        if (nPhase == 3) {
            nCycle = (nCycle + 1) % 4;
            POINT target = GetOstraHopTarget(nFrame, nCycle, pWorld);
            nTargetX = target.x;
            nTargetY = target.y;
        } else {
            nCycle = (nCycle + 1) % 2;
            nTargetX = OSTRA_TARGET_CYCLE[nCycle].x;
            nTargetY = OSTRA_TARGET_CYCLE[nCycle].y;
        }
        nSubState = SUBSTATE_MOVING;
        nPhaseTimer = 0;
    }
}

// Leaves the target alone, so the boss first flies on to its present one at the new phase's speed.
// With nCycle at 0, the next pick uses cycle 1.
void CGameEntityBossOstra::EnterPhase(DWORD n)
{
    nPhase = n;
    nPhaseTimer = 0;
    nSubState = SUBSTATE_MOVING;
    nCycle = 0;
}

// Advances at most one phase per call. Losing UFO 0 leads from 0 to 2; failing that, losing UFO 1
// or dropping below half life leads to 1. The life tests are strict: with nMaxLife 1536, phase 0
// lasts at 768 and ends at 767.
void CGameEntityBossOstra::CheckPhase()
{
    bool bUfo0 = apUfo[0]->IsAlive();
    bool bUfo1 = apUfo[1]->IsAlive();
    if (nPhase == 0) {
        if (!bUfo0) {
            EnterPhase(2);
        } else if (!bUfo1 || nLife < nMaxLife / 2) {
            EnterPhase(1);
        }
    } else if (nPhase == 1 || nPhase == 2) {
        if ((!bUfo0 && !bUfo1) || nLife < nMaxLife / 4) {
            EnterPhase(3);
        }
    }
}

void CGameEntityBossOstra::Move(CGameWorld* pWorld)
{
    nPrevX = nX;
    nPrevY = nY;
    switch (nPhase) {
    case 0:
        MoveAndHold(pWorld, 0.5f, 1.0f, true);
        CheckPhase();
        break;
    case 1:
    case 2:
        MoveAndHold(pWorld, 0.5f, 1.0f, false);
        CheckPhase();
        break;
    case 3:
        MoveAndHold(pWorld, 3.0f, 3.0f, false);
        break;
    default:
        break;
    }
    UpdateIntPos();
    ++nPhaseTimer;
    ++nFrame;
    // Written on every Move, the dying frames included, so the fade does not let go of the flag.
    pWorld->bClockRunning = 0;
}

void CGameEntityBossOstra::Fire(CGameWorld* pWorld)
{
    if (nPhase == 0) {
        FirePack(this, g_afipOstroBBoss[0], pWorld);
    } else if (nPhase == 1 || nPhase == 2) {
        FirePack(this, g_afipOstroBBoss[1], pWorld);
    } else if (nPhase == 3) {
        FirePack(this, g_afipOstroBBoss[2], pWorld);
    } else if (nPhaseTimer > OSTRA_DEATH_FRAMES) {
        // The killing hit is long past by now, so its kind comes from nDeathKind. Alpha has
        // reached 0 at timer 120, before this test first passes at 121.
        Destroy(nDeathKind, pWorld);
    }
    CountDownEnemyFlash(this);
}

void CGameEntityBossOstra::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    float fSize = 128.0f;
    DWORD nAlpha = 255;
    if (nPhase == PHASE_DYING) {
        // At timer 60 the sprite is 2.5 times as large, 320, with alpha 128; at 120 it measures
        // 512 and alpha is 0.
        fSize = (1.0f + (float)nPhaseTimer * 0.025f) * 128.0f;
        DWORD nFade = nPhaseTimer * 255 / OSTRA_DEATH_FRAMES;
        // Past timer 120 nFade exceeds 255 and the unsigned subtraction would wrap, so alpha is
        // held at 0.
        nAlpha = nFade < 255 ? 255 - nFade : 0;
    }
    DrawBossSprite(this, pWorld, &SPR_BOSSOSTRA, D3DXVECTOR2(fSize, fSize), (nAlpha << 24) | 0x00FFFFFF, pQuad);
    if (nAlpha < 255) {
        pQuad->nBlend = BLEND_ALPHA;
    }
}

// The killing hit only starts the death: the boss lives on for its fade, so the hit
// scores nothing.
void CGameEntityBossOstra::Damage(LONG nAmount, LONG nKind, CGameWorld*)
{
    // The killing hit leaves nLife unreduced, so without this test a further hit could restart the
    // fade.
    if (nPhase == PHASE_DYING) {
        return;
    }
    bFlash = 1;
    nFlashTimer = 1;
    if (nLife <= (DWORD)nAmount) {
        apUfo[0]->Kill();
        apUfo[1]->Kill();
        nPhase = PHASE_DYING;
        nPhaseTimer = 0;
        nDeathKind = nKind;
    } else {
        nLife -= (DWORD)nAmount;
    }
}

DWORD CGameEntityBossOstra::GetScore() { return 5000; }

DWORD CGameEntityBossOstra::GetBossNo() { return 0; }

BYTE CGameEntityBossOstra::IsBigBoss() { return 1; }

CGameEntityBossSmallOstra::CGameEntityBossSmallOstra(const D3DXVECTOR2& pos)
    : CGameEntityBoss(pos, 64, 1536, 0, g_fipOstroSBoss.aInfo), nTimer(0), nSubState(0), nCycle(0)
{
    nTargetX = OSTRA_TARGET_CYCLE[0].x;
    nTargetY = OSTRA_TARGET_CYCLE[0].y;
}

// Arrival and the next pick are separate branches, and the timer restarts on arrival, so the boss
// holds until it reaches 180. The first flight goes to (240, 84); the hops then begin with cycle
// 1.
void CGameEntityBossSmallOstra::Move(CGameWorld* pWorld)
{
    nPrevX = nX;
    nPrevY = nY;
    if (nSubState == SUBSTATE_MOVING) {
        MoveToTarget(3.0f);
        if (DistanceToTarget(this, nTargetX, nTargetY) < 3.0f) {
            nSubState = SUBSTATE_HOLDING;
            nTimer = 0;
        }
    } else if (nTimer >= SMALL_OSTRA_HOLD_FRAMES) {
        nCycle = (nCycle + 1) % 4;
        POINT target = GetOstraHopTarget(nFrame, nCycle, pWorld);
        nTargetX = target.x;
        nTargetY = target.y;
        nSubState = SUBSTATE_MOVING;
        nTimer = 0;
    }
    UpdateIntPos();
    ++nTimer;
    ++nFrame;
    pWorld->bClockRunning = 0;
}

void CGameEntityBossSmallOstra::Fire(CGameWorld* pWorld)
{
    FirePack(this, g_fipOstroSBoss, pWorld);
    CountDownEnemyFlash(this);
}

void CGameEntityBossSmallOstra::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawBossSprite(this, pWorld, &SPR_BOSSOSTRA_MID, D3DXVECTOR2(128.0f, 128.0f), 0xFFFFFFFF, pQuad);
}

void CGameEntityBossSmallOstra::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    DamagePlain(nAmount, nKind, pWorld);
}

DWORD CGameEntityBossSmallOstra::GetScore() { return 3000; }

DWORD CGameEntityBossSmallOstra::GetBossNo() { return 0; }

// GetBossNo is 0 for both bosses, so this value is what differs between them.
BYTE CGameEntityBossSmallOstra::IsBigBoss() { return 0; }
