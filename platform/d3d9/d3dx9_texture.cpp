/*
 * Loads a DDS file into a new texture: the file is decoded in memory, a texture size is chosen,
 * the device creates the texture, and the texels are copied in under a lock. *ppTexture is cleared
 * early and set only at the end, so a failure after that point leaves it null.
 */
#include <algorithm>
#include <string>

#include "platform/d3d9/d3dx9.h"
#include "platform/d3d9/dds_reader.h"
#include "platform/win32/debug_output.h"

namespace {

UINT RoundUpToPowerOfTwo(UINT n)
{
    UINT nPow = 1;
    // 100 gives 128, 128 stays 128, and 0 or 1 gives 1.
    while (nPow < n) {
        nPow <<= 1;
    }
    return nPow;
}

UINT ChooseSize(UINT nAsked, UINT nFile)
{
    // A size of 0 is treated like D3DX_DEFAULT. Other explicit sizes are used as given, without
    // rounding.
    if (nAsked == D3DX_DEFAULT || nAsked == 0) {
        return RoundUpToPowerOfTwo(nFile);
    }
    if (nAsked == D3DX_DEFAULT_NONPOW2) {
        return nFile;
    }
    return nAsked;
}

HRESULT Fail(LPCSTR pSrcFile, const std::string& strReason)
{
    OutputDebugStringA(
        ("D3DXCreateTextureFromFileExA: " + std::string(pSrcFile ? pSrcFile : "(null)") + ": " + strReason + "\n")
            .c_str());
    return D3DXERR_INVALIDDATA;
}

} // namespace

HRESULT D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                     DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, LPDIRECT3DTEXTURE9* ppTexture)
{
    // One level of A8R8G8B8 is all this device holds, and no filter resamples: the image
    // is copied to the top left of the texture as it stands.
    (void)MipLevels;
    (void)Format;
    (void)Filter;
    (void)MipFilter;
    (void)pPalette;
    if (!ppTexture) {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = nullptr;
    if (!pDevice || !pSrcFile) {
        return D3DERR_INVALIDCALL;
    }
    DDSImage image;
    std::string strError;
    if (!DDS_ReadFile(pSrcFile, &image, &strError)) {
        return Fail(pSrcFile, strError);
    }

    UINT nWidth = ChooseSize(Width, image.nWidth);
    UINT nHeight = ChooseSize(Height, image.nHeight);
    IDirect3DTexture9* pTexture = nullptr;
    HRESULT hr = pDevice->CreateTexture(nWidth, nHeight, 1, Usage, D3DFMT_A8R8G8B8, Pool, &pTexture, nullptr);
    if (FAILED(hr)) {
        // Called for its debug message alone; the device's own error code is what the caller
        // receives.
        Fail(pSrcFile, "the device cannot make the texture");
        return hr;
    }
    D3DLOCKED_RECT locked;
    hr = pTexture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(hr)) {
        // The texture has not been handed out yet, so its only reference is dropped here.
        pTexture->Release();
        return hr;
    }
    BYTE* pRow = static_cast<BYTE*>(locked.pBits);
    // A texture smaller than the image crops it on the right and at the bottom.
    UINT nCopyWidth = std::min(nWidth, image.nWidth);
    UINT nCopyHeight = std::min(nHeight, image.nHeight);
    // The pitch is in bytes, hence the BYTE pointer for stepping between rows.
    for (UINT y = 0; y < nHeight; ++y, pRow += locked.Pitch) {
        DWORD* pOut = reinterpret_cast<DWORD*>(pRow);
        // Each row is cleared before copying. For a 100 x 60 image in a 128 x 64 texture, this
        // blanks columns 100 to 127 and rows 60 to 63.
        std::fill(pOut, pOut + nWidth, 0u);
        if (y >= nCopyHeight) {
            continue;
        }
        const DWORD* pIn = &image.vecTexels[(size_t)y * image.nWidth];
        // The key is compared with all 32 bits, so 0xFFFF00FF does not match the same colour at
        // alpha 0x80.
        for (UINT x = 0; x < nCopyWidth; ++x) {
            // The colour key turns matching texels into transparent black.
            pOut[x] = (ColorKey != 0 && pIn[x] == ColorKey) ? 0 : pIn[x];
        }
    }
    pTexture->UnlockRect(0);

    // These values describe the file, so the size can differ from that of the texture.
    if (pSrcInfo) {
        pSrcInfo->Width = image.nWidth;
        pSrcInfo->Height = image.nHeight;
        pSrcInfo->Depth = 1;
        pSrcInfo->MipLevels = image.nMipLevels;
        pSrcInfo->Format = image.eFormat;
        pSrcInfo->ResourceType = D3DRTYPE_TEXTURE;
        pSrcInfo->ImageFileFormat = D3DXIFF_DDS;
    }
    *ppTexture = pTexture;
    return D3D_OK;
}
