// Stage captions: each letter's place, size and alpha through its three phases, and the
// caption's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/command_list.h"
#include "framework/render_command.h"
#include "framework/sprite.h"
#include "world/caption_task.h"
#include "world_test.h"

namespace {

CaptionParams Caption(const char* pszText, DWORD nDelay, float fScale, DWORD nPhase, LONG nOffsetX = 0,
                      LONG nOffsetY = 0)
{
    // One length serves for all three phases: grow, hold and vanish. The colour has an empty top
    // byte, because the alpha of each letter is put there when it is drawn.
    return CaptionParams{pszText, nOffsetX, nOffsetY, 0x00FF55A0, nDelay, fScale, nPhase, nPhase, nPhase};
}

// What one visible letter should look like at a given frame. Letters that have not started or have
// already vanished get no entry.
struct LetterLook {
    int nLetter;
    float fSide;
    DWORD nAlpha;
    bool bRotated; // hold and vanish are built rotated, at angle 0
};

class CaptionTaskTest : public WorldTest {
protected:
    // The caption's letter quads at frame t, as six vertices each.
    std::vector<ScreenVertex> DrawAt(Task_GameSub_Title& caption, DWORD t)
    {
        // Setting the frame directly lets a test look at any moment without running the ones
        // before it. Draw can also end the caption, so a call may change bDead.
        caption.nFrame = t;
        CCommandList* pList = Rig().GetCommandList();
        // Without clearing, commands of an earlier draw would shift the fixed positions 0, 1 and 2
        // read below.
        pList->Clear();
        caption.Draw();
        std::vector<CRenderCommand*>& commands = pList->vecCommands;
        EXPECT_GE(commands.size(), 2u);
        for (CRenderCommand* p : commands) {
            // One shared sort key keeps the states, the texture and the letters together when the
            // list is sorted.
            EXPECT_EQ(p->nSortKey, 0x1000004u);
        }
        auto* pTexture = dynamic_cast<CTextureListCommand*>(commands.at(1));
        EXPECT_TRUE(pTexture != nullptr && pTexture->vecTextures.at(0).nSlot == 255);
        // With no letter visible the caption issues its states and texture but no draw command;
        // callers see that as an empty list.
        if (commands.size() < 3) {
            return {};
        }
        auto* pDraw = dynamic_cast<CDrawCommand*>(commands.at(2));
        EXPECT_TRUE(pDraw != nullptr && pDraw->nPrimType == D3DPT_TRIANGLELIST);
        return pDraw != nullptr ? pDraw->vecVertices : std::vector<ScreenVertex>();
    }

    // Builds the expected vertices with the same quad functions, so a test checks the place, size,
    // alpha and glyph handed to them and not their geometry.
    static std::vector<ScreenVertex> Expected(const CaptionParams& params, const std::vector<LetterLook>& looks,
                                              const std::vector<LONG>& centresX, LONG nCentreY)
    {
        std::vector<ScreenVertex> vec;
        for (const LetterLook& look : looks) {
            SpriteRecord glyph = {"Font", 0, 0, 0, 0};
            D3DXVECTOR2 uv0, uv1;
            GetGlyphUV(params.strText[look.nLetter], &uv0, &uv1);
            glyph.fU0 = uv0.x, glyph.fV0 = uv0.y, glyph.fU1 = uv1.x, glyph.fV1 = uv1.y;
            const D3DXVECTOR2 pos((float)centresX[look.nLetter], (float)nCentreY);
            const D3DXVECTOR2 size(look.fSide, look.fSide);
            const DWORD nDiffuse = (look.nAlpha << 24) | params.nColor;
            ScreenVertex q[4];
            // The vertices are compared exactly, and the rotated builder may round differently
            // even at angle 0, so the expected quad has to take the same path.
            if (look.bRotated) {
                MakeRotatedQuad(pos, size, 0, 0.0f, 1.0f, nDiffuse, 0xFF000000, &glyph, q);
            } else {
                MakeQuad(pos, size, 0.0f, 1.0f, nDiffuse, 0xFF000000, &glyph, q);
            }
            // Two triangles per letter, which share the edge between corners 1 and 2.
            vec.insert(vec.end(), {q[0], q[1], q[2], q[2], q[1], q[3]});
        }
        return vec;
    }

    static void ExpectSame(const std::vector<ScreenVertex>& got, const std::vector<ScreenVertex>& want)
    {
        // A fatal failure returns from this helper, which keeps the loop from reading past the
        // shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].fX, want[i].fX);
            EXPECT_EQ(got[i].fY, want[i].fY);
            EXPECT_EQ(got[i].fZ, 0.0f);
            EXPECT_EQ(got[i].nDiffuse, want[i].nDiffuse);
            EXPECT_EQ(got[i].nSpecular, 0xFF000000u);
            EXPECT_EQ(got[i].fU, want[i].fU);
            EXPECT_EQ(got[i].fV, want[i].fV);
        }
    }

    // Frames the caption runs in the loop until it has ended itself.
    DWORD RunUntilEnded(const CaptionParams& params)
    {
        // This reference keeps the task readable after the task list has let go of it.
        CTaskRef caption = new Task_GameSub_Title(Rig().GetTasks(), params);
        Rig().GetTasks()->Add(caption);
        EXPECT_TRUE(Rig().RunFrames(1));
        // The limit makes a caption that fails to end show up as a wrong frame count instead of a
        // hang.
        for (DWORD i = 0; i < 1000 && !caption->bDead; ++i) {
            EXPECT_TRUE(Rig().RunFrames(1));
        }
        return caption->nFrame;
    }
};

} // namespace

TEST_F(CaptionTaskTest, LettersGrowInHoldThenGrowWhileTheyDissolve)
{
    // Scale 4: letters 32 wide; centred on (330, 204) with the offset (10, -20).
    const CaptionParams params = Caption("ABC", 20, 4.0f, 40, 10, -20);
    Task_GameSub_Title caption(Rig().GetTasks(), params);
    // Without an offset the centre is (320, 224). The offset moves it to (330, 204), and the
    // neighbours stand one letter width of 32 to either side.
    const std::vector<LONG> centres = {298, 330, 362};
    struct {
        DWORD t;
        std::vector<LetterLook> looks;
    } const cases[] = {
        {30, {{0, 24.0f, 191, false}, {1, 8.0f, 63, false}}},
        {100, {{0, 48.0f, 127, true}, {1, 32.0f, 255, true}, {2, 32.0f, 255, true}}},
        {140, {{2, 48.0f, 127, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectSame(DrawAt(caption, c.t), Expected(params, c.looks, centres, 204));
        EXPECT_EQ(caption.bDead, 0);
    }
    // The last letter starts at 40 and lasts 120 frames, so at 160 nothing is left and this draw
    // marks the caption dead.
    EXPECT_TRUE(DrawAt(caption, 160).empty());
    EXPECT_EQ(caption.bDead, 1);
}

TEST_F(CaptionTaskTest, OddLengthsCentreTheMiddleLetterEvenOnesFlankTheCentre)
{
    struct {
        const char* pszText;
        float fScale;
        std::vector<LONG> centres;
        LONG nCentreY;
    } const cases[] = {
        {"ABC", 4.0f, {288, 320, 352}, 224},
        {"AB", 4.0f, {304, 336}, 224},
        {"ABCD", 1.5f, {302, 314, 326, 338}, 234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        const CaptionParams params = Caption(c.pszText, 0, c.fScale, 10);
        Task_GameSub_Title caption(Rig().GetTasks(), params);
        std::vector<LetterLook> looks;
        for (int i = 0; i < (int)c.centres.size(); ++i) {
            looks.push_back({i, c.fScale * 8.0f, 255, true});
        }
        // Frame 15 is the middle of the hold for phases of 10 frames without delay, so each letter
        // has its full size and alpha.
        ExpectSame(DrawAt(caption, 15), Expected(params, looks, c.centres, c.nCentreY));
    }
}

TEST_F(CaptionTaskTest, StageCaptionsEndWhenTheirLastLetterHasVanished)
{
    // The space counts as a letter: the seventh starts at 6 * 6 = 36 and lasts 3 * 60 frames,
    // which gives 216. Without a delay the letters end together at 180.
    EXPECT_EQ(RunUntilEnded(Caption("STAGE 1", 6, 4.0f, 60)), 216u);
    EXPECT_EQ(RunUntilEnded(Caption("WARNING", 0, 6.0f, 60)), 180u);
    // Nothing to show ends at once rather than never.
    EXPECT_EQ(RunUntilEnded(Caption("", 6, 4.0f, 60)), 1u);
}

TEST_F(CaptionTaskTest, StatesKeepBlendingOffAndTheAlphaTestOn)
{
    // Empties the debug output first, so that the next read holds just what the constructor
    // writes.
    Rig().TakeDebugOutput();
    Task_GameSub_Title caption(Rig().GetTasks(), Caption("A", 0, 4.0f, 60));
    EXPECT_EQ(Rig().TakeDebugOutput(), "Task_GameSub_Title constructed\n");
    CCommandList* pList = Rig().GetCommandList();
    pList->Clear();
    caption.Draw();
    auto* pBlock = dynamic_cast<CStateBlockCommand*>(pList->vecCommands.at(0));
    ASSERT_NE(pBlock, nullptr);
    // With blending off, the fade works through the alpha test: pixels with an alpha of 8 or less
    // are dropped, so a letter dissolves as its alpha sinks. The comparison below goes by index,
    // so the order of the states counts too.
    const std::vector<std::pair<DWORD, DWORD>> expected = {{D3DRS_ALPHABLENDENABLE, FALSE},
                                                           {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                                           {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                                                           {D3DRS_ALPHATESTENABLE, TRUE},
                                                           {D3DRS_ALPHAREF, 8},
                                                           {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                                                           {D3DRS_ZENABLE, D3DZB_TRUE},
                                                           {D3DRS_ZWRITEENABLE, TRUE},
                                                           {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}};
    ASSERT_EQ(pBlock->vecRenderStates.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pBlock->vecRenderStates[i].nState, expected[i].first) << i;
        EXPECT_EQ(pBlock->vecRenderStates[i].nValue, expected[i].second) << i;
    }
    EXPECT_EQ(pBlock->vecStageStates[0].nValue, (DWORD)D3DTOP_MODULATE);
    EXPECT_EQ(std::string(caption.pszName), "Task_GameSub_Title");
}

TEST_F(CaptionTaskTest, OffsetsFromTheTableWrapInsteadOfOverflowing)
{
    // Signed overflow is undefined in C++, so the sum has to wrap by unsigned arithmetic. For y,
    // 224 + 0x7FFFFFFF gives INT_MIN + 223.
    const CaptionParams params = Caption("A", 0, 4.0f, 10, 0x7FFFFFFF, 0x7FFFFFFF);
    Task_GameSub_Title caption(Rig().GetTasks(), params);
    // 320 + 0x7FFFFFFF wraps to INT_MIN + 319; the quad builder saturates what is off screen.
    ExpectSame(DrawAt(caption, 15), Expected(params, {{0, 32.0f, 255, true}}, {INT32_MIN + 319}, INT32_MIN + 223));
}
