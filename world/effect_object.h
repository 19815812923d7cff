// Effects: invisible spawners that make particles, and the particles that the particle
// pass draws.
#pragma once

#include "framework/anim_frames.h"
#include "framework/sprite.h"
#include "world/game_object.h"

class CEffectSpawner : public CGameObject {
public:
    explicit CEffectSpawner(const D3DXVECTOR2& pos) : CGameObject(pos, 1) {}

    virtual void Spawn(CGameWorld* pWorld) = 0;

protected:
    // The moves the spawners choose from. A still spawner counts nFrame in its Spawn; a
    // rising one goes up one unit a frame with the bomb.
    void MoveStandard();
    void MoveStill();
    void MoveRising();
};

class CEffectParticle : public CGameObject {
public:
    CEffectParticle(const D3DXVECTOR2& pos, LONG nSize, const AnimFrameRecord* pFirstFrame)
        : CGameObject(pos, nSize), anim{0, pFirstFrame}, fVX(0.0f), fVY(0.0f), fAX(0.0f), fAY(0.0f), fDamping(1.0f),
          nLife(0)
    {
    }
    // The first frame as an index into EFFECT_ANIM_TABLE.
    CEffectParticle(const D3DXVECTOR2& pos, LONG nSize, DWORD nAnimIndex)
        : CEffectParticle(pos, nSize, &EFFECT_ANIM_TABLE[nAnimIndex])
    {
    }

    // The same damped motion and countdown for every kind of particle.
    void Move(CGameWorld* pWorld) override;
    virtual void Draw(CGameWorld* pWorld, EntityQuad* pQuad) = 0;

    AnimCursor anim;
    float fVX, fVY;
    float fAX, fAY;
    float fDamping;
    DWORD nLife;
};

// Damped particles keep 99 percent of their speed from frame to frame.
const float EFFECT_DAMPED = 0.99f;

// Every creator adds to the master list first, then to the kind's list.
void AddEffectSpawner(CGameWorld* pWorld, CEffectSpawner* pSpawner);
void AddEffectParticle(CGameWorld* pWorld, CEffectParticle* pParticle);
