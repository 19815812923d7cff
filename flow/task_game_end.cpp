/*
 * Runs the closing screen of a game. The shared base loads the picture, swaps the music, waits for
 * the shot button and counts the leaving frames, while each derived class supplies the music file,
 * the sprite and the button state. The base deletes that button state but does not create it, so a
 * derived constructor must set pButtons before Exec runs. Exec advances the two counters and
 * DrawScreen turns them into fader strengths.
 */
#include "flow/task_game_end.h"

#include "flow/screen_state.h"
#include "flow/task_results.h"
#include "flow/task_services.h"
#include "framework/command_list.h"
#include "framework/input/button_state.h"
#include "framework/sound/sound_manager.h"
#include "framework/sprite_records.h"
#include "framework/texture_table.h"
#include "platform/win32/debug_output.h"

namespace {

enum {
    END_SHOWN = 0,
    END_LEAVING = 1,
};

const DWORD END_PICTURE_SORT_KEY = 0x1000003;
const DWORD END_FADER_SORT_KEY = 0x40000fd;
const float END_PICTURE_Z = 3.0f / 1024.0f;
const DWORD END_LEAVE_FRAMES = 61;
const DWORD END_MUSIC_FRAME = 2;
const DWORD FADE_IN_FRAMES = 60;

} // namespace

Task_GameEnd::Task_GameEnd(CTaskList* pTaskList, const char* pszMusic)
    : CTask(pTaskList), pButtons(nullptr), nState(END_SHOWN), nCounter(0)
{
    Task_LoadTexture(this, "data/go_con.dds", 16, D3DPOOL_MANAGED);
    // A stage opens all three channels, so all three are closed here, although only channel 0 is
    // opened again.
    for (DWORD nChannel = 0; nChannel < 3; ++nChannel) {
        Task_CloseMusic(this, nChannel);
    }
    Task_GetSound(this)->OpenMusic(0, pszMusic, MUSIC_TYPE_OGG);
}

Task_GameEnd::~Task_GameEnd() { delete pButtons; }

bool Task_GameEnd::Exec()
{
    Task_UpdateButtons(this, pButtons);
    // The test is for equality, so the music is started once and not on each later frame.
    if (nFrame == END_MUSIC_FRAME) {
        Task_GetSound(this)->PlayMusic(0, -4.0f);
    }
    // The state test makes a second press during the fade do nothing; without it the counter would
    // restart and the fade would begin again.
    if (nState == END_SHOWN && pButtons->IsTriggered(BUTTON_SHOT)) {
        nState = END_LEAVING;
        nCounter = 0;
        Task_CloseMusic(this, 0);
    }
    // The press sets the counter to 0 and the same call raises it to 1, so the screen ends on the
    // 61st Exec after the press.
    if (nState == END_LEAVING && nCounter >= END_LEAVE_FRAMES) {
        nResult = TASK_RESULT_NEXT;
        Terminate();
    }
    ++nCounter;
    ++nFrame;
    return true;
}

void Task_GameEnd::Terminate()
{
    Task_GetTextureTable(this)->Release(16);
    Task_CloseMusic(this, 0);
    bDead = 1;
}

void Task_GameEnd::DrawScreen(const SpriteRecord* pSprite, bool bFadeIn)
{
    CCommandList* pList = Task_GetCommandList(this);
    QueueSpriteState(pList, 0, FALSE, 8);
    CTextureListCommand textures;
    textures.nSortKey = END_PICTURE_SORT_KEY;
    textures.vecTextures.push_back({0, 16});
    pList->Add(textures);
    CDrawCommand draw;
    draw.nSortKey = END_PICTURE_SORT_KEY;
    draw.nPrimType = D3DPT_TRIANGLESTRIP;
    draw.vecVertices.resize(4);
    MakeFullScreenQuad(END_PICTURE_Z, 0xFFFFFFFF, pSprite, draw.vecVertices.data());
    pList->Add(draw);
    if (bFadeIn && nFrame < FADE_IN_FRAMES) {
        // White whose alpha falls with the frame: frame 0 gives 255, frame 30 gives 128, frame 59
        // gives 5, and from 60 on no fader is queued.
        QueueFader(pList, END_FADER_SORT_KEY, (255 - nFrame * 255 / FADE_IN_FRAMES) << 24 | 0xFFFFFF);
    }
    if (nState == END_LEAVING) {
        // Black whose alpha rises with the counter: 1 gives 4, 31 gives 127, and 62 would give the
        // full 255.
        QueueFader(pList, END_FADER_SORT_KEY, (nCounter * 255 / 62) << 24);
    }
}

Task_GameClear::Task_GameClear(CTaskList* pTaskList) : Task_GameEnd(pTaskList, "data/sound/bgm_ending.ogg")
{
    pszName = "Task_GameClear";
    pButtons = new CButtonState();
    OutputDebugStringA("Task_GameClear constructed\n");
}

Task_GameClear::~Task_GameClear() { OutputDebugStringA("Task_GameClear destructed\n"); }

bool Task_GameClear::Draw()
{
    DrawScreen(&SPR_GAMECLEAR, true);
    return true;
}

Task_GameOver::Task_GameOver(CTaskList* pTaskList) : Task_GameEnd(pTaskList, "data/sound/bgm_name.ogg")
{
    Task_GetSound(this)->PlayEffect(0, 18, 0.3f, 0, 0, nullptr);
    pszName = "Task_GameOver";
    pButtons = new CButtonState();
    OutputDebugStringA("Task_GameOver constructed\n");
}

Task_GameOver::~Task_GameOver() { OutputDebugStringA("Task_GameOver destructed\n"); }

bool Task_GameOver::Draw()
{
    DrawScreen(&SPR_GAMEOVER, false);
    return true;
}
