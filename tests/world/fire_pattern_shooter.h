// A shooter for the pattern tests: it stands still and fires every record of its pack
// once per frame with its own frame counter, as the game's shooters do.
#pragma once

#include "world/fire_info.h"
#include "world/fire_pattern.h"
#include "world/game_object.h"

class CTestShooter : public CGameEntity {
public:
    CTestShooter(const D3DXVECTOR2& pos, const FireInfoPack* pPack) : CGameEntity(pos, 32, 100, 0), pPack(pPack) {}

    void Move(CGameWorld*) override
    {
        nPrevX = nX;
        nPrevY = nY;
    }
    void Fire(CGameWorld* pWorld) override
    {
        for (const FireInfo& info : pPack->aInfo) {
            ProcessFireInfo(this, nFrame, info, pWorld);
        }
        ++nFrame;
    }
    void Draw(CGameWorld*, EntityQuad*) override {}
    void Damage(LONG, LONG, CGameWorld*) override {}
    DWORD GetScore() override { return 0; }

    const FireInfoPack* pPack;
};
