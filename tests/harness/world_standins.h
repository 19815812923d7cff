// Small stand-in objects, one per base class of the typed lists: the test sets what
// their Draw shows, and they count their calls and log their destruction.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/sprite.h"
#include "world/boss.h"
#include "world/effect_object.h"
#include "world/enemy_bullet.h"
#include "world/game_object.h"
#include "world/game_world.h"
#include "world/item.h"
#include "world/player_weapons.h"

// Names of stand-ins as they were destroyed, in order.
inline std::vector<std::string>& StandInDestructionLog()
{
    // The function is inline, so all sources that include it share this one vector. Nothing in
    // this header empties it, so names from earlier objects stay until a caller clears them
    // through the reference.
    static std::vector<std::string> log;
    return log;
}

// What a stand-in draws: a square of nDrawSize at its position, in the view.
struct StandInLook {
    LONG nTexture = 0;
    LONG nBlend = BLEND_OPAQUE;
    float fDrawSize = 16.0f;
    DWORD nDiffuse = 0xFFFFFFFF;
    float fZ = 0.5f;
};

// nActs counts whichever action the base class has: Fire, Act or Spawn. The particle overrides
// none of these, so its nActs stays 0.
struct StandInCounts {
    int nMoves = 0;
    int nActs = 0;
    int nDraws = 0;
};

// The whole texture.
inline const SpriteRecord STANDIN_SPRITE = {"StandIn", 0.0f, 0.0f, 1.0f, 1.0f};

// Only x follows the scroll: with fScrollX at 10 and nX at 100 the quad's x is FIELD_SCREEN_X +
// 90, while y is nY unchanged. It reads the integer position, so a test that writes fX or fY
// itself must refresh nX and nY before drawing.
inline void StandInQuad(const CGameObject* pObject, const CGameWorld* pWorld, const StandInLook& look,
                        ScreenVertex* pOut)
{
    float fX = FIELD_SCREEN_X - pWorld->fScrollX + (float)pObject->nX;
    float fY = (float)pObject->nY;
    MakeQuad(D3DXVECTOR2(fX, fY), D3DXVECTOR2(look.fDrawSize, look.fDrawSize), look.fZ, 1.0f, look.nDiffuse, 0xFF000000,
             &STANDIN_SPRITE, pOut);
}

inline void StandInFill(const CGameObject* pObject, const CGameWorld* pWorld, const StandInLook& look,
                        EntityQuad* pQuad)
{
    StandInQuad(pObject, pWorld, look, pQuad->aVertex);
    pQuad->nTexture = look.nTexture;
    pQuad->nBlend = look.nBlend;
}

// The move every stand-in shares: the previous position, then an optional velocity.
struct StandInMotion {
    float fVX = 0.0f;
    float fVY = 0.0f;

    void Apply(CGameObject* pObject) const
    {
        // The previous position has to be saved before the velocity is added, or it would equal
        // the new one. With zero velocity the object stays put, but nPrevX and nPrevY still catch
        // up with nX and nY.
        pObject->nPrevX = pObject->nX;
        pObject->nPrevY = pObject->nY;
        pObject->fX += fVX;
        pObject->fY += fVY;
        pObject->UpdateIntPos();
    }
};

// Logs its name when destroyed; every stand-in carries one.
class CStandInName {
public:
    // Inside the initializer's parentheses strName means the parameter, which is moved into the
    // member of the same name.
    explicit CStandInName(std::string strName) : strName(std::move(strName)) {}
    // As a member of CStandIn this runs before the destructor of TBase. A copy carries the name
    // too and would log it a second time.
    ~CStandInName() { StandInDestructionLog().push_back(strName); }
    std::string strName;
};

// What every stand-in shares over its base: the name, the look, the motion, the counts.
template <class TBase>
class CStandIn : public TBase {
public:
    // The name comes first and stays here; the remaining arguments go on to the constructor of
    // TBase unchanged.
    template <class... Args>
    explicit CStandIn(const std::string& strName, Args&&... args) : TBase(std::forward<Args>(args)...), name(strName)
    {
    }
    void Move(CGameWorld*) override
    {
        // TBase's own Move is not called, so the motion set by the test is all that moves the
        // object.
        ++counts.nMoves;
        motion.Apply(this);
    }

    CStandInName name;
    StandInLook look;
    StandInMotion motion;
    StandInCounts counts;
};

// Draw and action of the stand-ins that draw an EntityQuad.
template <class TBase>
class CStandInQuad : public CStandIn<TBase> {
public:
    using CStandIn<TBase>::CStandIn;
    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override
    {
        // The base depends on TBase, so its members are found only through this->.
        ++this->counts.nDraws;
        StandInFill(this, pWorld, this->look, pQuad);
    }
};

class CStandInEnemy : public CStandInQuad<CGameEntity> {
public:
    explicit CStandInEnemy(const D3DXVECTOR2& pos, const std::string& strName = "enemy", LONG nSize = 32,
                           BYTE bGround = 0)
        : CStandInQuad(strName, pos, nSize, 10, bGround)
    {
    }
    void Fire(CGameWorld*) override { ++counts.nActs; }
    // Damage has no effect, so a test can hit the enemy repeatedly without losing it.
    void Damage(LONG, LONG, CGameWorld*) override {}
    DWORD GetScore() override { return 100; }
};

class CStandInBoss : public CStandInQuad<CGameEntityBoss> {
public:
    explicit CStandInBoss(const D3DXVECTOR2& pos, const std::string& strName = "boss")
        : CStandInQuad(strName, pos, 64, 100, 0, nullptr)
    {
    }
    void Fire(CGameWorld*) override { ++counts.nActs; }
    void Damage(LONG, LONG, CGameWorld*) override {}
    DWORD GetScore() override { return 1000; }
    DWORD GetBossNo() override { return 0; }
    BYTE IsBigBoss() override { return 1; }
};

// Derives from CStandIn directly because this Draw fills bare vertices and not an EntityQuad.
class CStandInEnemyBullet : public CStandIn<CGameEntityEnemyBullet> {
public:
    explicit CStandInEnemyBullet(const D3DXVECTOR2& pos, const std::string& strName = "bullet")
        : CStandIn(strName, pos, 0, 0, 0.0f, 9)
    {
    }
    void Move(CGameWorld* pWorld) override
    {
        // The bullet moves first, so the view check sees the new position and one that leaves the
        // view is handled in the same call.
        CStandIn::Move(pWorld);
        KillOutsideView(pWorld);
    }
    void Draw(CGameWorld* pWorld, ScreenVertex* pOut) override
    {
        ++counts.nDraws;
        StandInQuad(this, pWorld, look, pOut);
    }
    void Vanish(LONG) override { Kill(); }
};

class CStandInItem : public CStandInQuad<CGameEntityItem> {
public:
    explicit CStandInItem(const D3DXVECTOR2& pos, const std::string& strName = "item")
        : CStandInQuad(strName, pos, 48, 0)
    {
    }
    void Act(CGameWorld*) override { ++counts.nActs; }
    // Collecting neither counts nor kills the item, so it stays in place afterwards.
    void Collect(CGameWorld*) override {}
    void Sparkle(CGameWorld*) override {}
};

class CStandInSpawner : public CStandIn<CEffectSpawner> {
public:
    explicit CStandInSpawner(const D3DXVECTOR2& pos, const std::string& strName = "spawner") : CStandIn(strName, pos) {}
    void Spawn(CGameWorld* pWorld) override
    {
        // The count goes up before the callback, which therefore already sees this call included.
        // The check is needed because calling an empty std::function throws.
        ++counts.nActs;
        if (onSpawn) {
            onSpawn(pWorld);
        }
    }

    std::function<void(CGameWorld*)> onSpawn;
};

class CStandInParticle : public CStandInQuad<CEffectParticle> {
public:
    explicit CStandInParticle(const D3DXVECTOR2& pos, const std::string& strName = "particle")
        : CStandInQuad(strName, pos, 16, (DWORD)EFFECT_ANIM_EXPLOSION)
    {
    }
};

class CStandInShot : public CStandInQuad<CGameEntityPlayerBullet> {
public:
    explicit CStandInShot(const D3DXVECTOR2& pos, const std::string& strName = "shot") : CStandInQuad(strName, pos, 24)
    {
    }
    void Act(CGameWorld*) override { ++counts.nActs; }
    // One hit of whatever strength ends the shot, unlike CStandInWeapon, whose Hit does nothing.
    void Hit(LONG, CGameWorld*) override { Kill(); }
    LONG GetAttackKind() override { return 0; }
};

class CStandInWeapon : public CStandInQuad<CGameEntityPlayerWeapon> {
public:
    explicit CStandInWeapon(const D3DXVECTOR2& pos, const std::string& strName = "weapon")
        : CStandInQuad(strName, pos, 64)
    {
    }
    void Act(CGameWorld*) override { ++counts.nActs; }
    void Hit(LONG, CGameWorld*) override {}
    LONG GetAttackKind() override { return 3; }
};
