/*
 * Builds DDS files in memory, writes each to a scratch path and loads it back through
 * D3DXCreateTextureFromFileExA on a recording device, so the decoded texels can be compared with
 * values worked out by hand. The path through a test is MakeDds, Write, Load, then Texels, which
 * locks the texture and copies it out as packed 32-bit ARGB. Bad files must fail before a texture
 * is created. The two tests at the end need no device or file: they pin down the D3DX matrix and
 * vector conventions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "harness/scratch_folder.h"
#include "platform/d3d9/d3d9_recording.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/debug_output.h"
#include "tests/platform/d3d9_dds_file.h"

namespace {

// Holds one device and one file path per test. The test's name is part of the path, so tests of
// this fixture don't overwrite each other's file when they run at the same time.
class DdsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        D3D9Recording_Reset();
        pDevice = new CD3D9RecordingDevice(D3D9_GetDefaultCaps());
        strPath = ScratchPath(std::string("d3d9_dds_test_") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dds")
                      .string();
    }
    void TearDown() override
    {
        pDevice->Release();
        // The result is ignored because a test may have deleted the file itself, as the
        // malformed-file test does.
        std::remove(strPath.c_str());
    }

    // A failed ASSERT leaves just this helper, not the test that called it.
    void Write(const std::vector<BYTE>& v) { ASSERT_TRUE(WriteDdsFile(strPath, v)); }

    // D3DX_DEFAULT takes the size from the file and rounds it up to powers of two. With
    // D3DX_FILTER_NONE the image is not stretched to that size, so the added texels stay
    // transparent black. One mip level is asked for, and a colour key of 0 turns keying off. On
    // success the caller owns the texture and must release it.
    HRESULT Load(IDirect3DTexture9** ppTexture, D3DXIMAGE_INFO* pInfo = nullptr)
    {
        return D3DXCreateTextureFromFileExA(pDevice, strPath.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                            D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, pInfo, nullptr,
                                            ppTexture);
    }

    // The texels of a loaded texture, with its size.
    std::vector<DWORD> Texels(IDirect3DTexture9* pTexture, UINT* pnWidth = nullptr, UINT* pnHeight = nullptr)
    {
        D3DSURFACE_DESC desc;
        pTexture->GetLevelDesc(0, &desc);
        // The copy below reads each texel as one DWORD, so another format would give wrong values
        // or run past the row.
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<DWORD> v;
        for (UINT y = 0; y < desc.Height; ++y) {
            // Pitch is in bytes and may be larger than the row, so rows are stepped through a byte
            // pointer. The result has no padding: texel (x, y) is at y * width + x.
            const DWORD* p = (const DWORD*)((const BYTE*)locked.pBits + y * locked.Pitch);
            v.insert(v.end(), p, p + desc.Width);
        }
        pTexture->UnlockRect(0);
        if (pnWidth) {
            *pnWidth = desc.Width;
        }
        if (pnHeight) {
            *pnHeight = desc.Height;
        }
        return v;
    }

    CD3D9RecordingDevice* pDevice = nullptr;
    std::string strPath;
};

// One 2x1 image: the raw bytes as they lie in the file, low byte first, and the 0xAARRGGBB values
// they must decode to.
struct FormatCase {
    const char* pszName;
    DdsPixelFormat pf;
    std::vector<BYTE> vecTexels; // two texels
    DWORD anExpected[2];
};

TEST_F(DdsTest, EveryUncompressedFormatDecodesToArgb)
{
    // The four masks are red, green, blue, alpha. Narrow channels are widened to the full 0..255:
    // in A4R4G4B4 the bytes 21 43 form 0x4321 and each nibble is multiplied by 17, giving
    // 0x44332211. In X1R5G5B5 the bytes 10 80 form 0x8010, whose blue 16 of 31 becomes 0x84 while
    // the top bit is ignored. Formats without alpha come out opaque, luminance goes to all three
    // colours, and A8 has black colour.
    const FormatCase aCases[] = {
        {"A8R8G8B8",
         {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
         {0x44, 0x33, 0x22, 0x11, 0xFF, 0x00, 0x80, 0x08},
         {0x11223344, 0x088000FF}},
        {"X8R8G8B8 ignores the X byte",
         {DDPF_RGB, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}},
         {0x44, 0x33, 0x22, 0x11, 0x01, 0x02, 0x03, 0x00},
         {0xFF223344, 0xFF030201}},
        {"A8B8G8R8",
         {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
         {0x11, 0x22, 0x33, 0x44, 0x00, 0x00, 0xFF, 0x80},
         {0x44112233, 0x800000FF}},
        {"R8G8B8",
         {DDPF_RGB, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}},
         {0x01, 0x02, 0x03, 0xFF, 0x00, 0x00},
         {0xFF030201, 0xFF0000FF}},
        {"A1R5G5B5",
         {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}},
         {0x00, 0xFC, 0x1F, 0x00},
         {0xFFFF0000, 0x000000FF}},
        {"X1R5G5B5", {DDPF_RGB, 0, 16, {0x7C00, 0x3E0, 0x1F, 0}}, {0xE0, 0x03, 0x10, 0x80}, {0xFF00FF00, 0xFF000084}},
        {"A4R4G4B4",
         {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 16, {0xF00, 0xF0, 0xF, 0xF000}},
         {0x21, 0x43, 0x0F, 0x80},
         {0x44332211, 0x880000FF}},
        {"R5G6B5", {DDPF_RGB, 0, 16, {0xF800, 0x7E0, 0x1F, 0}}, {0xE0, 0x07, 0x00, 0xF8}, {0xFF00FF00, 0xFFFF0000}},
        {"A8", {DDPF_ALPHA, 0, 8, {0, 0, 0, 0xFF}}, {0x09, 0xFF}, {0x09000000, 0xFF000000}},
        {"L8", {DDPF_LUMINANCE, 0, 8, {0xFF, 0, 0, 0}}, {0x10, 0xFF}, {0xFF101010, 0xFFFFFFFF}},
        {"A8L8",
         {DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 0, 16, {0xFF, 0, 0, 0xFF00}},
         {0x20, 0x80, 0xFF, 0x00},
         {0x80202020, 0x00FFFFFF}},
        {"format number as FourCC",
         {DDPF_FOURCC, D3DFMT_A8R8G8B8, 0, {}},
         {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0},
         {0x11223344, 0}},
    };
    for (const FormatCase& c : aCases) {
        Write(MakeDds(2, 1, c.pf, c.vecTexels));
        IDirect3DTexture9* pTexture = nullptr;
        D3DXIMAGE_INFO info = {};
        // Fatal, because Texels would otherwise dereference a null texture.
        ASSERT_EQ(Load(&pTexture, &info), D3D_OK) << c.pszName;
        UINT nWidth = 0;
        UINT nHeight = 0;
        std::vector<DWORD> v = Texels(pTexture, &nWidth, &nHeight);
        EXPECT_EQ(nWidth, 2u);
        EXPECT_EQ(nHeight, 1u);
        EXPECT_EQ(info.Width, 2u);
        EXPECT_EQ(v[0], c.anExpected[0]) << c.pszName << std::hex << " got " << v[0];
        EXPECT_EQ(v[1], c.anExpected[1]) << c.pszName << std::hex << " got " << v[1];
        pTexture->Release();
    }
}

// One 4x4 block; texel i uses colour index (i % 4) and, for the alpha formats, alpha
// index i % 8 (DXT4/5) or nibble i (DXT2/3).
std::vector<BYTE> ColourBlock(WORD c0, WORD c1)
{
    // R5G6B5 endpoints go in low byte first, so 0xF800 is stored as 00 F8. Their order matters for
    // DXT1: c0 > c1 selects four colours, otherwise three colours and transparent.
    std::vector<BYTE> v = {(BYTE)c0, (BYTE)(c0 >> 8), (BYTE)c1, (BYTE)(c1 >> 8)};
    // 0xE4 is 11 10 01 00 in binary, and the lowest two bits belong to the leftmost texel.
    DdsPut(v, 0xE4E4E4E4); // indices 0,1,2,3 in every row
    return v;
}

// Index 2 of the four-colour palette is (2 * c0 + c1) / 3: for red and blue that is 0xAA red and
// 0x55 blue, and index 3 is the reverse. With the endpoints swapped, index 2 is the average, 255 /
// 2 cut down to 0x7F, and index 3 is transparent black.
TEST_F(DdsTest, CompressedBlocksDecodeOnTheCpu)
{
    const WORD RED = 0xF800;
    const WORD BLUE = 0x001F;
    struct Case {
        const char* pszName;
        DWORD nFourCC;
        std::vector<BYTE> vecBlock;
        DWORD anRow0[4];
        DWORD nTexel5; // row 1, column 1
    };
    // Sixteen alpha nibbles, low nibble first, so texel i holds i. Each is multiplied by 17: texel
    // 5 becomes 0x55.
    std::vector<BYTE> vecDxt3 = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    // Endpoints 255 and 0, then 3-bit indices from the lowest bit up: 88 C6 FA is 0xFAC688, which
    // reads 0, 1, 2 up to 7. Index 2 is 6 * 255 / 7 = 218 (0xDA) and index 5 is 3 * 255 / 7 = 109
    // (0x6D), both rounded down.
    std::vector<BYTE> vecDxt5 = {0xFF, 0x00, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA};
    std::vector<BYTE> c = ColourBlock(RED, BLUE);
    std::vector<BYTE> vecDxt3Block = vecDxt3;
    // In the 16-byte formats the alpha half comes before the colour half.
    vecDxt3Block.insert(vecDxt3Block.end(), c.begin(), c.end());
    std::vector<BYTE> vecDxt5Block = vecDxt5;
    vecDxt5Block.insert(vecDxt5Block.end(), c.begin(), c.end());
    const Case aCases[] = {
        {"DXT1 four colours",
         D3DFMT_DXT1,
         ColourBlock(RED, BLUE),
         {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA},
         0xFF0000FF},
        {"DXT1 three colours and transparent",
         D3DFMT_DXT1,
         ColourBlock(BLUE, RED),
         {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000},
         0xFFFF0000},
        {"DXT3 explicit alpha",
         D3DFMT_DXT3,
         vecDxt3Block,
         {0x00FF0000, 0x110000FF, 0x22AA0055, 0x335500AA},
         0x550000FF},
        // Alpha indices 0..7 repeat: 255, 0, then six steps between them.
        {"DXT5 interpolated alpha",
         D3DFMT_DXT5,
         vecDxt5Block,
         {0xFFFF0000, 0x000000FF, 0xDAAA0055, 0xB65500AA},
         0x6D0000FF},
    };
    for (const Case& k : aCases) {
        Write(MakeDds(4, 4, DdsPixelFormat{DDPF_FOURCC, k.nFourCC, 0, {}}, k.vecBlock));
        IDirect3DTexture9* pTexture = nullptr;
        ASSERT_EQ(Load(&pTexture), D3D_OK) << k.pszName;
        std::vector<DWORD> v = Texels(pTexture);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i], k.anRow0[i]) << k.pszName << " texel " << i << std::hex << " got " << v[i];
        }
        // Row 0 reaches just alpha indices 0 to 3; this texel proves that decoding goes on
        // correctly into the next row.
        EXPECT_EQ(v[5], k.nTexel5) << k.pszName << std::hex << " got " << v[5];
        pTexture->Release();
    }
}

TEST_F(DdsTest, PremultipliedFormatsComeBackStraight)
{
    // DXT2: alpha nibble 8 (0x88) over full red stored as premultiplied.
    std::vector<BYTE> vecBlock(8, 0x88);
    std::vector<BYTE> c = ColourBlock(0x8800, 0x8800); // red 17 of 31: 0x8C premultiplied
    vecBlock.insert(vecBlock.end(), c.begin(), c.end());
    Write(MakeDds(4, 4, DdsPixelFormat{DDPF_FOURCC, D3DFMT_DXT2, 0, {}}, vecBlock));
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Load(&pTexture), D3D_OK);
    std::vector<DWORD> v = Texels(pTexture);
    // Dividing by alpha gives 140 * 255 / 136, about 262, so the result must be clamped to 255.
    // Without the clamp it would wrap round to almost no red.
    EXPECT_EQ(v[0], 0x88FF0000u) << std::hex << v[0];
    pTexture->Release();
}

// A 3x5 image lands in a 4x8 texture while the image info keeps the file's size. The indices probe
// both sides of each edge: column 2 and column 3 of row 0, then row 4 and row 5.
TEST_F(DdsTest, OddSizesArePaddedToPowersOfTwoWithTransparentBlack)
{
    std::vector<BYTE> vecData(3 * 5 * 4, 0xFF);
    Write(MakeDds(3, 5, DDS_ARGB, vecData));
    IDirect3DTexture9* pTexture = nullptr;
    D3DXIMAGE_INFO info = {};
    ASSERT_EQ(Load(&pTexture, &info), D3D_OK);
    UINT nWidth = 0;
    UINT nHeight = 0;
    std::vector<DWORD> v = Texels(pTexture, &nWidth, &nHeight);
    EXPECT_EQ(nWidth, 4u);
    EXPECT_EQ(nHeight, 8u);
    EXPECT_EQ(info.Width, 3u);
    EXPECT_EQ(info.Height, 5u);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(v[2], 0xFFFFFFFFu);
    EXPECT_EQ(v[3], 0u);
    EXPECT_EQ(v[4 * 4 + 2], 0xFFFFFFFFu);
    EXPECT_EQ(v[5 * 4 + 0], 0u);
    pTexture->Release();
}

TEST_F(DdsTest, DxtWithAPartialBlockKeepsOnlyTheImage)
{
    // A 2x2 image still takes a whole 8-byte block. Columns and rows 2 and 3 of it must be
    // dropped, leaving indices 0 and 1, red and blue, in both rows.
    Write(MakeDds(2, 2, DdsPixelFormat{DDPF_FOURCC, D3DFMT_DXT1, 0, {}}, ColourBlock(0xF800, 0x001F)));
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Load(&pTexture), D3D_OK);
    UINT nWidth = 0;
    std::vector<DWORD> v = Texels(pTexture, &nWidth);
    EXPECT_EQ(nWidth, 2u);
    EXPECT_EQ(v, (std::vector<DWORD>{0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF}));
    pTexture->Release();
}

TEST_F(DdsTest, MalformedFilesLeaveNoTextureAndSayWhy)
{
    std::vector<BYTE> vecGood = MakeDds(2, 2, DDS_ARGB, std::vector<BYTE>(16, 0xFF));
    std::vector<BYTE> vecMagic = vecGood;
    vecMagic[0] = 'X';
    std::vector<BYTE> vecShortData(vecGood.begin(), vecGood.end() - 1);
    std::vector<BYTE> vecShortHeader(vecGood.begin(), vecGood.begin() + 100);
    std::vector<BYTE> vecPfSize = vecGood;
    // The pixel format starts 72 bytes into the header, which follows the 4-byte magic; its first
    // field is its own size.
    vecPfSize[4 + 72] = 24;
    struct Case {
        const char* pszName;
        std::vector<BYTE> vecFile;
    };
    // Each file is built to break one rule. The 8193-high image has all its data, so just the size
    // limit can reject it, while 8192x8192 is within the limit and must fail on its missing data.
    // An 8x4 DXT1 image needs two blocks, 16 bytes, and gets 8.
    const Case aCases[] = {
        {"empty", {}},
        {"wrong magic", vecMagic},
        {"header shorter than its size", vecShortHeader},
        {"header size lies", MakeDds(2, 2, DDS_ARGB, std::vector<BYTE>(16, 0xFF), 120)},
        {"pixel format size lies", vecPfSize},
        {"width 0", MakeDds(0, 2, DDS_ARGB, std::vector<BYTE>(16, 0xFF))},
        {"height above 8192", MakeDds(1, 8193, DDS_ARGB, std::vector<BYTE>(8193 * 4, 0xFF))},
        {"data one byte short", vecShortData},
        {"DXT data short", MakeDds(8, 4, DdsPixelFormat{DDPF_FOURCC, D3DFMT_DXT1, 0, {}}, std::vector<BYTE>(8))},
        {"huge size, no data", MakeDds(8192, 8192, DDS_ARGB, {})},
        {"unknown FourCC",
         MakeDds(4, 4, DdsPixelFormat{DDPF_FOURCC, MAKEFOURCC('A', 'T', 'I', '2'), 0, {}}, std::vector<BYTE>(16))},
        {"unknown masks", MakeDds(2, 2, DdsPixelFormat{DDPF_RGB, 0, 32, {0xFF, 0xFF, 0xFF, 0}}, std::vector<BYTE>(16))},
        {"cube map", MakeDds(2, 2, DDS_ARGB, std::vector<BYTE>(16 * 6), 124, 0x200)},
    };
    for (const Case& c : aCases) {
        Write(c.vecFile);
        // Cleared for each case, so that the path found below was reported by this load and not by
        // an earlier one.
        DebugOutput_Clear();
        // A non-null start value, never dereferenced, shows that a failed load really writes null
        // to the output.
        IDirect3DTexture9* pTexture = reinterpret_cast<IDirect3DTexture9*>(this);
        EXPECT_EQ(Load(&pTexture), D3DXERR_INVALIDDATA) << c.pszName;
        EXPECT_EQ(pTexture, nullptr) << c.pszName;
        EXPECT_NE(DebugOutput_GetText().find(strPath), std::string::npos) << c.pszName;
    }
    std::remove(strPath.c_str());
    IDirect3DTexture9* pTexture = nullptr;
    EXPECT_EQ(Load(&pTexture), D3DXERR_INVALIDDATA) << "missing file";
    EXPECT_EQ(pTexture, nullptr);
    // The device is new for this test, so the count covers all the loads above: the checks must
    // come before CreateTexture.
    EXPECT_EQ(pDevice->CountCalls(D3D9_CALL_CREATETEXTURE), 0u);
}

// A row vector times the matrix turns (16, 8) into (-8, 16) at a quarter turn; the column
// convention would give (8, -16). The sine therefore sits in _12 and its negative in _21.
TEST(D3DXMath, RotationFollowsTheRowVectorConvention)
{
    D3DXMATRIX m;
    D3DXMatrixRotationZ(&m, 16384 * 9.587380e-5f);
    D3DXVECTOR2 v(16.0f, 8.0f);
    D3DXVECTOR4 out;
    D3DXVec2Transform(&out, &v, &m);
    // (x cos - y sin, x sin + y cos) at a quarter turn.
    EXPECT_NEAR(out.x, -8.0f, 1e-5f);
    // A tolerance is needed because the cosine of a float quarter turn is tiny but not zero.
    EXPECT_NEAR(out.y, 16.0f, 1e-5f);
    EXPECT_FLOAT_EQ(out.w, 1.0f);
    EXPECT_FLOAT_EQ(m._12, sinf(16384 * 9.587380e-5f));
    EXPECT_FLOAT_EQ(m._21, -sinf(16384 * 9.587380e-5f));
}

TEST(D3DXMath, NormalizeKeepsTheZeroVector)
{
    D3DXVECTOR2 v(3.0f, -4.0f);
    // Input and output are the same vector, so the length (5 here) must be taken before either
    // component is overwritten.
    D3DXVec2Normalize(&v, &v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, -0.8f);
    D3DXVECTOR2 zero(0.0f, 0.0f);
    // Starts at 7 to show that the zero result is written, rather than the output being left alone
    // or filled with NaN from a division by zero.
    D3DXVECTOR2 out(7.0f, 7.0f);
    D3DXVec2Normalize(&out, &zero);
    EXPECT_EQ(out, D3DXVECTOR2(0.0f, 0.0f));
}

} // namespace
