/*
 * Keeps reference-counted Direct3D and COM objects in numbered slots and gives each reference back
 * exactly once. A slot owns its pointer: moving a slot empties the source, and the destructor
 * releases whatever is left. The texture table adds loading, releasing and binding by slot number,
 * and looks the slot up through GetSlot before touching it. The two auxiliary tables repeat the
 * ownership pattern with one or two plain interfaces per slot.
 */
#include "framework/texture_table.h"

#include <utility>

#include "framework/graphics_device.h"

// Nulls the caller's pointer through the reference, so a second call on the same slot does
// nothing.
template <class T>
static void ReleaseInterface(T*& p)
{
    if (p != nullptr) {
        p->Release();
        p = nullptr;
    }
}

CTextureSlot::CTextureSlot() : pTexture(nullptr), nId(-1) {}

CTextureSlot::~CTextureSlot() { ReleaseTexture(); }

CTextureSlot::CTextureSlot(CTextureSlot&& other) noexcept : pTexture(other.pTexture), nId(other.nId)
{
    // Without this the source's destructor would release the reference that now belongs to the new
    // slot.
    other.pTexture = nullptr;
    other.nId = -1;
}

CTextureSlot& CTextureSlot::operator=(CTextureSlot&& other) noexcept
{
    if (this != &other) {
        // After the release this slot holds null and -1, so the swaps both take the other slot's
        // contents and leave it empty.
        ReleaseTexture();
        std::swap(pTexture, other.pTexture);
        std::swap(nId, other.nId);
    }
    return *this;
}

void CTextureSlot::ReleaseTexture()
{
    ReleaseInterface(pTexture);
    nId = -1;
}

// The release has to happen here, since virtual calls made from the base destructor no longer
// reach this override.
CTextureTable::~CTextureTable() { CTextureTable::ReleaseAll(); }

void CTextureTable::ReleaseAll()
{
    for (CTextureSlot& slot : slots) {
        slot.ReleaseTexture();
    }
    slots.clear();
}

HRESULT CTextureTable::Load(LPCSTR pszFile, UINT nWidth, UINT nHeight, UINT nMipLevels, DWORD nUsage, D3DFORMAT nFormat,
                            D3DPOOL nPool, DWORD nFilter, DWORD nMipFilter, D3DCOLOR nColorKey,
                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette, DWORD nSlot)
{
    CTextureSlot* pSlot = GetSlot(nSlot);
    if (pSlot == nullptr) {
        return E_FAIL;
    }
    // Loading over a texture would otherwise lose the only reference to it.
    pSlot->ReleaseTexture();
    return D3DXCreateTextureFromFileExA(pDevice->GetD3DDevice(), pszFile, nWidth, nHeight, nMipLevels, nUsage, nFormat,
                                        nPool, nFilter, nMipFilter, nColorKey, pSrcInfo, pPalette, &pSlot->pTexture);
}

HRESULT CTextureTable::Release(DWORD nSlot)
{
    CTextureSlot* pSlot = GetSlot(nSlot);
    if (pSlot == nullptr || pSlot->pTexture == nullptr) {
        return E_FAIL;
    }
    // Release returns the remaining reference count, not a status. A texture also held elsewhere
    // may give 1, which still counts as success here and empties the slot, so callers should test
    // for a negative result and not for nonzero.
    HRESULT hr = (HRESULT)pSlot->pTexture->Release();
    if (hr >= 0) {
        pSlot->pTexture = nullptr;
    }
    return hr;
}

HRESULT CTextureTable::SetTexture(DWORD nStage, DWORD nSlot)
{
    CTextureSlot* pSlot = GetSlot(nSlot);
    if (pSlot == nullptr) {
        return E_FAIL;
    }
    return pDevice->GetD3DDevice()->SetTexture(nStage, pSlot->pTexture);
}

CAuxResourceSlot::CAuxResourceSlot() : pResource(nullptr), nId(-1), nUser(0) {}

CAuxResourceSlot::~CAuxResourceSlot() { ReleaseResource(); }

CAuxResourceSlot::CAuxResourceSlot(CAuxResourceSlot&& other) noexcept
    : pResource(other.pResource), nId(other.nId), nUser(other.nUser)
{
    other.pResource = nullptr;
    other.nId = -1;
}

CAuxResourceSlot& CAuxResourceSlot::operator=(CAuxResourceSlot&& other) noexcept
{
    if (this != &other) {
        ReleaseResource();
        std::swap(pResource, other.pResource);
        std::swap(nId, other.nId);
        // Copied, not swapped: the emptied source keeps its nUser value, and ReleaseResource
        // leaves that field alone too.
        nUser = other.nUser;
    }
    return *this;
}

void CAuxResourceSlot::ReleaseResource()
{
    ReleaseInterface(pResource);
    nId = -1;
}

CAuxResourcePairSlot::CAuxResourcePairSlot() : pResource(nullptr), nId(-1), pSecond(nullptr) {}

CAuxResourcePairSlot::~CAuxResourcePairSlot() { ReleaseResource(); }

CAuxResourcePairSlot::CAuxResourcePairSlot(CAuxResourcePairSlot&& other) noexcept
    : pResource(other.pResource), nId(other.nId), pSecond(other.pSecond)
{
    // Both pointers are owned, so both must be cleared in the source; leaving either would release
    // that object twice.
    other.pResource = nullptr;
    other.pSecond = nullptr;
    other.nId = -1;
}

CAuxResourcePairSlot& CAuxResourcePairSlot::operator=(CAuxResourcePairSlot&& other) noexcept
{
    if (this != &other) {
        ReleaseResource();
        std::swap(pResource, other.pResource);
        std::swap(pSecond, other.pSecond);
        std::swap(nId, other.nId);
    }
    return *this;
}

void CAuxResourcePairSlot::ReleaseResource()
{
    // Each pointer is checked on its own, so a slot with only one of the two set is released
    // correctly.
    ReleaseInterface(pResource);
    ReleaseInterface(pSecond);
    nId = -1;
}

CAuxResourceTable::~CAuxResourceTable() { CAuxResourceTable::ReleaseAll(); }

void CAuxResourceTable::ReleaseAll()
{
    for (CAuxResourceSlot& slot : slots) {
        slot.ReleaseResource();
    }
    // By now the slots hold null, so the destructors that run here release nothing more.
    slots.clear();
}

CAuxResourcePairTable::~CAuxResourcePairTable() { CAuxResourcePairTable::ReleaseAll(); }

void CAuxResourcePairTable::ReleaseAll()
{
    for (CAuxResourcePairSlot& slot : slots) {
        slot.ReleaseResource();
    }
    slots.clear();
}
