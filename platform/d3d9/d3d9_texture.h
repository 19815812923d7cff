// The one texture class of both backends: an A8R8G8B8 image in memory, mirrored into a
// GL texture by the OpenGL device when it is bound after a change.
#pragma once

#include <vector>

#include "platform/d3d9/d3d9.h"

class CD3D9Texture;

// The device side of a texture's GL copy; told when the texture goes first.
class CD3D9TextureHost {
public:
    virtual void OnTextureDestroyed(CD3D9Texture* pTexture) = 0;

protected:
    ~CD3D9TextureHost() = default;
};

class CD3D9Texture : public IDirect3DTexture9 {
public:
    CD3D9Texture(UINT nWidth, UINT nHeight, D3DPOOL ePool, CD3D9TextureHost* pHost);

    ULONG AddRef() override;
    ULONG Release() override;
    DWORD GetLevelCount() override;
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;

    UINT nWidth;
    UINT nHeight;
    D3DPOOL ePool;
    // Row by row from the top, 0xAARRGGBB.
    std::vector<DWORD> vecTexels;

    CD3D9TextureHost* pHost;
    unsigned int nGLName;
    bool bDirty;

protected:
    ~CD3D9Texture() override;

private:
    ULONG nRefCount;
    bool bLocked;
};
