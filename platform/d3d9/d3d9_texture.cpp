/*
 * Keeps a single-level 32-bit image in ordinary memory and lends out pointers into it between
 * LockRect and UnlockRect. One lock may be open at a time, and a lock that permits writing marks
 * the image dirty. The reference count starts at 1, and the last Release deletes the object, whose
 * destructor tells the host if there is one.
 */
#include <cstddef>

#include "platform/d3d9/d3d9_texture.h"

// The texels start as 0, transparent black, and the image starts dirty although nothing has been
// written yet.
CD3D9Texture::CD3D9Texture(UINT nWidth, UINT nHeight, D3DPOOL ePool, CD3D9TextureHost* pHost)
    : nWidth(nWidth), nHeight(nHeight), ePool(ePool), vecTexels((size_t)nWidth * nHeight, 0), pHost(pHost), nGLName(0),
      bDirty(true), nRefCount(1), bLocked(false)
{
}

CD3D9Texture::~CD3D9Texture()
{
    if (pHost) {
        pHost->OnTextureDestroyed(this);
    }
}

ULONG CD3D9Texture::AddRef() { return ++nRefCount; }

ULONG CD3D9Texture::Release()
{
    ULONG nLeft = --nRefCount;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

DWORD CD3D9Texture::GetLevelCount() { return 1; }

HRESULT CD3D9Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    if (Level != 0 || !pDesc) {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = {};
    pDesc->Format = D3DFMT_A8R8G8B8;
    pDesc->Type = D3DRTYPE_SURFACE;
    pDesc->Pool = ePool;
    pDesc->MultiSampleType = D3DMULTISAMPLE_NONE;
    pDesc->Width = nWidth;
    pDesc->Height = nHeight;
    return D3D_OK;
}

HRESULT CD3D9Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    if (Level != 0 || !pLockedRect || bLocked) {
        return D3DERR_INVALIDCALL;
    }
    LONG nLeft = 0;
    LONG nTop = 0;
    if (pRect) {
        // Right and bottom are exclusive, so they may equal the texture's size; empty rectangles
        // are refused.
        if (pRect->left < 0 || pRect->top < 0 || pRect->right > (LONG)nWidth || pRect->bottom > (LONG)nHeight ||
            pRect->left >= pRect->right || pRect->top >= pRect->bottom) {
            return D3DERR_INVALIDCALL;
        }
        nLeft = pRect->left;
        nTop = pRect->top;
    }
    pLockedRect->Pitch = (int32_t)(nWidth * 4);
    // In a texture 8 wide, a rectangle at left 2, top 3 starts at texel 3 * 8 + 2 = 26, while the
    // pitch stays that of a full row, 32 bytes.
    pLockedRect->pBits = vecTexels.data() + (size_t)nTop * nWidth + nLeft;
    bLocked = true;
    // Marked at lock time, since the writes through the pointer cannot be observed.
    if (!(Flags & D3DLOCK_READONLY)) {
        bDirty = true;
    }
    return D3D_OK;
}

HRESULT CD3D9Texture::UnlockRect(UINT Level)
{
    if (Level != 0 || !bLocked) {
        return D3DERR_INVALIDCALL;
    }
    bLocked = false;
    return D3D_OK;
}
