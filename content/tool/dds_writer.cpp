/*
 * Builds a complete DDS image in memory, a 128-byte header followed by the pixels, and hands it to
 * WriteFileBytes in one piece. A header field's position is set purely by the Put calls before it,
 * so their order and number must match the format.
 */
#include "content/tool/dds_writer.h"

#include <cstdio>

#include "content/tool/file_util.h"

namespace content {

namespace {
const uint32_t DDSD_CAPS = 0x1;
const uint32_t DDSD_HEIGHT = 0x2;
const uint32_t DDSD_WIDTH = 0x4;
const uint32_t DDSD_PITCH = 0x8;
const uint32_t DDSD_PIXELFORMAT = 0x1000;
const uint32_t DDPF_ALPHAPIXELS = 0x1;
const uint32_t DDPF_RGB = 0x40;
const uint32_t DDSCAPS_TEXTURE = 0x1000;

// Clearing the lowest set bit leaves zero only when one bit was set: 64 & 63 is 0, but 96 & 95 is
// 64.
bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }
} // namespace

bool WriteDdsArgb(const std::string& strFile, uint32_t nWidth, uint32_t nHeight, const std::vector<uint32_t>& vecArgb)
{
    if (!IsPowerOfTwo(nWidth) || !IsPowerOfTwo(nHeight) || vecArgb.size() != (size_t)nWidth * nHeight) {
        std::fprintf(stderr, "content: %s: %ux%u is not a power-of-two picture\n", strFile.c_str(), nWidth, nHeight);
        return false;
    }
    std::vector<uint8_t> vecOut;
    vecOut.reserve(128 + vecArgb.size() * 4);
    PutTag(vecOut, "DDS ");
    PutU32(vecOut, 124);
    PutU32(vecOut, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT);
    PutU32(vecOut, nHeight);
    PutU32(vecOut, nWidth);
    // Bytes per row: 256 pixels give 1024.
    PutU32(vecOut, nWidth * 4);
    PutU32(vecOut, 0); // depth
    PutU32(vecOut, 1); // mip levels
    for (int i = 0; i < 11; ++i) {
        PutU32(vecOut, 0);
    }
    PutU32(vecOut, 32);
    PutU32(vecOut, DDPF_RGB | DDPF_ALPHAPIXELS);
    PutU32(vecOut, 0); // no FourCC
    PutU32(vecOut, 32);
    // Red, green, blue, then alpha masks. PutU32 stores the low byte first, so each pixel lies in
    // the file as B, G, R, A.
    PutU32(vecOut, 0x00FF0000);
    PutU32(vecOut, 0x0000FF00);
    PutU32(vecOut, 0x000000FF);
    PutU32(vecOut, 0xFF000000);
    PutU32(vecOut, DDSCAPS_TEXTURE);
    for (int i = 0; i < 4; ++i) {
        PutU32(vecOut, 0); // caps2..4, reserved
    }
    for (uint32_t nPixel : vecArgb) {
        PutU32(vecOut, nPixel);
    }
    return WriteFileBytes(strFile, vecOut);
}

} // namespace content
