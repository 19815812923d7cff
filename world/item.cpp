/*
 * Moves, draws and pays out the items the player collects. The concrete Move methods first go
 * through BeginMove, which either flies a magnet item to the ship or saves the old position and
 * lets the item's own motion run: a diagonal bounce inside the view, or a fall that speeds up.
 * Collect changes the player or the world's counters, raises a sound request and ends with Kill.
 * bAlive, nFrame and the float position with its integer copy are shared by these steps, so a path
 * that moves an item also refreshes the copy and counts the frame.
 */
#include "world/item.h"

#include "framework/int_math.h"
#include "framework/sprite_records.h"
#include "world/effects_popup.h"
#include "world/game_world.h"
#include "world/player.h"

namespace {

// 9/1024, just under the 10/1024 the ship's own quad uses.
const float Z_ITEM = 0.0087890625f;

} // namespace

void CGameEntityItem::Act(CGameWorld* pWorld) { Sparkle(pWorld); }

void CGameEntityItem::Sparkle(CGameWorld* pWorld)
{
    if (nFrame % 3 != 0) {
        return;
    }
    // Signed 32-bit products and remainders: beyond frame 46,340 the square wraps
    // negative and the glitter lies further up, as it always has.
    int32_t nTime = (int32_t)nFrame;
    // Both remainders run from 0 to 14, so less 7 the glitter lands within 7 units of the centre.
    // At frame 9 they are 9 and 81 % 15 = 6, an offset of (2, -1).
    int32_t nOffsetX = nTime % 15;
    int32_t nOffsetY = WrapMul32(nTime, nTime) % 15;
    AddEffectSpawner(pWorld, new CEffectGlitter(D3DXVECTOR2(fX + (float)nOffsetX - 7.0f, fY + (float)nOffsetY - 7.0f)));
}

void CGameEntityItem::MoveToPlayer(CGameWorld* pWorld)
{
    nPrevX = nX;
    nPrevY = nY;
    const CGameEntityPlayer* pShip = pWorld->pPlayer;
    D3DXVECTOR2 d(pShip->fX - fX, pShip->fY - fY);
    // An item exactly on the ship has no direction to normalize; it stays put, but its frame still
    // counts.
    if (d.x != 0.0f || d.y != 0.0f) {
        // A full step even when the ship is nearer than that.
        D3DXVec2Normalize(&d, &d);
        fX += 8.0f * d.x;
        fY += 8.0f * d.y;
    }
    UpdateIntPos();
    KillOutsideField();
    ++nFrame;
}

bool CGameEntityItem::BeginMove(CGameWorld* pWorld)
{
    if (bMagnet) {
        MoveToPlayer(pWorld);
        return false;
    }
    nPrevX = nX;
    nPrevY = nY;
    return true;
}

// Tries one diagonal step of 2 units on both axes. Bit 1 of the direction means right and bit 0
// means down: 0 is up-left, 1 down-left, 2 up-right, 3 down-right.
void CGameEntityItem::MoveBounce(CGameWorld* pWorld, DWORD* pDir)
{
    if (!BeginMove(pWorld)) {
        return;
    }
    static const float STEP_X[4] = {-2.0f, -2.0f, 2.0f, 2.0f};
    static const float STEP_Y[4] = {-2.0f, 2.0f, -2.0f, 2.0f};
    DWORD nDir = *pDir & 3;
    fX += STEP_X[nDir];
    fY += STEP_Y[nDir];
    UpdateIntPos();
    // From here on the view's edges no longer turn the item, so it keeps its last direction until
    // the field bound kills it.
    if (nFrame >= 3600) {
        KillOutsideField();
        UpdateIntPos();
        ++nFrame;
        return;
    }
    // Used as a probe: a cleared bAlive means the step left the view, and the code below sets it
    // again.
    KillOutsideView(pWorld);
    if (bAlive) {
        UpdateIntPos();
        ++nFrame;
        return;
    }
    // Crossed an edge of the view: turn away from it and step back. An item born outside
    // the view keeps failing the bound and stands until the scroll brings it in.
    float fTop = (float)nSize;
    float fBottom = (float)(480 - nSize);
    // Top or bottom is tested first, otherwise a side edge is assumed, so one axis turns per
    // frame, even in a corner. With size 48 the limits are 48 and 432: an up-left item refused at
    // y 46 gets direction 1 and heads down-left next frame.
    switch (nDir) {
    case 0:
        *pDir = fY < fTop ? 1 : 2;
        break;
    case 1:
        *pDir = fY > fBottom ? 0 : 3;
        break;
    case 2:
        *pDir = fY < fTop ? 3 : 0;
        break;
    default:
        *pDir = fY > fBottom ? 2 : 1;
        break;
    }
    // The step back goes to the saved integer position, so any fraction in fX and fY is dropped.
    fX = (float)nPrevX;
    fY = (float)nPrevY;
    UpdateIntPos();
    bAlive = 1;
    ++nFrame;
}

void CGameEntityItem::DrawItem(CGameWorld* pWorld, EntityQuad* pQuad, const SpriteRecord* pSprite, DWORD nDiffuse)
{
    // Every item is drawn 48 wide, whatever its size for collisions.
    D3DXVECTOR2 pos(140.0f - pWorld->fScrollX + (float)nX, (float)nY);
    // The scroll shifts the item against the screen: with the ship at x 240 the scroll is 60, and
    // an item at x 240 is centred at 140 - 60 + 240 = 320.
    MakeQuad(pos, D3DXVECTOR2(48.0f, 48.0f), Z_ITEM, 1.0f, nDiffuse, 0xFF000000, pSprite, pQuad->aVertex);
}

CGameEntityItemFruitDrink::CGameEntityItemFruitDrink(const D3DXVECTOR2& pos, BYTE bToPlayer)
    : CGameEntityItem(pos, 48, bToPlayer), nDir(1)
{
}

void CGameEntityItemFruitDrink::Move(CGameWorld* pWorld) { MoveBounce(pWorld, &nDir); }

void CGameEntityItemFruitDrink::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawItem(pWorld, pQuad, &SPR_ITEM_FRUITDRINK, 0xFFFFFFFF);
}

void CGameEntityItemFruitDrink::Collect(CGameWorld* pWorld)
{
    CGameEntityPlayer* pShip = pWorld->pPlayer;
    // With ten bombs the drink adds nothing, yet it is still used up with its sound and effect.
    if (pShip->GetBomb() < 10) {
        pShip->AddBomb(1);
    }
    pWorld->soundRequests.Raise(SE_REQ_GET_LIFE);
    AddEffectSpawner(pWorld, new CEffectGetBombItem(GetPos()));
    Kill();
}

CGameEntityItemHeart::CGameEntityItemHeart(const D3DXVECTOR2& pos, BYTE bToPlayer)
    : CGameEntityItem(pos, 48, bToPlayer), nDir(1)
{
}

void CGameEntityItemHeart::Move(CGameWorld* pWorld) { MoveBounce(pWorld, &nDir); }

void CGameEntityItemHeart::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    // The tint has no green, where the other items pass plain white.
    DrawItem(pWorld, pQuad, &SPR_ITEM_HEART, 0xFFFF00FF);
}

void CGameEntityItemHeart::Collect(CGameWorld* pWorld)
{
    CGameEntityPlayer* pShip = pWorld->pPlayer;
    if (pShip->GetLife() < 10) {
        pShip->AddLife(1);
    }
    pWorld->soundRequests.Raise(SE_REQ_GET_LIFE);
    AddEffectSpawner(pWorld, new CEffectGetLifeItem(GetPos()));
    Kill();
}

CGameEntityItemScorn::CGameEntityItemScorn(const D3DXVECTOR2& pos, DWORD nItemKind, BYTE bToPlayer)
    : CGameEntityItem(pos, 48, bToPlayer), fVy(0.0f), nKind(nItemKind)
{
}

void CGameEntityItemScorn::Move(CGameWorld* pWorld)
{
    if (!BeginMove(pWorld)) {
        return;
    }
    // The position moves before the speed grows, so the first frame stands still. After 10 free
    // frames the item has fallen 0.1 * (0 + 1 + ... + 9) = 4.5 units.
    fY += fVy;
    fVy += 0.1f;
    UpdateIntPos();
    KillOutsideField();
    ++nFrame;
}

void CGameEntityItemScorn::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawItem(pWorld, pQuad, nKind == 0 ? &SPR_ITEM_SCORNSMALL : &SPR_ITEM_SCORNLARGE, 0xFFFFFFFF);
}

void CGameEntityItemScorn::Collect(CGameWorld* pWorld)
{
    // The barrier spends 10 a frame, so a small one pays for one frame and a large one for five.
    pWorld->pPlayer->AddScorn(nKind == 0 ? 10 : 50);
    pWorld->soundRequests.Raise(SE_REQ_GET_SCORN);
    Kill();
}

CGameEntityItemSakura::CGameEntityItemSakura(const D3DXVECTOR2& pos, BYTE bToPlayer)
    : CGameEntityItem(pos, 48, bToPlayer), nDir(1)
{
}

void CGameEntityItemSakura::Move(CGameWorld* pWorld) { MoveBounce(pWorld, &nDir); }

void CGameEntityItemSakura::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawItem(pWorld, pQuad, &SPR_ITEM_SAKURA, 0xFFFFFFFF);
}

void CGameEntityItemSakura::Collect(CGameWorld* pWorld)
{
    // The level indexes the player's shot pattern table, so this cap and that table must change
    // together.
    if (pWorld->nPowerLevel < 5) {
        ++pWorld->nPowerLevel;
    }
    pWorld->soundRequests.Raise(SE_REQ_GET_ITEM);
    AddEffectSpawner(pWorld, new CEffectGetShotItem(GetPos()));
    Kill();
}

CGameEntityItemKey::CGameEntityItemKey(const D3DXVECTOR2& pos, DWORD nItemKind, float fSpeedX, float fSpeedY,
                                       BYTE bToPlayer)
    : CGameEntityItem(pos, 64, bToPlayer), nKind(nItemKind), fVx(fSpeedX), fVy(fSpeedY)
{
}

void CGameEntityItemKey::Move(CGameWorld* pWorld)
{
    if (!BeginMove(pWorld)) {
        return;
    }
    fX += fVx;
    fY += fVy;
    fVy += 0.1f;
    UpdateIntPos();
    // Only a key still alive before the bound test can end the chain; one already killed leaves it
    // alone. A magnet key returned above and never reaches this.
    if (bAlive) {
        KillOutsideField();
        // A key lost off the field ends the chain.
        if (!bAlive) {
            pWorld->nChain = 0;
        }
    }
    ++nFrame;
}

void CGameEntityItemKey::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawItem(pWorld, pQuad, nKind == 0 ? &SPR_ITEM_KEYSMALL : &SPR_ITEM_KEYLARGE, 0xFFFFFFFF);
}

void CGameEntityItemKey::Collect(CGameWorld* pWorld)
{
    // The bonus is the chain before this key: a large key at chain 4 scores 104, then the chain
    // and its popup show 5.
    pWorld->nScore += (nKind == 0 ? 10 : 100) + pWorld->nChain;
    ++pWorld->nChain;
    pWorld->soundRequests.Raise(SE_REQ_GET_KEY);
    AddEffectSpawner(pWorld, new CEffectChain(GetPos(), pWorld->nChain));
    Kill();
}

CGameEntityItemOrb::CGameEntityItemOrb(const D3DXVECTOR2& pos, DWORD nStartColor, BYTE bToPlayer)
    : CGameEntityItem(pos, 48, bToPlayer), nDir(1), nColor(nStartColor)
{
}

void CGameEntityItemOrb::Move(CGameWorld* pWorld) { MoveBounce(pWorld, &nDir); }

void CGameEntityItemOrb::Act(CGameWorld* pWorld)
{
    if (nFrame % 60 == 0) {
        ++nColor;
        if (nColor > 2) {
            nColor = 0;
        }
    }
    Sparkle(pWorld);
}

void CGameEntityItemOrb::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    static const SpriteRecord* const SPRITES[3] = {&SPR_ITEM_ORBGREEN, &SPR_ITEM_ORBRED, &SPR_ITEM_ORBBLUE};
    // A start colour above 2 is drawn green until Act next steps the colour, which folds it to 0.
    DrawItem(pWorld, pQuad, SPRITES[nColor < 3 ? nColor : 0], 0xFFFFFFFF);
}

void CGameEntityItemOrb::Collect(CGameWorld* pWorld)
{
    pWorld->soundRequests.Raise(SE_REQ_GET_ITEM);
    Kill();
}
