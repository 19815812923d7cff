// One dense frame: 5,000 sprite quads in 20 batches, each a state block, a texture binding
// and an indexed draw, queued on the command list and executed, on the OpenGL device and
// on the recording device. Run with SDL_VIDEODRIVER=offscreen where there is no display.
//   BM_GLFrameSubmit    the CPU cost of submission (the rasteriser's wait is not timed)
//   BM_GLFrameComplete  the same with glFinish, so the rasterising is included
//   BM_RecordingFrame   the recording device with its log on
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/command_list.h"
#include "framework/graphics_device.h"
#include "framework/render_command.h"
#include "framework/texture_table.h"
#include "platform/d3d9/d3d9_backbuffer.h"
#include "platform/d3d9/d3d9_recording.h"
#include "platform/win32/window.h"
#include "tests/platform/d3d9_dds_file.h"
#include "tests/platform/test_window.h"

namespace {

// Builds a fixed synthetic frame and times its way through the command list to a D3D9 device.
// BuildFrame prepares the commands once, outside the timing; CBenchDevice holds the window, the
// device and its textures; RunFrame queues and executes one frame. The two OpenGL benchmarks share
// RunGLFrames and differ only in whether D3D9_Finish is timed, while the recording one empties its
// log between frames. Each benchmark makes its own CBenchDevice, which selects the backend first
// and puts OpenGL back at the end.
const int QUADS = 5000;
// Must divide QUADS evenly, or BuildFrame makes fewer quads than SetItemsProcessed reports; 5000 /
// 20 gives 250 a batch.
const int BATCHES = 20;
// The sheets are loaded as 32 to 35 and batch b binds 32 + b % 4, so batch 6 uses 34.
const int TEXTURES = 4;

// A 64x64 A8R8G8B8 picture with a transparent border, as sprite sheets have.
std::string WriteSpriteSheet(int nIndex)
{
    std::vector<DWORD> vecTexels;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The opaque part runs from 5 to 58 on both axes, so x * 4 and y * 4 reach at most
            // 232. The last sheet's nIndex * 60 is 180; an index above 4 would pass 255 and spill
            // into green.
            bool bInside = x > 4 && x < 59 && y > 4 && y < 59;
            vecTexels.push_back(
                bInside ? 0xFF000000u | (DWORD)(x * 4 << 16) | (DWORD)(y * 4 << 8) | (DWORD)(nIndex * 60) : 0u);
        }
    }
    std::string strPath = "/tmp/vantor_bench_sheet_" + std::to_string(nIndex) + ".dds";
    WriteDdsFile(strPath, MakeArgbDds(64, 64, vecTexels));
    return strPath;
}

// The frame's commands, built once: they are cloned into the list each frame as the
// game's draw passes do.
struct DenseFrame {
    std::vector<CStateBlockCommand> vecStates;
    std::vector<CTextureListCommand> vecTextures;
    std::vector<CIndexedDrawCommand> vecDraws;
};

DenseFrame BuildFrame()
{
    DenseFrame frame;
    // The fixed seed puts the quads in the same places in every run, so that timings can be
    // compared.
    unsigned nSeed = 12345;
    auto next = [&nSeed]() {
        nSeed = nSeed * 214013 + 2531011;
        return (nSeed >> 16) & 0x7FFF;
    };
    for (int b = 0; b < BATCHES; ++b) {
        CStateBlockCommand states;
        states.nSortKey = b;
        // Batches 3, 7, 11, 15 and 19 add to the target and leave the depth buffer alone; the
        // others blend by alpha and write depth.
        bool bAdd = b % 4 == 3;
        // The alpha test drops the sheets' border before it can write depth: its alpha is 0, which
        // is not above 8, while the inside comes to 0xC0 once modulated with the diffuse alpha.
        states.vecRenderStates = {{D3DRS_ZENABLE, TRUE},
                                  {D3DRS_ZWRITEENABLE, bAdd ? 0u : 1u},
                                  {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                                  {D3DRS_ALPHABLENDENABLE, TRUE},
                                  {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                  {D3DRS_DESTBLEND, bAdd ? (DWORD)D3DBLEND_ONE : (DWORD)D3DBLEND_INVSRCALPHA},
                                  {D3DRS_ALPHATESTENABLE, TRUE},
                                  {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                                  {D3DRS_ALPHAREF, 8}};
        states.vecStageStates = {{0, D3DTSS_COLOROP, D3DTOP_MODULATE},   {0, D3DTSS_COLORARG1, D3DTA_CURRENT},
                                 {0, D3DTSS_COLORARG2, D3DTA_TEXTURE},   {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
                                 {1, D3DTSS_COLOROP, D3DTOP_ADD},        {1, D3DTSS_COLORARG2, D3DTA_SPECULAR},
                                 {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {2, D3DTSS_COLOROP, D3DTOP_DISABLE}};
        states.vecSamplerStates = {{0, D3DSAMP_MINFILTER, D3DTEXF_NONE}, {0, D3DSAMP_MAGFILTER, D3DTEXF_POINT}};
        frame.vecStates.push_back(states);

        CTextureListCommand textures;
        textures.nSortKey = b;
        textures.vecTextures = {{0, 32 + b % TEXTURES}};
        frame.vecTextures.push_back(textures);

        CIndexedDrawCommand draw;
        draw.nSortKey = b;
        for (int q = 0; q < QUADS / BATCHES; ++q) {
            // Quads stay inside 640x480: the right edge is at most 607 - 0.5 + 32 = 638.5, the
            // bottom one 478.5. The half pixel lines texels up with Direct3D 9's pixel centres.
            float x = (float)(next() % 608) - 0.5f;
            float y = (float)(next() % 448) - 0.5f;
            // Depths repeat after 16 batches: batch 16 gets 1/1024 like batch 0, and LESSEQUAL
            // lets equal depths pass.
            float z = (float)(1 + b % 16) / 1024.0f;
            DWORD nDiffuse = 0xC0FFFFFF;
            DWORD nSpecular = (q % 50 == 0) ? 0xFFFFFF00 : 0;
            // Taken before the four vertices go in, so it is the quad's first one: quad 2 starts
            // at 8 and is indexed 8, 9, 10, 11, 10, 9. With 16-bit indices a batch can hold at
            // most 16384 quads.
            WORD n = (WORD)draw.vecVertices.size();
            // Coordinates from 0 to 0.5 cover 32 of the sheet's 64 texels, drawn on 32 pixels, so
            // nothing is scaled.
            draw.vecVertices.push_back({x, y, z, 1.0f, nDiffuse, nSpecular, 0.0f, 0.0f});
            draw.vecVertices.push_back({x + 32, y, z, 1.0f, nDiffuse, nSpecular, 0.5f, 0.0f});
            draw.vecVertices.push_back({x, y + 32, z, 1.0f, nDiffuse, nSpecular, 0.0f, 0.5f});
            draw.vecVertices.push_back({x + 32, y + 32, z, 1.0f, nDiffuse, nSpecular, 0.5f, 0.5f});
            for (WORD i : {0, 1, 2, 3, 2, 1}) {
                draw.vecIndices.push_back((WORD)(n + i));
            }
        }
        frame.vecDraws.push_back(draw);
    }
    return frame;
}

class CBenchDevice {
public:
    explicit CBenchDevice(D3D9_BACKEND eBackend)
    {
        // The backend has to be chosen before the device is created below.
        D3D9_SetBackend(eBackend);
        D3D9Recording_Reset();
        hWnd = CreateTestWindow("__cls_bench", 640, 480);
        GraphicsDeviceParams params = {hWnd, nullptr, 640, 480, 0, 0, 256};
        // Without a window Create is not called. Callers check bReady before RunFrame, since a
        // failure leaves the textures and fixed states unset.
        bReady = hWnd && device.Create(&params);
        if (!bReady) {
            return;
        }
        for (int i = 0; i < TEXTURES; ++i) {
            device.GetTextureTable()->Load(WriteSpriteSheet(i).c_str(), 0xFFFFFFFF, 0xFFFFFFFF, 1, 0, D3DFMT_UNKNOWN,
                                           D3DPOOL_MANAGED, 1, 1, 0, nullptr, nullptr, 32 + i);
        }
        device.SetFVF(FVF_SCREENVERTEX);
        device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device.SetRenderState(D3DRS_LIGHTING, FALSE);
        device.SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    }
    ~CBenchDevice()
    {
        // The device goes before the window it was created on.
        device.Release();
        if (hWnd) {
            DestroyWindow(hWnd);
        }
        D3D9_SetBackend(D3D9_BACKEND_OPENGL);
    }

    // Expects a ready device and BATCHES entries in each of the frame's vectors. A batch's three
    // commands share one sort key, and its states and texture are added ahead of the draw that
    // uses them.
    void RunFrame(const DenseFrame& frame)
    {
        device.BeginScene();
        device.Clear();
        CCommandList* pList = device.GetCommandList();
        pList->Clear();
        for (int b = 0; b < BATCHES; ++b) {
            pList->Add(frame.vecStates[b]);
            pList->Add(frame.vecTextures[b]);
            pList->Add(frame.vecDraws[b]);
        }
        pList->Execute(&device);
        device.EndScene();
    }

    // The driver compiles its shader variants on first use; that is not a frame's cost.
    void WarmUp(const DenseFrame& frame)
    {
        for (int i = 0; i < 3; ++i) {
            RunFrame(frame);
            D3D9_Finish(device.GetD3DDevice());
        }
    }

    bool bReady = false;
    HWND hWnd = nullptr;
    CGraphicsDevice device;
};

// bTimeRaster: whether waiting for the rasteriser counts towards the frame.
void RunGLFrames(benchmark::State& state, bool bTimeRaster)
{
    CBenchDevice bench(D3D9_BACKEND_OPENGL);
    if (!bench.bReady) {
        state.SkipWithError("no OpenGL 3.3 device");
        return;
    }
    DenseFrame frame = BuildFrame();
    bench.WarmUp(frame);
    for (auto _ : state) {
        bench.RunFrame(frame);
        if (!bTimeRaster) {
            state.PauseTiming();
        }
        // The wait takes place in both modes: even untimed, it keeps one frame's rasterising from
        // running into the next frame's submission.
        D3D9_Finish(bench.device.GetD3DDevice());
        if (!bTimeRaster) {
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}

void BM_GLFrameSubmit(benchmark::State& state) { RunGLFrames(state, false); }
BENCHMARK(BM_GLFrameSubmit)->Unit(benchmark::kMicrosecond);

void BM_GLFrameComplete(benchmark::State& state) { RunGLFrames(state, true); }
BENCHMARK(BM_GLFrameComplete)->Unit(benchmark::kMicrosecond);

void BM_RecordingFrame(benchmark::State& state)
{
    CBenchDevice bench(D3D9_BACKEND_RECORDING);
    if (!bench.bReady) {
        state.SkipWithError("no recording device");
        return;
    }
    DenseFrame frame = BuildFrame();
    CD3D9RecordingDevice* pRecording = D3D9Recording_GetDevice();
    for (auto _ : state) {
        bench.RunFrame(frame);
        state.PauseTiming();
        // Emptied after each frame so that the log does not grow with the number of iterations.
        pRecording->ClearLog();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}
BENCHMARK(BM_RecordingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
