// DDS files built in memory for the tests and benchmarks that load textures: any pixel
// format, so the reader's refusals can be shown as well as its successes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9types.h"

const DWORD DDPF_ALPHAPIXELS = 0x1;
const DWORD DDPF_ALPHA = 0x2;
const DWORD DDPF_FOURCC = 0x4;
const DWORD DDPF_RGB = 0x40;
const DWORD DDPF_LUMINANCE = 0x20000;

struct DdsPixelFormat {
    DWORD nFlags;
    DWORD nFourCC;
    DWORD nBits;
    DWORD anMask[4];
};

const DdsPixelFormat DDS_ARGB = {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};

// Little-endian, as the file stores it.
inline void DdsPut(std::vector<BYTE>& v, DWORD n)
{
    for (int i = 0; i < 4; ++i) {
        v.push_back((BYTE)(n >> (8 * i)));
    }
}

inline std::vector<BYTE> MakeDds(UINT nWidth, UINT nHeight, const DdsPixelFormat& pf, const std::vector<BYTE>& vecData,
                                 DWORD nHeaderSize = 124, DWORD nCaps2 = 0)
{
    std::vector<BYTE> v;
    DdsPut(v, MAKEFOURCC('D', 'D', 'S', ' '));
    DdsPut(v, nHeaderSize);
    DdsPut(v, 0x1007); // caps, height, width, pixel format
    DdsPut(v, nHeight);
    DdsPut(v, nWidth);
    DdsPut(v, 0); // pitch or linear size
    DdsPut(v, 0); // depth
    DdsPut(v, 1); // mip levels
    for (int i = 0; i < 11; ++i) {
        DdsPut(v, 0);
    }
    DdsPut(v, 32);
    DdsPut(v, pf.nFlags);
    DdsPut(v, pf.nFourCC);
    DdsPut(v, pf.nBits);
    for (DWORD n : pf.anMask) {
        DdsPut(v, n);
    }
    DdsPut(v, 0x1000);
    DdsPut(v, nCaps2);
    DdsPut(v, 0);
    DdsPut(v, 0);
    DdsPut(v, 0);
    v.insert(v.end(), vecData.begin(), vecData.end());
    return v;
}

// vecTexels holds 0xAARRGGBB row by row from the top.
inline std::vector<BYTE> MakeArgbDds(UINT nWidth, UINT nHeight, const std::vector<DWORD>& vecTexels)
{
    std::vector<BYTE> vecData;
    for (DWORD n : vecTexels) {
        DdsPut(vecData, n);
    }
    return MakeDds(nWidth, nHeight, DDS_ARGB, vecData);
}

inline bool WriteDdsFile(const std::string& strPath, const std::vector<BYTE>& v)
{
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool bWritten = v.empty() || std::fwrite(v.data(), 1, v.size(), f) == v.size();
    return std::fclose(f) == 0 && bWritten;
}
