/*
 * Turns each particle into one textured quad, with a colour that is fixed, random or taken from
 * its age, and sets the texture and blend mode to go with it. Most kinds go through DrawAnim;
 * those that need rotation, another depth, their own specular or the ship's position build the
 * quad themselves. Nothing here changes a particle: the fades follow nLife and nFrame, which Move
 * advances.
 */
#include "world/effect_particles.h"

#include "framework/int_math.h"
#include "platform/crt/crt_rand.h"
#include "world/game_world.h"
#include "world/player.h"

namespace {

const int TEX_SHOT = 33;
const int TEX_BOMB = 34;
const float Z_EFFECT = 0.005859375f;
const float Z_BEAM = 0.0107421875f;
const DWORD SPECULAR_NONE = 0xFF000000;

// Expects nAlpha up to 255 and a colour with a clear top byte; 256 would be shifted out and leave
// alpha 0. 128 with 0x8080FF gives 0x808080FF.
DWORD AlphaColor(DWORD nAlpha, DWORD nColor) { return (nAlpha << 24) + nColor; }

// With fScrollX at 20, an nX of 100 lands at 220. Only x is scrolled.
D3DXVECTOR2 ScreenPos(const CGameWorld* pWorld, int nX, int nY)
{
    return D3DXVECTOR2(140.0f - pWorld->fScrollX + (float)nX, (float)nY);
}

D3DXVECTOR2 FrameSize(const AnimCursor& anim) { return D3DXVECTOR2(anim.pFrame->fWidth, anim.pFrame->fHeight); }

// Item popups and score digits grow from 1.0 to 3.9 times their size over 30 frames.
D3DXVECTOR2 GrownSize(const AnimCursor& anim, DWORD nLife)
{
    // The cast keeps the difference signed, so a life of 31 gives 0.9 and does not wrap.
    float fScale = 1.0f + (float)(30 - (int)nLife) * 0.1f;
    return FrameSize(anim) * fScale;
}

void SetTarget(EntityQuad* pQuad, int nTexture, int nBlend)
{
    pQuad->nTexture = nTexture;
    pQuad->nBlend = nBlend;
}

// The common case: an unrotated sprite at the particle, black specular, the effects' depth.
void DrawAnim(const CEffectParticle* pParticle, CGameWorld* pWorld, EntityQuad* pQuad, const D3DXVECTOR2& size,
              DWORD nDiffuse, int nTexture, int nBlend)
{
    MakeAnimQuad(ScreenPos(pWorld, pParticle->nX, pParticle->nY), size, Z_EFFECT, 1.0f, nDiffuse, SPECULAR_NONE,
                 &pParticle->anim, pQuad->aVertex);
    SetTarget(pQuad, nTexture, nBlend);
}

} // namespace

void CEffectChainParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawAnim(this, pWorld, pQuad, FrameSize(anim), 0xFFFFFFFF, TEX_SHOT, BLEND_ALPHA);
}

void CEffectSparkParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // Halving the life keeps alpha within a byte for lives up to 511.
    DrawAnim(this, pWorld, pQuad, FrameSize(anim), AlphaColor(nLife / 2, 0xFFFFFF), TEX_SHOT, BLEND_ADD);
}

void CEffectBossSparkParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    static const DWORD COLORS[8] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    DWORD nColor = COLORS[crt_rand() % 8];
    DrawAnim(this, pWorld, pQuad, FrameSize(anim), AlphaColor(nLife / 2, nColor), TEX_SHOT, BLEND_ADD);
}

void CEffectRingParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    D3DXVECTOR2 size = FrameSize(anim) + D3DXVECTOR2(fGrowW, fGrowH) * (float)nFrame;
    // nLifeStart has to be the life the particle began with, and never 0, as it is the divisor.
    // With half the life left alpha is 127.
    MakeRotatedAnimQuad(ScreenPos(pWorld, nX, nY), size, nAngle, Z_EFFECT, 1.0f,
                        AlphaColor(nLife * 255 / nLifeStart, 0xFF8080), SPECULAR_NONE, &anim, pQuad->aVertex);
    SetTarget(pQuad, TEX_SHOT, BLEND_ADD);
}

void CEffectPopupParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawAnim(this, pWorld, pQuad, GrownSize(anim, nLife), 0xFFFFFFFF, TEX_SHOT, BLEND_ALPHA);
}

void CEffectGlitterParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // Fits a byte up to a life of 31, which gives 248.
    DrawAnim(this, pWorld, pQuad, FrameSize(anim), AlphaColor(nLife * 8, 0xFFFFFF), TEX_SHOT, BLEND_ADD);
}

void CEffectScoreDigitParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // Scaled for lives up to 30: with 15 left alpha is 127.
    DWORD nAlpha = (DWORD)TruncToInt32((float)nLife * (1.0f / 30) * 255.0f);
    DrawAnim(this, pWorld, pQuad, GrownSize(anim, nLife), AlphaColor(nAlpha, 0xFFFFFF), TEX_SHOT, BLEND_ALPHA);
}

void CEffectBombRingParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // Fades by nFrame and not by nLife: 128 at frame 0, 64 at 30 and 0 at 60, past which the
    // unsigned subtraction would wrap.
    MakeRotatedAnimQuad(ScreenPos(pWorld, nX, nY), FrameSize(anim), nAngle, Z_EFFECT, 1.0f,
                        AlphaColor(128 - nFrame * 128 / 60, 0x8080FF), SPECULAR_NONE, &anim, pQuad->aVertex);
    SetTarget(pQuad, TEX_BOMB, BLEND_ADD);
}

void CEffectBombFlashParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DWORD nAlpha = nLife * 255 / 30;
    // The multiplication copies one grey level into all three channels. It rises as alpha falls,
    // which whitens the flash on its way out: at life 15 alpha is 127 and the specular is
    // 0xFF808080.
    DWORD nSpecular = SPECULAR_NONE + (255 - nAlpha) * 0x010101;
    MakeAnimQuad(ScreenPos(pWorld, nX, nY), FrameSize(anim), Z_EFFECT, 1.0f, AlphaColor(nAlpha, 0xFFFFFF), nSpecular,
                 &anim, pQuad->aVertex);
    SetTarget(pQuad, TEX_BOMB, BLEND_ADD);
}

void CEffectBombSparkParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // Runs opposite to the fades above: alpha is 0 at life 30 and 170 at life 10, so the spark
    // brightens until it dies.
    DrawAnim(this, pWorld, pQuad, FrameSize(anim) * 4.0f, AlphaColor(255 - nLife * 255 / 30, 0xFFFFFF), TEX_SHOT,
             BLEND_ADD);
}

void CEffectHitSparkParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawAnim(this, pWorld, pQuad, FrameSize(anim), AlphaColor(nLife * 8, 0xFFFFFF), TEX_SHOT, BLEND_ADD);
}

void CEffectDamageParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    const CGameEntityPlayer* pShip = pWorld->pPlayer;
    // Takes the ship's float position directly, since ScreenPos accepts only whole numbers.
    D3DXVECTOR2 pos(140.0f - pWorld->fScrollX + pShip->fX + 16.0f, pShip->fY - 24.0f);
    MakeAnimQuad(pos, FrameSize(anim), Z_EFFECT, 1.0f, 0x80FFFFFF, SPECULAR_NONE, &anim, pQuad->aVertex);
    SetTarget(pQuad, TEX_SHOT, BLEND_OPAQUE);
}

void CEffectFlashParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawAnim(this, pWorld, pQuad, FrameSize(anim), 0xFFFFFFFF, TEX_SHOT, BLEND_ADD);
}

void CEffectTrailParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawAnim(this, pWorld, pQuad, FrameSize(anim), 0xFF00FFFF, TEX_SHOT, BLEND_ADD);
}

void CEffectBeamParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // Written out because DrawAnim has the effects' depth built in; the larger Z_BEAM lies farther
    // back in the usual Direct3D depth order.
    MakeAnimQuad(ScreenPos(pWorld, nX, nY), FrameSize(anim), Z_BEAM, 1.0f, 0xFFFFFFFF, SPECULAR_NONE, &anim,
                 pQuad->aVertex);
    SetTarget(pQuad, TEX_SHOT, BLEND_ALPHA);
}

void CEffectAfterimageParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // Starts at alpha 128, half strength, when nLifeStart is the starting life: 10 of 20 frames
    // left give 64.
    MakeRotatedAnimQuad(ScreenPos(pWorld, nX, nY), FrameSize(anim), nAngle, Z_EFFECT, 1.0f,
                        AlphaColor(nLife * 128 / nLifeStart, 0xFFFFFF), SPECULAR_NONE, &anim, pQuad->aVertex);
    SetTarget(pQuad, TEX_SHOT, BLEND_ADD);
}

void CEffectSweatParticle::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    const CGameEntityPlayer* pShip = pWorld->pPlayer;
    D3DXVECTOR2 pos(140.0f - pWorld->fScrollX + pShip->fX, pShip->fY);
    MakeAnimQuad(pos, FrameSize(anim), Z_EFFECT, 1.0f, 0x80FFFFFF, SPECULAR_NONE, &anim, pQuad->aVertex);
    SetTarget(pQuad, TEX_SHOT, BLEND_OPAQUE);
}
