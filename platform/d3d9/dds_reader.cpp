/*
 * Decodes the top level of a DDS image, from memory or from a file, into 32-bit ARGB texels. Both
 * entry points pass the first 128 bytes to ReadHeader, which validates them and derives a Layout
 * and the number of data bytes needed. Only after that many bytes are known to be present does
 * DecodeData size the output and run the block or the uncompressed decoder. The decoders do no
 * bounds checks on their input, so that order must be kept. Failures return false with a reason in
 * pstrError.
 */
#include "platform/d3d9/dds_reader.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const DWORD DDS_MAGIC = MAKEFOURCC('D', 'D', 'S', ' ');
// The 4-byte magic followed by the 124-byte header.
const size_t DDS_HEADER_BYTES = 4 + 124;

const DWORD DDPF_ALPHAPIXELS = 0x1;
const DWORD DDPF_ALPHA = 0x2;
const DWORD DDPF_FOURCC = 0x4;
const DWORD DDPF_RGB = 0x40;
const DWORD DDPF_LUMINANCE = 0x20000;
const DWORD DDSCAPS2_CUBEMAP = 0x200;
const DWORD DDSCAPS2_VOLUME = 0x200000;

// Holds just the header fields the decoder uses, in host byte order.
struct Header {
    DWORD nSize;
    DWORD nFlags;
    DWORD nHeight;
    DWORD nWidth;
    DWORD nMipMapCount;
    DWORD nPfSize;
    DWORD nPfFlags;
    DWORD nFourCC;
    DWORD nBitCount;
    DWORD anMask[4]; // R, G, B, A
    DWORD nCaps2;
};

// How the texels of one file are laid out.
struct Layout {
    D3DFORMAT eFormat;
    bool bBlock;      // DXT: 4x4 blocks
    UINT nBlockBytes; // bytes per block
    UINT nBits;       // bits per texel when not in blocks
    DWORD anMask[4];
    bool bLuminance;
    // Set for DXT2 and DXT4, whose colours are stored already multiplied by alpha.
    bool bPremultiplied;
};

// Assembles the bytes lowest first, so neither the host's byte order nor the pointer's alignment
// matters.
DWORD ReadDword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }

Header ParseHeader(const BYTE* p)
{
    // p points just past the magic; offsets are those of the file's header.
    Header h = {};
    h.nSize = ReadDword(p + 0);
    h.nFlags = ReadDword(p + 4);
    h.nHeight = ReadDword(p + 8);
    h.nWidth = ReadDword(p + 12);
    h.nMipMapCount = ReadDword(p + 24);
    h.nPfSize = ReadDword(p + 72);
    h.nPfFlags = ReadDword(p + 76);
    h.nFourCC = ReadDword(p + 80);
    h.nBitCount = ReadDword(p + 84);
    for (int i = 0; i < 4; ++i) {
        h.anMask[i] = ReadDword(p + 88 + 4 * i);
    }
    h.nCaps2 = ReadDword(p + 108);
    return h;
}

struct KnownFormat {
    D3DFORMAT eFormat;
    UINT nBits;
    DWORD anMask[4];
    bool bLuminance;
};

// Uncompressed formats are recognised by an exact match of bit count, masks and luminance flag.
// The X formats differ from their A partners only in a zero alpha mask, which makes
// DecodeUncompressed write alpha 255.
const KnownFormat KNOWN_FORMATS[] = {
    {D3DFMT_A8R8G8B8, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, false},
    {D3DFMT_X8R8G8B8, 32, {0xFF0000, 0xFF00, 0xFF, 0}, false},
    {D3DFMT_A8B8G8R8, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, false},
    {D3DFMT_X8B8G8R8, 32, {0xFF, 0xFF00, 0xFF0000, 0}, false},
    {D3DFMT_R8G8B8, 24, {0xFF0000, 0xFF00, 0xFF, 0}, false},
    {D3DFMT_A1R5G5B5, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}, false},
    {D3DFMT_X1R5G5B5, 16, {0x7C00, 0x3E0, 0x1F, 0}, false},
    {D3DFMT_A4R4G4B4, 16, {0xF00, 0xF0, 0xF, 0xF000}, false},
    {D3DFMT_R5G6B5, 16, {0xF800, 0x7E0, 0x1F, 0}, false},
    {D3DFMT_A8, 8, {0, 0, 0, 0xFF}, false},
    {D3DFMT_L8, 8, {0xFF, 0, 0, 0}, true},
    {D3DFMT_A8L8, 16, {0xFF, 0, 0, 0xFF00}, true},
};

bool MasksEqual(const DWORD* a, const DWORD* b) { return std::memcmp(a, b, 4 * sizeof(DWORD)) == 0; }

bool FindLayout(const Header& h, Layout* pLayout, std::string* pstrError)
{
    *pLayout = {};
    // When this flag is set, the bit count and masks in the header are not consulted.
    if (h.nPfFlags & DDPF_FOURCC) {
        switch (h.nFourCC) {
        case D3DFMT_DXT1:
            *pLayout = {D3DFMT_DXT1, true, 8, 0, {}, false, false};
            return true;
        // DXT2 and DXT3 have the same block layout and differ only in premultiplication; so do
        // DXT4 and DXT5.
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
            *pLayout = {(D3DFORMAT)h.nFourCC, true, 16, 0, {}, false, h.nFourCC == D3DFMT_DXT2};
            return true;
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
            *pLayout = {(D3DFORMAT)h.nFourCC, true, 16, 0, {}, false, h.nFourCC == D3DFMT_DXT4};
            return true;
        }
        // Some writers put a Direct3D format number where the FourCC goes.
        for (const KnownFormat& f : KNOWN_FORMATS) {
            // For example, 21 in this field is D3DFMT_A8R8G8B8. The masks then come from the
            // table.
            if ((DWORD)f.eFormat == h.nFourCC) {
                *pLayout = {f.eFormat, false, 0, f.nBits, {}, f.bLuminance, false};
                std::memcpy(pLayout->anMask, f.anMask, sizeof(f.anMask));
                return true;
            }
        }
        *pstrError = "unsupported compressed format";
        return false;
    }
    // The alpha mask counts only if a flag announces alpha. A 32-bit file with 0xFF000000 there
    // but no flag is matched as X8R8G8B8.
    DWORD anMask[4] = {h.anMask[0], h.anMask[1], h.anMask[2],
                       (h.nPfFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) ? h.anMask[3] : 0};
    bool bLuminance = (h.nPfFlags & DDPF_LUMINANCE) != 0;
    if (!(h.nPfFlags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA))) {
        *pstrError = "no pixel format";
        return false;
    }
    // Clearing the unused masks lets such files match the table: a luminance file that repeats
    // 0xFF in all three colour masks still becomes L8.
    if (bLuminance || ((h.nPfFlags & DDPF_ALPHA) && !(h.nPfFlags & DDPF_RGB))) {
        // Luminance and alpha-only files name no colour masks but the first.
        anMask[1] = 0;
        anMask[2] = 0;
        if (!bLuminance) {
            anMask[0] = 0;
        }
    }
    for (const KnownFormat& f : KNOWN_FORMATS) {
        if (f.nBits == h.nBitCount && f.bLuminance == bLuminance && MasksEqual(f.anMask, anMask)) {
            *pLayout = {f.eFormat, false, 0, f.nBits, {}, f.bLuminance, false};
            std::memcpy(pLayout->anMask, f.anMask, sizeof(f.anMask));
            return true;
        }
    }
    *pstrError = "unsupported pixel format";
    return false;
}

size_t GetDataBytes(const Layout& layout, UINT nWidth, UINT nHeight)
{
    if (layout.bBlock) {
        // Partial blocks are stored whole: a 5 x 5 DXT1 image takes 2 * 2 blocks of 8 bytes, 32 in
        // all.
        return (size_t)((nWidth + 3) / 4) * ((nHeight + 3) / 4) * layout.nBlockBytes;
    }
    // Rows are taken as tightly packed, so 5 x 5 at 24 bits is 5 * 3 * 5 = 75 bytes.
    return (size_t)nWidth * (layout.nBits / 8) * nHeight;
}

// A channel of any width scaled to 8 bits.
BYTE ExtractChannel(DWORD nTexel, DWORD nMask)
{
    // A zero mask has no lowest set bit to count to, and would make the division below divide by
    // zero.
    if (nMask == 0) {
        return 0;
    }
    int nShift = __builtin_ctz(nMask);
    DWORD nMax = nMask >> nShift;
    DWORD nValue = (nTexel & nMask) >> nShift;
    // Adding half of nMax rounds to the nearest value: 16 in a 5-bit channel gives (4080 + 15) /
    // 31 = 132.
    return (BYTE)((nValue * 255 + nMax / 2) / nMax);
}

void DecodeUncompressed(const Layout& layout, const BYTE* pData, DDSImage* pImage)
{
    UINT nBytes = layout.nBits / 8;
    for (UINT y = 0; y < pImage->nHeight; ++y) {
        const BYTE* pRow = pData + (size_t)y * pImage->nWidth * nBytes;
        for (UINT x = 0; x < pImage->nWidth; ++x) {
            DWORD nTexel = 0;
            for (UINT b = 0; b < nBytes; ++b) {
                // Texels are stored lowest byte first, which also covers the 3-byte format.
                nTexel |= (DWORD)pRow[x * nBytes + b] << (8 * b);
            }
            BYTE r = ExtractChannel(nTexel, layout.anMask[0]);
            // Luminance is copied to all three channels to give grey.
            BYTE g = layout.bLuminance ? r : ExtractChannel(nTexel, layout.anMask[1]);
            BYTE bl = layout.bLuminance ? r : ExtractChannel(nTexel, layout.anMask[2]);
            // A format without alpha must come out opaque, whereas ExtractChannel would return 0
            // for its empty mask.
            BYTE a = layout.anMask[3] ? ExtractChannel(nTexel, layout.anMask[3]) : 255;
            pImage->vecTexels[(size_t)y * pImage->nWidth + x] =
                ((DWORD)a << 24) | ((DWORD)r << 16) | ((DWORD)g << 8) | bl;
        }
    }
}

DWORD Expand565(WORD c)
{
    DWORD r = (c >> 11) & 31;
    DWORD g = (c >> 5) & 63;
    DWORD b = c & 31;
    // The top bits are repeated at the bottom so that the full range is reached: 31 becomes 248 |
    // 7 = 255, and 0 stays 0.
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}

// Blends channel by channel so that no carry crosses into a neighbour, rounding down: 255 and 0
// weighted 2 to 1 give 510 / 3 = 170. Alpha is not blended, so callers add it.
DWORD Mix(DWORD c0, DWORD c1, DWORD w0, DWORD w1)
{
    DWORD nSum = w0 + w1;
    DWORD nOut = 0;
    for (int nShift = 0; nShift < 24; nShift += 8) {
        DWORD a = (c0 >> nShift) & 0xFF;
        DWORD b = (c1 >> nShift) & 0xFF;
        nOut |= ((a * w0 + b * w1) / nSum) << nShift;
    }
    return nOut;
}

// The colour half of a block: four RGB values (alpha 255) and the 2-bit index of each texel.
void DecodeColourBlock(const BYTE* p, bool bAllowTransparent, DWORD* pOut)
{
    WORD c0 = (WORD)(p[0] | (p[1] << 8));
    WORD c1 = (WORD)(p[2] | (p[3] << 8));
    DWORD aPalette[4];
    aPalette[0] = Expand565(c0) | 0xFF000000;
    aPalette[1] = Expand565(c1) | 0xFF000000;
    // The order of the two raw 16-bit values selects the mode. When c0 is greater, or the format
    // is not DXT1, there are four opaque colours; otherwise there are three, and index 3 means
    // transparent black.
    if (c0 > c1 || !bAllowTransparent) {
        aPalette[2] = Mix(aPalette[0], aPalette[1], 2, 1) | 0xFF000000;
        aPalette[3] = Mix(aPalette[0], aPalette[1], 1, 2) | 0xFF000000;
    } else {
        aPalette[2] = Mix(aPalette[0], aPalette[1], 1, 1) | 0xFF000000;
        aPalette[3] = 0;
    }
    DWORD nIndices = ReadDword(p + 4);
    for (int i = 0; i < 16; ++i) {
        // Texel 0 uses the lowest two bits, and texels run left to right, then down.
        pOut[i] = aPalette[(nIndices >> (2 * i)) & 3];
    }
}

void DecodeAlphaBlock(const Layout& layout, const BYTE* p, BYTE* pAlpha)
{
    if (layout.eFormat == D3DFMT_DXT2 || layout.eFormat == D3DFMT_DXT3) {
        for (int i = 0; i < 16; ++i) {
            // Two texels share a byte, the low half first. Multiplying by 17 spreads 0 to 15 over
            // 0 to 255.
            BYTE n = (p[i / 2] >> (4 * (i & 1))) & 0xF;
            pAlpha[i] = (BYTE)(n * 17);
        }
        return;
    }
    DWORD a0 = p[0];
    DWORD a1 = p[1];
    DWORD aPalette[8] = {a0, a1};
    // A greater a0 gives six steps between the ends: 255 and 0 yield 218 for entry 2. Otherwise,
    // equal values included, there are four steps plus fixed entries for 0 and 255.
    if (a0 > a1) {
        for (DWORD i = 1; i < 7; ++i) {
            aPalette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        for (DWORD i = 1; i < 5; ++i) {
            aPalette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        aPalette[6] = 0;
        aPalette[7] = 255;
    }
    // Sixteen 3-bit indices fill 48 bits and can straddle bytes, so they are gathered into one
    // 64-bit value first.
    uint64_t nBits = 0;
    for (int i = 0; i < 6; ++i) {
        nBits |= (uint64_t)p[2 + i] << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        pAlpha[i] = (BYTE)aPalette[(nBits >> (3 * i)) & 7];
    }
}

DWORD Unpremultiply(DWORD nTexel)
{
    DWORD a = nTexel >> 24;
    // Nothing can be recovered at alpha 0, and the division below needs a nonzero divisor.
    if (a == 0) {
        return 0;
    }
    DWORD nOut = a << 24;
    for (int nShift = 0; nShift < 24; nShift += 8) {
        // A stored 64 at alpha 128 becomes 16320 / 128 = 127. A colour greater than its alpha
        // would exceed 255, so the result is capped before it can spill into the next channel.
        DWORD c = ((nTexel >> nShift) & 0xFF) * 255 / a;
        nOut |= (c > 255 ? 255 : c) << nShift;
    }
    return nOut;
}

void DecodeBlocks(const Layout& layout, const BYTE* pData, DDSImage* pImage)
{
    UINT nBlocksX = (pImage->nWidth + 3) / 4;
    UINT nBlocksY = (pImage->nHeight + 3) / 4;
    for (UINT by = 0; by < nBlocksY; ++by) {
        for (UINT bx = 0; bx < nBlocksX; ++bx) {
            const BYTE* p = pData + ((size_t)by * nBlocksX + bx) * layout.nBlockBytes;
            DWORD aTexel[16];
            if (layout.eFormat == D3DFMT_DXT1) {
                DecodeColourBlock(p, true, aTexel);
            } else {
                BYTE aAlpha[16];
                DecodeAlphaBlock(layout, p, aAlpha);
                // In the 16-byte formats the colour half follows 8 bytes of alpha. Its own alpha
                // of 255 is then replaced by the decoded one.
                DecodeColourBlock(p + 8, false, aTexel);
                for (int i = 0; i < 16; ++i) {
                    aTexel[i] = (aTexel[i] & 0xFFFFFF) | ((DWORD)aAlpha[i] << 24);
                    if (layout.bPremultiplied) {
                        aTexel[i] = Unpremultiply(aTexel[i]);
                    }
                }
            }
            for (UINT i = 0; i < 16; ++i) {
                UINT x = bx * 4 + (i & 3);
                UINT y = by * 4 + (i >> 2);
                // Blocks at the right and bottom edges can reach past the image. For a width of 5,
                // the second block column keeps only x = 4; writing the rest would land in the
                // next row or beyond the vector.
                if (x < pImage->nWidth && y < pImage->nHeight) {
                    pImage->vecTexels[(size_t)y * pImage->nWidth + x] = aTexel[i];
                }
            }
        }
    }
}

// Checks the header and finds the texel layout and how many data bytes the top level needs.
bool ReadHeader(const BYTE* pHeader, size_t nSize, Header* pHeaderOut, Layout* pLayout, size_t* pnDataBytes,
                std::string* pstrError)
{
    // This must come first, because the reads that follow assume a full 128 bytes.
    if (nSize < DDS_HEADER_BYTES) {
        *pstrError = "shorter than a DDS header";
        return false;
    }
    if (ReadDword(pHeader) != DDS_MAGIC) {
        *pstrError = "not a DDS file";
        return false;
    }
    Header h = ParseHeader(pHeader + 4);
    if (h.nSize != 124 || h.nPfSize != 32) {
        *pstrError = "header sizes are wrong";
        return false;
    }
    // Bounding the dimensions here also bounds the sizes computed from them and the buffers
    // allocated later.
    if (h.nWidth == 0 || h.nHeight == 0 || h.nWidth > DDS_MAX_DIMENSION || h.nHeight > DDS_MAX_DIMENSION) {
        *pstrError = "dimensions out of range";
        return false;
    }
    if (h.nCaps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME)) {
        *pstrError = "cube and volume textures are not supported";
        return false;
    }
    if (!FindLayout(h, pLayout, pstrError)) {
        return false;
    }
    *pHeaderOut = h;
    *pnDataBytes = GetDataBytes(*pLayout, h.nWidth, h.nHeight);
    return true;
}

bool DecodeData(const Header& h, const Layout& layout, const BYTE* pData, DDSImage* pImage)
{
    pImage->nWidth = h.nWidth;
    pImage->nHeight = h.nHeight;
    // A count of 0 is reported as one level.
    pImage->nMipLevels = h.nMipMapCount ? h.nMipMapCount : 1;
    pImage->eFormat = layout.eFormat;
    // The decoders write by index, so the vector needs its full size beforehand.
    pImage->vecTexels.assign((size_t)h.nWidth * h.nHeight, 0);
    if (layout.bBlock) {
        DecodeBlocks(layout, pData, pImage);
    } else {
        DecodeUncompressed(layout, pData, pImage);
    }
    return true;
}

} // namespace

bool DDS_Decode(const BYTE* pData, size_t nSize, DDSImage* pImage, std::string* pstrError)
{
    Header h;
    Layout layout;
    size_t nDataBytes = 0;
    if (!ReadHeader(pData, nSize, &h, &layout, &nDataBytes, pstrError)) {
        return false;
    }
    // The subtraction cannot wrap, since ReadHeader has already refused anything shorter than the
    // header.
    if (nSize - DDS_HEADER_BYTES < nDataBytes) {
        *pstrError = "texel data is shorter than the header promises";
        return false;
    }
    return DecodeData(h, layout, pData + DDS_HEADER_BYTES, pImage);
}

bool DDS_ReadFile(const char* pszPath, DDSImage* pImage, std::string* pstrError)
{
    // The file is closed on every return path; with a null pointer the deleter is not run.
    std::unique_ptr<FILE, int (*)(FILE*)> file(pszPath ? std::fopen(pszPath, "rb") : nullptr, &std::fclose);
    if (!file) {
        *pstrError = "cannot open the file";
        return false;
    }
    BYTE aHeader[DDS_HEADER_BYTES];
    // A short read is not an error here: ReadHeader receives the actual count and rejects it.
    size_t nRead = std::fread(aHeader, 1, sizeof(aHeader), file.get());
    Header h;
    Layout layout;
    size_t nDataBytes = 0;
    if (!ReadHeader(aHeader, nRead, &h, &layout, &nDataBytes, pstrError)) {
        return false;
    }
    // The file's length is checked before the buffer is made, so a header that lies
    // about the size costs nothing.
    long nHere = std::ftell(file.get());
    if (nHere < 0 || std::fseek(file.get(), 0, SEEK_END) != 0) {
        *pstrError = "cannot read the file";
        return false;
    }
    long nEnd = std::ftell(file.get());
    // The check ends by seeking back to just after the header, where the texel data starts.
    if (nEnd < nHere || (size_t)(nEnd - nHere) < nDataBytes || std::fseek(file.get(), nHere, SEEK_SET) != 0) {
        *pstrError = "texel data is shorter than the header promises";
        return false;
    }
    // Only the top level is read, however many levels follow.
    std::vector<BYTE> vecData(nDataBytes);
    if (std::fread(vecData.data(), 1, nDataBytes, file.get()) != nDataBytes) {
        *pstrError = "texel data is shorter than the header promises";
        return false;
    }
    return DecodeData(h, layout, vecData.data(), pImage);
}
