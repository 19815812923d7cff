// The pop-ups of collected items, the key chain's counter and the items' glitter.
#pragma once

#include "world/effect_object.h"
#include "world/ref_ptr_vector.h"

// The chain counter on screen: its label and its digits. They outlive every world, so
// that a new chain always removes the previous one at once.
extern CRefPtr<CEffectParticle> g_pChainPopup;
extern CRefPtrVector g_vecChainDigits;
// Empties both; for tests that need a program without a chain shown.
void ResetChainPopup();

class CEffectChain : public CEffectSpawner {
public:
    CEffectChain(const D3DXVECTOR2& pos, DWORD nCount) : CEffectSpawner(pos), nChain(nCount) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;

    DWORD nChain;
};

class CEffectGetBombItem : public CEffectSpawner {
public:
    explicit CEffectGetBombItem(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

class CEffectGetLifeItem : public CEffectSpawner {
public:
    explicit CEffectGetLifeItem(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

class CEffectGetShotItem : public CEffectSpawner {
public:
    explicit CEffectGetShotItem(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

class CEffectGlitter : public CEffectSpawner {
public:
    explicit CEffectGlitter(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};
