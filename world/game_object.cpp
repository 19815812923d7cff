#include "world/game_object.h"

#include <cmath>
#include <cstdint>

#include "framework/int_math.h"
#include "world/effects_combat.h"
#include "world/game_world.h"
#include "world/player.h"

// 65536 / (2 pi): radians to 16-bit angle units.
#define ANGLE_UNITS_PER_RADIAN 10430.378f

CGameObject::CGameObject(const D3DXVECTOR2& pos, LONG nSize)
    : nRefCount(0), bAlive(1), fX(pos.x), fY(pos.y), nX(0), nY(0), nPrevX(0), nPrevY(0), nSize(nSize), nFrame(0)
{
    UpdateIntPos();
    nPrevX = nX;
    nPrevY = nY;
}

CGameObject::~CGameObject() {}

void CGameObject::Kill() { bAlive = 0; }

// NaN and far-off positions come out as INT_MIN, which every bound counts as outside.
void CGameObject::UpdateIntPos()
{
    nX = TruncToInt32(fX);
    nY = TruncToInt32(fY);
}

void CGameObject::SetPos(const D3DXVECTOR2& pos)
{
    fX = pos.x;
    fY = pos.y;
    UpdateIntPos();
}

// The bounds are taken in 64 bits, so no size or scroll can overflow them.
static bool IsOutside(int64_t nPos, int64_t nLow, int64_t nHigh) { return nPos < nLow || nPos >= nHigh; }

void CGameObject::KillOutsideField()
{
    int64_t h = nSize / 2;
    if (IsOutside(nX, -h, FIELD_SIZE + h) || IsOutside(nY, -h, FIELD_SIZE + h)) {
        Kill();
    }
}

void CGameObject::KillOutsideView(CGameWorld* pWorld)
{
    int64_t s = TruncToInt32(pWorld->fScrollX);
    int64_t h = nSize / 2;
    if (IsOutside(nX, s - h, s + h + VIEW_WIDTH) || IsOutside(nY, -h, FIELD_SIZE + h)) {
        Kill();
    }
}

CGameEntity::CGameEntity(const D3DXVECTOR2& pos, LONG nSize, DWORD nLife, BYTE bGround)
    : CGameObject(pos, nSize), bGround(bGround), bFlash(0), nFlashTimer(0), nLife(nLife), nMaxLife(nLife)
{
}

void CGameEntity::Destroy(LONG nKind, CGameWorld* pWorld)
{
    (void)nKind;
    AddEffectSpawner(pWorld, new CEffectExplosion(GetPos()));
    pWorld->soundRequests.Raise(SE_REQ_EXPLOSION);
    AddEffectSpawner(pWorld, new CEffectScore(GetPos(), GetScore()));
    Kill();
}

void CGameEntity::SetValue(DWORD nValue) { (void)nValue; }

// Single precision throughout, as the game's FPU ran: in double the 45-degree case
// comes out one unit off.
LONG CGameEntity::GetAngleToPlayer(CGameWorld* pWorld) const
{
    const CGameEntityPlayer* pPlayer = pWorld->pPlayer.Get();
    LONG dx = WrapSub32(pPlayer->nX, nX);
    LONG dy = WrapSub32(pPlayer->nY, nY);
    if (dy == 0) {
        return dx < 0 ? 49152 : 16384;
    }
    LONG nAngle = TruncToInt32(atanf((float)dx / -(float)dy) * ANGLE_UNITS_PER_RADIAN);
    if (dy > 0) {
        nAngle = WrapAdd32(nAngle, 32768);
    }
    return nAngle;
}

void CGameObjectList::Add(CRefPtr<CGameObject> object) { deqObjects.push_back(object); }

void CGameObjectList::MoveAll(CGameWorld* pWorld)
{
    for (size_t i = 0; i < deqObjects.size(); ++i) {
        deqObjects[i]->Move(pWorld);
    }
}

void CGameObjectList::RemoveDead()
{
    // Compacted in place; each dead object is released as the walk reaches it, front to
    // back, as erasing one by one would.
    size_t nKept = 0;
    for (size_t i = 0; i < deqObjects.size(); ++i) {
        if (!deqObjects[i]->IsAlive()) {
            deqObjects[i] = nullptr;
            continue;
        }
        if (nKept != i) {
            deqObjects[nKept] = deqObjects[i];
        }
        ++nKept;
    }
    deqObjects.resize(nKept);
}
