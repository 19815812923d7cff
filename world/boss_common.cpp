/*
 * Holds the movement step and the quad filling that bosses and their options share. StepToTarget
 * changes only the float position, while the draw functions place their quads from the integer
 * one, so callers update the integer position in between.
 */
#include "world/boss_common.h"

#include "world/game_world.h"

void StepToTarget(CGameObject* pObject, int nTargetX, int nTargetY, float fSpeed)
{
    D3DXVECTOR2 d((float)nTargetX - pObject->fX, (float)nTargetY - pObject->fY);
    // Squared lengths avoid a square root. With the target 5 units away, speed 6 snaps (36 > 25),
    // while speed 5 takes the normal step.
    if (fSpeed * fSpeed > d.x * d.x + d.y * d.y) {
        pObject->fX = (float)nTargetX;
        pObject->fY = (float)nTargetY;
        return;
    }
    D3DXVECTOR2 unit;
    D3DXVec2Normalize(&unit, &d);
    pObject->fX += unit.x * fSpeed;
    pObject->fY += unit.y * fSpeed;
}

namespace {

D3DXVECTOR2 ScreenPos(const CGameEntity* pEntity, CGameWorld* pWorld)
{
    return D3DXVECTOR2(140.0f - pWorld->fScrollX + (float)pEntity->nX, (float)pEntity->nY);
}

} // namespace

void DrawAnimatedEntity(const CGameEntity* pEntity, CGameWorld* pWorld, AnimCursor* pCursor, EntityQuad* pQuad)
{
    // Comes first because it may change pFrame, and the size below must belong to the frame being
    // drawn.
    StepAnimation(pCursor);
    D3DXVECTOR2 size(pCursor->pFrame->fWidth, pCursor->pFrame->fHeight);
    MakeRotatedAnimQuad(ScreenPos(pEntity, pWorld), size, 0, 1.0f / 128.0f, 1.0f, 0xFFFFFFFF,
                        pEntity->bFlash ? 0xFFFFFF00 : 0xFF000000, pCursor, pQuad->aVertex);
    pQuad->nTexture = BOSS_TEXTURE_SLOT;
    pQuad->nBlend = BLEND_OPAQUE;
}

void DrawBossSprite(const CGameEntity* pEntity, CGameWorld* pWorld, const SpriteRecord* pSprite,
                    const D3DXVECTOR2& size, DWORD nDiffuse, EntityQuad* pQuad)
{
    MakeQuad(ScreenPos(pEntity, pWorld), size, 1.0f / 128.0f, 1.0f, nDiffuse, pEntity->bFlash ? 0xFFFFFFFF : 0xFF000000,
             pSprite, pQuad->aVertex);
    pQuad->nTexture = BOSS_TEXTURE_SLOT;
    pQuad->nBlend = BLEND_OPAQUE;
}
