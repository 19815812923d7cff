/*
 * Moves a boss toward its target, fires the active pack of its pattern table and handles its
 * death. Setters change the target speed, pack, fire switch and directions, and Move and Fire then
 * act on that state. Move advances nFrame, which Fire passes to the pattern code and Destroy uses
 * to scatter the drops. The two damage helpers both end in Destroy when a hit is fatal.
 */
#include "world/boss.h"

#include "world/boss_common.h"
#include "world/effects_combat.h"
#include "world/enemy_common.h"
#include "world/fire_pattern.h"
#include "world/game_world.h"
#include "world/item.h"

namespace {

// A boss scatters its Keys over a 64-unit square around its centre.
const DWORD BOSS_KEY_COUNT = 50;
const LONG BOSS_KEY_SCATTER = 64;

} // namespace

CGameEntityBoss::CGameEntityBoss(const D3DXVECTOR2& pos, LONG nSize, DWORD nLife, BYTE bGround,
                                 FireInfo* pFireInfoTable)
    : CGameEntity(pos, nSize, nLife, bGround), nTargetX(TruncToInt32(pos.x)), nTargetY(TruncToInt32(pos.y)),
      fMoveSpeed(0.0f), pFireInfoTable(pFireInfoTable), nActivePack(0), bFireEnable(0), anFireDir{}
{
    // Loads the starting directions, so pFireInfoTable has to be set by now. Firing stays off
    // until SetFireEnable.
    SetActiveFireInfoPack(0);
}

CGameEntityBoss::~CGameEntityBoss() {}

void CGameEntityBoss::SetActiveFireInfoPack(DWORD n)
{
    nActivePack = n;
    // A boss made without a table (test stand-ins) keeps its directions at 0 and never fires.
    if (pFireInfoTable == nullptr) {
        return;
    }
    // Selecting a pack overwrites directions set earlier through SetFireDir, so a script must pick
    // the pack first and set directions afterwards.
    for (int k = 0; k < BOSS_FIRE_DIRS; ++k) {
        anFireDir[k] = pFireInfoTable[n * FIREINFO_PACK_RECORDS + k].nAngle;
    }
}

void CGameEntityBoss::SetFireEnable(BYTE bEnable) { bFireEnable = bEnable; }

void CGameEntityBoss::SetFireDir(DWORD k, WORD nDir)
{
    if (k < BOSS_FIRE_DIRS) {
        anFireDir[k] = nDir;
    }
}

void CGameEntityBoss::MoveToTarget(float fSpeed) { StepToTarget(this, nTargetX, nTargetY, fSpeed); }

void CGameEntityBoss::Move(CGameWorld* pWorld)
{
    nPrevX = nX;
    nPrevY = nY;
    // This changes only fX and fY, so the old integer position is saved before it and UpdateIntPos
    // follows it.
    MoveToTarget(fMoveSpeed);
    UpdateIntPos();
    ++nFrame;
    // Written on each Move rather than once at creation, so the clock is held for as long as the
    // boss keeps moving.
    pWorld->bClockRunning = 0;
}

void CGameEntityBoss::Fire(CGameWorld* pWorld)
{
    if (bFireEnable && nActivePack < BOSS_FIRE_PACKS && pFireInfoTable != nullptr) {
        const FireInfo* pPack = &pFireInfoTable[nActivePack * FIREINFO_PACK_RECORDS];
        for (int k = 0; k < FIREINFO_PACK_RECORDS; ++k) {
            // Works on a copy, so the scripted angle does not alter the table.
            FireInfo info = pPack[k];
            // Only a fixed fan takes the scripted direction; rotating and aimed records keep theirs.
            if (info.nRotateInterval == 0 && info.nRotateStep == 0) {
                info.nAngle = anFireDir[k];
            }
            ProcessFireInfo(this, nFrame, info, pWorld);
        }
    }
    // Outside the condition, so a hit flash also runs out while firing is off.
    CountDownEnemyFlash(this);
}

void CGameEntityBoss::Destroy(LONG nKind, CGameWorld* pWorld)
{
    for (DWORD i = 0; i < BOSS_KEY_COUNT; ++i) {
        LONG dx = 0;
        LONG dy = 0;
        GetDropScatterOffset(nFrame, i, BOSS_KEY_SCATTER, &dx, &dy);
        D3DXVECTOR2 pos(fX + (float)dx, fY + (float)dy);
        // Keys of a normal kill spread out by speed, from 0 for the first to 4.9 for the last (i =
        // 49).
        float fVy = IsMagnetKill(nKind) ? 4.0f : (float)i * 0.1f;
        AddDroppedItem(pWorld, new CGameEntityItemKey(pos, DROP_LARGE, 0.0f, fVy, IsMagnetKill(nKind)));
    }
    CEffectBossExplosion* pExplosion = new CEffectBossExplosion(GetPos());
    pWorld->objectList.Add(pExplosion);
    pWorld->ehEffectSpawner.Add(pExplosion);
    pWorld->ehEnemyBullet.KillAll();
    CGameEntity::Destroy(nKind, pWorld);
}

void CGameEntityBoss::DamagePlain(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    if (TakeEnemyHit(this, nAmount)) {
        Destroy(nKind, pWorld);
    }
}

void CGameEntityBoss::DamageWithOptions(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    if (!TakeEnemyHit(this, nAmount)) {
        return;
    }
    for (size_t i = 0; i < vecOptions.GetSize(); ++i) {
        CGameEntity* pOption = static_cast<CGameEntity*>(vecOptions.Get(i));
        // Options shot down earlier may still be in the list and must not be destroyed twice.
        // Calling Destroy directly also bypasses their Damage, where the base option adds its
        // dropped item.
        if (pOption->IsAlive()) {
            pOption->Destroy(nKind, pWorld);
        }
    }
    Destroy(nKind, pWorld);
}

void CGameEntityBoss::DrawAnimated(CGameWorld* pWorld, AnimCursor* pCursor, EntityQuad* pQuad)
{
    DrawAnimatedEntity(this, pWorld, pCursor, pQuad);
}

void CGameEntityBoss::ScriptInitialize(CGameWorld*, CTaskList*) {}

void CGameEntityBoss::ScriptTick(CGameWorld*, CTaskList*) {}
