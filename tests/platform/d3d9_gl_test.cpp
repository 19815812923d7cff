/*
 * Draws the same quads through the Direct3D 9 interface on its OpenGL backend and through the CPU
 * model CRefFrame, then compares the two frames pixel by pixel. The fixture keeps both in step:
 * Clear and Draw act on the device and on the model, and ExpectFrame reads the back buffer and
 * reports differences. A call made straight on the device is not seen by the model, so such tests
 * check single pixels or avoid the area they touched. Many tests also check pixels worked out by
 * hand, which guards against both sides sharing a mistake. The last two tests create their own
 * devices to cover window, scaling and presentation settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "d3d9_gl_reference.h"
#include "platform/d3d9/d3d9_backbuffer.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/window.h"
#include "tests/platform/test_window.h"

namespace {

// The layout is fixed by the vertex format 0x1C4: transformed position, diffuse, specular and one
// texture coordinate pair, 32 bytes in all. Reordering the fields would make the device read wrong
// data.
struct Vertex {
    float x, y, z, rhw;
    DWORD diffuse, specular;
    float u, v;
};

// The same layout without specular, 28 bytes, matching the vertex format 0x144.
struct GlyphVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};

// Size of the test window, of the back buffer that follows it and of the model's frame; pixel
// indices rely on all three being equal.
const UINT W = 640;
const UINT H = 480;

class GLDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A popup window has no border, so its client area is the full 640x480.
        hWnd = CreateTestWindow("__cls_gl_test", W, H, WS_POPUP | WS_VISIBLE);
        ASSERT_NE(hWnd, nullptr);
        D3D9_SetBackend(D3D9_BACKEND_OPENGL);
        pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pD3D, nullptr);
        // Zeroing leaves the back buffer size at 0, which asks a windowed device to take the size
        // of the client area.
        pp = {};
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D16;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, hWnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &pDevice),
                  D3D_OK);
        // The model doesn't cull, so the device mustn't either; Apply never touches this state.
        pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        pDevice->SetFVF(0x1C4);
        // Gives the device and the model the same starting picture. It has to come after the
        // device is created.
        Clear(0xFF000000, 1.0f);
    }

    void TearDown() override
    {
        // The fault setting belongs to no device, so a test that stops halfway would otherwise
        // leave Present failing for the tests after it.
        D3D9_SetPresentFault(D3D_OK);
        // Null when SetUp stopped early or when the test has already released the device.
        if (pDevice) {
            pDevice->Release();
        }
        if (pD3D) {
            pD3D->Release();
        }
        DestroyWindow(hWnd);
    }

    void Clear(DWORD nColor, float fZ)
    {
        ASSERT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, nColor, fZ, 0), D3D_OK);
        ref.Clear(nColor, fZ);
    }

    // Sends every field of RefState on each call, so a draw doesn't depend on what an earlier draw
    // set. States outside RefState keep their values.
    void Apply(const RefState& s)
    {
        for (DWORD i = 0; i < 3; ++i) {
            const RefStage& st = s.aStage[i];
            pDevice->SetTextureStageState(i, D3DTSS_COLOROP, st.nColorOp);
            pDevice->SetTextureStageState(i, D3DTSS_COLORARG1, st.nColorArg1);
            pDevice->SetTextureStageState(i, D3DTSS_COLORARG2, st.nColorArg2);
            pDevice->SetTextureStageState(i, D3DTSS_ALPHAOP, st.nAlphaOp);
            pDevice->SetTextureStageState(i, D3DTSS_ALPHAARG1, st.nAlphaArg1);
            pDevice->SetTextureStageState(i, D3DTSS_ALPHAARG2, st.nAlphaArg2);
        }
        pDevice->SetRenderState(D3DRS_SPECULARENABLE, s.bSpecular);
        pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, s.bAlphaTest);
        pDevice->SetRenderState(D3DRS_ALPHAFUNC, s.nAlphaFunc);
        pDevice->SetRenderState(D3DRS_ALPHAREF, s.nAlphaRef);
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, s.bBlend);
        pDevice->SetRenderState(D3DRS_SRCBLEND, s.nSrcBlend);
        pDevice->SetRenderState(D3DRS_DESTBLEND, s.nDestBlend);
        pDevice->SetRenderState(D3DRS_ZENABLE, s.bZEnable);
        pDevice->SetRenderState(D3DRS_ZWRITEENABLE, s.bZWrite);
        pDevice->SetRenderState(D3DRS_ZFUNC, s.nZFunc);
    }

    static void MakeQuad(const RefQuad& q, Vertex* av)
    {
        // Direct3D 9 has pixel centres at whole coordinates. With x = 10 and w = 8 the quad runs
        // from 9.5 to 17.5 and covers exactly the centres 10 to 17, which is what the model fills.
        float x0 = q.x - 0.5f;
        float y0 = q.y - 0.5f;
        float x1 = x0 + q.w;
        float y1 = y0 + q.h;
        // Strip order: top left, top right, bottom left, bottom right. An rhw of 1 means there is
        // no perspective.
        av[0] = {x0, y0, q.z, 1.0f, q.nDiffuse, q.nSpecular, q.u0, q.v0};
        av[1] = {x1, y0, q.z, 1.0f, q.nDiffuse, q.nSpecular, q.u1, q.v0};
        av[2] = {x0, y1, q.z, 1.0f, q.nDiffuse, q.nSpecular, q.u0, q.v1};
        av[3] = {x1, y1, q.z, 1.0f, q.nDiffuse, q.nSpecular, q.u1, q.v1};
    }

    // Draws the quad on the device and on the reference alike.
    void Draw(const RefState& s, const RefQuad& q, IDirect3DTexture9* pTexture = nullptr,
              const RefTexture* pRefTexture = nullptr)
    {
        Apply(s);
        // Set on each draw, so passing null also unbinds the texture of the draw before.
        pDevice->SetTexture(0, pTexture);
        Vertex av[4];
        MakeQuad(q, av);
        // If the device refuses the draw, the model isn't drawn either, because the ASSERT leaves
        // this helper.
        ASSERT_EQ(pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, av, sizeof(Vertex)), D3D_OK);
        ref.Draw(s, q, pRefTexture);
    }

    // Returns a texture owned by the caller, who must release it. The texels are the same ones the
    // model samples, so pass both to Draw.
    IDirect3DTexture9* MakeTexture(const RefTexture& t)
    {
        IDirect3DTexture9* pTexture = nullptr;
        EXPECT_EQ(
            pDevice->CreateTexture(t.nWidth, t.nHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr),
            D3D_OK);
        D3DLOCKED_RECT locked;
        pTexture->LockRect(0, &locked, nullptr, 0);
        std::memcpy(locked.pBits, t.vecTexels.data(), t.vecTexels.size() * 4);
        pTexture->UnlockRect(0);
        return pTexture;
    }

    // Returns the pixels with the top row first. The size checks matter because PixelAt and
    // ExpectFrame index with W.
    std::vector<DWORD> ReadFrame()
    {
        std::vector<DWORD> v;
        UINT nWidth = 0;
        UINT nHeight = 0;
        EXPECT_TRUE(D3D9_ReadBackBuffer(pDevice, &v, &nWidth, &nHeight));
        EXPECT_EQ(nWidth, W);
        EXPECT_EQ(nHeight, H);
        return v;
    }

    DWORD PixelAt(const std::vector<DWORD>& v, int x, int y) { return v[(size_t)y * W + x]; }

    // The whole frame against the reference; on a difference both go to PNG files.
    void ExpectFrame(const char* pszName)
    {
        std::vector<DWORD> vecActual = ReadFrame();
        size_t nBad = 0;
        size_t nFirst = 0;
        for (size_t i = 0; i < vecActual.size(); ++i) {
            // The back buffer's alpha is never shown; only colour is compared.
            if ((vecActual[i] & 0xFFFFFF) != (ref.vecColor[i] & 0xFFFFFF)) {
                // nBad++ yields the old count, which is 0 just for the first difference, so nFirst
                // is set once and then kept.
                nFirst = nBad++ ? nFirst : i;
            }
        }
        if (nBad) {
            // The name becomes part of the file names, so two calls with the same name would
            // overwrite each other's pictures.
            std::string strWhere = RefWriteFrames(pszName, vecActual, ref.vecColor, W, H);
            ADD_FAILURE() << pszName << ": " << nBad << " pixels differ, first at (" << nFirst % W << ", " << nFirst / W
                          << "): " << std::hex << vecActual[nFirst] << " instead of " << ref.vecColor[nFirst]
                          << "; frames in " << strWhere;
        }
    }

    HWND hWnd = nullptr;
    IDirect3D9* pD3D = nullptr;
    IDirect3DDevice9* pDevice = nullptr;
    D3DPRESENT_PARAMETERS pp;
    CRefFrame ref{W, H};
};

// Depth is off, so quads simply paint over each other in draw order. With no texture bound, stage
// 0 reads an unbound texture and passes the diffuse colour through; with one bound it multiplies
// the two.
RefState Untextured()
{
    RefState s = RefDefaultState();
    s.bZEnable = false;
    return s;
}

TEST_F(GLDeviceTest, BlendModes)
{
    RefState s = Untextured();
    // The background ends at row 99 while the bars below run from row 10 to 129, so each bar
    // crosses from the background onto black.
    Draw(s, {0, 0, 300, 100, 0.0f, 0xFF4080C0, 0, 0, 0, 0, 0});
    // Opaque, normal and additive, each over the background and over black.
    Draw(s, {10, 10, 50, 120, 0.0f, 0x80FF0000, 0, 0, 0, 0, 0});
    s.bBlend = true;
    s.nSrcBlend = D3DBLEND_SRCALPHA;
    s.nDestBlend = D3DBLEND_INVSRCALPHA;
    Draw(s, {100, 10, 50, 120, 0.0f, 0x80FF2000, 0, 0, 0, 0, 0});
    s.nDestBlend = D3DBLEND_ONE;
    // The source is still scaled by its alpha of 0x60: over black, green 0xFF gives 0x60 and blue
    // 0x40 gives 0x18, the value checked below.
    Draw(s, {200, 10, 50, 120, 0.0f, 0x6000FF40, 0, 0, 0, 0, 0});
    ExpectFrame("blend_modes");
    std::vector<DWORD> v = ReadFrame();
    // The first bar has an alpha of 0x80, but with blending off it must show as full red.
    EXPECT_EQ(PixelAt(v, 20, 20) & 0xFFFFFF, 0xFF0000u) << "blending off writes the source";
    EXPECT_EQ(PixelAt(v, 210, 110) & 0xFFFFFF, 0x006018u) << "additive over black";
}

TEST_F(GLDeviceTest, AlphaTestGreaterAtTheGamesThresholds)
{
    // Values on both sides of the references 8, 16 and 128 catch a comparison that is off by one
    // or includes equality.
    const DWORD aAlpha[8] = {0, 8, 9, 16, 17, 128, 129, 255};
    RefTexture tex{8, 1, {}};
    for (DWORD a : aAlpha) {
        tex.vecTexels.push_back((a << 24) | 0xFFFFFF);
    }
    IDirect3DTexture9* pTexture = MakeTexture(tex);
    RefState s = Untextured();
    s.bAlphaTest = true;
    s.nAlphaFunc = D3DCMP_GREATER;
    const DWORD aRef[4] = {0, 8, 16, 128};
    for (int i = 0; i < 4; ++i) {
        s.nAlphaRef = aRef[i];
        // One quad per reference, four rows apart, with one pixel per texel. Column 10 + n shows
        // alpha number n, and the default alpha operation takes it from the texture alone.
        Draw(s, {10, 10 + 4 * i, 8, 2, 0.0f, 0xFFFFFFFF, 0, 0, 0, 1, 1}, pTexture, &tex);
    }
    ExpectFrame("alpha_test");
    std::vector<DWORD> v = ReadFrame();
    // Row 14 belongs to reference 8 and column 11 to the second alpha, which is 8 as well: equal
    // is not greater, so the pixel stays black.
    EXPECT_EQ(PixelAt(v, 11, 14) & 0xFFFFFF, 0u) << "alpha 8 is cut at ref 8";
    EXPECT_EQ(PixelAt(v, 12, 14) & 0xFFFFFF, 0xFFFFFFu) << "alpha 9 survives ref 8";
    pTexture->Release();
}

TEST_F(GLDeviceTest, DepthLessEqualKeepsEqualDepths)
{
    RefState s = Untextured();
    s.bZEnable = true;
    // Multiples of 1/1024 are exact in a float and about 64 steps apart in a 16-bit depth buffer,
    // so rounding can't make two of these depths equal.
    const float Z = 5.0f / 1024;
    Draw(s, {10, 10, 40, 40, Z, 0xFFFF0000, 0, 0, 0, 0, 0});
    // At the same depth as the red quad, so green must win where they overlap.
    Draw(s, {20, 20, 40, 40, Z, 0xFF00FF00, 0, 0, 0, 0, 0});
    // Farther away, so it shows just outside the first two quads.
    Draw(s, {30, 30, 40, 40, 6.0f / 1024, 0xFF0000FF, 0, 0, 0, 0, 0});
    // Without depth writes a quad passes the test but leaves the depth as it was.
    s.bZWrite = false;
    Draw(s, {100, 10, 40, 40, 2.0f / 1024, 0xFFFFFF00, 0, 0, 0, 0, 0});
    s.bZWrite = true;
    // Lies behind the yellow quad but was drawn later. Yellow left the depth at 1.0, so this quad
    // passes and covers the overlap; had yellow written its depth, it would fail there.
    Draw(s, {110, 20, 40, 40, 3.0f / 1024, 0xFF00FFFF, 0, 0, 0, 0, 0});
    ExpectFrame("depth");
    std::vector<DWORD> v = ReadFrame();
    EXPECT_EQ(PixelAt(v, 25, 25) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(PixelAt(v, 45, 45) & 0xFFFFFF, 0x00FF00u) << "the farther quad is hidden";
}

TEST_F(GLDeviceTest, StageZeroOperations)
{
    // Alphas of 255, 64, 192 and 0 give the blend operation both of its ends and two points
    // between them.
    RefTexture tex{4, 1, {0xFF808080, 0x40FF8000, 0xC00040FF, 0x00FFFFFF}};
    IDirect3DTexture9* pTexture = MakeTexture(tex);
    struct Case {
        RefStage stage;
        DWORD nDiffuse;
    };
    // In turn: texture times diffuse, diffuse colour with the alphas multiplied, a blend weighted
    // by texture alpha, and the texture alone. In stage 0 CURRENT is the diffuse colour.
    const Case aCases[] = {
        {{D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE}, 0xC0C08040},
        {{D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE}, 0xFF30A050},
        {{D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE},
         0xFF2060E0},
        {{D3DTOP_SELECTARG2, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT},
         0xFF000000},
    };
    RefState s = Untextured();
    // ExpectFrame compares colour only, so blending over a coloured background is what makes a
    // wrong stage alpha visible.
    s.bBlend = true;
    s.nSrcBlend = D3DBLEND_SRCALPHA;
    s.nDestBlend = D3DBLEND_INVSRCALPHA;
    Draw(s, {0, 0, 200, 60, 0.0f, 0xFF204060, 0, 0, 0, 0, 0});
    for (int i = 0; i < 4; ++i) {
        s.aStage[0] = aCases[i].stage;
        Draw(s, {10 + 40 * i, 10, 4, 1, 0.0f, aCases[i].nDiffuse, 0, 0, 0, 1, 1}, pTexture, &tex);
        // The same, stretched so each texel covers 8 x 8 pixels.
        Draw(s, {10 + 40 * i, 20, 32, 8, 0.0f, aCases[i].nDiffuse, 0, 0, 0, 1, 1}, pTexture, &tex);
    }
    ExpectFrame("stage_ops");
    pTexture->Release();
}

TEST_F(GLDeviceTest, SpecularIsAddedByStageOneAndAgainAfterTheStages)
{
    RefState s = Untextured();
    // Stage 0 passes the diffuse colour through since no texture is bound; stage 1 then adds the
    // specular colour and keeps the alpha.
    s.aStage[1] = {D3DTOP_ADD, D3DTA_CURRENT, D3DTA_SPECULAR, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE};
    s.aStage[2] = {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT};
    // 0x404040 + 0x201008 = 0x605048, added once by stage 1.
    Draw(s, {10, 10, 20, 20, 0.0f, 0xFF404040, 0x00201008, 0, 0, 0, 0});
    s.bSpecular = true;
    // SPECULARENABLE adds the same colour again after the stages: 0x605048 + 0x201008 = 0x806050.
    Draw(s, {40, 10, 20, 20, 0.0f, 0xFF404040, 0x00201008, 0, 0, 0, 0});
    // Red and green saturate at 0xFF instead of wrapping, and blue stays 0x40 because the specular
    // blue is 0.
    Draw(s, {70, 10, 20, 20, 0.0f, 0xFF404040, 0xFFFFFF00, 0, 0, 0, 0});
    ExpectFrame("specular");
    std::vector<DWORD> v = ReadFrame();
    EXPECT_EQ(PixelAt(v, 15, 15) & 0xFFFFFF, 0x605048u);
    EXPECT_EQ(PixelAt(v, 45, 15) & 0xFFFFFF, 0x806050u) << "twice with SPECULARENABLE";
    EXPECT_EQ(PixelAt(v, 75, 15) & 0xFFFFFF, 0xFFFF40u);
}

TEST_F(GLDeviceTest, StagesReadingAnUnboundTexturePassTheCurrentColourThrough)
{
    RefState s = Untextured();
    s.bBlend = true;
    s.nSrcBlend = D3DBLEND_SRCALPHA;
    s.nDestBlend = D3DBLEND_INVSRCALPHA;
    s.aStage[0] = {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE};
    // White at alpha 0x80 over black gives 0x80 in each channel, provided the unbound texture
    // changes neither colour nor alpha.
    Draw(s, {10, 10, 20, 20, 0.0f, 0x80FFFFFF, 0, 0, 0, 0, 0});
    s.aStage[0] = {D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT,
                   D3DTOP_MODULATE,          D3DTA_CURRENT, D3DTA_TEXTURE};
    // Reading the unbound texture as opaque white would make this blend return white, so the
    // diffuse colour must come through.
    Draw(s, {40, 10, 20, 20, 0.0f, 0xFF3060A0, 0, 0, 0, 0, 0});
    ExpectFrame("unbound");
    std::vector<DWORD> v = ReadFrame();
    EXPECT_EQ(PixelAt(v, 15, 15) & 0xFFFFFF, 0x808080u) << "the fader's diffuse, half blended";
    EXPECT_EQ(PixelAt(v, 45, 15) & 0xFFFFFF, 0x3060A0u) << "not white";
}

TEST_F(GLDeviceTest, PointSamplingMapsTexelsOneToOneAndWraps)
{
    RefTexture tex{8, 8, {}};
    for (DWORD i = 0; i < 64; ++i) {
        // Red rises and green falls with the texel number, so no two texels are equal and a
        // shifted or flipped picture is noticed. The largest product, 63 * 4 = 252, still fits in
        // a byte.
        tex.vecTexels.push_back(0xFF000000 | (i * 4 << 16) | ((63 - i) * 4 << 8) | (i * 37 & 0xFF));
    }
    IDirect3DTexture9* pTexture = MakeTexture(tex);
    // Sampler states are not part of RefState, so they are set on the device and stay for all
    // draws of this test.
    pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_NONE);
    pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    RefState s = Untextured();
    Draw(s, {20, 20, 8, 8, 0.0f, 0xFFFFFFFF, 0, 0, 0, 1, 1}, pTexture, &tex);
    // Sixteen pixels across coordinates 0 to 2 show the texture twice in each direction.
    Draw(s, {40, 20, 16, 16, 0.0f, 0xFFFFFFFF, 0, 0, 0, 2, 2}, pTexture, &tex);
    // Negative coordinates must wrap upwards: -1 to 0 shows the same picture as 0 to 1.
    Draw(s, {60, 20, 8, 8, 0.0f, 0xFFFFFFFF, 0, -1, -1, 0, 0}, pTexture, &tex);
    // Starts 0.25 * 8 = 2 texels to the right and 0.5 * 8 = 4 down, so the wrap falls inside the
    // quad.
    Draw(s, {80, 20, 8, 8, 0.0f, 0xFFFFFFFF, 0, 0.25f, 0.5f, 1.25f, 1.5f}, pTexture, &tex);
    ExpectFrame("point_wrap");
    std::vector<DWORD> v = ReadFrame();
    EXPECT_EQ(PixelAt(v, 23, 22), tex.vecTexels[2 * 8 + 3]);
    // An offset of (11, 9) wraps to column 3 of row 1.
    EXPECT_EQ(PixelAt(v, 40 + 11, 20 + 9), tex.vecTexels[1 * 8 + 3]);
    pTexture->Release();
}

TEST_F(GLDeviceTest, ClearIgnoresTheWriteMasksAndRestoresThem)
{
    RefState s = Untextured();
    s.bZEnable = true;
    // Leaves depth 0.1 behind, which the last part of the test uses to see whether the clear reset
    // it.
    Draw(s, {0, 0, 100, 100, 0.1f, 0xFFFF0000, 0, 0, 0, 0, 0});
    // Set straight on the device with both masks off; the clear below must still change colour and
    // depth.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    Clear(0xFF102030, 1.0f);
    ExpectFrame("clear_masks");
    // Colour writes are still off after the clear.
    Vertex av[4];
    MakeQuad({0, 0, 50, 50, 0.5f, 0xFFFFFFFF, 0, 0, 0, 0, 0}, av);
    // With depth writes on again this quad changes the device's depth to 0.5 in its area, but it
    // is not drawn on the model. The two depths now differ there, so the last quad starts at x =
    // 60, outside it.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, av, sizeof(Vertex));
    ExpectFrame("clear_masks_after");
    // The depth clear went through: z 0.5 passes where 0.1 was written before.
    pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    s.bZWrite = true;
    // A depth of 0.5 would fail against the old 0.1, so the quad appears only if the masked clear
    // reset the depth to 1.0.
    Draw(s, {60, 0, 30, 30, 0.5f, 0xFF00FF00, 0, 0, 0, 0, 0});
    ExpectFrame("clear_depth");
}

TEST_F(GLDeviceTest, CullingFollowsScreenWinding)
{
    // Top-left, top-right, bottom-left: clockwise on a screen whose y runs down.
    Vertex aClockwise[3] = {{10.5f, 10.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                            {30.5f, 10.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                            {10.5f, 30.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    // Swapping the last two corners keeps the shape and reverses the winding.
    Vertex aCounter[3] = {aClockwise[0], aClockwise[2], aClockwise[1]};
    for (Vertex& vx : aCounter) {
        // Moved 40 pixels to the right, so that each triangle is checked on its own: (53, 13) is
        // the same spot as (13, 13).
        vx.x += 40;
    }
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aClockwise, sizeof(Vertex));
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aCounter, sizeof(Vertex));
    std::vector<DWORD> v = ReadFrame();
    EXPECT_EQ(PixelAt(v, 13, 13) & 0xFFFFFF, 0xFFFFFFu) << "clockwise survives CCW culling";
    EXPECT_EQ(PixelAt(v, 53, 13) & 0xFFFFFF, 0u) << "counter-clockwise is culled";
}

TEST_F(GLDeviceTest, OverlayFormatAndIndexedDraws)
{
    // The overlay's 28-byte vertices without specular, two triangles of one glyph cell.
    GlyphVertex ag[6] = {{7.5f, 7.5f, 0, 1, 0xFF00FF00, 0, 0},  {15.5f, 7.5f, 0, 1, 0xFF00FF00, 0, 0},
                         {7.5f, 15.5f, 0, 1, 0xFF00FF00, 0, 0}, {15.5f, 15.5f, 0, 1, 0xFF00FF00, 0, 0},
                         {7.5f, 15.5f, 0, 1, 0xFF00FF00, 0, 0}, {15.5f, 7.5f, 0, 1, 0xFF00FF00, 0, 0}};
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    // With specular on and no specular in the vertices, the added colour must be zero; the pure
    // green checked below shows it.
    pDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    pDevice->SetFVF(0x144);
    EXPECT_EQ(pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, ag, sizeof(GlyphVertex)), D3D_OK);
    pDevice->SetFVF(0x1C4);
    // 0x1C4 needs 32 bytes per vertex, and this stride is 28.
    EXPECT_EQ(pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, ag, sizeof(GlyphVertex)), D3DERR_INVALIDCALL)
        << "a stride shorter than the format";

    Vertex av[8];
    // Vertices 0 to 3 form a magenta pixel that no index refers to; it must stay black.
    MakeQuad({0, 0, 1, 1, 0, 0xFFFF00FF, 0, 0, 0, 0, 0}, av);
    MakeQuad({30, 8, 8, 8, 0, 0xFF0000FF, 0, 0, 0, 0, 0}, av + 4);
    // Indices count from the start of the vertex array and not from the minimum index of 4 passed
    // below, so they run from 4 to 7.
    WORD aIndex[6] = {4, 5, 6, 7, 6, 5};
    EXPECT_EQ(pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 4, 4, 2, aIndex, D3DFMT_INDEX16, av, sizeof(Vertex)),
              D3D_OK);
    std::vector<DWORD> v = ReadFrame();
    EXPECT_EQ(PixelAt(v, 8, 8) & 0xFFFFFF, 0x00FF00u);
    // The cell spans 7.5 to 15.5, so pixel 15 is its last and 16 is outside.
    EXPECT_EQ(PixelAt(v, 15, 15) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(PixelAt(v, 16, 16) & 0xFFFFFF, 0u);
    EXPECT_EQ(PixelAt(v, 30, 8) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(PixelAt(v, 37, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(PixelAt(v, 0, 0) & 0xFFFFFF, 0u) << "vertices below MinVertexIndex are not drawn";
}

TEST_F(GLDeviceTest, PresentAndItsFaultHook)
{
    // SetUp left the size at 0, so the device must have written the real one back into the
    // structure.
    EXPECT_EQ(pp.BackBufferWidth, W) << "the client size comes back";
    EXPECT_EQ(pDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(pDevice->EndScene(), D3D_OK);
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // From here Present returns this error until it is set back to D3D_OK.
    D3D9_SetPresentFault(D3DERR_DEVICELOST);
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    D3D9_SetPresentFault(D3D_OK);
    // Drawing goes on into the back buffer after a Present.
    RefState s = Untextured();
    Draw(s, {5, 5, 5, 5, 0.0f, 0xFF808080, 0, 0, 0, 0, 0});
    // The model was not cleared, so this also requires the rest of the back buffer to have kept
    // its contents through Present.
    ExpectFrame("after_present");
}

TEST_F(GLDeviceTest, TexturesOutliveTheirSlotsWhileBoundAndTheDeviceAfterwards)
{
    RefTexture tex{1, 1, {0xFF00FF80}};
    IDirect3DTexture9* pTexture = MakeTexture(tex);
    pDevice->SetTexture(0, pTexture);
    // Release returns the references that are left. The test's own is gone, so pTexture must not
    // be used after this line.
    EXPECT_EQ(pTexture->Release(), 1u) << "the device holds the bound texture";
    RefState s = Untextured();
    // Sets stage and render states but not the texture, so slot 0 keeps its binding; the fixture's
    // Draw would replace it.
    Apply(s);
    Vertex av[4];
    MakeQuad({0, 0, 4, 4, 0, 0xFFFFFFFF, 0, 0, 0, 1, 1}, av);
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, av, sizeof(Vertex));
    std::vector<DWORD> v = ReadFrame();
    EXPECT_EQ(PixelAt(v, 1, 1) & 0xFFFFFF, 0x00FF80u);

    IDirect3DTexture9* pKept = MakeTexture(tex);
    // Takes the place of the first texture, whose last reference was held by the slot.
    pDevice->SetTexture(0, pKept);
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, av, sizeof(Vertex));
    pDevice->Release();
    // Keeps TearDown from releasing the device a second time.
    pDevice = nullptr;
    D3DLOCKED_RECT locked;
    // A managed texture keeps a copy in system memory, so it must stay readable after the device
    // is gone.
    ASSERT_EQ(pKept->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*(DWORD*)locked.pBits, 0xFF00FF80u);
    pKept->UnlockRect(0);
    // Zero shows that the device gave up its reference to the bound texture when it was destroyed.
    EXPECT_EQ(pKept->Release(), 0u);
}

TEST_F(GLDeviceTest, PresentShowsTheBackBufferUprightInTheWindow)
{
    RefState s = Untextured();
    // Red fills the top left corner and blue the bottom right, so a picture that is flipped either
    // way can't match.
    Draw(s, {0, 0, 64, 48, 0.0f, 0xFFFF0000, 0, 0, 0, 0, 0});
    Draw(s, {576, 432, 64, 48, 0.0f, 0xFF0000FF, 0, 0, 0, 0, 0});
    std::vector<DWORD> v;
    UINT nWidth = 0;
    UINT nHeight = 0;
    ASSERT_TRUE(D3D9_ReadWindowImage(pDevice, &v, &nWidth, &nHeight));
    ASSERT_EQ(nWidth, W);
    ASSERT_EQ(nHeight, H);
    EXPECT_EQ(v, ReadFrame()) << "a 640x480 window shows the back buffer as it is, top row first";
}

// If the window stays 400x200, the scale is the smaller of 0.625 and 0.417, which makes the
// picture 267x200 with bars 66 pixels wide at the left and right.
TEST(GLDeviceCreation, FullScreenScalesTheBackBufferWithItsAspectKept)
{
    HWND hWnd = CreateTestWindow("__cls_gl_full", 400, 200, WS_POPUP | WS_VISIBLE);
    ASSERT_NE(hWnd, nullptr);
    D3D9_SetBackend(D3D9_BACKEND_OPENGL);
    IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = W;
    pp.BackBufferHeight = H;
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.hDeviceWindow = hWnd;
    pp.Windowed = FALSE;
    pp.FullScreen_RefreshRateInHz = 60;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* pDevice = nullptr;
    ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, hWnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &pDevice), D3D_OK);
    pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    // The top left quarter of the 640x480 back buffer, in back buffer pixels and not window
    // pixels.
    D3DRECT rcTopLeft = {0, 0, 320, 240};
    pDevice->Clear(1, &rcTopLeft, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    std::vector<DWORD> v;
    UINT nWidth = 0;
    UINT nHeight = 0;
    ASSERT_TRUE(D3D9_ReadWindowImage(pDevice, &v, &nWidth, &nHeight));
    // Whatever size the window ends up, the picture is 4:3, centred, and upright.
    float fScale = std::min(nWidth / 640.0f, nHeight / 480.0f);
    int nOutWidth = (int)std::lround(640 * fScale);
    int nOutHeight = (int)std::lround(480 * fScale);
    int nX = ((int)nWidth - nOutWidth) / 2;
    int nY = ((int)nHeight - nOutHeight) / 2;
    auto at = [&](int x, int y) { return v[(size_t)y * nWidth + x] & 0xFFFFFF; };
    // Probes the middle of each quarter, far from the colour edges, so smoothing during scaling
    // can't change the result.
    EXPECT_EQ(at(nX + nOutWidth / 4, nY + nOutHeight / 4), 0xFF0000u) << "the top-left quarter is red";
    EXPECT_EQ(at(nX + 3 * nOutWidth / 4, nY + 3 * nOutHeight / 4), 0xFFFFFFu);
    EXPECT_EQ(at(nX + 3 * nOutWidth / 4, nY + nOutHeight / 4), 0xFFFFFFu);
    // Bars exist on one axis at most, and none if the window is 4:3. Requiring more than one pixel
    // keeps the probe at half the bar's width inside it.
    if (nX > 1) {
        EXPECT_EQ(at(nX / 2, nHeight / 2), 0u) << "bars beside the picture are black";
    }
    if (nY > 1) {
        EXPECT_EQ(at(nWidth / 2, nY / 2), 0u) << "bars above the picture are black";
    }
    // Everything that draws into the window is released before the window is destroyed.
    pDevice->Release();
    pD3D->Release();
    DestroyWindow(hWnd);
}

TEST(GLDeviceCreation, NeedsAWindowAndReportsVsyncItCannotKeep)
{
    D3D9_SetBackend(D3D9_BACKEND_OPENGL);
    IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(pD3D, nullptr);
    D3DDISPLAYMODE mode = {};
    ASSERT_EQ(pD3D->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_GT(mode.Width, 0u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);

    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    IDirect3DDevice9* pDevice = nullptr;
    // Neither the window argument nor hDeviceWindow is set, so the device has nothing to draw
    // into; the output pointer must stay null.
    EXPECT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &pDevice),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice, nullptr);

    // Created without WS_VISIBLE, so device creation has to work on a hidden window too.
    HWND hWnd = CreateTestWindow("__cls_gl_creation", 320, 240, WS_POPUP);
    ASSERT_NE(hWnd, nullptr);
    ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, hWnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &pDevice), D3D_OK);
    EXPECT_EQ(pp.BackBufferWidth, 320u);
    EXPECT_EQ(pp.BackBufferHeight, 240u);
    // On a display that doesn't run at 60 Hz, the device tells the caller through the structure
    // that it will not wait for the vertical sync.
    if (mode.RefreshRate != 60) {
        EXPECT_EQ(pp.PresentationInterval, (UINT)D3DPRESENT_INTERVAL_IMMEDIATE);
    }
    D3DCAPS9 caps = {};
    pDevice->GetDeviceCaps(&caps);
    EXPECT_EQ(caps.MaxPrimitiveCount, 0xFFFFFu);
    // The largest vertex number that a 16-bit index can reach.
    EXPECT_EQ(caps.MaxVertexIndex, 0xFFFFu);
    pDevice->Release();
    pD3D->Release();
    DestroyWindow(hWnd);
}

} // namespace
