#include "platform/d3d9/d3dx9.h"

HRESULT D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                     DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, LPDIRECT3DTEXTURE9* ppTexture)
{
    (void)pDevice;
    (void)pSrcFile;
    (void)Width;
    (void)Height;
    (void)MipLevels;
    (void)Usage;
    (void)Format;
    (void)Pool;
    (void)Filter;
    (void)MipFilter;
    (void)ColorKey;
    (void)pSrcInfo;
    (void)pPalette;
    if (ppTexture) {
        *ppTexture = nullptr;
    }
    return D3DXERR_INVALIDDATA;
}
