/*
 * Moves, times and draws what the ship fires. AddPlayerBullet and AddPlayerWeapon enter a new
 * object in the world's lists; after that Move shifts it, Act spawns effects or counts its life,
 * and Draw fills the caller's quad from the integer position. Shots and the laser end through
 * Strike when they hit, while the bomb and the barrier pass through hits and end by frame count.
 * The move of each also applies the test for leaving the field.
 */
#include "world/player_weapons.h"

#include "framework/anim_frames.h"
#include "framework/sine_table.h"
#include "framework/sprite_records.h"
#include "world/effect_object.h"
#include "world/effects_combat.h"
#include "world/effects_player.h"
#include "world/game_world.h"
#include "world/player.h"

#define PLAYER_BULLET_Z 0.0107421875f
#define PLAYER_WEAPON_Z 0.0126953125f
#define NO_SPECULAR 0xFF000000
#define TEXTURE_PLAYERSHOT 33
#define TEXTURE_PLAYERBOMB 34
// Frames a bomb acts before it dies, and a blade.
#define BOMB_LIFE 60
#define BARRIER_LIFE 1

namespace {

struct ShotKind {
    const SpriteRecord* pSprite;
    float fWidth, fHeight;
};

const ShotKind SHOT_KINDS[PLAYER_SHOT_KIND_COUNT] = {
    {&SPR_PLAYERBULLET[0], 48.0f, 16.0f},    {&SPR_PLAYERBULLET[1], 48.0f, 16.0f},
    {&SPR_PLAYERBULLET[2], 48.0f, 16.0f},    {&SPR_PLAYERBULLETSUB[0], 16.0f, 16.0f},
    {&SPR_PLAYERBULLETSUB[1], 16.0f, 16.0f},
};

// Field to screen: x is offset by FIELD_SCREEN_X and the view scroll, y is used unchanged. A
// scroll of 20 draws everything 20 further left.
D3DXVECTOR2 ScreenCentre(const CGameObject* pObject, const CGameWorld* pWorld)
{
    return D3DXVECTOR2((float)FIELD_SCREEN_X - pWorld->fScrollX + (float)pObject->nX, (float)pObject->nY);
}

} // namespace

void AddPlayerBullet(CGameWorld* pWorld, CGameEntityPlayerBullet* pBullet)
{
    pWorld->objectList.Add(CRefPtr<CGameObject>(pBullet));
    pWorld->ehPlayerBullet.Add(pBullet);
}

void AddPlayerWeapon(CGameWorld* pWorld, CGameEntityPlayerWeapon* pWeapon)
{
    pWorld->objectList.Add(CRefPtr<CGameObject>(pWeapon));
    pWorld->ehPlayerBomb.Add(pWeapon);
}

void CGameEntityPlayerBullet::Strike(CGameWorld* pWorld)
{
    AddEffectSpawner(pWorld, new CEffectShotHit(GetPos()));
    Kill();
}

void CGameEntityPlayerWeapon::Rise(LONG nStartSize)
{
    nPrevX = nX;
    nPrevY = nY;
    fY -= 1.0f;
    // Worked out afresh from the start size, not stepped down, so it depends on Act advancing
    // nFrame: a bomb at frame 30 has size 360 - 30 = 330.
    nSize = nStartSize - (LONG)nFrame;
    UpdateIntPos();
    KillOutsideField();
}

CGameEntityPlayerShot::CGameEntityPlayerShot(const D3DXVECTOR2& pos, DWORD nKind, WORD nAngle, float fSpeed, LONG nSize,
                                             LONG nDamage)
    : CGameEntityPlayerBullet(pos, nAngle, fSpeed, nSize, nDamage), nKind(nKind)
{
}

void CGameEntityPlayerShot::Move(CGameWorld*)
{
    nPrevX = nX;
    nPrevY = nY;
    // Sine drives x and cosine y, so angle 0 heads down the field and 32768, half of the 65536
    // turn, heads straight up.
    fX += Sin16(nAngle) * fSpeed;
    fY += Cos16(nAngle) * fSpeed;
    ++nFrame;
    UpdateIntPos();
    KillOutsideField();
}

void CGameEntityPlayerShot::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // nKind must be below PLAYER_SHOT_KIND_COUNT, as it indexes the table directly.
    const ShotKind& kind = SHOT_KINDS[nKind];
    MakeQuad(ScreenCentre(this, pWorld), D3DXVECTOR2(kind.fWidth, kind.fHeight), PLAYER_BULLET_Z, 1.0f, 0xFFFFFFFF,
             NO_SPECULAR, kind.pSprite, pQuad->aVertex);
}

void CGameEntityPlayerShot::Hit(LONG, CGameWorld* pWorld) { Strike(pWorld); }

CGameEntityPlayerLaser::CGameEntityPlayerLaser(const D3DXVECTOR2& pos, WORD nAngle, float fSpeed, LONG nSize,
                                               LONG nDamage, DWORD nPhase)
    : CGameEntityPlayerBullet(pos, nAngle, fSpeed, nSize, nDamage)
{
    // Sixteen phases make one cycle: the low two bits pick the step and the next two the record.
    // Phase 13 gives step 1 of record 3.
    animLaser.nFrame = nPhase & 3;
    animLaser.pFrame = &ANIM_PLAYERLASER1[(nPhase >> 2) & 3];
}

void CGameEntityPlayerLaser::Move(CGameWorld* pWorld)
{
    nPrevX = nX;
    nPrevY = nY;
    // x is copied from the ship on every move, so the whole beam swings with it and nAngle matters
    // only for y.
    fX = pWorld->pPlayer->fX;
    fY += Cos16(nAngle) * fSpeed;
    ++nFrame;
    UpdateIntPos();
    KillOutsideField();
}

void CGameEntityPlayerLaser::Act(CGameWorld* pWorld)
{
    AddEffectSpawner(pWorld, new CEffectLaserTrail(GetPos()));
    StepAnimation(&animLaser);
}

// Its vertex alpha is 0: what shows of the laser is the trail's beam.
void CGameEntityPlayerLaser::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    D3DXVECTOR2 size(animLaser.pFrame->fWidth, animLaser.pFrame->fHeight);
    MakeRotatedAnimQuad(ScreenCentre(this, pWorld), size, 0, PLAYER_BULLET_Z, 1.0f, 0x00FFFFFF, NO_SPECULAR, &animLaser,
                        pQuad->aVertex);
}

void CGameEntityPlayerLaser::Hit(LONG, CGameWorld* pWorld) { Strike(pWorld); }

CGameEntityPlayerBomb::CGameEntityPlayerBomb(const D3DXVECTOR2& pos) : CGameEntityPlayerWeapon(pos, 360) {}

void CGameEntityPlayerBomb::Move(CGameWorld*) { Rise(360); }

void CGameEntityPlayerBomb::Act(CGameWorld* pWorld)
{
    if (nFrame == 0) {
        AddEffectSpawner(pWorld, new CEffectBomb(GetPos()));
    }
    // nFrame is 0 on the first Act, so the 61st is the one that kills.
    if (nFrame >= BOMB_LIFE) {
        Kill();
    }
    ++nFrame;
}

// Turns a degree a frame and fades out over its life.
void CGameEntityPlayerBomb::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // Bomb and barrier share a list but not a texture, so each quad names its own.
    pQuad->nTexture = TEXTURE_PLAYERBOMB;
    // At frame 30 this is 255 - 127 = 128, and at frame 60 it reaches 0.
    DWORD nAlpha = 255 - nFrame * 255 / BOMB_LIFE;
    MakeRotatedQuad(ScreenCentre(this, pWorld), D3DXVECTOR2((float)nSize, (float)nSize), (WORD)(nFrame * 65536 / 360),
                    PLAYER_WEAPON_Z, 1.0f, (nAlpha << 24) | 0xFFFFFF, NO_SPECULAR, &SPR_PLAYERBOMB, pQuad->aVertex);
}

CGameEntityPlayerBarrier::CGameEntityPlayerBarrier(const D3DXVECTOR2& pos, WORD nAngle)
    : CGameEntityPlayerWeapon(pos, 64), nAngle(nAngle)
{
}

void CGameEntityPlayerBarrier::Move(CGameWorld*) { Rise(64); }

void CGameEntityPlayerBarrier::Act(CGameWorld* pWorld)
{
    // Act sees nFrame 0, then 1 and kills, so a blade that stays in the field spawns two effects.
    AddEffectSpawner(pWorld, new CEffectBarrier(GetPos(), nAngle));
    if (nFrame >= BARRIER_LIFE) {
        Kill();
    }
    ++nFrame;
}

void CGameEntityPlayerBarrier::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    pQuad->nTexture = TEXTURE_PLAYERSHOT;
    MakeRotatedQuad(ScreenCentre(this, pWorld), D3DXVECTOR2(64.0f, 32.0f), nAngle, PLAYER_WEAPON_Z, 1.0f, 0xFFFFFFFF,
                    NO_SPECULAR, &SPR_BARRIER1_0, pQuad->aVertex);
}
