// Play-field objects: everything on the field is a reference-counted CGameObject; the
// ones that take damage, fire patterns and score are CGameEntity. The world's master
// list holds a reference to each; a killed object stays listed until the frame's sweep.
#pragma once

#include <deque>

#include "framework/ref_ptr.h"
#include "framework/screen_vertex.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/win32_types.h"

class CGameWorld;

enum {
    BLEND_OPAQUE = 0,
    BLEND_ALPHA = 1,
    BLEND_ADD = 2,
};

// What an object's Draw hands to its list's batching pass; -1 in nTexture or nBlend
// means nothing to draw.
struct EntityQuad {
    ScreenVertex aVertex[4]; // top-left, top-right, bottom-left, bottom-right
    LONG nTexture;
    LONG nBlend;
};

// Play-field size and the width of the view that follows the player sideways.
#define FIELD_SIZE 480
#define VIEW_WIDTH 360
// Screen x of field x 0 at scroll 0.
#define FIELD_SCREEN_X 140

class CGameObject {
public:
    CGameObject(const D3DXVECTOR2& pos, LONG nSize);
    virtual ~CGameObject();
    virtual void Kill() final;
    virtual void Move(CGameWorld* pWorld) = 0;

    D3DXVECTOR2 GetPos() const { return D3DXVECTOR2(fX, fY); }
    POINT GetIntPos() const { return POINT{nX, nY}; }
    POINT GetPrevIntPos() const { return POINT{nPrevX, nPrevY}; }
    void UpdateIntPos();
    BYTE IsAlive() const { return bAlive; }
    void SetPos(const D3DXVECTOR2& pos);
    void KillOutsideField();
    void KillOutsideView(CGameWorld* pWorld);

    DWORD nRefCount;
    BYTE bAlive;
    float fX, fY;
    LONG nX, nY;
    LONG nPrevX, nPrevY;
    LONG nSize;
    DWORD nFrame;

private:
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;
};

class CGameEntity : public CGameObject {
public:
    CGameEntity(const D3DXVECTOR2& pos, LONG nSize, DWORD nLife, BYTE bGround);

    virtual void Destroy(LONG nKind, CGameWorld* pWorld);
    virtual void Fire(CGameWorld* pWorld) = 0;
    // Fills the quad for the enemy pass and again for the shadow pass; changes nothing.
    virtual void Draw(CGameWorld* pWorld, EntityQuad* pQuad) = 0;
    virtual void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) = 0;
    virtual BYTE IsFlashing() { return bFlash; }
    virtual DWORD GetScore() = 0;
    // For the boss scripts' value functions.
    virtual void SetValue(DWORD nValue);

    BYTE IsGround() const { return bGround; }
    DWORD GetLife() const { return nLife; }
    DWORD GetMaxLife() const { return nMaxLife; }
    // 0 up, 16384 right, 32768 down, 49152 left; not reduced, so -16384 to 49152.
    LONG GetAngleToPlayer(CGameWorld* pWorld) const;

    BYTE bGround;
    BYTE bFlash;
    LONG nFlashTimer;
    DWORD nLife;
    DWORD nMaxLife;
};

// The world's master list, in order of addition; one reference per object.
class CGameObjectList {
public:
    CGameObjectList() = default;
    ~CGameObjectList() = default;

    void Add(CRefPtr<CGameObject> object);
    // Also moves dead objects and those appended by a Move during the walk.
    void MoveAll(CGameWorld* pWorld);
    // Run only after every handler has dropped its dead pointers.
    void RemoveDead();
    size_t GetSize() const { return deqObjects.size(); }

    std::deque<CRefPtr<CGameObject>> deqObjects;

private:
    CGameObjectList(const CGameObjectList&) = delete;
    CGameObjectList& operator=(const CGameObjectList&) = delete;
};
