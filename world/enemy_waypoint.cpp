/*
 * Flies enemies along linked waypoints, with the movement shared by templates and the routine
 * methods generated by a macro. Each constructor calls StartRoute to pick an entry in its waypoint
 * table, fix the spawn position as the base and start the animation. From then on MoveAlongRoute
 * steers at the stored target and follows pNext when close enough. The classes differ in their
 * tables, speeds, packs, looks and drops, and Kuma writes its own Damage to choose an item.
 */
#include "world/enemy_waypoint.h"

#include "framework/anim_frames.h"
#include "framework/distance.h"
#include "world/enemy_common.h"
#include "world/fire_pattern_tables.h"
#include "world/game_world.h"
#include "world/item.h"

// Close enough to a waypoint to take the next one.
#define WAYPOINT_ARRIVAL 2.0f

// T needs no common base for the route: any class with pWaypoint, the base and target pairs and
// animCursor will do. Call it from the constructor body, once the base class has set fX and fY,
// because the position at that moment becomes the origin of the whole route.
template <class T>
static void StartRoute(T* pEnemy, const WaypointRecord* pTable, DWORD nPathStart, const AnimFrameRecord* pFrame)
{
    pEnemy->pWaypoint = &pTable[nPathStart];
    pEnemy->fBaseX = pEnemy->fX;
    pEnemy->fBaseY = pEnemy->fY;
    // Waypoint offsets count from the spawn position, not from the previous waypoint. From a spawn
    // at (100, 0), offsets (50, 80) and then (0, 160) lead to (150, 80) and then (100, 160).
    pEnemy->fTargetX = pEnemy->fBaseX + pEnemy->pWaypoint->fDx;
    pEnemy->fTargetY = pEnemy->fBaseY + pEnemy->pWaypoint->fDy;
    pEnemy->animCursor = StartAnimation(pFrame);
}

// At the last waypoint the enemy keeps steering at it, jittering within one step.
template <class T>
static void MoveAlongRoute(T* pEnemy, float fSpeed)
{
    pEnemy->nPrevX = pEnemy->nX;
    pEnemy->nPrevY = pEnemy->nY;
    D3DXVECTOR2 target(pEnemy->fTargetX, pEnemy->fTargetY);
    // The direction is worked out afresh on each call, so leaving a waypoint slightly off its
    // centre is corrected on the way to the next.
    D3DXVECTOR2 dir = target - pEnemy->GetPos();
    D3DXVec2Normalize(&dir, &dir);
    // The step has full length even when the target is nearer than that, so the enemy can pass the
    // point and is not snapped onto it.
    pEnemy->fX += dir.x * fSpeed;
    pEnemy->fY += dir.y * fSpeed;
    // Arrival is tested after the step. The circle is 4 units across, so a speed below 4 cannot
    // leap over it: at 3.2, an enemy 5 units away lands 1.8 away and moves on. A faster enemy
    // would need a larger WAYPOINT_ARRIVAL.
    if (GetDistanceF(pEnemy->GetPos(), target) < WAYPOINT_ARRIVAL && pEnemy->pWaypoint->pNext != nullptr) {
        pEnemy->pWaypoint = pEnemy->pWaypoint->pNext;
        // The new target takes effect on the next call, as this call's step is already done.
        pEnemy->fTargetX = pEnemy->fBaseX + pEnemy->pWaypoint->fDx;
        pEnemy->fTargetY = pEnemy->fBaseY + pEnemy->pWaypoint->fDy;
    }
    pEnemy->UpdateIntPos();
    pEnemy->KillOutsideField();
}

// Everything but the constructor and the drop.
#define WAYPOINT_ENEMY_SLOTS(Class, fSpeed, pPack, nStyle, nTexture, nScore)                                           \
    Class::~Class() {}                                                                                                 \
    void Class::Move(CGameWorld*) { MoveAlongRoute(this, fSpeed); }                                                    \
    void Class::Fire(CGameWorld* pWorld)                                                                               \
    {                                                                                                                  \
        FireEnemyPack(this, nFrame, pPack, pWorld);                                                                    \
        FinishEnemyFire(this, &animCursor);                                                                            \
    }                                                                                                                  \
    void Class::Draw(CGameWorld* pWorld, EntityQuad* pQuad)                                                            \
    {                                                                                                                  \
        DrawEnemySprite(this, pWorld, pQuad, &animCursor, nStyle, ENEMY_Z_AIR, nTexture);                              \
    }                                                                                                                  \
    DWORD Class::GetScore() { return nScore; }

CGameEntityEnemyApollo::CGameEntityEnemyApollo(const D3DXVECTOR2& pos, DWORD nPathStart) : CGameEntity(pos, 48, 6, 0)
{
    // nPathStart is an index into the waypoint table, so several routes can share one table, each
    // entered at its own first record.
    StartRoute(this, WAYPOINTS_APOLLO, nPathStart, &ANIM_APOLLO1_0);
}
// The arguments after the class are speed, pack, draw style, texture and score. The generated Fire
// times the pack by nFrame, and the generated Move ignores the world, since the route depends only
// on the spawn position.
WAYPOINT_ENEMY_SLOTS(CGameEntityEnemyApollo, 2.5f, g_fipApollo.aInfo, ENEMY_DRAW_SWAY, ENEMY_TEXTURE_SHEET0, 50)
ENEMY_DAMAGE(CGameEntityEnemyApollo, ENEMY_DROP_SCORN(DROP_SMALL))

CGameEntityEnemyItachoco::CGameEntityEnemyItachoco(const D3DXVECTOR2& pos, DWORD nPathStart)
    : CGameEntity(pos, 64, 128, 0)
{
    // Same speed and score as Apollo, but with size 64 against 48 and life 128 against 6.
    StartRoute(this, WAYPOINTS_ITACHOCO, nPathStart, &ANIM_GORIM[0]);
}
WAYPOINT_ENEMY_SLOTS(CGameEntityEnemyItachoco, 2.5f, g_fipItachoco.aInfo, ENEMY_DRAW_SWAY, ENEMY_TEXTURE_SHEET0, 50)
ENEMY_DAMAGE(CGameEntityEnemyItachoco, ENEMY_DROP_SCORN(DROP_LARGE))

CGameEntityEnemyJerryBeans::CGameEntityEnemyJerryBeans(const D3DXVECTOR2& pos, DWORD nPathStart, DWORD nLook)
    : CGameEntity(pos, 48, 6, 0)
{
    // nLook selects an entry of the animation table independently of the route, and must be a
    // valid index there.
    StartRoute(this, WAYPOINTS_JERRYBEANS, nPathStart, &ANIM_JERRYBEANS1[nLook]);
}
WAYPOINT_ENEMY_SLOTS(CGameEntityEnemyJerryBeans, 3.2f, g_fipJerryBeans.aInfo, ENEMY_DRAW_SPIN, ENEMY_TEXTURE_SHEET0, 50)
ENEMY_DAMAGE(CGameEntityEnemyJerryBeans, ENEMY_DROP_SCORN(DROP_SMALL))

CGameEntityEnemyKakipi::CGameEntityEnemyKakipi(const D3DXVECTOR2& pos, DWORD nPathStart) : CGameEntity(pos, 64, 100, 0)
{
    // The look follows the route: a start at record 0 gets ANIM_KAKIPI1, and any other start gets
    // ANIM_KAKIPI2.
    StartRoute(this, WAYPOINTS_KAKIPI, nPathStart, nPathStart == 0 ? &ANIM_KAKIPI1[0] : &ANIM_KAKIPI2[0]);
}
WAYPOINT_ENEMY_SLOTS(CGameEntityEnemyKakipi, 1.25f, g_fipKakipi.aInfo, ENEMY_DRAW_STILL, ENEMY_TEXTURE_SHEET1, 500)
ENEMY_DAMAGE(CGameEntityEnemyKakipi, ENEMY_DROP_SCORN(DROP_SMALL))

CGameEntityEnemyKestelpen::CGameEntityEnemyKestelpen(const D3DXVECTOR2& pos, DWORD nPathStart)
    : CGameEntity(pos, 48, 12, 0)
{
    StartRoute(this, WAYPOINTS_KESTELPEN, nPathStart, &ANIM_KESTELPEN1_0);
}
WAYPOINT_ENEMY_SLOTS(CGameEntityEnemyKestelpen, 2.5f, g_fipKestelpen.aInfo, ENEMY_DRAW_STILL, ENEMY_TEXTURE_SHEET1, 50)
ENEMY_DAMAGE(CGameEntityEnemyKestelpen, ENEMY_DROP_KEYS(5, 48))

CGameEntityEnemyKuma::CGameEntityEnemyKuma(const D3DXVECTOR2& pos, DWORD nItemKind, DWORD nPathStart)
    : CGameEntity(pos, 64, 80, 0), nItemKind(nItemKind)
{
    // Kind 0 has a look of its own, while the remaining kinds share ANIM_KUMA2_0. The kind is also
    // kept for Damage, which picks the item from it.
    StartRoute(this, WAYPOINTS_KUMA, nPathStart, nItemKind == 0 ? &ANIM_KUMA1_0 : &ANIM_KUMA2_0);
}
WAYPOINT_ENEMY_SLOTS(CGameEntityEnemyKuma, 1.5f, g_fipKuma.aInfo, ENEMY_DRAW_PULSE, ENEMY_TEXTURE_SHEET0, 500)
void CGameEntityEnemyKuma::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    if (TakeEnemyHit(this, nAmount)) {
        // Worked out once, ahead of the switch, because each of the three items takes the same
        // flag.
        BYTE bMagnet = IsMagnetKill(nKind);
        switch (nItemKind) {
        case KUMA_ITEM_SAKURA:
            AddDroppedItem(pWorld, new CGameEntityItemSakura(GetPos(), bMagnet));
            break;
        case KUMA_ITEM_FRUITDRINK:
            AddDroppedItem(pWorld, new CGameEntityItemFruitDrink(GetPos(), bMagnet));
            break;
        case KUMA_ITEM_HEART:
            AddDroppedItem(pWorld, new CGameEntityItemHeart(GetPos(), bMagnet));
            break;
        // An unlisted kind drops nothing, but the enemy is still destroyed below.
        default:
            break;
        }
        // Here the item is added before the explosion, the reverse of Pashel's order.
        Destroy(nKind, pWorld);
    }
}

CGameEntityEnemySandwich::CGameEntityEnemySandwich(const D3DXVECTOR2& pos, DWORD nPathStart)
    : CGameEntity(pos, 48, 12, 0)
{
    // As with Kakipi, the starting record also decides the look.
    StartRoute(this, WAYPOINTS_SANDWICH, nPathStart, nPathStart == 0 ? &ANIM_SANDWICH1_0 : &ANIM_SANDWICH1_1);
}
WAYPOINT_ENEMY_SLOTS(CGameEntityEnemySandwich, 2.5f, g_fipSandwich.aInfo, ENEMY_DRAW_STILL, ENEMY_TEXTURE_SHEET1, 50)
ENEMY_DAMAGE(CGameEntityEnemySandwich, ENEMY_DROP_SCORNS(5, 48))

CGameEntityEnemyTovek::CGameEntityEnemyTovek(const D3DXVECTOR2& pos, DWORD nPathStart, DWORD nLook)
    : CGameEntity(pos, 64, 100, 0)
{
    // Look and route are separate arguments here, so either look can fly any route in the table.
    StartRoute(this, WAYPOINTS_TOVEK, nPathStart, nLook == 0 ? &ANIM_TOVEK_LEFT : &ANIM_TOVEK_RIGHT);
    bGround = 0;
}
WAYPOINT_ENEMY_SLOTS(CGameEntityEnemyTovek, 1.2f, g_fipTovek.aInfo, ENEMY_DRAW_STILL, ENEMY_TEXTURE_SHEET0, 500)
ENEMY_DAMAGE(CGameEntityEnemyTovek, ENEMY_DROP_KEYS(10, 64))

CGameEntityEnemyUmiushi::CGameEntityEnemyUmiushi(const D3DXVECTOR2& pos, DWORD nPathStart)
    : CGameEntity(pos, 48, 128, 0)
{
    // Shares Itachoco's life, speed and score, with the smaller size of 48.
    StartRoute(this, WAYPOINTS_UMIUSHI, nPathStart, &ANIM_UMIUSHI1[0]);
}
WAYPOINT_ENEMY_SLOTS(CGameEntityEnemyUmiushi, 2.5f, g_fipUmiushi.aInfo, ENEMY_DRAW_SWAY, ENEMY_TEXTURE_SHEET2, 50)
ENEMY_DAMAGE(CGameEntityEnemyUmiushi, ENEMY_DROP_KEYS(5, 48))
