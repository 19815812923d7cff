// Items: dropped by enemies and bosses, collected by the player.
#pragma once

#include "world/game_object.h"

class CGameEntityItem : public CGameObject {
public:
    CGameEntityItem(const D3DXVECTOR2& pos, LONG nSize, BYTE bMagnet) : CGameObject(pos, nSize), bMagnet(bMagnet) {}

    virtual void Act(CGameWorld* pWorld) = 0;
    virtual void Draw(CGameWorld* pWorld, EntityQuad* pQuad) = 0;
    virtual void Collect(CGameWorld* pWorld) = 0;
    virtual void Sparkle(CGameWorld* pWorld) = 0;

    BYTE bMagnet;
};
