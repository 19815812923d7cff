// The effects of combat: explosions, score numbers and the sparks of a shot's hit.
#pragma once

#include "world/effect_object.h"

class CEffectExplosion : public CEffectSpawner {
public:
    explicit CEffectExplosion(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

// A ring every frame for 30 frames, the burst of sparks in the second.
class CEffectBossExplosion : public CEffectSpawner {
public:
    explicit CEffectBossExplosion(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};

// The points of a destroyed entity, one digit every 6 frames, centred on the spawner.
class CEffectScore : public CEffectSpawner {
public:
    CEffectScore(const D3DXVECTOR2& pos, DWORD nPoints) : CEffectSpawner(pos), nScore(nPoints) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;

    DWORD nScore;
};

class CEffectShotHit : public CEffectSpawner {
public:
    explicit CEffectShotHit(const D3DXVECTOR2& pos) : CEffectSpawner(pos) {}
    void Move(CGameWorld* pWorld) override;
    void Spawn(CGameWorld* pWorld) override;
};
