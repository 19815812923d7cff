// The game's framework on the OpenGL device (offscreen driver, scripted clock), for the
// pixel checks of what the stage draws: a frame is the stage's base render state at key
// 0, what the test queues, and the sorted command list run on the device.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/command_list.h"
#include "framework/graphics_device.h"
#include "framework/render_command.h"
#include "framework/task.h"
#include "framework/texture_table.h"
#include "harness/harness.h"
#include "harness/scratch_folder.h"
#include "platform/d3d9/d3d9_backbuffer.h"
#include "platform/d3d9_dds_file.h"
#include "world/game_world.h"

class StageGLScreenTest : public ::testing::Test {
protected:
    // The backend is chosen before the framework is created, since the framework brings up the
    // device. The device check stands last: a skip here leaves out the test body but TearDown
    // still runs, and it expects the objects above to have been made.
    void SetUp() override
    {
        pBackends = new CHeadlessBackends();
        D3D9_SetBackend(D3D9_BACKEND_OPENGL);
        pFramework = Harness_CreateFramework(FALSE, FALSE);
        pTasks = new CTaskList(pFramework);
        pWorld = new CGameWorld();
        if (pFramework->pGraphics == nullptr || pFramework->pGraphics->GetD3DDevice() == nullptr) {
            GTEST_SKIP() << "no OpenGL device under this display driver";
        }
    }

    // Takes things down in the reverse order of SetUp: the world's reference goes first, then the
    // task list that was given the framework, then the framework, and the backends last.
    void TearDown() override
    {
        pWorld = nullptr;
        delete pTasks;
        Harness_DeleteFramework(pFramework);
        delete pBackends;
    }

    // texel(x, y) gives 0xAARRGGBB of a 512 x 512 tile.
    void LoadTile(DWORD nSlot, const std::function<DWORD(UINT, UINT)>& texel)
    {
        // Row by row from the top: texel (x, y) lies at y * 512 + x, so (3, 2) is element 1027.
        std::vector<DWORD> vecTexels(512 * 512);
        for (UINT y = 0; y < 512; ++y) {
            for (UINT x = 0; x < 512; ++x) {
                vecTexels[y * 512 + x] = texel(x, y);
            }
        }
        // The slot is part of the file name, so tiles for different slots in one test do not
        // overwrite each other.
        const std::string strPath = ScratchPath("stage_tile_" + std::to_string(nSlot) + ".dds").string();
        ASSERT_TRUE(WriteDdsFile(strPath, MakeArgbDds(512, 512, vecTexels)));
        // One mip level and no filtering keep the texels as the test gave them. A failed ASSERT
        // leaves only this function, so the test body goes on unless it checks for the failure
        // itself.
        ASSERT_EQ(pFramework->pGraphics->GetTextureTable()->Load(strPath.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                                 D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                                 D3DX_FILTER_NONE, 0, nullptr, nullptr, nSlot),
                  D3D_OK);
    }

    // One frame over a black screen; returns the back buffer, top row first.
    std::vector<DWORD> DrawFrame(const std::function<void()>& queue)
    {
        // The queue callback only adds commands; they reach the device in Execute, inside the
        // scene. Anything the callback captures by reference is used before DrawFrame returns.
        CGraphicsDevice* pGraphics = pFramework->pGraphics;
        CCommandList* pList = pGraphics->GetCommandList();
        pGraphics->BeginScene();
        pGraphics->Clear();
        // Without this the commands of an earlier DrawFrame could be drawn again.
        pList->Clear();
        QueueBaseState(pList);
        queue();
        pList->Execute(pGraphics);
        pGraphics->EndScene();
        // Comes before the read, so that the pixels are those of the finished frame.
        D3D9_Finish(pGraphics->GetD3DDevice());
        std::vector<DWORD> vecPixels;
        UINT nWidth = 0, nHeight = 0;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a failed read the vector may not hold a whole frame, so a test that indexes it
        // should check its size.
        EXPECT_TRUE(D3D9_ReadBackBuffer(pGraphics->GetD3DDevice(), &vecPixels, &nWidth, &nHeight));
        EXPECT_EQ(nWidth, 640u);
        EXPECT_EQ(nHeight, 480u);
        return vecPixels;
    }

    // The stage's base render state of every frame of play.
    static void QueueBaseState(CCommandList* pList)
    {
        CStateBlockCommand block;
        // Stage 0 lays the texture over the vertex's diffuse colour by the texture's alpha: with
        // an alpha of 0x80 about half of each is seen. The two alphas are multiplied. Stage 1 adds
        // the specular colour and passes the alpha on, and stage 2 ends the chain.
        block.vecStageStates = {{0, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA},
                                {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
                                {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
                                {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
                                {0, D3DTSS_ALPHAARG1, D3DTA_CURRENT},
                                {0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
                                {1, D3DTSS_COLOROP, D3DTOP_ADD},
                                {1, D3DTSS_COLORARG1, D3DTA_CURRENT},
                                {1, D3DTSS_COLORARG2, D3DTA_SPECULAR},
                                {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                                {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT},
                                {1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
                                {2, D3DTSS_COLOROP, D3DTOP_DISABLE},
                                {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE}};
        // Point sampling takes one texel without mixing in its neighbours, so enlarged tiles keep
        // exact colours that a pixel check can compare.
        for (DWORD n = 0; n < 3; ++n) {
            block.vecSamplerStates.push_back({n, D3DSAMP_MINFILTER, D3DTEXF_NONE});
            block.vecSamplerStates.push_back({n, D3DSAMP_MAGFILTER, D3DTEXF_POINT});
        }
        // The alpha test drops a pixel with alpha 16 and keeps one with 17. The blend factors have
        // no effect until a command turns blending on. With LESSEQUAL, a later draw at the same
        // depth replaces the earlier one.
        block.vecRenderStates = {{D3DRS_ALPHABLENDENABLE, FALSE},
                                 {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                 {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                                 {D3DRS_ALPHATESTENABLE, TRUE},
                                 {D3DRS_ALPHAREF, 16},
                                 {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                                 {D3DRS_ZENABLE, D3DZB_TRUE},
                                 {D3DRS_ZWRITEENABLE, TRUE},
                                 {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                                 {D3DRS_CULLMODE, D3DCULL_NONE},
                                 {D3DRS_LIGHTING, FALSE},
                                 {D3DRS_SPECULARENABLE, TRUE}};
        pList->Add(block);
        CSetVertexShaderCommand shader;
        pList->Add(shader);
        // Tells the device how to read the vertices, so what a test queues has to be laid out as
        // FVF_SCREENVERTEX or bring its own format command.
        CSetFvfCommand fvf;
        fvf.nFVF = FVF_SCREENVERTEX;
        pList->Add(fvf);
    }

    // Raw pointers owned by the fixture: SetUp makes the objects and TearDown deletes them.
    CHeadlessBackends* pBackends = nullptr;
    CFramework* pFramework = nullptr;
    CTaskList* pTasks = nullptr;
    CGameWorldRef pWorld;
};
