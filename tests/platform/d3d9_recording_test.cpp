/*
 * Checks a Direct3D 9 device that keeps its calls, draws and state for inspection. The fixture
 * resets the recording backend, selects it and creates one device through the ordinary interfaces.
 * Tests then call that device and compare return codes, getter values, the call log and the draw
 * list. Options, present faults and the backend choice are set through free functions and outlive
 * a test, so SetUp and TearDown have to bring them to a known state. The last test needs no device
 * and calls the draw validation directly.
 */
#include <gtest/gtest.h>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_internal.h"
#include "platform/d3d9/d3d9_recording.h"

namespace {

// Four floats, two DWORDs and two floats make 32 bytes, the stride that the draws below pass as
// sizeof(Vertex) or as a plain 32.
struct Vertex {
    float x, y, z, rhw;
    DWORD diffuse, specular;
    float u, v;
};

// Gives a test one interface and one device. pDevice takes over the reference that CreateDevice
// returned in p, so p is not released separately, and TearDown lets the device go before the
// interface.
class RecordingDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Options and logs outlive a test, so the reset comes first: CapsAndCreationAreInjectable
        // ends with Direct3DCreate9 set to fail, and it counts the device made here as the first
        // log entry.
        D3D9Recording_Reset();
        // The backend has to be chosen before Direct3DCreate9, because the object that call
        // returns belongs to the selected backend.
        D3D9_SetBackend(D3D9_BACKEND_RECORDING);
        pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pD3D, nullptr);
        D3DPRESENT_PARAMETERS pp = {};
        pp.Windowed = TRUE;
        // Two later expectations rest on the automatic D16 buffer: depth testing starts enabled,
        // and clearing the stencil is refused.
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D16;
        IDirect3DDevice9* p = nullptr;
        ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &p), D3D_OK);
        pDevice = D3D9Recording_GetDevice();
        // Tests use the derived type for its logs, so it has to be the very object that
        // CreateDevice handed out.
        ASSERT_EQ(static_cast<IDirect3DDevice9*>(pDevice), p);
    }
    // Runs even when an ASSERT in SetUp stopped early, so both pointers may still be null. The
    // present fault and the backend are put back because they would otherwise reach tests outside
    // this fixture.
    void TearDown() override
    {
        if (pDevice) {
            pDevice->Release();
        }
        if (pD3D) {
            pD3D->Release();
        }
        D3D9_SetPresentFault(D3D_OK);
        D3D9_SetBackend(D3D9_BACKEND_OPENGL);
    }

    IDirect3D9* pD3D = nullptr;
    CD3D9RecordingDevice* pDevice = nullptr;
};

TEST_F(RecordingDeviceTest, StartsWithTheDefaultsTheGameReadsBack)
{
    struct Case {
        DWORD nState;
        DWORD nValue;
    };
    const Case aRender[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},          {D3DRS_ZWRITEENABLE, TRUE},       {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHATESTENABLE, FALSE},       {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS}, {D3DRS_ALPHAREF, 0},
        {D3DRS_ALPHABLENDENABLE, FALSE},      {D3DRS_SRCBLEND, D3DBLEND_ONE},   {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},      {D3DRS_CULLMODE, D3DCULL_CCW},    {D3DRS_LIGHTING, TRUE},
        {D3DRS_SPECULARENABLE, FALSE},        {D3DRS_FOGENABLE, FALSE},         {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_FILLMODE, D3DFILL_SOLID},      {D3DRS_COLORWRITEENABLE, 0xF},    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF},
        {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
    };
    for (const Case& c : aRender) {
        // A pattern that no row expects exposes a getter that reports success without writing a
        // value.
        DWORD v = 0x12345678;
        EXPECT_EQ(pDevice->GetRenderState((D3DRENDERSTATETYPE)c.nState, &v), D3D_OK) << c.nState;
        EXPECT_EQ(v, c.nValue) << c.nState;
    }
    // Stage 0 starts out modulating colour and passing its first alpha argument through, while
    // stage 1 starts disabled, which in Direct3D ends the texture cascade there.
    DWORD v = 0;
    pDevice->GetTextureStageState(0, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, (DWORD)D3DTOP_MODULATE);
    pDevice->GetTextureStageState(0, D3DTSS_ALPHAOP, &v);
    EXPECT_EQ(v, (DWORD)D3DTOP_SELECTARG1);
    pDevice->GetTextureStageState(1, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, (DWORD)D3DTOP_DISABLE);
    // A stage starts on the texture coordinate set of its own number, hence 3 for stage 3.
    pDevice->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &v);
    EXPECT_EQ(v, 3u);
    pDevice->GetTextureStageState(2, D3DTSS_COLORARG1, &v);
    EXPECT_EQ(v, (DWORD)D3DTA_TEXTURE);
    pDevice->GetSamplerState(0, D3DSAMP_MINFILTER, &v);
    EXPECT_EQ(v, (DWORD)D3DTEXF_POINT);
    pDevice->GetSamplerState(7, D3DSAMP_ADDRESSV, &v);
    EXPECT_EQ(v, (DWORD)D3DTADDRESS_WRAP);
    pDevice->GetSamplerState(1, D3DSAMP_MAXANISOTROPY, &v);
    EXPECT_EQ(v, 1u);
}

// Numbers in the gaps of the enumerations are refused as well as those past the end. Counting the
// successes over the whole range notices a state that is missing and one that should not be there.
TEST_F(RecordingDeviceTest, UndefinedStateNumbersFailBothWays)
{
    UINT nRenderDefined = 0;
    for (DWORD s = 0; s < 210; ++s) {
        DWORD v;
        nRenderDefined += SUCCEEDED(pDevice->GetRenderState((D3DRENDERSTATETYPE)s, &v));
    }
    // Direct3D 9 defines 103 of the numbers 0 to 209.
    EXPECT_EQ(nRenderDefined, 103u);
    UINT nStageDefined = 0;
    for (DWORD t = 0; t < 33; ++t) {
        DWORD v;
        nStageDefined += SUCCEEDED(pDevice->GetTextureStageState(0, (D3DTEXTURESTAGESTATETYPE)t, &v));
    }
    EXPECT_EQ(nStageDefined, 18u);

    struct Case {
        const char* pszWhat;
        HRESULT hr;
    };
    DWORD v;
    // The calls run in order while the table is initialised, and the loop below compares the
    // stored results. The rows probe just outside the limits: stages run from 0 to 7, sampler
    // types from 1 to 13 and samplers from 0 to 15.
    const Case aCases[] = {
        {"render 0", pDevice->SetRenderState((D3DRENDERSTATETYPE)0, 1)},
        {"render 210", pDevice->SetRenderState((D3DRENDERSTATETYPE)210, 1)},
        {"stage 8", pDevice->SetTextureStageState(8, D3DTSS_COLOROP, 1)},
        {"stage type 12", pDevice->SetTextureStageState(0, (D3DTEXTURESTAGESTATETYPE)12, 1)},
        {"sampler type 0", pDevice->SetSamplerState(0, (D3DSAMPLERSTATETYPE)0, 1)},
        {"sampler type 14", pDevice->GetSamplerState(0, (D3DSAMPLERSTATETYPE)14, &v)},
        {"sampler 16", pDevice->GetSamplerState(16, D3DSAMP_MINFILTER, &v)},
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(c.hr, D3DERR_INVALIDCALL) << c.pszWhat;
    }
}

// Setters enter the call log in order, while getters raise a separate read count, so four of each
// give a log of 4 entries and a count of 4.
TEST_F(RecordingDeviceTest, SetsAreLoggedAndReadBack)
{
    EXPECT_EQ(pDevice->SetRenderState(D3DRS_ALPHAREF, 8), D3D_OK);
    EXPECT_EQ(pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
    EXPECT_EQ(pDevice->SetSamplerState(2, D3DSAMP_MINFILTER, D3DTEXF_NONE), D3D_OK);
    EXPECT_EQ(pDevice->SetFVF(0x1C4), D3D_OK);
    DWORD v = 0;
    pDevice->GetRenderState(D3DRS_ALPHAREF, &v);
    EXPECT_EQ(v, 8u);
    pDevice->GetTextureStageState(1, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, (DWORD)D3DTOP_ADD);
    pDevice->GetSamplerState(2, D3DSAMP_MINFILTER, &v);
    EXPECT_EQ(v, (DWORD)D3DTEXF_NONE);
    pDevice->GetFVF(&v);
    EXPECT_EQ(v, 0x1C4u);

    const std::vector<D3D9Call>& calls = pDevice->GetCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].eCall, D3D9_CALL_SETRENDERSTATE);
    EXPECT_EQ(calls[0].anArg[0], (DWORD)D3DRS_ALPHAREF);
    EXPECT_EQ(calls[0].anArg[1], 8u);
    // Arguments keep the order of the call. For a texture stage state that is stage, type, value,
    // so the operation sits at index 2.
    EXPECT_EQ(calls[1].anArg[0], 1u);
    EXPECT_EQ(calls[1].anArg[2], (DWORD)D3DTOP_ADD);
    EXPECT_EQ(calls[3].eCall, D3D9_CALL_SETFVF);
    EXPECT_EQ(pDevice->GetReadCount(), 4u);
    pDevice->ClearLog();
    EXPECT_TRUE(pDevice->GetCalls().empty());
}

// Follows the reference count: 1 after creation, 2 once bound, 1 after the caller lets go, 2 while
// the result of GetTexture is held, then 1 again. Unbinding drops that last reference, so pTexture
// must not be used afterwards.
TEST_F(RecordingDeviceTest, BoundTexturesAreHeldUntilUnbound)
{
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
    EXPECT_EQ(pDevice->SetTexture(0, pTexture), D3D_OK);
    // The slot's own reference can go while the texture is bound.
    EXPECT_EQ(pTexture->Release(), 1u);
    IDirect3DBaseTexture9* pBound = nullptr;
    ASSERT_EQ(pDevice->GetTexture(0, &pBound), D3D_OK);
    EXPECT_EQ(pBound, pTexture);
    EXPECT_EQ(pBound->Release(), 1u);
    EXPECT_EQ(pDevice->SetTexture(0, nullptr), D3D_OK);
    // An empty slot is a success with a null pointer, not an error.
    ASSERT_EQ(pDevice->GetTexture(0, &pBound), D3D_OK);
    EXPECT_EQ(pBound, nullptr);
    // The slot number is checked even when the call would merely unbind.
    EXPECT_EQ(pDevice->SetTexture(16, nullptr), D3DERR_INVALIDCALL);
}

// A draw keeps a snapshot of the state at the moment of the call. Blending is switched off between
// the two draws, and the first one must still show TRUE.
TEST_F(RecordingDeviceTest, DrawsKeepTheirVerticesAndTheWholeState)
{
    Vertex av[7] = {};
    for (int i = 0; i < 7; ++i) {
        av[i].x = (float)i;
        // The loop index in the low bits tells the vertices apart: number 5 carries 0xFF000005.
        av[i].diffuse = 0xFF000000u | i;
    }
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetFVF(0x1C4);
    ASSERT_EQ(pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, av, sizeof(Vertex)), D3D_OK);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    WORD aIndex[6] = {0, 1, 2, 3, 2, 1};
    // The vertex range runs from 0 to 3 and the six indices stay inside it, so four vertices are
    // recorded rather than one for each index.
    ASSERT_EQ(pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, aIndex, D3DFMT_INDEX16, av, sizeof(Vertex)),
              D3D_OK);

    const std::vector<D3D9Draw>& draws = pDevice->GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].GetVertexCount(), 6u) << "a 7-vertex list draws two triangles";
    EXPECT_EQ(draws[0].GetVertex<Vertex>(5).diffuse, 0xFF000005u);
    EXPECT_EQ(draws[0].state.anRender[D3DRS_ALPHABLENDENABLE], (DWORD)TRUE);
    EXPECT_EQ(draws[0].state.nFVF, 0x1C4u);
    EXPECT_TRUE(draws[1].bIndexed);
    EXPECT_EQ(draws[1].GetVertexCount(), 4u);
    EXPECT_EQ(draws[1].vecIndices, std::vector<WORD>(aIndex, aIndex + 6));
    EXPECT_EQ(draws[1].state.anRender[D3DRS_ALPHABLENDENABLE], (DWORD)FALSE);
    const D3D9Call& last = pDevice->GetCalls().back();
    EXPECT_EQ(last.eCall, D3D9_CALL_DRAWINDEXEDPRIMITIVEUP);
    // nDraw links a log entry to its position in the draw list, counted from 0, so the second draw
    // is 1.
    EXPECT_EQ(last.nDraw, 1);
}

// A refused draw adds nothing to the draw list but still counts as a call: the four
// DrawPrimitiveUP rows give 4 calls and 0 draws.
TEST_F(RecordingDeviceTest, DrawsThatCouldReadOutOfBoundsAreRefused)
{
    Vertex av[4] = {};
    WORD aBadIndex[3] = {0, 1, 4};
    WORD aGoodIndex[3] = {0, 1, 2};
    struct Case {
        const char* pszWhat;
        HRESULT hr;
    };
    // A strip needs count + 2 vertices, so (UINT)-2 would wrap to 0 vertices in 32 bits and look
    // harmless. Index 4 is refused because a range of 4 starting at 0 ends at 3. The indices in
    // aGoodIndex fit the array, which leaves the 32-bit format and the empty range as the reasons
    // in the last two rows.
    const Case aCases[] = {
        {"no primitives", pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, av, 32)},
        {"negative count as unsigned", pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, (UINT)-2, av, 32)},
        {"no vertices", pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, 32)},
        {"unknown type", pDevice->DrawPrimitiveUP((D3DPRIMITIVETYPE)9, 1, av, 32)},
        {"index past the range",
         pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, aBadIndex, D3DFMT_INDEX16, av, 32)},
        {"32-bit indices",
         pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, aGoodIndex, D3DFMT_INDEX32, av, 32)},
        {"no vertex range",
         pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 0, 1, aGoodIndex, D3DFMT_INDEX16, av, 32)},
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(c.hr, D3DERR_INVALIDCALL) << c.pszWhat;
    }
    EXPECT_TRUE(pDevice->GetDraws().empty());
    EXPECT_EQ(pDevice->CountCalls(D3D9_CALL_DRAWPRIMITIVEUP), 4u);
}

TEST_F(RecordingDeviceTest, SceneClearAndPresentRules)
{
    EXPECT_EQ(pDevice->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(pDevice->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    EXPECT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL) << "D16 has no stencil";
    EXPECT_EQ(pDevice->EndScene(), D3D_OK);

    // The second argument is the number of Presents that still succeed. With 1, the first returns
    // D3D_OK and the next ones fail until the fault is cleared.
    D3D9_SetPresentFault(D3DERR_DEVICELOST, 1);
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    D3D9_SetPresentFault(D3D_OK);
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // An injected result replaces the effect as well as the return value, so this BeginScene
    // leaves the device outside a scene.
    pDevice->SetCallResult(D3D9_CALL_BEGINSCENE, E_FAIL);
    EXPECT_EQ(pDevice->BeginScene(), E_FAIL);
    EXPECT_FALSE(pDevice->IsInScene());
}

TEST_F(RecordingDeviceTest, CapsAndCreationAreInjectable)
{
    D3DCAPS9 caps = {};
    ASSERT_EQ(pDevice->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.MaxPrimitiveCount, 0xFFFFFu);
    EXPECT_EQ(caps.MaxVertexIndex, 0xFFFFu);
    EXPECT_EQ(pDevice->creation.nBehaviorFlags, (DWORD)D3DCREATE_HARDWARE_VERTEXPROCESSING);

    // The options are changed through a reference, and the interface made in SetUp already reports
    // the new refresh rate. Fields left alone, such as the display format, keep their defaults.
    D3D9RecordingOptions& options = D3D9Recording_GetOptions();
    options.caps.MaxVertexIndex = 18;
    options.displayMode.RefreshRate = 75;
    // The first creation attempt below uses up this one failure, so the second succeeds without
    // touching the option again.
    options.nFailCreateDevice = 1;
    D3DDISPLAYMODE mode = {};
    ASSERT_EQ(pD3D->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.RefreshRate, 75u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);

    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = FALSE;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    IDirect3DDevice9* p = nullptr;
    EXPECT_LT(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &p), 0);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &p), D3D_OK);
    CD3D9RecordingDevice* pSecond = D3D9Recording_GetDevice();
    ASSERT_EQ(static_cast<IDirect3DDevice9*>(pSecond), p);
    pSecond->GetDeviceCaps(&caps);
    EXPECT_EQ(caps.MaxVertexIndex, 18u);
    // Starts at 1 so that the getter has to write the 0 itself.
    DWORD nZEnable = 1;
    pSecond->GetRenderState(D3DRS_ZENABLE, &nZEnable);
    EXPECT_EQ(nZEnable, (DWORD)D3DZB_FALSE) << "no automatic depth buffer, no depth test";
    // Failed attempts are logged too: entry 0 comes from SetUp, entry 1 is the injected failure
    // and entry 2 the success.
    const std::vector<D3D9CreateDeviceRecord>& log = D3D9Recording_GetCreateDeviceLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_LT(log[1].hr, 0);
    EXPECT_EQ(log[2].nBehaviorFlags, (DWORD)D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_EQ(log[2].pp.Windowed, FALSE);
    p->Release();
    // The lookup does not fall back to an older device, although the one from SetUp is still alive
    // in pDevice.
    EXPECT_EQ(D3D9Recording_GetDevice(), nullptr) << "the newest device is gone";

    options.bFailDirect3DCreate = TRUE;
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

} // namespace

// With both caps at their maximum, a refusal has to come from the count itself. In 32 bits a strip
// of 0xFFFFFFFF primitives would need count + 2 = 1 vertex, and a list of 0x55555556 would need 3
// * count = 2, so wrapped results look small enough to pass. The list of one triangle shows that
// an ordinary count is still accepted.
TEST(D3D9DrawValidation, HugeCountsAreRefusedWhateverTheCaps)
{
    D3DCAPS9 caps = {};
    caps.MaxPrimitiveCount = 0xFFFFFFFF;
    caps.MaxVertexIndex = 0xFFFFFFFF;
    const BYTE aVertex[32] = {};
    EXPECT_EQ(D3D9_ValidateDrawUP(caps, D3DPT_TRIANGLESTRIP, (UINT)-1, aVertex, 32), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3D9_ValidateDrawUP(caps, D3DPT_TRIANGLELIST, 0x55555556, aVertex, 32), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3D9_ValidateDrawUP(caps, D3DPT_TRIANGLELIST, 1, aVertex, 32), D3D_OK);
}
