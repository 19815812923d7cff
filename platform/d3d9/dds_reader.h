// Reads the top level of a DDS file into A8R8G8B8 texels. Every size the header states is
// checked against the bytes that are really there before any texel is read.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d9/d3d9types.h"

struct DDSImage {
    UINT nWidth;
    UINT nHeight;
    UINT nMipLevels;
    D3DFORMAT eFormat;
    // Row by row from the top, 0xAARRGGBB; formats without alpha read as opaque.
    std::vector<DWORD> vecTexels;
};

// Larger images are refused, as the device cannot hold them.
#define DDS_MAX_DIMENSION 8192

// false with the reason in *pstrError for a missing, truncated or malformed file.
bool DDS_ReadFile(const char* pszPath, DDSImage* pImage, std::string* pstrError);
// The same for a file already in memory.
bool DDS_Decode(const BYTE* pData, size_t nSize, DDSImage* pImage, std::string* pstrError);
