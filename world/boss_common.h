// What bosses and their options share: the glide onto a target and the draw of a held
// animation frame.
#pragma once

#include "framework/sprite.h"
#include "world/game_object.h"

// The texture sheet of every boss, option and satellite.
const int BOSS_TEXTURE_SLOT = 42;

// One step toward the target: snaps onto it when the step would reach past it.
void StepToTarget(CGameObject* pObject, int nTargetX, int nTargetY, float fSpeed);

// Advances the cursor (only drawn frames animate) and fills the quad with its frame.
void DrawAnimatedEntity(const CGameEntity* pEntity, CGameWorld* pWorld, AnimCursor* pCursor, EntityQuad* pQuad);

// A sprite at the entity's place, z 1/128, opaque on the boss sheet unless told otherwise.
void DrawBossSprite(const CGameEntity* pEntity, CGameWorld* pWorld, const SpriteRecord* pSprite,
                    const D3DXVECTOR2& size, DWORD nDiffuse, EntityQuad* pQuad);
