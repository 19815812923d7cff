/*
 * Shows short-lived labels for collected items, a glitter, and a chain counter that replaces
 * itself. NewRisingLabel adds each label to the world and returns it; only the chain keeps the
 * result, in the two globals, so that its next Spawn can kill the old label and digits. Every
 * spawner here finishes in one Spawn call.
 */
#include "world/effects_popup.h"

#include <cstdio>

#include "framework/anim_frames.h"
#include "framework/sine_table.h"
#include "platform/crt/crt_rand.h"
#include "world/effect_particles.h"

// Defined together in this order, so that at exit the digits are released before the label.
CRefPtr<CEffectParticle> g_pChainPopup;
CRefPtrVector g_vecChainDigits;

void ResetChainPopup()
{
    // This only lets go of the references; it does not kill the particles as CEffectChain::Spawn
    // does.
    g_vecChainDigits.Clear();
    g_pChainPopup = nullptr;
}

namespace {

// Labels and numbers rise slowly, slowing further, for 30 frames.
template <class TParticle>
TParticle* NewRisingLabel(CGameWorld* pWorld, const D3DXVECTOR2& pos, const AnimFrameRecord* pFirst)
{
    TParticle* pLabel = new TParticle(pos, 34, pFirst);
    pLabel->fDamping = EFFECT_DAMPED;
    pLabel->nLife = 30;
    pLabel->fVY = -0.1f;
    AddEffectParticle(pWorld, pLabel);
    return pLabel;
}

void SpawnItemPopup(CEffectSpawner* pSpawner, CGameWorld* pWorld, const AnimFrameRecord* pFirst)
{
    NewRisingLabel<CEffectPopupParticle>(pWorld, D3DXVECTOR2(pSpawner->fX, pSpawner->fY - 32.0f), pFirst);
    pSpawner->Kill();
}

} // namespace

void CEffectChain::Move(CGameWorld*) { MoveStandard(); }

void CEffectChain::Spawn(CGameWorld* pWorld)
{
    // Kill comes before Clear, which drops the references needed to reach the old digits.
    for (size_t i = 0; i < g_vecChainDigits.GetSize(); ++i) {
        g_vecChainDigits.Get(i)->Kill();
    }
    g_vecChainDigits.Clear();

    CEffectChainParticle* pLabel =
        NewRisingLabel<CEffectChainParticle>(pWorld, D3DXVECTOR2(fX - 24.0f, fY - 32.0f), &ANIM_CHAIN_0);
    if (!g_pChainPopup.IsNull() && g_pChainPopup->IsAlive()) {
        g_pChainPopup->Kill();
    }
    g_pChainPopup = pLabel;

    char szDigits[16];
    snprintf(szDigits, sizeof(szDigits), "%u", (unsigned)nChain);
    for (int i = 0; szDigits[i] != '\0'; ++i) {
        // Digits stand 12 units apart to the right of the label: 125 puts them at 6, 18 and 30
        // from fX.
        D3DXVECTOR2 pos(fX + (float)(12 * i) + 6.0f, fY - 32.0f);
        g_vecChainDigits.Add(NewRisingLabel<CEffectChainParticle>(pWorld, pos, &ANIM_CHAINNUMBER[szDigits[i] - '0']));
    }
    Kill();
}

void CEffectGetBombItem::Move(CGameWorld*) { MoveStandard(); }
void CEffectGetBombItem::Spawn(CGameWorld* pWorld) { SpawnItemPopup(this, pWorld, &ANIM_GETBOMBITEM_0); }

void CEffectGetLifeItem::Move(CGameWorld*) { MoveStandard(); }
void CEffectGetLifeItem::Spawn(CGameWorld* pWorld) { SpawnItemPopup(this, pWorld, &ANIM_GETLIFEITEM_0); }

void CEffectGetShotItem::Move(CGameWorld*) { MoveStandard(); }
void CEffectGetShotItem::Spawn(CGameWorld* pWorld) { SpawnItemPopup(this, pWorld, &ANIM_GETSHOTITEM_0); }

void CEffectGlitter::Move(CGameWorld*) { MoveStandard(); }

void CEffectGlitter::Spawn(CGameWorld* pWorld)
{
    CEffectGlitterParticle* pGlitter = new CEffectGlitterParticle(GetPos(), 4, EFFECT_ANIM_FULL_END);
    pGlitter->nLife = 30;
    // A raw draw covers half a turn, so fVY is never negative and the glitter starts level or
    // downward at speed 1.
    WORD nDir = (WORD)crt_rand();
    pGlitter->fVX = Cos16(nDir);
    pGlitter->fVY = Sin16(nDir);
    AddEffectParticle(pWorld, pGlitter);
    Kill();
}
