// The particle kinds of the effects: each differs only in how it draws itself (texture,
// blend mode, size and colour); all move by the common damped motion.
#pragma once

#include "world/effect_object.h"

// Chain label and digits.
class CEffectChainParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

// Explosion sparks.
class CEffectSparkParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

// Boss explosion sparks: a new colour at every draw, which takes one rand() value.
class CEffectBossSparkParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

// Explosion rings: grow by (fGrowW, fGrowH) a frame and fade over nLifeStart frames.
class CEffectRingParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;

    float fGrowW = 0.0f;
    float fGrowH = 0.0f;
    DWORD nLifeStart = 1;
    WORD nAngle = 0;
};

// Item popups: grow as they age.
class CEffectPopupParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

class CEffectGlitterParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

// Score digits: grow like the popups while they fade.
class CEffectScoreDigitParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

class CEffectBombRingParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;

    WORD nAngle = 0;
};

class CEffectBombFlashParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

class CEffectBombSparkParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

class CEffectHitSparkParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

// Drawn beside the ship wherever it moves, not where the particle is.
class CEffectDamageParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

// Shot and laser flashes.
class CEffectFlashParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

class CEffectTrailParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

// The laser's visible sprite, one frame long.
class CEffectBeamParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};

class CEffectAfterimageParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;

    DWORD nLifeStart = 1;
    WORD nAngle = 0;
};

// Drawn on the ship wherever it moves.
class CEffectSweatParticle : public CEffectParticle {
public:
    using CEffectParticle::CEffectParticle;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
};
