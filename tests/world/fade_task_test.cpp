// Fades over the play field and the whole screen, run by the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/command_list.h"
#include "framework/render_command.h"
#include "stage_gl_screen.h"
#include "world/fade_tasks.h"
#include "world_test.h"

namespace {

// Checks the fade tasks at three levels: run by the frame loop, called directly with their render
// commands read back, and drawn to real pixels. The loop tests add a task, let one frame pass,
// then have RunFade step the rig and collect alphas indexed by the task's own frame counter. The
// direct tests clear the command list, call Draw outside the loop and inspect what was queued. The
// pixel test uses a separate fixture and compares the whole 640 by 480 picture.
class FadeTaskTest : public WorldTest {
protected:
    // The rig's own task is in the loop from here on, so a fade added later waits a frame.
    void SetUp() override
    {
        WorldTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs on a loop that
        // failed to start.
        ASSERT_TRUE(Rig().RunFrames(1));
    }

    // The fade's rectangle among the frame's draws: the one at depth 1/1024.
    const D3D9Draw* FindFadeDraw() const
    {
        for (const D3D9Draw& draw : pRig->Draws()) {
            // The exact float comparison is sound because 1/1024 is a power of two and has no
            // rounding error.
            if (draw.GetVertexCount() == 6 && draw.GetVertex<ScreenVertex>(0).fZ == 1.0f / 1024) {
                return &draw;
            }
        }
        return nullptr;
    }

    // Runs the task frame by frame and records the alpha it showed at each of its frames.
    std::vector<int> RunFade(CTask* pFade, DWORD nFrames)
    {
        // Slots start at -1, so a frame on which no fade was drawn can't be mistaken for alpha 0.
        std::vector<int> vecAlpha(nFrames + 1, -1);
        for (DWORD i = 0; i < nFrames + 1; ++i) {
            EXPECT_TRUE(Rig().RunFrames(1));
            const D3D9Draw* pDraw = FindFadeDraw();
            // The counter check keeps the index within the nFrames + 1 slots. The caller must hold
            // a CTaskRef throughout, because pFade is still read after the task may have ended.
            if (pDraw != nullptr && pFade->nFrame <= nFrames) {
                vecAlpha[pFade->nFrame] = (int)(pDraw->GetVertex<ScreenVertex>(0).nDiffuse >> 24);
                // The colour is fixed here, so callers must pass 0x123456 in the low 24 bits;
                // their top byte does not reach the drawn alpha.
                EXPECT_EQ(pDraw->GetVertex<ScreenVertex>(0).nDiffuse & 0xFFFFFF, 0x123456u);
            }
        }
        return vecAlpha;
    }

    bool IsRunning(const char* pszName)
    {
        for (const std::string& str : Rig().GetHarness().GetTaskNames()) {
            if (str == pszName) {
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(FadeTaskTest, FadeOutAndInStepTheAlphaAndEndOnTheLastFrame)
{
    struct {
        DWORD bFadeOut;
        // Fading out truncates 255 * frame / 60: 4.25 gives 4 and 127.5 gives 127. Fading in is
        // 255 minus that truncated value, hence 251 and 128, not 250 and 127.
        int anAlpha[3]; // at frames 1, 30, 60
    } const cases[] = {{1, {4, 127, 255}}, {0, {251, 128, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bFadeOut);
        CTaskRef fade = new Task_GameSub_Fade(Rig().GetTasks(), FadeParams{c.bFadeOut, 60, 0xFF123456});
        Rig().GetTasks()->Add(fade);
        ASSERT_TRUE(Rig().RunFrames(1)); // added during a frame, it runs from the next
        std::vector<int> vecAlpha = RunFade(fade, 60);
        EXPECT_EQ(vecAlpha[1], c.anAlpha[0]);
        EXPECT_EQ(vecAlpha[30], c.anAlpha[1]);
        EXPECT_EQ(vecAlpha[60], c.anAlpha[2]);
        // The reference keeps the task readable after the loop has dropped it.
        EXPECT_EQ(fade->bDead, 1);
        EXPECT_FALSE(IsRunning("Task_GameSub_Fade"));
    }
}

TEST_F(FadeTaskTest, NoFramesDrawsTheFinalStateOnceEvenBeforeItsFirstExec)
{
    for (DWORD bFadeOut : {1u, 0u}) {
        Task_GameSub_Fade fade(Rig().GetTasks(), FadeParams{bFadeOut, 0, 0xFFFFFF});
        // Emptying the list first ensures that back() below is a command from this fade.
        Rig().GetCommandList()->Clear();
        fade.Draw();
        std::vector<CRenderCommand*>& commands = Rig().GetCommandList()->vecCommands;
        auto* pDraw = dynamic_cast<CDrawCommand*>(commands.back());
        ASSERT_NE(pDraw, nullptr);
        EXPECT_EQ(pDraw->vecVertices[0].nDiffuse >> 24, bFadeOut ? 255u : 0u);
        EXPECT_EQ(fade.bDead, 1);
    }

    CTaskRef fade = new Task_GameSub_Fade(Rig().GetTasks(), FadeParams{1, 0, 0x123456});
    Rig().GetTasks()->Add(fade);
    ASSERT_TRUE(Rig().RunFrames(1));
    // RunFade with length 1 returns two slots, and slot 1 must already show full alpha.
    EXPECT_EQ(RunFade(fade, 1)[1], 255);
    EXPECT_FALSE(IsRunning("Task_GameSub_Fade"));
}

TEST_F(FadeTaskTest, PlayFieldAndWholeScreenRectangles)
{
    struct {
        bool bWholeScreen;
        size_t nCommands;
        float fLeft, fTop, fRight, fBottom;
    } const cases[] = {{false, 3, 140.0f, 0.0f, 500.0f, 480.0f}, {true, 5, -0.5f, -0.5f, 639.5f, 479.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bWholeScreen);
        const FadeParams params = {1, 60, 0xFFFFFFFF};
        CTaskRef fade;
        if (c.bWholeScreen) {
            fade = new Task_GameSub_Fade2(Rig().GetTasks(), params);
        } else {
            fade = new Task_GameSub_Fade(Rig().GetTasks(), params);
        }
        // Setting the counter directly puts the fade half way without running frames: alpha 127 is
        // 0x7F, which gives the 0x7FFFFFFF expected below.
        fade->nFrame = 30;
        Rig().GetCommandList()->Clear();
        fade->Draw();
        std::vector<CRenderCommand*>& commands = Rig().GetCommandList()->vecCommands;
        ASSERT_EQ(commands.size(), c.nCommands);
        for (CRenderCommand* p : commands) {
            // One shared key gives the state commands and the draw that relies on them the same
            // place in the sort order.
            EXPECT_EQ(p->nSortKey, 0x40000FEu);
        }
        auto* pBlock = dynamic_cast<CStateBlockCommand*>(commands[0]);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_EQ(pBlock->vecStageStates[0].nValue, (DWORD)D3DTOP_SELECTARG1);
        EXPECT_EQ(pBlock->vecRenderStates.size(), 9u);
        EXPECT_EQ(pBlock->vecRenderStates[0].nState, (DWORD)D3DRS_ALPHABLENDENABLE);
        EXPECT_EQ(pBlock->vecRenderStates[0].nValue, (DWORD)TRUE);
        auto* pTexture = dynamic_cast<CTextureListCommand*>(commands[1]);
        ASSERT_NE(pTexture, nullptr);
        EXPECT_EQ(pTexture->vecTextures.at(0).nSlot, -1);
        // These two commands sit between the texture list and the draw, and account for the count
        // of 5 against 3.
        if (c.bWholeScreen) {
            EXPECT_NE(dynamic_cast<CSetVertexShaderCommand*>(commands[2]), nullptr);
            auto* pFvf = dynamic_cast<CSetFvfCommand*>(commands[3]);
            ASSERT_NE(pFvf, nullptr);
            EXPECT_EQ(pFvf->nFVF, (DWORD)FVF_SCREENVERTEX);
        }
        auto* pDraw = dynamic_cast<CDrawCommand*>(commands.back());
        ASSERT_NE(pDraw, nullptr);
        EXPECT_EQ(pDraw->nPrimType, D3DPT_TRIANGLELIST);
        // Two clockwise triangles share a diagonal: top left, top right, bottom left, then bottom
        // left, top right, bottom right.
        const float afX[6] = {c.fLeft, c.fRight, c.fLeft, c.fLeft, c.fRight, c.fRight};
        const float afY[6] = {c.fTop, c.fTop, c.fBottom, c.fBottom, c.fTop, c.fBottom};
        ASSERT_EQ(pDraw->vecVertices.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const ScreenVertex& v = pDraw->vecVertices[i];
            EXPECT_EQ(v.fX, afX[i]) << i;
            EXPECT_EQ(v.fY, afY[i]) << i;
            EXPECT_EQ(v.fZ, 1.0f / 1024);
            EXPECT_EQ(v.nDiffuse, 0x7FFFFFFFu);
            EXPECT_EQ(v.nSpecular, 0xFF000000u);
        }
    }
}

TEST_F(FadeTaskTest, TasksLogTheirLives)
{
    // Discards text logged during setup, so the comparison below sees only these two tasks.
    Rig().TakeDebugOutput();
    {
        // Neither task is added to the loop, so leaving this block destroys both. Locals go in
        // reverse order of declaration, which is why the second fade is logged first.
        CTaskRef fade = new Task_GameSub_Fade(Rig().GetTasks(), FadeParams{1, 1, 0});
        CTaskRef fade2 = new Task_GameSub_Fade2(Rig().GetTasks(), FadeParams{1, 1, 0});
        EXPECT_EQ(std::string(fade->pszName), "Task_GameSub_Fade");
        EXPECT_EQ(std::string(fade2->pszName), "Task_GameSub_Fade2");
    }
    EXPECT_EQ(Rig().TakeDebugOutput(), "Task_GameSub_Fade constructed\nTask_GameSub_Fade2 constructed\n"
                                       "Task_GameSub_Fade2 destructed\nTask_GameSub_Fade destructed\n");
}

namespace {

class FadeScreenTest : public StageGLScreenTest {};

} // namespace

TEST_F(FadeScreenTest, HalfWayToWhiteBlendsOverThePlayFieldOnly)
{
    Task_GameSub_Fade fade(pTasks, FadeParams{1, 60, 0xFFFFFF});
    fade.nFrame = 30; // alpha 127
    std::vector<DWORD> vecScreen = DrawFrame([&]() { fade.Draw(); });
    int nWrong = 0;
    for (UINT y = 0; y < 480; ++y) {
        for (UINT x = 0; x < 640; ++x) {
            const DWORD nPixel = vecScreen[y * 640 + x] & 0xFFFFFF;
            // Direct3D 9 pixel centres lie on whole coordinates and the left edge is inclusive, so
            // edges at 140 and 500 cover columns 140 to 499.
            const bool bInside = x >= 140 && x < 500;
            bool bRight = nPixel == 0;
            if (bInside) {
                // 127/255 of white over black, give or take the rounding of the blend.
                const int nRed = (int)(nPixel >> 16);
                // Multiplying by 0x010101 copies red into all three channels, so 127 must appear
                // as 0x7F7F7F and a tinted pixel fails.
                bRight = (nRed == 127 || nRed == 128) && nPixel == (DWORD)nRed * 0x010101;
            }
            // The increment runs only for wrong pixels: all of them are counted, but just the
            // first five are printed.
            if (!bRight && nWrong++ < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << nPixel;
            }
        }
    }
    EXPECT_EQ(nWrong, 0);
}
