// The four contact passes of a stage frame. Two objects touch when their paths of the
// frame come closer than half their summed sizes; a victim that an earlier hit of the
// frame has killed is passed over, so nothing dies or scores twice.
#include "flow/task_game_main.h"

#include "framework/distance.h"
#include "world/player.h"

namespace {

// Measures between the two paths from previous to current position, so fast objects that cross
// within one frame still touch.
bool Touches(const CGameObject* pA, const CGameObject* pB)
{
    const float fDistance =
        GetSegmentDistance(pA->GetPrevIntPos(), pA->GetIntPos(), pB->GetPrevIntPos(), pB->GetIntPos());
    // The halving is done in whole numbers and the limit itself is excluded: sizes 15 and 10 give
    // 12, so a distance of 11.9 touches and 12.0 does not.
    return fDistance < (float)((DWORD)(pA->nSize + pB->nSize) / 2);
}

// Tests only whether the entity is dead now, so it must be called right after damage to one that
// was alive before.
void ScoreIfKilled(CGameWorld* pWorld, CGameEntity* pEntity)
{
    if (!pEntity->IsAlive()) {
        pWorld->nScore += pEntity->GetScore();
    }
}

} // namespace

void Task_GameMain::CollidePlayer()
{
    CGameWorld* pW = pWorld.Get();
    CGameEntityPlayer* pPlayer = pW->pPlayer.Get();
    if (pPlayer == nullptr || pPlayer->GetLife() == 0) {
        return;
    }
    for (CGameEntityEnemyBullet* pBullet : pW->ehEnemyBullet.deqElements) {
        if (Touches(pBullet, pPlayer)) {
            pPlayer->OnHit(0, pW);
            // One bullet is enough for a frame, but the enemy loop below still runs, so OnHit can
            // be called twice in a frame.
            break;
        }
    }
    for (CGameEntity* pEntity : pW->ehEnemy.deqElements) {
        // Ground enemies can be flown over without contact.
        if (pEntity->IsGround() || !pEntity->IsAlive()) {
            continue;
        }
        if (Touches(pEntity, pPlayer)) {
            pPlayer->OnHit(0, pW);
            pEntity->Damage(0, 0, pW);
            return;
        }
    }
}

void Task_GameMain::CollideEnemies()
{
    CGameWorld* pW = pWorld.Get();
    for (CGameEntity* pEntity : pW->ehEnemy.deqElements) {
        if (!pEntity->IsAlive()) {
            continue;
        }
        for (CGameEntityPlayerBullet* pShot : pW->ehPlayerBullet.deqElements) {
            // A shot that is already dead can't strike another enemy. The first live shot that
            // touches ends the loop, so an enemy takes one shot per frame.
            if (Touches(pShot, pEntity) && pShot->IsAlive()) {
                pEntity->Damage(pShot->GetDamage(), pShot->GetAttackKind(), pW);
                // The hit effect shows at the victim's lower edge.
                pShot->SetPos(D3DXVECTOR2(pShot->fX, pEntity->fY + (float)pEntity->nSize * 0.5f));
                pShot->Hit(0, pW);
                ScoreIfKilled(pW, pEntity);
                break;
            }
        }
        // A shot may just have killed this enemy; without the second test a bomb touching it would
        // add its score again.
        if (!pEntity->IsAlive()) {
            continue;
        }
        for (CGameEntityPlayerWeapon* pWeapon : pW->ehPlayerBomb.deqElements) {
            if (Touches(pWeapon, pEntity)) {
                pEntity->Damage(pWeapon->GetAttackKind(), 0, pW);
                ScoreIfKilled(pW, pEntity);
                break;
            }
        }
    }
}

void Task_GameMain::CollideEnemyBullets()
{
    CGameWorld* pW = pWorld.Get();
    for (CGameEntityEnemyBullet* pBullet : pW->ehEnemyBullet.deqElements) {
        for (CGameEntityPlayerWeapon* pWeapon : pW->ehPlayerBomb.deqElements) {
            // The weapon is not changed by the contact, so one bomb can clear many bullets in the
            // same frame.
            if (Touches(pWeapon, pBullet)) {
                pBullet->Vanish(0);
            }
        }
    }
}

void Task_GameMain::CollideItems()
{
    CGameWorld* pW = pWorld.Get();
    CGameEntityPlayer* pPlayer = pW->pPlayer.Get();
    for (CGameEntityItem* pItem : pW->ehItem.deqElements) {
        // Unlike CollidePlayer, this pass does not look at the player's life.
        if (Touches(pItem, pPlayer)) {
            pItem->Collect(pW);
        }
    }
}
