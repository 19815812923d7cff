/*
 * Creates a CGraphicsDevice on the recording Direct3D 9 backend and compares what it asked for
 * with what was expected. A test first adjusts the backend's options or params, then calls the
 * fixture's Create, which asserts success and clears the call log, so later counts cover just the
 * test's own calls. The tests cover presentation parameters, failure paths, and the state cache
 * that stands between the device's setters and Direct3D. Options have to be set before Create,
 * since creation reads them.
 */
#include "framework/graphics_device.h"

#include <functional>

#include "framework/recording_device_fixture.h"
#include "framework/render_state_cache.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"

namespace {

class GraphicsDeviceTest : public RecordingDeviceTest {};

TEST_F(GraphicsDeviceTest, WindowedAt75HzTurnsVerticalSyncOff)
{
    D3D9Recording_GetOptions().displayMode.RefreshRate = 75;
    params.bSync = 1;
    Create();
    // Create writes its decision back through the pointer, so the caller's params and the device's
    // own copy both show sync turned off.
    EXPECT_EQ(params.bSync, 0);
    EXPECT_EQ(device.params.bSync, 0);
    const D3DPRESENT_PARAMETERS& pp = pRec->creation.pp;
    EXPECT_EQ(pp.PresentationInterval, (UINT)D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_TRUE(pp.Windowed);
    // In windowed mode a zero size makes Direct3D use the window's client area, and the format
    // follows the desktop.
    EXPECT_EQ(pp.BackBufferWidth, 0u);
    EXPECT_EQ(pp.BackBufferHeight, 0u);
    EXPECT_EQ(pp.BackBufferFormat, D3D9Recording_GetOptions().displayMode.Format);
    EXPECT_EQ(pp.hDeviceWindow, nullptr);
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 0u);
}

// The draw passes split batches at the device's own limits.
TEST_F(GraphicsDeviceTest, CapsAreTheDevicesOwn)
{
    // Both limits differ from the recording backend's usual 0xFFFFF and 0xFFFF, so a match shows
    // they were read from this device.
    D3D9Recording_GetOptions().caps.MaxPrimitiveCount = 18;
    D3D9Recording_GetOptions().caps.MaxVertexIndex = 23;
    Create();
    EXPECT_EQ(device.GetCaps().MaxPrimitiveCount, 18u);
    EXPECT_EQ(device.GetCaps().MaxVertexIndex, 23u);
}

TEST_F(GraphicsDeviceTest, WindowedAt60HzKeepsVerticalSync)
{
    // The refresh rate is not set here; the test relies on the display mode that
    // D3D9Recording_Reset leaves.
    params.bSync = 1;
    Create();
    EXPECT_EQ(params.bSync, 1);
    EXPECT_EQ(pRec->creation.pp.PresentationInterval, (UINT)D3DPRESENT_INTERVAL_ONE);
}

TEST_F(GraphicsDeviceTest, FullScreenAsksFor640x480At60Hz)
{
    // The desktop differs from the expected back buffer in size and format, so neither can have
    // been copied from it by chance.
    D3D9Recording_GetOptions().displayMode = {2560, 1440, 60, D3DFMT_X8R8G8B8};
    params.bFullScreen = 1;
    params.bSync = 1;
    Create();
    const D3DPRESENT_PARAMETERS& pp = pRec->creation.pp;
    EXPECT_EQ(pp.BackBufferWidth, 640u);
    EXPECT_EQ(pp.BackBufferHeight, 480u);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_FALSE(pp.Windowed);
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 60u);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_TRUE(pp.EnableAutoDepthStencil);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(pp.PresentationInterval, (UINT)D3DPRESENT_INTERVAL_ONE);
    EXPECT_EQ(pRec->creation.nBehaviorFlags, (DWORD)D3DCREATE_HARDWARE_VERTEXPROCESSING);
    EXPECT_FALSE(pRec->IsCursorShown());
}

TEST_F(GraphicsDeviceTest, FullScreenOnA144HzDisplayDoesNotTrustVerticalSync)
{
    // The display's current rate decides, even in full screen: 144 clears bSync, while 60 in the
    // test above keeps it.
    D3D9Recording_GetOptions().displayMode.RefreshRate = 144;
    params.bFullScreen = 1;
    params.bSync = 1;
    Create();
    EXPECT_EQ(params.bSync, 0);
    EXPECT_EQ(pRec->creation.pp.PresentationInterval, (UINT)D3DPRESENT_INTERVAL_IMMEDIATE);
}

TEST_F(GraphicsDeviceTest, FallsBackToSoftwareVertexProcessing)
{
    // One failure hits the hardware attempt and lets the software retry succeed. The creation log
    // is separate from the device's call log, so the ClearLog in Create leaves both attempts
    // readable.
    D3D9Recording_GetOptions().nFailCreateDevice = 1;
    Create();
    const auto& log = D3D9Recording_GetCreateDeviceLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].nBehaviorFlags, (DWORD)D3DCREATE_HARDWARE_VERTEXPROCESSING);
    EXPECT_EQ(log[1].nBehaviorFlags, (DWORD)D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

TEST_F(GraphicsDeviceTest, BothCreateDeviceFailuresShowFatalAndPostQuit)
{
    MessageBox_ClearRecords();
    // Two failures use up the hardware attempt and the software retry. The device is created
    // directly because the fixture's Create asserts success.
    D3D9Recording_GetOptions().nFailCreateDevice = 2;
    EXPECT_FALSE(device.Create(&params));
    EXPECT_EQ(device.GetD3DDevice(), nullptr);
    EXPECT_EQ(device.pD3D, nullptr);
    EXPECT_FALSE(device.bCreated);
    auto records = MessageBox_GetRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].strText, "D3D9::CreateDeviceに失敗しました。");
    EXPECT_EQ(records[0].strCaption, "Fatal");
    EXPECT_EQ(records[0].uType, (UINT)MB_ICONERROR);
    MSG msg;
    // WM_QUIT is retrieved after other messages, so this needs an otherwise empty queue. Removing
    // it also keeps the quit request from reaching later tests.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
}

TEST_F(GraphicsDeviceTest, Direct3DCreateFailureIsSilent)
{
    MessageBox_ClearRecords();
    // Failing before there is a Direct3D object returns false without a box, unlike a failed
    // CreateDevice.
    D3D9Recording_GetOptions().bFailDirect3DCreate = TRUE;
    EXPECT_FALSE(device.Create(&params));
    EXPECT_TRUE(MessageBox_GetRecords().empty());
}

TEST_F(GraphicsDeviceTest, CreateTwiceFailsAndReleaseWithoutCreateDoesNothing)
{
    CGraphicsDevice never;
    never.Release();
    EXPECT_FALSE(never.bCreated);
    EXPECT_EQ(never.BeginScene(), D3DERR_INVALIDCALL);
    // Without a device the answer is D3DERR_INVALIDCALL; a slot outside the table of a created
    // device gives E_FAIL instead.
    EXPECT_EQ(never.SetTexture(0, 255), D3DERR_INVALIDCALL);
    EXPECT_EQ(never.Present(), D3DERR_INVALIDCALL);

    Create();
    EXPECT_FALSE(device.Create(&params));
    // The refused second Create leaves the first device in place, with its caps still readable.
    EXPECT_EQ(device.GetCaps().MaxPrimitiveCount, 0xFFFFFu);
    EXPECT_EQ(device.GetCaps().MaxVertexIndex, 0xFFFFu);
    // This destroys the recording device, so pRec must not be used afterwards. Release can be
    // repeated: it is called again below and once more in TearDown.
    device.Release();
    EXPECT_EQ(D3D9Recording_GetDevice(), nullptr);
    device.Release();
}

TEST_F(GraphicsDeviceTest, ClearsTargetAndDepthInOpaqueBlack)
{
    Create();
    EXPECT_EQ(device.Clear(), D3D_OK);
    ASSERT_EQ(pRec->CountCalls(D3D9_CALL_CLEAR), 1u);
    const D3D9Call& call = pRec->GetCalls().back();
    // A rectangle count of 0 clears the whole target, and depth 1.0 is the far end of the range.
    EXPECT_EQ(call.anArg[0], 0u);
    EXPECT_EQ(call.anArg[1], (DWORD)(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
    EXPECT_EQ(call.anArg[2], 0xFF000000u);
    EXPECT_EQ(call.fZ, 1.0f);
}

TEST_F(GraphicsDeviceTest, StateCacheSkipsUnchangedValues)
{
    Create();
    // The device starts with depth writes on; the cache read that back.
    EXPECT_EQ(device.SetRenderState(D3DRS_ZWRITEENABLE, TRUE), D3D_OK);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETRENDERSTATE), 0u);
    EXPECT_EQ(device.SetRenderState(D3DRS_ZWRITEENABLE, FALSE), D3D_OK);
    EXPECT_EQ(device.SetRenderState(D3DRS_ZWRITEENABLE, FALSE), D3D_OK);
    // Of the three sets one reached the device: TRUE matched the value read back, the first FALSE
    // was new, and the second FALSE matched the cache. Skipped sets still return D3D_OK.
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETRENDERSTATE), 1u);
    EXPECT_EQ(pRec->GetState().anRender[D3DRS_ZWRITEENABLE], (DWORD)FALSE);

    EXPECT_EQ(device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
    EXPECT_EQ(device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
    // Stage 0 starts with MODULATE, so that set is skipped; stage 1 starts disabled, so ADD goes
    // through.
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETTEXTURESTAGESTATE), 1u);

    CRenderStateCache* pCache = device.GetStateCache();
    EXPECT_EQ(pCache->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT), D3D_OK);
    EXPECT_EQ(pCache->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_NONE), D3D_OK);
    // Both filters start as POINT, so the magnification set is skipped and NONE is the one call.
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETSAMPLERSTATE), 1u);
}

TEST_F(GraphicsDeviceTest, StateWhoseReadBackFailedReachesTheDeviceOnFirstSet)
{
    Create();
    CRenderStateCache* pCache = device.GetStateCache();
    // Render state 0 and stage state 0 are numbers Direct3D 9 leaves undefined.
    EXPECT_EQ(pCache->anRender[0], (DWORD)RSC_UNKNOWN);
    EXPECT_EQ(pCache->anTextureStage[0][0], (DWORD)RSC_UNKNOWN);
    EXPECT_EQ(pCache->anRender[D3DRS_CULLMODE], (DWORD)D3DCULL_CCW);

    // The unknown marker differs from 0, so this set is passed on and the device's refusal comes
    // back.
    EXPECT_TRUE(FAILED(pCache->SetRenderState((D3DRENDERSTATETYPE)0, 0)));
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETRENDERSTATE), 1u);
    // The cache keeps the value even though the device refused it.
    EXPECT_EQ(pCache->SetRenderState((D3DRENDERSTATETYPE)0, 0), D3D_OK);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETRENDERSTATE), 1u);
    // The sentinel itself matches the unknown marker and is skipped.
    EXPECT_EQ(pCache->SetTextureStageState(0, (D3DTEXTURESTAGESTATETYPE)0, RSC_UNKNOWN), D3D_OK);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETTEXTURESTAGESTATE), 0u);
}

// Stage and sampler states as the render states: the cache stores each new value, keeps it
// when the device refuses it, and marks a failed read-back.
TEST_F(GraphicsDeviceTest, StageAndSamplerCachesFollowEverySet)
{
    Create();
    CRenderStateCache* pCache = device.GetStateCache();
    EXPECT_EQ(pCache->anSampler[0][0], (DWORD)RSC_UNKNOWN);
    // fnSet goes through the cache, while fnDevice reads what the recording device holds. They are
    // std::function because the lambdas capture pCache and pRec.
    struct Case {
        const char* pszName;
        D3D9_CALL eCall;
        std::function<HRESULT(DWORD)> fnSet;
        std::function<DWORD()> fnDevice;
        DWORD nFirst, nSecond;
    };
    // nSecond equals the state's starting value, DISABLE for stage 1 and POINT for the sampler.
    // Setting it after nFirst reaches the device only if the cache really stored nFirst.
    const Case cases[] = {
        {"stage", D3D9_CALL_SETTEXTURESTAGESTATE,
         [&](DWORD n) { return pCache->SetTextureStageState(1, D3DTSS_COLOROP, n); },
         [&]() { return pRec->GetState().anTextureStage[1][D3DTSS_COLOROP]; }, D3DTOP_ADD, D3DTOP_DISABLE},
        {"sampler", D3D9_CALL_SETSAMPLERSTATE,
         [&](DWORD n) { return pCache->SetSamplerState(1, D3DSAMP_MAGFILTER, n); },
         [&]() { return pRec->GetState().anSampler[1][D3DSAMP_MAGFILTER]; }, D3DTEXF_LINEAR, D3DTEXF_POINT},
    };
    for (const Case& c : cases) {
        pRec->ClearLog();
        EXPECT_EQ(c.fnSet(c.nFirst), D3D_OK) << c.pszName;
        EXPECT_EQ(c.fnSet(c.nSecond), D3D_OK) << c.pszName;
        EXPECT_EQ(c.fnDevice(), c.nSecond) << c.pszName;
        pRec->SetCallResult(c.eCall, E_FAIL);
        EXPECT_EQ(c.fnSet(c.nFirst), E_FAIL) << c.pszName;
        EXPECT_EQ(c.fnSet(c.nFirst), D3D_OK) << c.pszName;
        // Three of the four sets were logged: first, second and the refused first. The repeat
        // matched the refused value kept in the cache, so it returned D3D_OK without a call.
        EXPECT_EQ(pRec->CountCalls(c.eCall), 3u) << c.pszName;
        pRec->SetCallResult(c.eCall, 0);
    }
}

TEST_F(GraphicsDeviceTest, StateNumbersOutsideTheRangesAreRefused)
{
    Create();
    CRenderStateCache* pCache = device.GetStateCache();
    // Each number is the first one past its range: render states end at 209, stages at 7 and
    // sampler states at 13. The refusal comes before the device, as the empty log shows.
    EXPECT_EQ(pCache->SetRenderState((D3DRENDERSTATETYPE)210, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(pCache->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(pCache->SetSamplerState(0, (D3DSAMPLERSTATETYPE)14, 1), D3DERR_INVALIDCALL);
    EXPECT_TRUE(pRec->GetCalls().empty());
}

TEST_F(GraphicsDeviceTest, SetTextureMinusOneUnbindsTheStage)
{
    Create();
    // Slot -1 reaches the device as a null texture.
    EXPECT_EQ(device.SetTexture(0, -1), D3D_OK);
    ASSERT_EQ(pRec->CountCalls(D3D9_CALL_SETTEXTURE), 1u);
    EXPECT_EQ(pRec->GetCalls().back().pObject, nullptr);
    // A slot the table does not have fails without reaching the device.
    EXPECT_EQ(device.SetTexture(0, 256), E_FAIL);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETTEXTURE), 1u);
}

} // namespace
