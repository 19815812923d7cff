// A boss's satellites: entities of their own on the enemy list, held in their boss's
// option list, whose index is what the boss script addresses them by.
#pragma once

#include "framework/sprite.h"
#include "world/fire_info.h"
#include "world/game_object.h"

// Overrides the same per-frame and damage virtuals as other entities, so code that walks entities
// needs no case for options. The two classes derived directly from it inherit Move and Fire and
// replace drawing, damage and score.
class CGameEntityOption : public CGameEntity {
public:
    CGameEntityOption(const D3DXVECTOR2& pos, CGameWorld* pWorld, const FireInfoPack* pPack, int nSize, DWORD nLife,
                      BYTE bGround);
    ~CGameEntityOption() override;

    void Move(CGameWorld* pWorld) override;
    void Fire(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;
    DWORD GetScore() override;

    void SetTargetPos(int x, int y);
    void SetMoveSpeed(float fSpeed);
    void SetFireEnable(BYTE bEnable);

    // A raw pointer to const: the option cannot change the pack through it and several options can
    // point at one, so the pack must stay valid for as long as it is used here.
    const FireInfoPack* pFireInfoPack;
    int nTargetX, nTargetY;
    float fMoveSpeed;
    BYTE bFireEnable;

protected:
    // The damage of every option but the base one: no drop.
    void DamagePlain(LONG nAmount, LONG nKind, CGameWorld* pWorld);
};

class CGameEntityPirrowOption : public CGameEntityOption {
public:
    // Takes no pack, size or life, so the constructor itself has to supply them to the base class.
    CGameEntityPirrowOption(const D3DXVECTOR2& pos, CGameWorld* pWorld);
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;
    DWORD GetScore() override;
};

// An option drawn from a table of held frames, one per form.
class CGameEntityAnimatedOption : public CGameEntityOption {
public:
    CGameEntityAnimatedOption(const D3DXVECTOR2& pos, CGameWorld* pWorld, const FireInfoPack* pPack, DWORD nLife,
                              DWORD nScore, const AnimFrameRecord* const* ppForms, DWORD nForms, bool bSwitchable);
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;
    DWORD GetScore() override;
    void SetValue(DWORD nValue) override;

    // Held per option, so two options that share a table of frames can be at different points of
    // it.
    AnimCursor animCursor;

private:
    DWORD nScore;
    // An array of nForms pointers. Its length is not part of the type, so the two fields belong
    // together: with nForms 3 the valid indexes are 0, 1 and 2.
    const AnimFrameRecord* const* ppForms;
    DWORD nForms;
    bool bSwitchable;
};

// Adds only a constructor, as do the six classes below: drawing, damage and score are inherited
// from the animated base.
class CGameEntityNemraOption : public CGameEntityAnimatedOption {
public:
    CGameEntityNemraOption(const D3DXVECTOR2& pos, CGameWorld* pWorld);
};

class CGameEntitySmallJinkleOption : public CGameEntityAnimatedOption {
public:
    CGameEntitySmallJinkleOption(const D3DXVECTOR2& pos, CGameWorld* pWorld);
};

class CGameEntitySmallBreskaOption : public CGameEntityAnimatedOption {
public:
    CGameEntitySmallBreskaOption(const D3DXVECTOR2& pos, CGameWorld* pWorld);
};

class CGameEntityJinkleOption : public CGameEntityAnimatedOption {
public:
    CGameEntityJinkleOption(const D3DXVECTOR2& pos, CGameWorld* pWorld);
};

class CGameEntityBreskaOption : public CGameEntityAnimatedOption {
public:
    CGameEntityBreskaOption(const D3DXVECTOR2& pos, CGameWorld* pWorld);
};

class CGameEntityCorvelleOption : public CGameEntityAnimatedOption {
public:
    CGameEntityCorvelleOption(const D3DXVECTOR2& pos, CGameWorld* pWorld);
};

class CGameEntityDawselOption : public CGameEntityAnimatedOption {
public:
    CGameEntityDawselOption(const D3DXVECTOR2& pos, CGameWorld* pWorld);
};
