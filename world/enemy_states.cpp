/*
 * Drives four enemies through small state machines. Each Move saves the old position, acts on
 * nState and calls EnterState when a position, speed or time condition is met; Fire then uses the
 * state, a latch or the state clock to decide on shooting. Directions are worked out once and
 * stored, so a later phase does not track the player. Where the clocks advance differs: Book and
 * Printer count in Move, Book2 and Pocky count nStateFrame in Fire.
 */
#include "world/enemy_states.h"

#include <cmath>

#include "framework/anim_frames.h"
#include "framework/int_math.h"
#include "world/enemy_bullet.h"
#include "world/fire_pattern_tables.h"
#include "world/game_world.h"
#include "world/player.h"

#define BOOK_SPEED 5.2f
#define BOOK_TURN_X 10.0f
#define BOOK_SWERVE 0.2f
#define BOOK_FIRING_Y 48.0f

#define BOOK2_FALL_SPEED 3.5f
#define BOOK2_BRAKE_Y 100.0f
#define BOOK2_BRAKE 0.125f
#define BOOK2_CHARGE_ACCEL 0.3f
#define BOOK2_CHARGE_SPEED 10.5f

#define POCKY_SLIDE_SPEED 1.5f
#define POCKY_STOP_FROM_LEFT 180.0f
#define POCKY_STOP_FROM_RIGHT 300.0f
#define POCKY_WAIT 300
#define POCKY_EXIT_X 240.0f
#define POCKY_EXIT_Y 0.0f
#define POCKY_EXIT_ACCEL 0.2f
#define POCKY_EXIT_SPEED 7.0f

#define PRINTER_SPEED 2.6f
#define PRINTER_STOP_Y 120
#define PRINTER_BRAKE 0.1f

// Unit vector from pFrom to the point; (0, 0) when they coincide.
static D3DXVECTOR2 AimAt(const CGameObject* pFrom, const D3DXVECTOR2& to)
{
    D3DXVECTOR2 dir = to - pFrom->GetPos();
    D3DXVec2Normalize(&dir, &dir);
    return dir;
}

// Book and Printer aim at this integer position, while Book2 aims at the player's float position.
static D3DXVECTOR2 GetPlayerIntPos(const CGameWorld* pWorld)
{
    POINT pt = pWorld->pPlayer->GetIntPos();
    return D3DXVECTOR2((float)pt.x, (float)pt.y);
}

// Must run before UpdateIntPos, while nX and nY still hold the previous position.
static void SavePrevPos(CGameObject* pObject)
{
    pObject->nPrevX = pObject->nX;
    pObject->nPrevY = pObject->nY;
}

// Changing the state and clearing its clock belong together: Pocky's wait and the packs timed by
// nStateFrame count from the moment of entry.
static void EnterState(DWORD* pnState, DWORD* pnStateFrame, DWORD nState)
{
    *pnState = nState;
    *pnStateFrame = 0;
}

// --- Book

CGameEntityEnemyBook::CGameEntityEnemyBook(const D3DXVECTOR2& pos)
    : CGameEntity(pos, 32, 6, 0), nState(0), nStateFrame(0), bFiring(0), fDirX(0.0f), fDirY(0.0f), fVelX(0.0f),
      fVelY(0.0f), fAccelX(0.0f), fAccelY(0.0f), animCursor(StartAnimation(&ANIM_BOOK1_0))
{
}
CGameEntityEnemyBook::~CGameEntityEnemyBook() {}

void CGameEntityEnemyBook::Move(CGameWorld* pWorld)
{
    SavePrevPos(this);
    if (nState == 0) {
        // The dive keeps the aim of the first frame.
        if (nFrame == 0) {
            D3DXVECTOR2 dir = AimAt(this, GetPlayerIntPos(pWorld));
            fDirX = dir.x;
            fDirY = dir.y;
        }
        fX += fDirX * BOOK_SPEED;
        fY += fDirY * BOOK_SPEED;
        UpdateIntPos();
        // The window is 20 wide and a dive step is at most 5.2, so the enemy cannot jump across a
        // player who stands still. An enemy that starts inside the window turns on its first call.
        if (fabsf(fX - pWorld->pPlayer->fX) < BOOK_TURN_X) {
            EnterState(&nState, &nStateFrame, 1);
            fVelX = 0.0f;
            // The fall keeps its speed while the sideways motion restarts from zero and builds up
            // against the dive. With an aim of (0.6, 0.8), fVelY is 4.16 and fAccelX is -0.12, so
            // an enemy that dived to the right curves back to the left.
            fVelY = fDirY * BOOK_SPEED;
            fAccelX = -fDirX * BOOK_SWERVE;
            fAccelY = 0.0f;
        }
    } else {
        fX += fVelX;
        fY += fVelY;
        fVelX += fAccelX;
        fVelY += fAccelY;
        UpdateIntPos();
    }
    KillOutsideField();
    // Advancing nFrame after the aim makes the nFrame == 0 branch run once; Fire therefore leaves
    // both clocks alone.
    nFrame++;
    nStateFrame++;
}

void CGameEntityEnemyBook::Fire(CGameWorld* pWorld)
{
    // A latch: once within 48 units vertically, the enemy goes on firing after it has passed the
    // player. The pack is timed by nFrame, so its schedule counts from the spawn and not from this
    // moment.
    if (fabsf(fY - pWorld->pPlayer->fY) < BOOK_FIRING_Y) {
        bFiring = 1;
    }
    if (bFiring) {
        FireEnemyPack(this, nFrame, g_fipBook.aInfo, pWorld);
    }
    StepAnimation(&animCursor);
    CountDownEnemyFlash(this);
}

void CGameEntityEnemyBook::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawEnemySprite(this, pWorld, pQuad, &animCursor, ENEMY_DRAW_PULSE, ENEMY_Z_AIR, ENEMY_TEXTURE_SHEET0);
}
ENEMY_DAMAGE(CGameEntityEnemyBook, ENEMY_DROP_KEYS(5, 32))
DWORD CGameEntityEnemyBook::GetScore() { return 50; }

// --- Book2

CGameEntityEnemyBook2::CGameEntityEnemyBook2(const D3DXVECTOR2& pos)
    : CGameEntity(pos, 32, 6, 0), nState(0), nStateFrame(0), fSpeedY(BOOK2_FALL_SPEED), fDirX(0.0f), fDirY(0.0f),
      fSpeed(0.0f), animCursor(StartAnimation(&ANIM_BOOK2_0))
{
}
CGameEntityEnemyBook2::~CGameEntityEnemyBook2() {}

void CGameEntityEnemyBook2::Move(CGameWorld* pWorld)
{
    SavePrevPos(this);
    switch (nState) {
    case 0:
        fY += fSpeedY;
        // The gap is signed, so an enemy already below the player starts braking at once.
        if (pWorld->pPlayer->fY - fY < BOOK2_BRAKE_Y) {
            EnterState(&nState, &nStateFrame, 1);
        }
        break;
    case 1:
        fY += fSpeedY;
        // The speed is reduced after the move, so 3.5 / 0.125 gives 28 braking calls, with steps
        // from 3.5 down to 0.125 that add up to 50.75 units.
        fSpeedY -= BOOK2_BRAKE;
        if (fSpeedY <= 0.0f) {
            // The charge aims where the player is once the enemy has stopped.
            EnterState(&nState, &nStateFrame, 2);
            D3DXVECTOR2 dir = AimAt(this, pWorld->pPlayer->GetPos());
            fDirX = dir.x;
            fDirY = dir.y;
            fSpeed = 0.0f;
        }
        break;
    default:
        fX += fDirX * fSpeed;
        fY += fDirY * fSpeed;
        // The charge starts from rest, gains 0.3 per call and reaches the 10.5 cap after about 35
        // calls.
        fSpeed = fminf(fSpeed + BOOK2_CHARGE_ACCEL, BOOK2_CHARGE_SPEED);
        break;
    }
    UpdateIntPos();
    KillOutsideField();
}

// Its pack is loaded but it never fires.
void CGameEntityEnemyBook2::Fire(CGameWorld*)
{
    FinishEnemyFire(this, &animCursor);
    nStateFrame++;
}

void CGameEntityEnemyBook2::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawEnemySprite(this, pWorld, pQuad, &animCursor, ENEMY_DRAW_PULSE, ENEMY_Z_AIR, ENEMY_TEXTURE_SHEET0);
}
ENEMY_DAMAGE(CGameEntityEnemyBook2, ENEMY_DROP_KEYS(5, 32))
DWORD CGameEntityEnemyBook2::GetScore() { return 50; }

// --- Pocky

CGameEntityEnemyPocky::CGameEntityEnemyPocky(const D3DXVECTOR2& pos, DWORD nSide)
    : CGameEntity(pos, 32, 6, 0), nState(0), nStateFrame(0), nSide(nSide),
      fVelX(nSide == 0 ? POCKY_SLIDE_SPEED : -POCKY_SLIDE_SPEED), fDirX(0.0f), fDirY(0.0f), fSpeed(0.0f),
      animCursor(StartAnimation(&ANIM_POCKY1_0))
{
}
CGameEntityEnemyPocky::~CGameEntityEnemyPocky() {}

void CGameEntityEnemyPocky::Move(CGameWorld*)
{
    SavePrevPos(this);
    switch (nState) {
    case 0:
        fX += fVelX;
        // The side decides which limit applies: 180 is tested when sliding right and 300 when
        // sliding left.
        if ((nSide == 0 && fX > POCKY_STOP_FROM_LEFT) || (nSide != 0 && fX < POCKY_STOP_FROM_RIGHT)) {
            EnterState(&nState, &nStateFrame, 1);
        }
        break;
    case 1:
        // The clock advances in Fire, so the wait lasts only as long as Fire keeps being called
        // along with Move.
        if (nStateFrame > POCKY_WAIT) {
            EnterState(&nState, &nStateFrame, 2);
            // The direction is not updated later, so the enemy flies through the exit point at the
            // top and carries on until KillOutsideField ends it.
            D3DXVECTOR2 dir = AimAt(this, D3DXVECTOR2(POCKY_EXIT_X, POCKY_EXIT_Y));
            fDirX = dir.x;
            fDirY = dir.y;
            fSpeed = 0.0f;
        }
        break;
    default:
        fX += fDirX * fSpeed;
        fY += fDirY * fSpeed;
        fSpeed = fminf(fSpeed + POCKY_EXIT_ACCEL, POCKY_EXIT_SPEED);
        break;
    }
    UpdateIntPos();
    KillOutsideField();
}

// The patterns run on the state's clock, so they restart when it leaves.
void CGameEntityEnemyPocky::Fire(CGameWorld* pWorld)
{
    // No shots during the slide in. Since the clock advances after the pack call below, the pack
    // sees frame 0 of a newly entered state.
    if (nState != 0) {
        FireEnemyPack(this, nStateFrame, g_fipPocky.aInfo, pWorld);
    }
    FinishEnemyFire(this, &animCursor);
    nStateFrame++;
}

void CGameEntityEnemyPocky::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawEnemySprite(this, pWorld, pQuad, &animCursor, ENEMY_DRAW_SWAY, ENEMY_Z_AIR, ENEMY_TEXTURE_SHEET0);
}
ENEMY_DAMAGE(CGameEntityEnemyPocky, ENEMY_DROP_SCORNS(5, 32))
DWORD CGameEntityEnemyPocky::GetScore() { return 50; }

// --- Printer

CGameEntityEnemyPrinter::CGameEntityEnemyPrinter(const D3DXVECTOR2& pos)
    : CGameEntity(pos, 32, 6, 0), nState(0), nStateFrame(0), fDirX(0.0f), fDirY(0.0f), fVelX(0.0f), fVelY(0.0f),
      fAccelX(0.0f), fAccelY(0.0f), animCursor(StartAnimation(&ANIM_PRINTER1_0))
{
}
CGameEntityEnemyPrinter::~CGameEntityEnemyPrinter() {}

void CGameEntityEnemyPrinter::Move(CGameWorld* pWorld)
{
    SavePrevPos(this);
    if (nState == 0) {
        if (nFrame == 0) {
            D3DXVECTOR2 dir = AimAt(this, GetPlayerIntPos(pWorld));
            fDirX = dir.x;
            fDirY = dir.y;
        }
        fX += fDirX * PRINTER_SPEED;
        fY += fDirY * PRINTER_SPEED;
        UpdateIntPos();
        // Measured on integer positions and signed, so a Printer level with the player or below it
        // stops straight away.
        if (WrapSub32(pWorld->pPlayer->nY, nY) < PRINTER_STOP_Y) {
            // Braking along the aim: it halts after ten frames, then backs away ever faster.
            EnterState(&nState, &nStateFrame, 1);
            // The aim is a unit vector, so the speed falls at once from 2.6 to 1. The braking
            // steps 1, 0.9 and so on down to 0.1 carry it about 5.5 units further before it
            // reverses.
            fVelX = fDirX;
            fVelY = fDirY;
            fAccelX = -fDirX * PRINTER_BRAKE;
            fAccelY = -fDirY * PRINTER_BRAKE;
        }
    } else {
        fX += fVelX;
        fY += fVelY;
        fVelX += fAccelX;
        fVelY += fAccelY;
        UpdateIntPos();
    }
    KillOutsideField();
    nFrame++;
    // This also runs in the call that enters state 1, so the clock already reads 1 when Fire first
    // sees that state.
    nStateFrame++;
}

// Barcodes, whatever bullet the file gives.
static void MakeBarcode(FireInfo* pInfo, DWORD) { pInfo->nBulletType = ENEMY_BULLET_BARCODE; }

void CGameEntityEnemyPrinter::Fire(CGameWorld* pWorld)
{
    if (nState == 1) {
        // The final 0 is the argument for MakeBarcode, which ignores it.
        FireEnemyPackEdited(this, nStateFrame, g_fipPrinter.aInfo, pWorld, MakeBarcode, 0);
    }
    StepAnimation(&animCursor);
    CountDownEnemyFlash(this);
}

void CGameEntityEnemyPrinter::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawEnemySprite(this, pWorld, pQuad, &animCursor, ENEMY_DRAW_STILL, ENEMY_Z_AIR, ENEMY_TEXTURE_SHEET0);
}
ENEMY_DAMAGE(CGameEntityEnemyPrinter, ENEMY_DROP_KEYS(5, 32))
DWORD CGameEntityEnemyPrinter::GetScore() { return 50; }
