/*
 * Creates enemy bullets from a type number, moves them and builds their quads. The type selects an
 * entry in two parallel tables: the maker builds the class, whose constructor takes its hit size
 * from the look table and whose Draw hands the same look to DrawLook. nFrame, advanced by Move,
 * also times the pulse.
 */
#include "world/enemy_bullet.h"

#include "framework/sine_table.h"
#include "framework/sprite.h"
#include "framework/sprite_records.h"
#include "world/game_world.h"

#define ENEMY_BULLET_Z 0.0048828125f
#define PULSE_PERIOD 30

CGameEntityEnemyBullet::CGameEntityEnemyBullet(const D3DXVECTOR2& pos, WORD nAngle, WORD nAngularVelocity, float fSpeed,
                                               LONG nHitSize)
    : CGameObject(pos, nHitSize), nAngle(nAngle), nAngularVelocity(nAngularVelocity), fSpeed(fSpeed)
{
}

void CGameEntityEnemyBullet::Move(CGameWorld* pWorld)
{
    nPrevX = nX;
    nPrevY = nY;
    // Angle 0 flies down the screen and 16384 to the right.
    fX += Sin16(nAngle) * fSpeed;
    fY += Cos16(nAngle) * fSpeed;
    // The turn follows the step, so the first step keeps the spawn angle. The sum wraps in 16
    // bits, so a velocity of 65535 turns back by one unit.
    nAngle = (WORD)(nAngle + nAngularVelocity);
    UpdateIntPos();
    KillOutsideView(pWorld);
    ++nFrame;
}

DWORD CGameEntityEnemyBullet::GetPulse(DWORD nRange) const
{
    if (nRange == 0) {
        return 0;
    }
    // Dividing by 29 makes the last frame reach exactly twice the range, which folds back to 0.
    // With range 48, frame 14 gives 46, frame 15 gives 49, folded to 47, and frame 29 gives 96,
    // folded to 0.
    DWORD g = (nFrame % PULSE_PERIOD) * (nRange * 2) / (PULSE_PERIOD - 1);
    if (g > nRange) {
        g = nRange * 2 - g;
    }
    return g;
}

void CGameEntityEnemyBullet::DrawLook(CGameWorld* pWorld, ScreenVertex* pOut, const EnemyBulletLook& look) const
{
    D3DXVECTOR2 centre((float)FIELD_SCREEN_X - pWorld->fScrollX + (float)nX, (float)nY);
    D3DXVECTOR2 size(look.fWidth, look.fHeight);
    // The product copies the pulse into red, green and blue; a pulse above 255 would carry into
    // the next channel.
    DWORD nSpecular = 0xFF000000 + GetPulse(look.nPulseRange) * 0x010101;
    if (look.bTurned) {
        MakeRotatedQuad(centre, size, (WORD)(65536 - nAngle), ENEMY_BULLET_Z, 1.0f, 0xFFFFFFFF, nSpecular, look.pSprite,
                        pOut);
    } else {
        MakeQuad(centre, size, ENEMY_BULLET_Z, 1.0f, 0xFFFFFFFF, nSpecular, look.pSprite, pOut);
    }
}

const EnemyBulletLook ENEMY_BULLET_LOOKS[ENEMY_BULLET_TYPE_COUNT] = {
    {9, &SPR_ENEMYBULLET16, 12.0f, 12.0f, false, 48},     {12, &SPR_ENEMYBULLET16, 16.0f, 16.0f, false, 48},
    {3, &SPR_ENEMYBULLET24T, 4.0f, 16.0f, true, 24},      {16, &SPR_ENEMYBULLET24, 24.0f, 24.0f, false, 48},
    {6, &SPR_ENEMYBULLET24T, 8.0f, 32.0f, true, 24},      {24, &SPR_ENEMYBULLET32, 32.0f, 32.0f, false, 48},
    {9, &SPR_ENEMYBULLETBARCODE, 24.0f, 12.0f, false, 0},
};

namespace {

typedef CGameEntityEnemyBullet* (*EnemyBulletMaker)(const D3DXVECTOR2& pos, WORD nAngle, WORD nAngularVelocity,
                                                    float fSpeed);

// A constructor has no address, so this gives each class a plain function the table can hold.
template <class T>
CGameEntityEnemyBullet* MakeEnemyBullet(const D3DXVECTOR2& pos, WORD nAngle, WORD nAngularVelocity, float fSpeed)
{
    return new T(pos, nAngle, nAngularVelocity, fSpeed);
}

// Rows must keep the order of the type numbers, as in ENEMY_BULLET_LOOKS, or a bullet gets another
// type's class.
const EnemyBulletMaker ENEMY_BULLET_MAKERS[ENEMY_BULLET_TYPE_COUNT] = {
    MakeEnemyBullet<CGameEntityEnemyBullet16S>,     MakeEnemyBullet<CGameEntityEnemyBullet16>,
    MakeEnemyBullet<CGameEntityEnemyBullet24tS>,    MakeEnemyBullet<CGameEntityEnemyBullet24>,
    MakeEnemyBullet<CGameEntityEnemyBullet24t>,     MakeEnemyBullet<CGameEntityEnemyBullet32>,
    MakeEnemyBullet<CGameEntityEnemyBulletBarcode>,
};

} // namespace

void SpawnEnemyBullet(const D3DXVECTOR2& pos, WORD nAngle, WORD nAngularVelocity, float fSpeed, WORD nType,
                      CGameWorld* pWorld)
{
    if (nType >= ENEMY_BULLET_TYPE_COUNT) {
        return;
    }
    CGameEntityEnemyBullet* pBullet = ENEMY_BULLET_MAKERS[nType](pos, nAngle, nAngularVelocity, fSpeed);
    pWorld->objectList.Add(CRefPtr<CGameObject>(pBullet));
    pWorld->ehEnemyBullet.Add(pBullet);
    pWorld->soundRequests.Raise(SE_REQ_ENEMY_SHOT);
}
