#include "world/effect_object.h"

#include "world/game_world.h"

void AddEffectSpawner(CGameWorld* pWorld, CEffectSpawner* pSpawner)
{
    pWorld->objectList.Add(CRefPtr<CGameObject>(pSpawner));
    pWorld->ehEffectSpawner.Add(pSpawner);
}

void AddEffectParticle(CGameWorld* pWorld, CEffectParticle* pParticle)
{
    pWorld->objectList.Add(CRefPtr<CGameObject>(pParticle));
    pWorld->ehEffectParticle.Add(pParticle);
}

void CEffectSpawner::MoveStandard()
{
    MoveStill();
    ++nFrame;
}

void CEffectSpawner::MoveStill()
{
    nPrevX = nX;
    nPrevY = nY;
    UpdateIntPos();
    // Size 1 gives a bound of 0: a spawner above or left of the field dies at once,
    // though it still spawns in this frame.
    KillOutsideField();
}

void CEffectSpawner::MoveRising()
{
    fY -= 1.0f;
    MoveStill();
}

// The previous position is taken between the two axes, as it always was.
void CEffectParticle::Move(CGameWorld*)
{
    fX += fVX;
    nPrevX = nX;
    nPrevY = nY;
    fY += fVY;
    fVX = (fVX + fAX) * fDamping;
    fVY = (fVY + fAY) * fDamping;
    --nLife;
    if (nLife == 0) {
        Kill();
    }
    StepAnimation(&anim);
    UpdateIntPos();
    KillOutsideField();
    ++nFrame;
}
