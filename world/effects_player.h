// The effects that the ship and its weapons start: muzzle and laser flashes, the laser's
// trail and beam, the bomb's glow, the barrier's afterimages, the damage and sweat marks.
#pragma once

#include "world/effect_object.h"

class CEffectShotFlash : public CEffectSpawner {
public:
    explicit CEffectShotFlash(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

class CEffectLaserFlash : public CEffectSpawner {
public:
    explicit CEffectLaserFlash(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

class CEffectLaserTrail : public CEffectSpawner {
public:
    explicit CEffectLaserTrail(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

// Rises with the bomb for 61 frames.
class CEffectBomb : public CEffectSpawner {
public:
    explicit CEffectBomb(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

class CEffectBarrier : public CEffectSpawner {
public:
    CEffectBarrier(const D3DXVECTOR2& pos, WORD nBladeAngle) : CEffectSpawner(pos), nAngle(nBladeAngle) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;

    WORD nAngle;
};

class CEffectPlayerDamage : public CEffectSpawner {
public:
    explicit CEffectPlayerDamage(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

class CEffectScornFull : public CEffectSpawner {
public:
    explicit CEffectScornFull(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};
