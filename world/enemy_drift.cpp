/*
 * Moves three enemies straight down the field while they fire. Each Move passes Drift a speed:
 * Applepie and FruitPunch read it from background layer 0 on every call, Pashel passes a constant.
 * Fire launches the enemy's pack on the nFrame clock, and Draw works from the same animation
 * cursor that Fire hands to FinishEnemyFire.
 */
#include "world/enemy_drift.h"

#include "framework/anim_frames.h"
#include "world/fire_pattern_tables.h"
#include "world/game_bg.h"
#include "world/game_world.h"
#include "world/item.h"

#define PASHEL_SPEED 1.0f

// fX is left alone, so the path is vertical. The old integer position has to be saved before
// UpdateIntPos replaces it, or nPrevX and nPrevY would match the new one.
static void Drift(CGameEntity* pEnemy, float fSpeed)
{
    pEnemy->nPrevX = pEnemy->nX;
    pEnemy->nPrevY = pEnemy->nY;
    pEnemy->fY += fSpeed;
    pEnemy->UpdateIntPos();
    pEnemy->KillOutsideField();
}

// Whatever direction the file gives, the pattern points the way the sprite does.
static void TurnToDirection(FireInfo* pInfo, DWORD nDirection) { pInfo->nAngle = (WORD)(nDirection * 8192); }

// nDirection indexes ANIM_APPLEPIE as it stands, so the caller must keep it within that table.
CGameEntityEnemyApplepie::CGameEntityEnemyApplepie(const D3DXVECTOR2& pos, DWORD nDirection)
    : CGameEntity(pos, 64, 19, 1), nDirection(nDirection), animCursor(StartAnimation(&ANIM_APPLEPIE[nDirection]))
{
}
CGameEntityEnemyApplepie::~CGameEntityEnemyApplepie() {}
void CGameEntityEnemyApplepie::Move(CGameWorld* pWorld) { Drift(this, pWorld->pBG[0].GetScrollSpeed()); }
void CGameEntityEnemyApplepie::Fire(CGameWorld* pWorld)
{
    // TurnToDirection is passed along with nDirection as its argument and overwrites nAngle. A
    // full turn is 65536, so direction 3 becomes 3 * 8192 = 24576.
    FireEnemyPackEdited(this, nFrame, g_fipApplepie.aInfo, pWorld, TurnToDirection, nDirection);
    FinishEnemyFire(this, &animCursor);
}
void CGameEntityEnemyApplepie::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawEnemySprite(this, pWorld, pQuad, &animCursor, ENEMY_DRAW_STILL, ENEMY_Z_GROUND, ENEMY_TEXTURE_SHEET1);
}
ENEMY_DAMAGE(CGameEntityEnemyApplepie, ENEMY_DROP_SCORN(DROP_LARGE))
DWORD CGameEntityEnemyApplepie::GetScore() { return 100; }

CGameEntityEnemyFruitPunch::CGameEntityEnemyFruitPunch(const D3DXVECTOR2& pos)
    : CGameEntity(pos, 64, 100, 1), animCursor(StartAnimation(&ANIM_FRUITPUNCH[0]))
{
}
CGameEntityEnemyFruitPunch::~CGameEntityEnemyFruitPunch() {}
void CGameEntityEnemyFruitPunch::Move(CGameWorld* pWorld) { Drift(this, pWorld->pBG[0].GetScrollSpeed()); }
void CGameEntityEnemyFruitPunch::Fire(CGameWorld* pWorld)
{
    FireEnemyPack(this, nFrame, g_fipFruitPunch.aInfo, pWorld);
    FinishEnemyFire(this, &animCursor);
}
void CGameEntityEnemyFruitPunch::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawEnemySprite(this, pWorld, pQuad, &animCursor, ENEMY_DRAW_STILL, ENEMY_Z_GROUND, ENEMY_TEXTURE_SHEET1);
}
ENEMY_DAMAGE(CGameEntityEnemyFruitPunch, ENEMY_DROP_SCORN(DROP_LARGE))
DWORD CGameEntityEnemyFruitPunch::GetScore() { return 800; }

CGameEntityEnemyPashel::CGameEntityEnemyPashel(const D3DXVECTOR2& pos, BYTE bDropOrb)
    : CGameEntity(pos, 48, 64, 0), bDropOrb(bDropOrb), animCursor(StartAnimation(&ANIM_PASHEL1_0))
{
}
CGameEntityEnemyPashel::~CGameEntityEnemyPashel() {}
// The world is ignored: Pashel falls one unit per call however fast the background scrolls.
void CGameEntityEnemyPashel::Move(CGameWorld*) { Drift(this, PASHEL_SPEED); }
void CGameEntityEnemyPashel::Fire(CGameWorld* pWorld)
{
    FireEnemyPack(this, nFrame, g_fipPashel.aInfo, pWorld);
    FinishEnemyFire(this, &animCursor);
}
void CGameEntityEnemyPashel::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawEnemySprite(this, pWorld, pQuad, &animCursor, ENEMY_DRAW_PULSE, ENEMY_Z_AIR, ENEMY_TEXTURE_SHEET0);
}
// Unlike the others, the Orb comes after the explosion.
void CGameEntityEnemyPashel::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    if (TakeEnemyHit(this, nAmount)) {
        Destroy(nKind, pWorld);
        // Without bDropOrb the enemy still explodes, but no item is added.
        if (bDropOrb) {
            AddDroppedItem(pWorld, new CGameEntityItemOrb(GetPos(), 0, IsMagnetKill(nKind)));
        }
    }
}
DWORD CGameEntityEnemyPashel::GetScore() { return 500; }
