// The 256 numbered texture slots of the game, and the two small tables of the same
// shape that the device keeps beside it (nothing loads into those).
#pragma once

#include "framework/resource_table.h"
#include "platform/d3d9/d3dx9.h"

// Holds one reference to its texture; moving hands the reference on.
class CTextureSlot : public CResourceSlot {
public:
    CTextureSlot();
    ~CTextureSlot() override;
    CTextureSlot(CTextureSlot&& other) noexcept;
    CTextureSlot& operator=(CTextureSlot&& other) noexcept;

    // Drops the texture, if any, and empties the slot.
    void ReleaseTexture();

    IDirect3DTexture9* pTexture;
    LONG nId;
};

class CTextureTable : public CResourceTable<CTextureSlot> {
public:
    ~CTextureTable() override;
    void ReleaseAll() override;

    // The first twelve arguments go to D3DXCreateTextureFromFileExA unchanged. E_FAIL for
    // a slot that does not exist; a texture already in the slot is released first.
    HRESULT Load(LPCSTR pszFile, UINT nWidth, UINT nHeight, UINT nMipLevels, DWORD nUsage, D3DFORMAT nFormat,
                 D3DPOOL nPool, DWORD nFilter, DWORD nMipFilter, D3DCOLOR nColorKey, D3DXIMAGE_INFO* pSrcInfo,
                 PALETTEENTRY* pPalette, DWORD nSlot);
    // E_FAIL for a missing or empty slot; otherwise the texture's remaining count.
    HRESULT Release(DWORD nSlot);
    // Binds the slot's texture (an empty slot binds none); E_FAIL for a missing slot.
    HRESULT SetTexture(DWORD nStage, DWORD nSlot);
};

class CAuxResourceSlot : public CResourceSlot {
public:
    CAuxResourceSlot();
    ~CAuxResourceSlot() override;
    CAuxResourceSlot(CAuxResourceSlot&& other) noexcept;
    CAuxResourceSlot& operator=(CAuxResourceSlot&& other) noexcept;
    void ReleaseResource();

    IUnknown* pResource;
    LONG nId;
    DWORD nUser;
};

class CAuxResourcePairSlot : public CResourceSlot {
public:
    CAuxResourcePairSlot();
    ~CAuxResourcePairSlot() override;
    CAuxResourcePairSlot(CAuxResourcePairSlot&& other) noexcept;
    CAuxResourcePairSlot& operator=(CAuxResourcePairSlot&& other) noexcept;
    void ReleaseResource();

    IUnknown* pResource;
    LONG nId;
    IUnknown* pSecond;
};

class CAuxResourceTable : public CResourceTable<CAuxResourceSlot> {
public:
    ~CAuxResourceTable() override;
    void ReleaseAll() override;
};

class CAuxResourcePairTable : public CResourceTable<CAuxResourcePairSlot> {
public:
    ~CAuxResourcePairTable() override;
    void ReleaseAll() override;
};
