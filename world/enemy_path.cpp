/*
 * Flies enemies along tables of path points. LoadPathPoint turns the current record into a speed
 * and a field position, Move steps toward that position and follows nNext on arrival, and Fire
 * consults the same record to see whether shooting is allowed. The constructor loads the first
 * point, so a target exists before the first Move. Takokurage reuses all of this with its own
 * table, pack and sprite, and adds an animation step to Fire.
 */
#include "world/enemy_path.h"

#include "framework/anim_frames.h"
#include "framework/distance.h"
#include "framework/sprite_records.h"
#include "platform/win32/message_box.h"
#include "world/fire_pattern.h"
#include "world/fire_pattern_tables.h"
#include "world/game_world.h"
#include "world/player.h"

// Rushes to 64 above the player without firing, then circles it, firing, for ever.
constinit const PathPointRecord PATH_ENEMY01[PATH_ENEMY01_COUNT] = {
    {PATH_POS_PLAYER, 0.0f, -64.0f, 8.0f, 0, 1}, {PATH_POS_PLAYER, -64.0f, 0.0f, 2.0f, 1, 2},
    {PATH_POS_PLAYER, 0.0f, 64.0f, 2.0f, 1, 3},  {PATH_POS_PLAYER, 64.0f, 0.0f, 2.0f, 1, 4},
    {PATH_POS_PLAYER, 0.0f, -64.0f, 2.0f, 1, 1},
};

// Four strokes of 110 down: a spurt, a coast to a near halt and a creep one unit a point;
// then it drops out of the field.
#define TAKO_POINT(i, y, v)                                                                                            \
    {                                                                                                                  \
        PATH_POS_SPAWN, 0.0f, y, v, 1, (i) + 1                                                                         \
    }
// Stroke s fills the 25 indices from 25 * s and ends 110 * (s + 1) below the spawn point. Stroke 1
// thus runs from index 25 at y 120 to index 49 at y 220. Its last record names index 50, the start
// of stroke 2, so the strokes must stay in order without gaps.
#define TAKO_STROKE(s)                                                                                                 \
    TAKO_POINT(25 * (s) + 0, 110.0f * (s) + 10.0f, 8.0f), TAKO_POINT(25 * (s) + 1, 110.0f * (s) + 20.0f, 8.0f),        \
        TAKO_POINT(25 * (s) + 2, 110.0f * (s) + 30.0f, 8.0f), TAKO_POINT(25 * (s) + 3, 110.0f * (s) + 40.0f, 8.0f),    \
        TAKO_POINT(25 * (s) + 4, 110.0f * (s) + 50.0f, 6.0f), TAKO_POINT(25 * (s) + 5, 110.0f * (s) + 60.0f, 6.0f),    \
        TAKO_POINT(25 * (s) + 6, 110.0f * (s) + 70.0f, 4.0f), TAKO_POINT(25 * (s) + 7, 110.0f * (s) + 80.0f, 4.0f),    \
        TAKO_POINT(25 * (s) + 8, 110.0f * (s) + 85.0f, 3.0f), TAKO_POINT(25 * (s) + 9, 110.0f * (s) + 90.0f, 2.0f),    \
        TAKO_POINT(25 * (s) + 10, 110.0f * (s) + 92.0f, 1.5f), TAKO_POINT(25 * (s) + 11, 110.0f * (s) + 94.0f, 1.0f),  \
        TAKO_POINT(25 * (s) + 12, 110.0f * (s) + 96.0f, 0.5f), TAKO_POINT(25 * (s) + 13, 110.0f * (s) + 98.0f, 0.2f),  \
        TAKO_POINT(25 * (s) + 14, 110.0f * (s) + 100.0f, 0.2f),                                                        \
        TAKO_POINT(25 * (s) + 15, 110.0f * (s) + 101.0f, 0.2f),                                                        \
        TAKO_POINT(25 * (s) + 16, 110.0f * (s) + 102.0f, 0.2f),                                                        \
        TAKO_POINT(25 * (s) + 17, 110.0f * (s) + 103.0f, 0.2f),                                                        \
        TAKO_POINT(25 * (s) + 18, 110.0f * (s) + 104.0f, 0.2f),                                                        \
        TAKO_POINT(25 * (s) + 19, 110.0f * (s) + 105.0f, 0.2f),                                                        \
        TAKO_POINT(25 * (s) + 20, 110.0f * (s) + 106.0f, 0.2f),                                                        \
        TAKO_POINT(25 * (s) + 21, 110.0f * (s) + 107.0f, 0.2f),                                                        \
        TAKO_POINT(25 * (s) + 22, 110.0f * (s) + 108.0f, 0.2f),                                                        \
        TAKO_POINT(25 * (s) + 23, 110.0f * (s) + 109.0f, 0.2f), TAKO_POINT(25 * (s) + 24, 110.0f * (s) + 110.0f, 0.2f)

// Each nNext is written out as index + 1, so a record's place here must match the number given to
// TAKO_POINT. Four strokes take indices 0 to 99, and the tail takes 100 to 107.
constinit const PathPointRecord PATH_TAKOKURAGE[PATH_TAKOKURAGE_COUNT] = {
    TAKO_STROKE(0),
    TAKO_STROKE(1),
    TAKO_STROKE(2),
    TAKO_STROKE(3),
    TAKO_POINT(100, 450.0f, 8.0f),
    TAKO_POINT(101, 460.0f, 8.0f),
    TAKO_POINT(102, 470.0f, 8.0f),
    TAKO_POINT(103, 480.0f, 8.0f),
    TAKO_POINT(104, 490.0f, 8.0f),
    TAKO_POINT(105, 500.0f, 8.0f),
    TAKO_POINT(106, 510.0f, 8.0f),
    {PATH_POS_SPAWN, 0.0f, 520.0f, 8.0f, 1, PATH_NEXT_NONE},
};

#define ENEMY01_DRAW_SIZE 48.0f
#define ENEMY01_DIFFUSE 0xFFFF8080
#define ENEMY01_SPECULAR_FLASH 0xFFFFFFFF

// pCur starts at pTable + nFirst, while pPathTable keeps the start of the table because nNext
// counts from there. The table and the pack are held by pointer and must outlive the enemy.
CGameEntityEnemy01::CGameEntityEnemy01(const D3DXVECTOR2& pos, LONG nSize, DWORD nLife, BYTE bGround,
                                       CGameWorld* pWorld, const PathPointRecord* pTable, DWORD nFirst,
                                       const FireInfo* pPack)
    : CGameEntity(pos, nSize, nLife, bGround), pPathTable(pTable), pFireInfoPack(pPack), pCur(pTable + nFirst),
      fBaseX(pos.x), fBaseY(pos.y), fTargetX(0.0f), fTargetY(0.0f), fSpeed(0.0f)
{
    // A virtual call inside a constructor runs this class's own version, so an override in a
    // derived class would not be used for the first point.
    LoadPathPoint(pWorld);
}
CGameEntityEnemy01::~CGameEntityEnemy01() {}

void CGameEntityEnemy01::LoadPathPoint(CGameWorld* pWorld)
{
    fSpeed = pCur->fSpeed;
    fTargetX = pCur->fX;
    fTargetY = pCur->fY;
    switch (pCur->nPosType) {
    case PATH_POS_ABSOLUTE:
        break;
    case PATH_POS_SPAWN:
        // The base is the spawn position and stays fixed, so offsets do not add up from point to
        // point: y 10 followed by y 20 means 20 below the spawn point.
        fTargetX += fBaseX;
        fTargetY += fBaseY;
        break;
    case PATH_POS_PLAYER:
        // The player is sampled once per load and not followed afterwards. With the player at
        // (200, 300), the first PATH_ENEMY01 point becomes (200, 236) and stays there until the
        // next load.
        fTargetX += pWorld->pPlayer->fX;
        fTargetY += pWorld->pPlayer->fY;
        break;
    default:
        // The point is then taken as absolute.
        MessageBoxA(NULL, "pCur->nPosType invalid", "pCur->nPosType invalid", MB_OK);
        break;
    }
}

// Reaching a point loads the next and takes the first step toward it in the same frame.
void CGameEntityEnemy01::Move(CGameWorld* pWorld)
{
    nPrevX = nX;
    nPrevY = nY;
    D3DXVECTOR2 target(fTargetX, fTargetY);
    // Snapping when less than one step remains prevents overshoot. At speed 8 with points 10
    // apart, the first step covers 8; the next call finds 2 left, snaps to the point, loads the
    // following one and steps 8 more, so it advances 10 in that call.
    if (GetDistanceF(target, GetPos()) < fSpeed) {
        fX = fTargetX;
        fY = fTargetY;
        if (pCur->nNext != PATH_NEXT_NONE) {
            pCur = pPathTable + pCur->nNext;
            LoadPathPoint(pWorld);
        }
    }
    // The snap assigns the target itself, so this exact comparison is reliable. It holds an enemy
    // still on its last point.
    if (fX != fTargetX || fY != fTargetY) {
        D3DXVECTOR2 dir = D3DXVECTOR2(fTargetX, fTargetY) - GetPos();
        D3DXVec2Normalize(&dir, &dir);
        fX += dir.x * fSpeed;
        fY += dir.y * fSpeed;
    }
    UpdateIntPos();
    KillOutsideField();
}

void CGameEntityEnemy01::Fire(CGameWorld* pWorld)
{
    // Holding fire does not hold the clock: nFrame advances below either way, so the pack's timing
    // includes the points flown without shooting.
    if (pCur->bFire) {
        FireEnemyPack(this, nFrame, pFireInfoPack, pWorld);
    }
    CountDownEnemyFlash(this);
    nFrame++;
}

// Drawn larger than it hits, and it flashes white.
void CGameEntityEnemy01::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    D3DXVECTOR2 pos((float)nX + (float)FIELD_SCREEN_X - pWorld->fScrollX, (float)nY);
    // Size and depth are constants here, whatever nSize and bGround the constructor was given.
    MakeQuad(pos, D3DXVECTOR2(ENEMY01_DRAW_SIZE, ENEMY01_DRAW_SIZE), ENEMY_Z_GROUND, 1.0f, ENEMY01_DIFFUSE,
             bFlash ? ENEMY01_SPECULAR_FLASH : ENEMY_SPECULAR_NONE, &SPR_ENEMY01, pQuad->aVertex);
    pQuad->nTexture = ENEMY_TEXTURE_ENEMY01;
    pQuad->nBlend = BLEND_OPAQUE;
}
ENEMY_DAMAGE(CGameEntityEnemy01, ENEMY_DROP_SCORN(DROP_SMALL))
DWORD CGameEntityEnemy01::GetScore() { return 30; }

// bStartOfTable remembers whether the flight began at index 0, since pCur moves on and can no
// longer tell. Draw passes it on to DrawEnemySprite.
CGameEntityEnemyTakokurage::CGameEntityEnemyTakokurage(const D3DXVECTOR2& pos, CGameWorld* pWorld,
                                                       const PathPointRecord* pTable, DWORD nFirst)
    : CGameEntityEnemy01(pos, 48, 18, 0, pWorld, pTable, nFirst, g_fipTakokurage.aInfo), bStartOfTable(nFirst == 0),
      animCursor(StartAnimation(&ANIM_TAKOKURAGE1[0]))
{
}
CGameEntityEnemyTakokurage::~CGameEntityEnemyTakokurage() {}

void CGameEntityEnemyTakokurage::Fire(CGameWorld* pWorld)
{
    // The base call already checks bFire, counts down the flash and advances nFrame, so repeating
    // any of these here would do it twice per call.
    CGameEntityEnemy01::Fire(pWorld);
    StepAnimation(&animCursor);
}

void CGameEntityEnemyTakokurage::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawEnemySprite(this, pWorld, pQuad, &animCursor, ENEMY_DRAW_TURNED, ENEMY_Z_AIR, ENEMY_TEXTURE_SHEET2,
                    bStartOfTable != 0);
}
ENEMY_DAMAGE(CGameEntityEnemyTakokurage, ENEMY_DROP_KEYS(5, 48))
DWORD CGameEntityEnemyTakokurage::GetScore() { return 50; }
