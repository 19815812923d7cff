// The frame that every ordinary enemy shares: firing its pack, the one-frame hit flash,
// the damage rule, the items it leaves at death and the five ways its sprite is drawn.
#pragma once

#include "framework/sprite.h"
#include "world/fire_info.h"
#include "world/game_object.h"

class CGameWorld;
class CGameEntityItem;

// Records of a pack, all evaluated every frame the enemy fires.
#define ENEMY_PACK_RECORDS FIREINFO_PACK_RECORDS

// Enemies' texture slots.
#define ENEMY_TEXTURE_ENEMY01 36
#define ENEMY_TEXTURE_SHEET0 37
#define ENEMY_TEXTURE_SHEET1 38
#define ENEMY_TEXTURE_SHEET2 39

// Depths: air enemies, and ground enemies (and the path enemy) beneath them.
#define ENEMY_Z_AIR (1.0f / 128.0f)
#define ENEMY_Z_GROUND (7.0f / 512.0f)

#define ENEMY_SPECULAR_NONE 0xFF000000
#define ENEMY_SPECULAR_FLASH 0xFFFFFF00

// Item kinds as the item constructors take them.
#define DROP_SMALL 0
#define DROP_LARGE 1

// The slots every enemy class overrides besides its destructor.
#define ENEMY_SLOTS                                                                                                    \
    void Move(CGameWorld* pWorld) override;                                                                            \
    void Fire(CGameWorld* pWorld) override;                                                                            \
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;                                                         \
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;                                                \
    DWORD GetScore() override

enum EnemyDrawStyle {
    ENEMY_DRAW_STILL,
    ENEMY_DRAW_SWAY,   // rocks 15 degrees either way once every 60 frames
    ENEMY_DRAW_SPIN,   // about one turn every 60 frames
    ENEMY_DRAW_PULSE,  // breathes by 6 units once every 60 frames
    ENEMY_DRAW_TURNED, // upside down unless it starts at the top of its path
};

// Hands each record of the pack to the pattern engine with the given clock.
void FireEnemyPack(CGameEntity* pEnemy, DWORD nClock, const FireInfo* pPack, CGameWorld* pWorld);
// The same, with every record's copy changed by pfnEdit first (the pack is never written).
void FireEnemyPackEdited(CGameEntity* pEnemy, DWORD nClock, const FireInfo* pPack, CGameWorld* pWorld,
                         void (*pfnEdit)(FireInfo* pCopy, DWORD nValue), DWORD nValue);

// The flash set by a hit lasts until the next Fire.
void CountDownEnemyFlash(CGameEntity* pEnemy);
// What follows the records in Fire: the animation step, the flash, the frame counter.
void FinishEnemyFire(CGameEntity* pEnemy, AnimCursor* pCursor);

// Flashes the enemy and takes the hit from its life. True when the hit is fatal: the
// life is then left as it was and the caller drops its items and destroys the enemy.
bool TakeEnemyHit(CGameEntity* pEnemy, LONG nAmount);

// Where item i of a multi-item drop lands relative to the dead object: a scatter of
// spread S that depends only on the frame counter and i, each offset in [-S/2, S/2 - 1].
void GetDropScatterOffset(DWORD nFrame, DWORD nIndex, LONG nSpread, LONG* pDx, LONG* pDy);

// Puts an item on the master list, then on the item list.
void AddDroppedItem(CGameWorld* pWorld, CGameEntityItem* pItem);
// Dropped items fly to the player exactly when the laser made the kill.
inline BYTE IsMagnetKill(LONG nKind) { return nKind == 1 ? 1 : 0; }

enum {
    DROP_ITEM_SCORN,
    DROP_ITEM_KEY,
};

// What an enemy leaves at death: one item at its position, or nCount scattered by nSpread.
struct EnemyDrop {
    int nItem;
    DWORD nItemKind; // DROP_SMALL or DROP_LARGE
    DWORD nCount;
    LONG nSpread;
};
#define ENEMY_DROP_SCORN(nItemKind) (EnemyDrop{DROP_ITEM_SCORN, nItemKind, 1, 0})
#define ENEMY_DROP_SCORNS(nCount, nSpread) (EnemyDrop{DROP_ITEM_SCORN, DROP_SMALL, nCount, nSpread})
#define ENEMY_DROP_KEYS(nCount, nSpread) (EnemyDrop{DROP_ITEM_KEY, DROP_SMALL, nCount, nSpread})

// Keys fall from vertical speed i / 10, the first from rest; Scorns take no speed.
void DropEnemyItems(CGameEntity* pEnemy, CGameWorld* pWorld, const EnemyDrop& drop, LONG nKind);
// The damage rule with its drop: a fatal hit drops the items, then destroys the enemy.
void DamageEnemy(CGameEntity* pEnemy, LONG nAmount, LONG nKind, CGameWorld* pWorld, const EnemyDrop& drop);
#define ENEMY_DAMAGE(Class, drop)                                                                                      \
    void Class::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)                                                   \
    {                                                                                                                  \
        DamageEnemy(this, nAmount, nKind, pWorld, drop);                                                               \
    }

inline AnimCursor StartAnimation(const AnimFrameRecord* pFrame) { return AnimCursor{0, pFrame}; }

// The angle and drawn size of a style at frame counter nFrame.
WORD GetEnemyDrawAngle(int nStyle, DWORD nFrame, bool bStartOfTable);
D3DXVECTOR2 GetEnemyDrawSize(int nStyle, DWORD nFrame, const AnimFrameRecord* pFrame);

// The sprite of the cursor's frame at the enemy's screen position, flashing yellow after
// a hit; blend mode opaque.
void DrawEnemySprite(const CGameEntity* pEnemy, const CGameWorld* pWorld, EntityQuad* pQuad, const AnimCursor* pCursor,
                     int nStyle, float fZ, LONG nTexture, bool bStartOfTable = false);
