/*
 * Gives enemies their shared steps. In Fire, the pack's records go to ProcessFireInfo, then
 * FinishEnemyFire advances animation, flash and nFrame; nFrame in turn drives the rocking,
 * spinning and pulsing sprite and the scatter of drops. A hit runs through DamageEnemy, which
 * calls TakeEnemyHit and, if it is fatal, DropEnemyItems and Destroy. TakeEnemyHit sets bFlash,
 * DrawEnemySprite shows it and CountDownEnemyFlash clears it.
 */
#include "world/enemy_common.h"

#include "framework/int_math.h"
#include "framework/sine_table.h"
#include "world/fire_pattern.h"
#include "world/game_world.h"
#include "world/item.h"

void FireEnemyPack(CGameEntity* pEnemy, DWORD nClock, const FireInfo* pPack, CGameWorld* pWorld)
{
    for (int i = 0; i < ENEMY_PACK_RECORDS; ++i) {
        FireInfo info = pPack[i];
        ProcessFireInfo(pEnemy, nClock, info, pWorld);
    }
}

void FireEnemyPackEdited(CGameEntity* pEnemy, DWORD nClock, const FireInfo* pPack, CGameWorld* pWorld,
                         void (*pfnEdit)(FireInfo* pCopy, DWORD nValue), DWORD nValue)
{
    for (int i = 0; i < ENEMY_PACK_RECORDS; ++i) {
        // Each record starts from a fresh copy, so edits do not build up from frame to frame.
        FireInfo info = pPack[i];
        pfnEdit(&info, nValue);
        ProcessFireInfo(pEnemy, nClock, info, pWorld);
    }
}

void CountDownEnemyFlash(CGameEntity* pEnemy)
{
    if (pEnemy->nFlashTimer > 0) {
        pEnemy->nFlashTimer--;
        if (pEnemy->nFlashTimer == 0) {
            pEnemy->bFlash = 0;
        }
    }
}

void FinishEnemyFire(CGameEntity* pEnemy, AnimCursor* pCursor)
{
    StepAnimation(pCursor);
    CountDownEnemyFlash(pEnemy);
    pEnemy->nFrame++;
}

bool TakeEnemyHit(CGameEntity* pEnemy, LONG nAmount)
{
    pEnemy->bFlash = 1;
    pEnemy->nFlashTimer = 1;
    // Compared before subtracting, because unsigned life would wrap: 10 less 4 leaves 6, but a hit
    // of 10 on 10 is fatal.
    if (pEnemy->nLife > (DWORD)nAmount) {
        pEnemy->nLife -= (DWORD)nAmount;
        return false;
    }
    return true;
}

void GetDropScatterOffset(DWORD nFrame, DWORD nIndex, LONG nSpread, LONG* pDx, LONG* pDy)
{
    // Overflow just wraps in 32 bits. With frame 10, index 1 and spread 64, a = 101 and b =
    // 102010, giving offsets 58 - 32 = 26 and 37 - 32 = 5.
    DWORD a = nFrame * nFrame + nIndex;
    DWORD b = nFrame * a * a;
    *pDx = (LONG)(b % (DWORD)nSpread) - nSpread / 2;
    *pDy = (LONG)(a % (DWORD)nSpread) - nSpread / 2;
}

void AddDroppedItem(CGameWorld* pWorld, CGameEntityItem* pItem)
{
    pWorld->objectList.Add(CRefPtr<CGameObject>(pItem));
    pWorld->ehItem.Add(pItem);
}

static D3DXVECTOR2 GetDropPos(const CGameEntity* pEnemy, const EnemyDrop& drop, DWORD nIndex)
{
    // The single-item drop macro sets a spread of 0, by which the scatter would divide, so one
    // item must return here.
    if (drop.nCount == 1) {
        return pEnemy->GetPos();
    }
    LONG nDx, nDy;
    GetDropScatterOffset(pEnemy->nFrame, nIndex, drop.nSpread, &nDx, &nDy);
    return D3DXVECTOR2(pEnemy->fX + (float)nDx, pEnemy->fY + (float)nDy);
}

void DropEnemyItems(CGameEntity* pEnemy, CGameWorld* pWorld, const EnemyDrop& drop, LONG nKind)
{
    BYTE bMagnet = IsMagnetKill(nKind);
    for (DWORD i = 0; i < drop.nCount; ++i) {
        D3DXVECTOR2 pos = GetDropPos(pEnemy, drop, i);
        if (drop.nItem == DROP_ITEM_KEY) {
            AddDroppedItem(pWorld, new CGameEntityItemKey(pos, drop.nItemKind, 0.0f, (float)i * 0.1f, bMagnet));
        } else {
            AddDroppedItem(pWorld, new CGameEntityItemScorn(pos, drop.nItemKind, bMagnet));
        }
    }
}

void DamageEnemy(CGameEntity* pEnemy, LONG nAmount, LONG nKind, CGameWorld* pWorld, const EnemyDrop& drop)
{
    if (TakeEnemyHit(pEnemy, nAmount)) {
        // The drop reads the enemy's position and nFrame, so it comes before Destroy.
        DropEnemyItems(pEnemy, pWorld, drop, nKind);
        pEnemy->Destroy(nKind, pWorld);
    }
}

// 65536 / 24 as a float: 15 degrees.
#define SWAY_AMPLITUDE 2730.6667f
#define PULSE_AMPLITUDE 6.0f
#define TURNED_ANGLE 32767

// One period of the sway and the pulse in 16-bit angle units; the product wraps in 32
// bits, so the rocking jumps once after 65536 frames of one enemy's life.
static WORD GetCycleAngle(DWORD nFrame) { return (WORD)((nFrame * 65536u) / 60u); }

WORD GetEnemyDrawAngle(int nStyle, DWORD nFrame, bool bStartOfTable)
{
    switch (nStyle) {
    case ENEMY_DRAW_SWAY:
        // Frame 15 is a quarter cycle, so the sway peaks at 2730; the opposite peak, -2730,
        // becomes 62806 as a WORD, the same angle the other way.
        return (WORD)TruncToInt32(Sin16(GetCycleAngle(nFrame)) * SWAY_AMPLITUDE);
    case ENEMY_DRAW_SPIN:
        // Frame 60 gives 65535, one unit short of a full turn, so the spin lags by one unit every
        // 60 frames.
        return (WORD)((nFrame * 65535u) / 60u);
    case ENEMY_DRAW_TURNED:
        return bStartOfTable ? 0 : TURNED_ANGLE;
    default:
        return 0;
    }
}

D3DXVECTOR2 GetEnemyDrawSize(int nStyle, DWORD nFrame, const AnimFrameRecord* pFrame)
{
    if (nStyle != ENEMY_DRAW_PULSE) {
        return D3DXVECTOR2(pFrame->fWidth, pFrame->fHeight);
    }
    WORD nAngle = GetCycleAngle(nFrame);
    // The height runs half a turn apart from the width: at frame 15 the width is 6 over and the
    // height 6 under.
    return D3DXVECTOR2(pFrame->fWidth + PULSE_AMPLITUDE * Sin16(nAngle),
                       pFrame->fHeight + PULSE_AMPLITUDE * Sin16((WORD)(nAngle + 32768)));
}

void DrawEnemySprite(const CGameEntity* pEnemy, const CGameWorld* pWorld, EntityQuad* pQuad, const AnimCursor* pCursor,
                     int nStyle, float fZ, LONG nTexture, bool bStartOfTable)
{
    D3DXVECTOR2 pos((float)pEnemy->nX + (float)FIELD_SCREEN_X - pWorld->fScrollX, (float)pEnemy->nY);
    MakeRotatedAnimQuad(pos, GetEnemyDrawSize(nStyle, pEnemy->nFrame, pCursor->pFrame),
                        GetEnemyDrawAngle(nStyle, pEnemy->nFrame, bStartOfTable), fZ, 1.0f, 0xFFFFFFFF,
                        pEnemy->bFlash ? ENEMY_SPECULAR_FLASH : ENEMY_SPECULAR_NONE, pCursor, pQuad->aVertex);
    pQuad->nTexture = nTexture;
    pQuad->nBlend = BLEND_OPAQUE;
}
