// Items: dropped by enemies and bosses, collected by the player.
#pragma once

#include "framework/sprite.h"
#include "world/game_object.h"

class CGameEntityItem : public CGameObject {
public:
    CGameEntityItem(const D3DXVECTOR2& pos, LONG nSize, BYTE bMagnet) : CGameObject(pos, nSize), bMagnet(bMagnet) {}

    // Sparkles; the orb first cycles its colour.
    virtual void Act(CGameWorld* pWorld);
    virtual void Draw(CGameWorld* pWorld, EntityQuad* pQuad) = 0;
    virtual void Collect(CGameWorld* pWorld) = 0;
    // A glitter every third frame, near the centre.
    virtual void Sparkle(CGameWorld* pWorld);

    BYTE bMagnet;

protected:
    // The magnet's flight to the ship, 8 units a frame.
    void MoveToPlayer(CGameWorld* pWorld);
    // Every Move starts here: false when the magnet moved the item instead.
    bool BeginMove(CGameWorld* pWorld);
    void MoveBounce(CGameWorld* pWorld, DWORD* pDir);
    void DrawItem(CGameWorld* pWorld, EntityQuad* pQuad, const SpriteRecord* pSprite, DWORD nDiffuse);
};

// Bouncing items (the fruit drink, the heart, the sakura and the orb) turn at the edges of
// the view for their first 3600 frames, then fly on out of the field.
class CGameEntityItemFruitDrink : public CGameEntityItem {
public:
    CGameEntityItemFruitDrink(const D3DXVECTOR2& pos, BYTE bToPlayer);
    void Move(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Collect(CGameWorld* pWorld) override;

    DWORD nDir;
};

class CGameEntityItemHeart : public CGameEntityItem {
public:
    CGameEntityItemHeart(const D3DXVECTOR2& pos, BYTE bToPlayer);
    void Move(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Collect(CGameWorld* pWorld) override;

    DWORD nDir;
};

// Falls from rest, faster every frame.
class CGameEntityItemScorn : public CGameEntityItem {
public:
    CGameEntityItemScorn(const D3DXVECTOR2& pos, DWORD nItemKind, BYTE bToPlayer);
    void Move(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Collect(CGameWorld* pWorld) override;

    float fVy;
    // 0 small, other values large.
    DWORD nKind;
};

class CGameEntityItemSakura : public CGameEntityItem {
public:
    CGameEntityItemSakura(const D3DXVECTOR2& pos, BYTE bToPlayer);
    void Move(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Collect(CGameWorld* pWorld) override;

    DWORD nDir;
};

// Falls like the scorn, with a sideways speed; one that drops off the field ends the chain.
class CGameEntityItemKey : public CGameEntityItem {
public:
    CGameEntityItemKey(const D3DXVECTOR2& pos, DWORD nItemKind, float fSpeedX, float fSpeedY, BYTE bToPlayer);
    void Move(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Collect(CGameWorld* pWorld) override;

    // 0 small, other values large.
    DWORD nKind;
    float fVx;
    float fVy;
};

// Cycles green, red, blue, one colour a second.
class CGameEntityItemOrb : public CGameEntityItem {
public:
    CGameEntityItemOrb(const D3DXVECTOR2& pos, DWORD nStartColor, BYTE bToPlayer);
    void Move(CGameWorld* pWorld) override;
    void Act(CGameWorld* pWorld) override;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Collect(CGameWorld* pWorld) override;

    DWORD nDir;
    // 0 green, 1 red, 2 blue.
    DWORD nColor;
};
