/*
 * Builds the particles of the ship's effects. NewLaserSpark returns a spark not yet in the world,
 * so the laser flash and trail can still change it before AddEffectParticle, while SpawnMark adds
 * its particle itself. The bomb is the one spawner that lives on past its first Spawn, timed by
 * its own nFrame; the others kill themselves at the end of that call.
 */
#include "world/effects_player.h"

#include "framework/anim_frames.h"
#include "framework/sine_table.h"
#include "platform/crt/crt_rand.h"
#include "world/effect_particles.h"
#include "world/game_world.h"
#include "world/player.h"

namespace {

// Laser sparks start on a circle of radius 32 to 63 around the muzzle, in the half turn
// that a raw rand() angle reaches (never above the laser), and head back toward it.
template <class TSpark>
TSpark* NewLaserSpark(const D3DXVECTOR2& pos)
{
    WORD nDir = (WORD)crt_rand();
    float fRadius = (float)(crt_rand() % 32 + 32);
    TSpark* pSpark = new TSpark(D3DXVECTOR2(pos.x + Cos16(nDir) * fRadius, pos.y + Sin16(nDir) * fRadius), 8,
                                EFFECT_ANIM_SPARK_SHRINK);
    pSpark->nLife = 30;
    float fSpeed = (float)(crt_rand() % 4);
    // The same angle negated points back at the muzzle; a speed of 0 leaves the spark where it
    // started.
    pSpark->fVX = -Cos16(nDir) * fSpeed;
    pSpark->fVY = -Sin16(nDir) * fSpeed;
    return pSpark;
}

// A particle that stays where it is made, damped, for nLife frames.
template <class TParticle>
void SpawnMark(CGameWorld* pWorld, const D3DXVECTOR2& pos, int nSize, int nIndex, DWORD nLife)
{
    TParticle* pMark = new TParticle(pos, nSize, nIndex);
    pMark->fDamping = EFFECT_DAMPED;
    pMark->nLife = nLife;
    AddEffectParticle(pWorld, pMark);
}

} // namespace

void CEffectShotFlash::Move(CGameWorld*) { MoveStandard(); }

void CEffectShotFlash::Spawn(CGameWorld* pWorld)
{
    SpawnMark<CEffectFlashParticle>(pWorld, D3DXVECTOR2(fX, fY - 32.0f), 8, EFFECT_ANIM_SPARK_GROW, 3);
    Kill();
}

void CEffectLaserFlash::Move(CGameWorld*) { MoveStandard(); }

void CEffectLaserFlash::Spawn(CGameWorld* pWorld)
{
    for (int i = 0; i < 2; ++i) {
        CEffectFlashParticle* pFlash = NewLaserSpark<CEffectFlashParticle>(GetPos());
        pFlash->fDamping = EFFECT_DAMPED;
        AddEffectParticle(pWorld, pFlash);
    }
    Kill();
}

void CEffectLaserTrail::Move(CGameWorld*) { MoveStandard(); }

void CEffectLaserTrail::Spawn(CGameWorld* pWorld)
{
    // The half-turn angle leaves fVY between -3 and 0, so the subtraction below gives 4 to 7,
    // always downward: -2 becomes 6.
    CEffectTrailParticle* pTrail = NewLaserSpark<CEffectTrailParticle>(GetPos());
    pTrail->fDamping = 0.95f;
    // It falls behind the rising laser.
    pTrail->fVY = 4.0f - pTrail->fVY;
    AddEffectParticle(pWorld, pTrail);

    // nFrame only picks one of four consecutive animation indices. The beam lives one frame, so a
    // steady beam needs a new spawner every frame.
    CEffectBeamParticle* pBeam = new CEffectBeamParticle(GetPos(), 8, EFFECT_ANIM_PLAYERLASER + (int)(nFrame % 4));
    pBeam->nLife = 1;
    AddEffectParticle(pWorld, pBeam);
    Kill();
}

void CEffectBomb::Move(CGameWorld*) { MoveRising(); }

void CEffectBomb::Spawn(CGameWorld* pWorld)
{
    if (nFrame % 10 == 0) {
        CEffectBombRingParticle* pRing = new CEffectBombRingParticle(GetPos(), 64, EFFECT_ANIM_PLAYERBOMB1);
        // One degree per frame: the ring of frame 10 gets 655360 / 360 = 1820, the next one 3640.
        pRing->nAngle = (WORD)(nFrame * 65536 / 360);
        pRing->nLife = 60;
        AddEffectParticle(pWorld, pRing);
    }
    if (nFrame % 6 == 0) {
        // Two statements fix which draw goes to x and which to y; as arguments of one call their
        // order would be open.
        float fOffsetX = (float)(crt_rand() % 128 - 64);
        float fOffsetY = (float)(crt_rand() % 128 - 64);
        D3DXVECTOR2 burst(fX + fOffsetX, fY + fOffsetY);
        CEffectBombFlashParticle* pFlash = new CEffectBombFlashParticle(burst, 64, EFFECT_ANIM_PLAYERBOMB2);
        pFlash->nLife = 30;
        AddEffectParticle(pWorld, pFlash);
        for (int i = 0; i < 128; ++i) {
            // Doubled, the draw covers the full turn, unlike the laser's half turn.
            WORD nDir = (WORD)(crt_rand() * 2);
            CEffectBombSparkParticle* pSpark = new CEffectBombSparkParticle(burst, 8, EFFECT_ANIM_SPARK_SHRINK);
            pSpark->fDamping = EFFECT_DAMPED;
            pSpark->nLife = 30;
            float fSpeed = (float)(crt_rand() % 4 + 4);
            pSpark->fVX = Cos16(nDir) * fSpeed;
            pSpark->fVY = Sin16(nDir) * fSpeed;
            AddEffectParticle(pWorld, pSpark);
        }
    }
    // Tested before the increment, so the call at frame 60 still adds a ring and a burst: 7 rings
    // and 11 bursts in all.
    if (nFrame >= 60) {
        Kill();
    }
    ++nFrame;
}

void CEffectBarrier::Move(CGameWorld*) { MoveStandard(); }

void CEffectBarrier::Spawn(CGameWorld* pWorld)
{
    CEffectAfterimageParticle* pImage = new CEffectAfterimageParticle(GetPos(), 8, EFFECT_ANIM_BARRIER);
    pImage->nAngle = nAngle;
    pImage->nLifeStart = 8;
    pImage->nLife = 8;
    // Without damping it moves outward once, then stands while it fades.
    pImage->fDamping = 0.0f;
    // The speed is 12% of the offset from the ship, so a blade 50 units to its right moves 6 units
    // outward. pPlayer must be set here.
    const CGameEntityPlayer* pShip = pWorld->pPlayer;
    pImage->fVX = (fX - pShip->fX) * 0.12f;
    pImage->fVY = (fY - pShip->fY) * 0.12f;
    AddEffectParticle(pWorld, pImage);
    Kill();
}

void CEffectPlayerDamage::Move(CGameWorld*) { MoveStandard(); }

void CEffectPlayerDamage::Spawn(CGameWorld* pWorld)
{
    SpawnMark<CEffectDamageParticle>(pWorld, GetPos(), 4, EFFECT_ANIM_DAMAGE_R, 60);
    Kill();
}

void CEffectScornFull::Move(CGameWorld*) { MoveStandard(); }

void CEffectScornFull::Spawn(CGameWorld* pWorld)
{
    SpawnMark<CEffectSweatParticle>(pWorld, GetPos(), 4, EFFECT_ANIM_SWEAT, 60);
    Kill();
}
