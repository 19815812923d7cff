/*
 * Decides from a record and the shooter's clock whether a fan of enemy bullets leaves this frame,
 * and spawns it. The tests run from start frame and height band through shot timing to way count
 * and bullet type, and the first to fail ends the call. No state is kept between calls, so shot
 * number and rotation are worked out afresh from nFrame.
 */
#include "world/fire_pattern.h"

#include "framework/int_math.h"
#include "world/enemy_bullet.h"
#include "world/game_object.h"

void ProcessFireInfo(CGameEntity* pShooter, DWORD nFrame, const FireInfo& info, CGameWorld* pWorld)
{
    EvaluateFireInfo(pShooter, nFrame, info, pWorld, (float)info.nOffsetX, (float)info.nOffsetY);
}

void EvaluateFireInfo(CGameEntity* pShooter, DWORD nFrame, const FireInfo& info, CGameWorld* pWorld, float fOffsetX,
                      float fOffsetY)
{
    if (nFrame < info.nStartFrame) {
        return;
    }
    if (pShooter->fY < (float)info.nMinY || pShooter->fY > (float)info.nMaxY) {
        return;
    }
    // Both values divide below, so a zero has to leave here.
    if (info.nPeriod == 0 || info.nInterval == 0) {
        return;
    }
    DWORD nElapsed = nFrame - info.nStartFrame;
    DWORD nCycle = nElapsed % info.nPeriod;
    // Shots come one frame into each interval, not on its first frame.
    if (info.nInterval != 1 && (nCycle % info.nInterval != 1 || nCycle / info.nInterval >= info.nShotCount)) {
        return;
    }
    DWORD nWays = info.nWays < FIREINFO_MAX_WAYS ? info.nWays : FIREINFO_MAX_WAYS;
    if (nWays == 0 || info.nBulletType >= ENEMY_BULLET_TYPE_COUNT) {
        return;
    }
    // With a period of 60, an interval of 10 and 3 shots, cycle frames 1, 11 and 21 fire shots 0,
    // 1 and 2.
    DWORD nShot = nCycle / info.nInterval;
    LONG nHalfFan = WrapMul32((LONG)nWays - 1, (LONG)info.nSpread) / 2;

    DWORD nDir;
    if (info.nRotateInterval != 0) {
        DWORD nTurn = (DWORD)info.nRotateStep * (nElapsed / info.nRotateInterval);
        nDir = (DWORD)info.nAngle - (DWORD)nHalfFan;
        nDir = info.bRotateAdd ? nDir + nTurn : nDir - nTurn;
    } else if (info.nRotateStep != 0) {
        // Up 0, right 16384, down 32768 become up 32768, right 16384, down 0; the WORD cast at the
        // spawn wraps negative results.
        DWORD nToPlayer = 32768 - (DWORD)pShooter->GetAngleToPlayer(pWorld);
        nDir = nToPlayer - (DWORD)nHalfFan;
    } else {
        // A fixed fan opens from nAngle toward larger angles.
        nDir = info.nAngle;
    }

    D3DXVECTOR2 pos(pShooter->fX + fOffsetX, pShooter->fY + fOffsetY);
    for (DWORD w = 0; w < nWays; ++w) {
        float fSpeed = (float)w * info.fSpeedPerWay + (float)nShot * info.fSpeedPerShot + info.fSpeed;
        SpawnEnemyBullet(pos, (WORD)(nDir + w * info.nSpread), info.nAngularVelocity, fSpeed, info.nBulletType, pWorld);
    }
}
