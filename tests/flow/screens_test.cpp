// The title and the two end screens, each added to the harness directly.
#include <gtest/gtest.h>

#include <string>

#include "flow/task_game_end.h"
#include "flow/task_game_title.h"
#include "flow/task_results.h"
#include "framework/sound/stream_source.h"
#include "framework/sprite_records.h"
#include "harness/harness.h"
#include "platform/dinput/dinput_keys.h"
#include "screen_support.h"

namespace {

// Runs one screen task at a time inside a harness and compares its fields, queued commands, music
// channels, effect voices and texture slots after exact numbers of frames. The fixture loads the
// effects whose voices are counted and adds a keeper task before the screen. Add creates the
// screen and stores it in the fixture's task, which FaderAlpha later draws once more to read the
// fade. Input goes through SetKey or Tap, and a key has an effect only when a frame is run
// afterwards, so the order of key changes and RunFrames calls decides what a test proves.
const DWORD TITLE_ITEM_KEY = 0x40000fc;

// Keeps the loop going after the screen under test has ended.
class CKeeperTask : public CTask {
public:
    // The keeper answers true to both Exec and Draw and is never ended by the tests, so RunFrames
    // can still succeed after a screen has died and its result can be read.
    explicit CKeeperTask(CTaskList* pList) : CTask(pList) { pszName = "Keeper"; }
    bool Exec() override { return true; }
    bool Draw() override { return true; }
    void Terminate() override { bDead = 1; }
};

class ScreensTest : public ::testing::Test {
protected:
    // The slots 14, 15 and 18 loaded here are the numbers the tests pass to CountEffectVoices,
    // which matches voices by the slot they point at. Change a slot here and the counts must
    // follow.
    void SetUp() override
    {
        CSoundManager* pSound = harness.pFramework->pSound;
        pSound->LoadEffect("data/sound/se/cursor_select_01.wav", 0, 14, 0, 1);
        pSound->LoadEffect("data/sound/se/bgm_coin_short.wav", 0, 15, 0, 1);
        pSound->LoadEffect("data/sound/se/v_gameover.wav", 0, 18, 0, 8);
        harness.AddTask(new CKeeperTask(harness.GetTaskList()));
    }
    // Storing the screen in task lets tests read bDead and nResult through the returned pointer
    // after the screen has ended. A second Add replaces that reference, so a pointer from an
    // earlier Add should not be used beyond it.
    template <class T>
    T* Add()
    {
        T* pTask = new T(harness.GetTaskList());
        task = pTask;
        harness.AddTask(pTask);
        return pTask;
    }
    // Presses a key for one frame: down in the next frame, up in the one after.
    void Tap(int nDik)
    {
        harness.SetKey(nDik, true);
        ASSERT_TRUE(harness.RunFrames(1));
        // No frame is run here, so the release is first visible to whatever frame the test runs
        // next.
        harness.SetKey(nDik, false);
    }
    // Draws the current task once more and returns the top byte of the first black strip queued
    // under the key: a diffuse of 4 << 24 gives 4. The colour check is needed because the title's
    // logo and menu strips share the fader's key. With no match the result is 0xFFFFFFFF, which no
    // real alpha can equal, as a byte ends at 255.
    DWORD FaderAlpha(DWORD nFaderKey)
    {
        CQueuedCommands commands(harness.pFramework, task);
        for (CDrawCommand* pDraw : commands.Draws()) {
            if (pDraw->nSortKey == nFaderKey && (pDraw->vecVertices[0].nDiffuse & 0xFFFFFF) == 0) {
                return pDraw->vecVertices[0].nDiffuse >> 24;
            }
        }
        return 0xFFFFFFFF;
    }

    CHarness harness;
    // Declared after harness and so destroyed before it: the reference to the screen is let go
    // while the harness and its task list still exist.
    CTaskRef task;
};

TEST_F(ScreensTest, TitleCursorMovesOnceEachWayAndDoesNotWrap)
{
    Task_GameTitle* pTitle = Add<Task_GameTitle>();
    ASSERT_TRUE(harness.RunFrames(2));
    Tap(DIK_UP);
    EXPECT_EQ(pTitle->nCursor, 0u);
    // Up on the first item must be silent as well as leave the cursor alone, so the voice count is
    // checked before anything has moved.
    EXPECT_EQ(CountEffectVoices(14), 0);
    Tap(DIK_DOWN);
    Tap(DIK_DOWN);
    EXPECT_EQ(pTitle->nCursor, 1u);
    // Two presses of Down give one voice: the second finds the cursor already on the last item,
    // and neither moves it nor plays the effect.
    EXPECT_EQ(CountEffectVoices(14), 1);
    Tap(DIK_UP);
    EXPECT_EQ(pTitle->nCursor, 0u);
}

TEST_F(ScreensTest, ShotHeldAsTheTitleAppearsDoesNotStart)
{
    // The key goes down before the title exists, so the title never sees it change from up to down
    // and must stay in state 0.
    harness.SetKey(DIK_Z, true);
    Task_GameTitle* pTitle = Add<Task_GameTitle>();
    ASSERT_TRUE(harness.RunFrames(5));
    EXPECT_EQ(pTitle->nState, 0u);
    harness.SetKey(DIK_Z, false);
    // The release needs a frame of its own; without it the following Tap would look like the same
    // long press.
    ASSERT_TRUE(harness.RunFrames(1));
    Tap(DIK_Z);
    EXPECT_EQ(pTitle->nState, 2u);
}

TEST_F(ScreensTest, StartFadesOutAndEndsSixtyOneFramesLater)
{
    Task_GameTitle* pTitle = Add<Task_GameTitle>();
    ASSERT_TRUE(harness.RunFrames(3));
    ASSERT_TRUE(IsMusicPlaying(harness.pFramework, 0));
    Tap(DIK_Z); // frame F
    EXPECT_EQ(pTitle->nState, 2u);
    // Alpha is 4 in frame F and 250 in frame F + 60, a rise of 246 over 60 frames or about 4.1 a
    // frame. The title ends one frame later, without a check for full black.
    EXPECT_EQ(FaderAlpha(TITLE_ITEM_KEY), 4u);
    EXPECT_FALSE(IsMusicOpen(harness.pFramework, 0));
    EXPECT_EQ(CountEffectVoices(15), 1);
    ASSERT_TRUE(harness.RunFrames(60)); // F + 60
    EXPECT_FALSE(pTitle->bDead);
    EXPECT_EQ(FaderAlpha(TITLE_ITEM_KEY), 250u);
    // Both counts are taken just before the ending frame, which must still present once but leave
    // the number of device draws as it was.
    const DWORD nPresents = harness.GetPresentCount();
    const size_t nDraws = harness.GetDevice()->GetDraws().size();
    ASSERT_TRUE(harness.RunFrames(1)); // F + 61
    EXPECT_TRUE(pTitle->bDead);
    EXPECT_EQ(pTitle->nResult, (DWORD)TASK_RESULT_NEXT);
    EXPECT_EQ(harness.GetPresentCount(), nPresents + 1);
    EXPECT_EQ(harness.GetDevice()->GetDraws().size(), nDraws);
    EXPECT_FALSE(HasTexture(harness.pFramework, 16));
}

TEST_F(ScreensTest, TitleQuitAndF8)
{
    {
        Task_GameTitle* pTitle = Add<Task_GameTitle>();
        ASSERT_TRUE(harness.RunFrames(2));
        Tap(DIK_DOWN);
        Tap(DIK_Z);
        // Quit has no fade: the title is dead in the same frame that saw the key, unlike start,
        // which takes 61 more frames.
        EXPECT_TRUE(pTitle->bDead);
        EXPECT_EQ(pTitle->nResult, (DWORD)TASK_RESULT_QUIT);
        // The music is left playing for the program's end.
        EXPECT_TRUE(IsMusicPlaying(harness.pFramework, 0));
    }
    // The first title left channel 0 playing, so it is closed here to give the second title a
    // fresh start.
    harness.pFramework->pSound->CloseMusic(0);
    {
        Task_GameTitle* pTitle = Add<Task_GameTitle>();
        ASSERT_TRUE(harness.RunFrames(2));
        Tap(DIK_Z);
        ASSERT_TRUE(harness.RunFrames(10));
        // F8 comes ten frames into the fade-out and cuts it short, and the result is NONE although
        // start had already been chosen.
        Tap(DIK_F8);
        EXPECT_TRUE(pTitle->bDead);
        EXPECT_EQ(pTitle->nResult, (DWORD)TASK_RESULT_NONE);
    }
}

TEST_F(ScreensTest, TitleBackgroundComesBackAfter360Frames)
{
    Task_GameTitle* pTitle = Add<Task_GameTitle>();
    ASSERT_TRUE(harness.RunFrames(1));
    // The temporary lives until the end of the full expression, so the float is copied out before
    // its destructor deletes the queued commands.
    const float fU = CQueuedCommands(harness.pFramework, pTitle).Draws()[0]->vecVertices[0].fU;
    ASSERT_TRUE(harness.RunFrames(359));
    EXPECT_NE(CQueuedCommands(harness.pFramework, pTitle).Draws()[0]->vecVertices[0].fU, fU);
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(CQueuedCommands(harness.pFramework, pTitle).Draws()[0]->vecVertices[0].fU, fU);
    // After 361 frames the counter is 360, one less than the frames run. It has not gone back to 0
    // here, although the texture offset is again what it was at counter 0.
    EXPECT_EQ(pTitle->nBgFrame, 360u);
}

// Checks four vertices from nFirst in strip order: top left, top right, bottom left, bottom right.
// The size check comes first because a short strip would be read past its end. Values are compared
// exactly, so callers must pass the same floats the screen computes.
void ExpectCorners(const std::vector<ScreenVertex>& vecStrip, size_t nFirst, float fX0, float fY0, float fX1, float fY1,
                   const SpriteRecord& sprite)
{
    ASSERT_GE(vecStrip.size(), nFirst + 4);
    const float afX[4] = {fX0, fX1, fX0, fX1};
    const float afY[4] = {fY0, fY0, fY1, fY1};
    const float afU[4] = {sprite.fU0, sprite.fU1, sprite.fU0, sprite.fU1};
    const float afV[4] = {sprite.fV0, sprite.fV0, sprite.fV1, sprite.fV1};
    for (size_t i = 0; i < 4; ++i) {
        const ScreenVertex& v = vecStrip[nFirst + i];
        EXPECT_EQ(v.fX, afX[i]);
        EXPECT_EQ(v.fY, afY[i]);
        EXPECT_EQ(v.fU, afU[i]);
        EXPECT_EQ(v.fV, afV[i]);
        EXPECT_EQ(v.fZ, 3.0f / 1024.0f);
    }
}

TEST_F(ScreensTest, TitleFramesQueueTheirCommands)
{
    Task_GameTitle* pTitle = Add<Task_GameTitle>();
    ASSERT_TRUE(harness.RunFrames(2));
    Tap(DIK_DOWN);
    {
        CQueuedCommands menu(harness.pFramework, pTitle);
        // Background block, shader, format, slot 16, strip; block, shader, format; slot 17,
        // strip; slot 18, strip.
        ASSERT_EQ(menu.vecCommands.size(), 12u);
        // Shader and format commands carry key 0. The second state block, at index 5, still has
        // the background's key although it sets up the logo and menu strips that follow.
        const DWORD anKeys[12] = {
            0x1000003,     0, 0, 0x1000003, 0x1000003, 0x1000003, 0, 0, TITLE_ITEM_KEY, TITLE_ITEM_KEY, TITLE_ITEM_KEY,
            TITLE_ITEM_KEY};
        for (size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(menu.vecCommands[i]->nSortKey, anKeys[i]) << i;
        }
        CStateBlockCommand* pBlock = menu.At<CStateBlockCommand>(0);
        ASSERT_NE(pBlock, nullptr);
        // States are looked up by position, so the order inside the block is part of what is
        // tested. The background is drawn with blending off, and the second block turns it on.
        EXPECT_EQ(pBlock->vecRenderStates[0].nState, (DWORD)D3DRS_ALPHABLENDENABLE);
        EXPECT_EQ(pBlock->vecRenderStates[0].nValue, (DWORD)FALSE);
        EXPECT_EQ(pBlock->vecRenderStates[4].nValue, 8u);
        EXPECT_EQ(pBlock->vecSamplerStates.size(), 8u);
        CStateBlockCommand* pSecond = menu.At<CStateBlockCommand>(5);
        ASSERT_NE(pSecond, nullptr);
        EXPECT_EQ(pSecond->vecRenderStates[0].nValue, (DWORD)TRUE);
        EXPECT_EQ(pSecond->vecRenderStates[4].nValue, 0u);
        ASSERT_NE(menu.At<CSetFvfCommand>(2), nullptr);
        EXPECT_EQ(menu.At<CSetFvfCommand>(2)->nFVF, (DWORD)FVF_SCREENVERTEX);
        EXPECT_EQ(menu.At<CTextureListCommand>(3)->vecTextures[0].nSlot, 16);
        EXPECT_EQ(menu.At<CTextureListCommand>(8)->vecTextures[0].nSlot, 17);
        EXPECT_EQ(menu.At<CTextureListCommand>(10)->vecTextures[0].nSlot, 18);

        // Two frames and the Tap make three, so the background counter is 2 and the shift 2 / 360,
        // about 0.00556. It applies to both U and V.
        const float fShift = 2 * 0.0027777778f;
        const std::vector<ScreenVertex>& vecBg = menu.At<CDrawCommand>(4)->vecVertices;
        ASSERT_EQ(vecBg.size(), 4u);
        EXPECT_EQ(vecBg[3].fX, 639.5f);
        EXPECT_EQ(vecBg[3].fY, 479.5f);
        EXPECT_EQ(vecBg[0].fU, SPR_TITLE_BG.fU0 + fShift);
        EXPECT_EQ(vecBg[3].fV, SPR_TITLE_BG.fV1 + fShift);

        // Three quads joined: 6n - 2 vertices.
        const std::vector<ScreenVertex>& vecLogo = menu.At<CDrawCommand>(9)->vecVertices;
        ASSERT_EQ(vecLogo.size(), 16u);
        ExpectCorners(vecLogo, 0, 371.5f, 11.5f, 631.5f, 63.5f, SPR_TITLE_LOGO);
        // Vertices 4 and 5 join two quads: 4 repeats the last corner of one and 5 the first corner
        // of the next, giving triangles without area. The quads therefore start at 0, 6 and 12.
        EXPECT_EQ(vecLogo[4].fX, vecLogo[3].fX);
        EXPECT_EQ(vecLogo[5].fX, vecLogo[6].fX);
        ExpectCorners(vecLogo, 6, 239.5f, 123.5f, 639.5f, 479.5f, SPR_TITLE_SHADOW);
        ExpectCorners(vecLogo, 12, 11.5f, 423.5f, 399.5f, 459.5f, SPR_TITLE_CIRCLE);

        // Down has moved the cursor to quit, so start uses its plain sprite and quit its selected
        // one. Two quads make 6 * 2 - 2 = 10 vertices.
        const std::vector<ScreenVertex>& vecItems = menu.At<CDrawCommand>(11)->vecVertices;
        ASSERT_EQ(vecItems.size(), 10u);
        ExpectCorners(vecItems, 0, 31.5f, 175.5f, 255.5f, 223.5f, SPR_TITLE_START);
        ExpectCorners(vecItems, 6, 31.5f, 255.5f, 255.5f, 303.5f, SPR_TITLE_QUIT_SELECTED);
    }
    // The cursor must return to start first, since Z on quit would end the title at once and leave
    // no fader to inspect.
    Tap(DIK_UP);
    Tap(DIK_Z);
    {
        CQueuedCommands leaving(harness.pFramework, pTitle);
        // No menu; the fader's block, empty slot and strip instead.
        ASSERT_EQ(leaving.vecCommands.size(), 13u);
        CStateBlockCommand* pFader = leaving.At<CStateBlockCommand>(10);
        ASSERT_NE(pFader, nullptr);
        EXPECT_TRUE(pFader->vecStageStates.empty());
        EXPECT_EQ(pFader->vecRenderStates.size(), 9u);
        EXPECT_EQ(leaving.At<CTextureListCommand>(11)->vecTextures[0].nSlot, -1);
        const std::vector<ScreenVertex>& vecFade = leaving.At<CDrawCommand>(12)->vecVertices;
        ASSERT_EQ(vecFade.size(), 4u);
        EXPECT_EQ(vecFade[0].fZ, 2.0f / 1024.0f);
        EXPECT_EQ(vecFade[0].nDiffuse, 4u << 24);
        // The background stands still while leaving.
        const float fU = leaving.At<CDrawCommand>(4)->vecVertices[0].fU;
        // The leaving object swapped its commands out of the list and owns them, so running more
        // frames does not disturb it.
        ASSERT_TRUE(harness.RunFrames(5));
        EXPECT_EQ(CQueuedCommands(harness.pFramework, pTitle).At<CDrawCommand>(4)->vecVertices[0].fU, fU);
    }
}

// The two end screens share their frame logic; each row is one class.
struct EndScreenCase {
    const char* pszName;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    CTask* (*pCreate)(CTaskList*);
    const SpriteRecord* pSprite;
    int nVoices; // effect 18 when created
    bool bFadeIn;
};

const EndScreenCase END_SCREENS[] = {
    {"game over", [](CTaskList* p) -> CTask* { return new Task_GameOver(p); }, &SPR_GAMEOVER, 1, false},
    {"game clear", [](CTaskList* p) -> CTask* { return new Task_GameClear(p); }, &SPR_GAMECLEAR, 0, true},
};

TEST_F(ScreensTest, EndScreensOpenTheirMusicAndWaitForShot)
{
    for (const EndScreenCase& c : END_SCREENS) {
        SCOPED_TRACE(c.pszName);
        CSoundManager* pSound = harness.pFramework->pSound;
        // Three channels are left playing, as after a stage, so that creating the screen has to
        // replace the music on 0 and close 1 and 2.
        for (DWORD n = 0; n < 3; ++n) {
            pSound->OpenMusic(n, "data/sound/bgm_boss3.ogg", MUSIC_TYPE_OGG);
            pSound->PlayMusic(n, 0.0f);
        }
        harness.SetKey(DIK_Z, true); // held over from the stage
        // The voice of the first case may still be held when the second screen is made, so the
        // difference is compared and not the total.
        const int nVoicesBefore = CountEffectVoices(18);
        CTask* pTask = c.pCreate(harness.GetTaskList());
        task = pTask;
        harness.AddTask(pTask);
        auto* pEnd = static_cast<Task_GameEnd*>(pTask);
        EXPECT_TRUE(IsMusicOpen(harness.pFramework, 0));
        EXPECT_FALSE(IsMusicPlaying(harness.pFramework, 0));
        EXPECT_FALSE(IsMusicOpen(harness.pFramework, 1));
        EXPECT_FALSE(IsMusicOpen(harness.pFramework, 2));
        EXPECT_EQ(CountEffectVoices(18) - nVoicesBefore, c.nVoices);
        // The music is open from creation but silent for three frames, and starts in the fourth. Z
        // has been down all along and must not have ended the wait.
        ASSERT_TRUE(harness.RunFrames(3));
        EXPECT_FALSE(IsMusicPlaying(harness.pFramework, 0));
        ASSERT_TRUE(harness.RunFrames(1));
        EXPECT_TRUE(IsMusicPlaying(harness.pFramework, 0));
        EXPECT_EQ(pEnd->nState, 0u);

        CQueuedCommands shown(harness.pFramework, pTask);
        ASSERT_GE(shown.vecCommands.size(), 5u);
        EXPECT_EQ(shown.vecCommands[0]->nSortKey, 0u);
        EXPECT_EQ(shown.At<CTextureListCommand>(3)->vecTextures[0].nSlot, 16);
        const std::vector<ScreenVertex>& vecPicture = shown.At<CDrawCommand>(4)->vecVertices;
        EXPECT_EQ(vecPicture[0].fU, c.pSprite->fU0);
        EXPECT_EQ(vecPicture[3].fV, c.pSprite->fV1);
        EXPECT_EQ(vecPicture[0].fZ, 3.0f / 1024.0f);

        harness.SetKey(DIK_Z, false);
        ASSERT_TRUE(harness.RunFrames(20));
        Tap(DIK_Z); // frame F
        EXPECT_EQ(pEnd->nState, 1u);
        EXPECT_FALSE(IsMusicOpen(harness.pFramework, 0));
        // This is frame 25 of the screen, so the clear screen is still fading in from white.
        // FaderAlpha passes over that strip because it is not black.
        EXPECT_EQ(FaderAlpha(0x40000fd), 4u);
        ASSERT_TRUE(harness.RunFrames(60));
        EXPECT_EQ(FaderAlpha(0x40000fd), 250u);
        EXPECT_FALSE(pEnd->bDead);
        ASSERT_TRUE(harness.RunFrames(1));
        EXPECT_TRUE(pEnd->bDead);
        EXPECT_EQ(pEnd->nResult, (DWORD)TASK_RESULT_NEXT);
        EXPECT_FALSE(HasTexture(harness.pFramework, 16));
        ASSERT_TRUE(harness.RunFrames(1));
    }
}

TEST_F(ScreensTest, ClearFadesInFromWhiteAndShotDuringItDrawsBothFaders)
{
    Task_GameClear* pClear = Add<Task_GameClear>();
    ASSERT_TRUE(harness.RunFrames(2));
    std::vector<DWORD> vecWhite;
    {
        CQueuedCommands first(harness.pFramework, pClear);
        ASSERT_EQ(first.Draws().size(), 2u);
        // The shift binds before the or, so this is alpha 251 over white.
        EXPECT_EQ(first.Draws()[1]->vecVertices[0].nDiffuse, 251u << 24 | 0xFFFFFF);
    }
    ASSERT_TRUE(harness.RunFrames(9));
    Tap(DIK_Z);
    {
        CQueuedCommands both(harness.pFramework, pClear);
        const std::vector<CDrawCommand*> vecDraws = both.Draws();
        ASSERT_EQ(vecDraws.size(), 3u);
        // The draws come as picture, white fader, black fader, so the fade-out lies over a fade-in
        // that is still running.
        EXPECT_EQ(vecDraws[1]->vecVertices[0].nDiffuse & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(vecDraws[2]->vecVertices[0].nDiffuse, 4u << 24);
    }
    // Two, nine, one and 48 frames make 60, and nFrame is one less. At 59 the white fader still
    // has alpha 5, and one frame later it is gone. The shot came in frame 12, so the screen lives
    // until frame 73 and the black fader is the second draw left.
    ASSERT_TRUE(harness.RunFrames(48)); // nFrame 59
    EXPECT_EQ(CQueuedCommands(harness.pFramework, pClear).Draws()[1]->vecVertices[0].nDiffuse, 5u << 24 | 0xFFFFFF);
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(CQueuedCommands(harness.pFramework, pClear).Draws().size(), 2u);
}

} // namespace
