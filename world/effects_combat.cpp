/*
 * Turns a spawner's position into short-lived particles, each set up in full before it goes to
 * AddEffectParticle. The plain explosion and the shot hit finish in one Spawn call and kill
 * themselves. The boss explosion and the score spread their output over many calls, counted in
 * nFrame, which Spawn itself advances.
 */
#include "world/effects_combat.h"

#include <cstdio>
#include <cstring>

#include "framework/anim_frames.h"
#include "framework/sine_table.h"
#include "platform/crt/crt_rand.h"
#include "world/effect_particles.h"

namespace {

// Sparks fly out at an even angle of a full turn, and each slows by its own damping.
template <class TSpark>
void SpawnSparks(CGameWorld* pWorld, const D3DXVECTOR2& pos, int nCount, float fSpeed)
{
    for (int i = 0; i < nCount; ++i) {
        TSpark* pSpark = new TSpark(pos, 4, EFFECT_ANIM_EXPLOSION);
        // Lives run from 30 to 59 frames by index, so a burst thins out instead of vanishing at
        // once.
        pSpark->nLife = i % 30 + 30;
        // rand() gives 0 to 32767, so doubling spreads the angle over the full 16-bit turn.
        WORD nDir = (WORD)(crt_rand() * 2);
        pSpark->fDamping = 0.5f + 0.11f * (float)(crt_rand() % 5);
        pSpark->fVX = Cos16(nDir) * fSpeed;
        pSpark->fVY = Sin16(nDir) * fSpeed;
        pSpark->fAY = -0.1f;
        AddEffectParticle(pWorld, pSpark);
    }
}

// A ring of one of three shapes; the value drawn after its angle goes unused.
void SpawnRing(CGameWorld* pWorld, const D3DXVECTOR2& pos, float fGrowScale)
{
    // An r of 0, 1 or 2 gives growth of 3 by 9, 6 by 6 or 9 by 3, times the scale.
    int r = crt_rand() % 3;
    CEffectRingParticle* pRing = new CEffectRingParticle(pos, 4, EFFECT_ANIM_RING_1);
    pRing->fGrowW = (float)(3 * r + 3) * fGrowScale;
    pRing->fGrowH = (float)(9 - 3 * r) * fGrowScale;
    pRing->nLifeStart = 15;
    pRing->nLife = 15;
    pRing->nAngle = (WORD)crt_rand();
    // This draw still advances the generator, so removing it would shift the random values drawn
    // later.
    crt_rand();
    AddEffectParticle(pWorld, pRing);
}

} // namespace

void CEffectExplosion::Move(CGameWorld*) { MoveStill(); }

void CEffectExplosion::Spawn(CGameWorld* pWorld)
{
    D3DXVECTOR2 pos = GetPos();
    SpawnSparks<CEffectSparkParticle>(pWorld, pos, 64, 5.0f);
    SpawnRing(pWorld, pos, 1.0f);
    SpawnRing(pWorld, pos, 1.0f);
    Kill();
}

void CEffectBossExplosion::Move(CGameWorld*) { MoveStill(); }

void CEffectBossExplosion::Spawn(CGameWorld* pWorld)
{
    D3DXVECTOR2 pos = GetPos();
    if (nFrame == 1) {
        SpawnSparks<CEffectBossSparkParticle>(pWorld, pos, 128, 40.0f);
    }
    SpawnRing(pWorld, pos, 4.0f);
    ++nFrame;
    // Tested after the increment, so the call that starts at 29 still adds its ring.
    if (nFrame == 30) {
        Kill();
    }
}

void CEffectScore::Move(CGameWorld*) { MoveStill(); }

void CEffectScore::Spawn(CGameWorld* pWorld)
{
    if (nFrame % 6 == 0) {
        char szDigits[16];
        snprintf(szDigits, sizeof(szDigits), "%u", (unsigned)nScore);
        DWORD n = (DWORD)strlen(szDigits);
        DWORD k = nFrame / 6;
        if (k < n) {
            // n / 2 is a whole number: 3 digits land at -24, 0 and 24, but 4 land at -48, -24, 0
            // and 24.
            D3DXVECTOR2 pos(fX - (float)(n / 2) * 24.0f + (float)k * 24.0f, fY - 32.0f);
            CEffectScoreDigitParticle* pDigit = new CEffectScoreDigitParticle(pos, 34, &ANIM_NUMBER[szDigits[k] - '0']);
            pDigit->fDamping = EFFECT_DAMPED;
            pDigit->nLife = 30;
            pDigit->fVY = -0.1f;
            AddEffectParticle(pWorld, pDigit);
        }
        // A score of 0 still prints one digit, so n - 1 cannot wrap; 1234 ends at frame 18.
        if (k == n - 1) {
            Kill();
        }
    }
    ++nFrame;
}

void CEffectShotHit::Move(CGameWorld*) { MoveStandard(); }

void CEffectShotHit::Spawn(CGameWorld* pWorld)
{
    D3DXVECTOR2 pos = GetPos();
    for (int i = 0; i < 6; ++i) {
        CEffectHitSparkParticle* pSpark =
            new CEffectHitSparkParticle(pos, 4, i < 3 ? EFFECT_ANIM_PARTICLE_1_1 : EFFECT_ANIM_PARTICLE_1_1 + 1);
        pSpark->fDamping = EFFECT_DAMPED;
        pSpark->nLife = 30;
        WORD nDir = (WORD)((crt_rand() % 8192) * 8);
        pSpark->fVX = Sin16(nDir) * 1.5f;
        // Vertical speed runs from -3.5 to 0.5, so most sparks fly up.
        pSpark->fVY = Cos16(nDir) * 2.0f - 1.5f;
        AddEffectParticle(pWorld, pSpark);
    }
    Kill();
}
