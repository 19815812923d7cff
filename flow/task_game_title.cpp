/*
 * Turns the player's menu choice into an nResult and a set bDead, which the game sequence reads.
 * Exec reads the buttons and changes the state; Draw just queues what that state shows. Choosing
 * start switches from the menu to a leaving state, where nCounter times both the fade and the
 * exit. The constructor loads texture slots 16 to 18 and Terminate gives them back, so each way
 * out has to pass through Terminate.
 */
#include "flow/task_game_title.h"

#include "flow/screen_state.h"
#include "flow/task_results.h"
#include "flow/task_services.h"
#include "framework/command_list.h"
#include "framework/input/button_state.h"
#include "framework/sound/sound_manager.h"
#include "framework/sprite.h"
#include "framework/sprite_records.h"
#include "framework/texture_table.h"
#include "platform/win32/debug_output.h"

namespace {

enum {
    TITLE_MENU = 0,
    TITLE_LEAVING = 2,
};

const DWORD TITLE_SORT_KEY = 0x1000003;
const DWORD TITLE_ITEM_SORT_KEY = 0x40000fc;
const float TITLE_Z = 3.0f / 1024.0f;
const DWORD TITLE_LEAVE_FRAMES = 61;
const DWORD BG_CYCLE_FRAMES = 360;
// One 360th of the texture per frame, so the shift returns to 0 just as it would reach a whole
// texture, and a repeating image shows no jump.
const float BG_STEP = 0.0027777778f;
const float EFFECT_VOLUME = 0.3f;
const float MUSIC_VOLUME = -4.0f;

// Whole pixels; MakeItemQuad takes off the half pixel. START_ITEM becomes (31.5, 175.5) to (255.5,
// 223.5).
struct ItemRect {
    float fLeft, fTop, fWidth, fHeight;
};
const ItemRect START_ITEM = {32, 176, 224, 48};
const ItemRect QUIT_ITEM = {32, 256, 224, 48};

// Corners given directly, already half a pixel up and left.
void MakeCornerQuad(float fX0, float fY0, float fX1, float fY1, const SpriteRecord* pSprite, ScreenVertex* pOut)
{
    D3DXVECTOR2 uv0, uv1;
    GetSpriteUV(pSprite, &uv0, &uv1);
    for (int i = 0; i < 4; ++i) {
        const bool bRight = (i & 1) != 0;
        const bool bBottom = (i >> 1) != 0;
        pOut[i] = {bRight ? fX1 : fX0,     bBottom ? fY1 : fY0,    TITLE_Z, 1.0f, 0xFFFFFFFF, 0xFF000000,
                   bRight ? uv1.x : uv0.x, bBottom ? uv1.y : uv0.y};
    }
}

void MakeItemQuad(const ItemRect& rect, const SpriteRecord* pSprite, ScreenVertex* pOut)
{
    const float fX = rect.fLeft - 0.5f;
    const float fY = rect.fTop - 0.5f;
    MakeCornerQuad(fX, fY, fX + rect.fWidth, fY + rect.fHeight, pSprite, pOut);
}

void QueueTexture(CCommandList* pList, DWORD nSortKey, LONG nSlot)
{
    CTextureListCommand textures;
    textures.nSortKey = nSortKey;
    textures.vecTextures.push_back({0, nSlot});
    pList->Add(textures);
}

void QueueStrip(CCommandList* pList, DWORD nSortKey, const std::vector<ScreenVertex>& vecStrip)
{
    CDrawCommand draw;
    draw.nSortKey = nSortKey;
    draw.nPrimType = D3DPT_TRIANGLESTRIP;
    // Copies the strip, so Draw can clear its vector and fill it again for the next texture.
    draw.vecVertices = vecStrip;
    pList->Add(draw);
}

} // namespace

Task_GameTitle::Task_GameTitle(CTaskList* pTaskList)
    : CTask(pTaskList), pButtons(nullptr), nState(TITLE_MENU), nCounter(0), nCursor(0), nBgFrame(0)
{
    Task_LoadTexture(this, "data/menu0.dds", 16, D3DPOOL_MANAGED);
    Task_LoadTexture(this, "data/menu1.dds", 17, D3DPOOL_MANAGED);
    Task_LoadTexture(this, "data/menu2b.dds", 18, D3DPOOL_MANAGED);
    CSoundManager* pSound = Task_GetSound(this);
    pSound->OpenMusic(0, "data/sound/bgm_main1.ogg", MUSIC_TYPE_OGG);
    pSound->PlayMusic(0, MUSIC_VOLUME);
    pszName = "Task_GameTitle";
    pButtons = new CButtonState();
    OutputDebugStringA("Task_GameTitle constructed\n");
}

Task_GameTitle::~Task_GameTitle()
{
    delete pButtons;
    OutputDebugStringA("Task_GameTitle destructed\n");
}

bool Task_GameTitle::Exec()
{
    Task_UpdateButtons(this, pButtons);
    CSoundManager* pSound = Task_GetSound(this);
    if (nState == TITLE_MENU) {
        // Counts in the menu state alone, so the background stands still during the fade.
        ++nBgFrame;
        // The cursor test stops the selection from wrapping round and plays the sound just when it
        // moves. If both directions are pressed in one frame, down is handled last and the cursor
        // ends on 1.
        if (pButtons->IsTriggered(BUTTON_UP) && nCursor == 1) {
            nCursor = 0;
            pSound->PlayEffect(0, 14, EFFECT_VOLUME, 0, 0, nullptr);
        }
        if (pButtons->IsTriggered(BUTTON_DOWN) && nCursor == 0) {
            nCursor = 1;
            pSound->PlayEffect(0, 14, EFFECT_VOLUME, 0, 0, nullptr);
        }
        if (pButtons->IsTriggered(BUTTON_SHOT)) {
            if (nCursor == 0) {
                nState = TITLE_LEAVING;
                // Restarts the count that has been running since the title opened, so the fade
                // begins from 0.
                nCounter = 0;
                Task_CloseMusic(this, 0);
                pSound->PlayEffect(0, 15, EFFECT_VOLUME, 0, 0, nullptr);
            } else {
                nResult = TASK_RESULT_QUIT;
                Terminate();
            }
        }
    }
    // The choice sets nCounter to 0 and the same Exec raises it to 1, so this test first passes 61
    // frames after the choice.
    if (nState == TITLE_LEAVING && nCounter >= TITLE_LEAVE_FRAMES) {
        nResult = TASK_RESULT_NEXT;
        Terminate();
    }
    // Works in either state and sets no result of its own.
    if (pButtons->IsTriggered(BUTTON_F8)) {
        Terminate();
        return true;
    }
    ++nCounter;
    ++nFrame;
    return true;
}

bool Task_GameTitle::Draw()
{
    CCommandList* pList = Task_GetCommandList(this);
    QueueSpriteState(pList, TITLE_SORT_KEY, FALSE, 8);
    QueueTexture(pList, TITLE_SORT_KEY, 16);
    std::vector<ScreenVertex> vecStrip(4);
    MakeFullScreenQuad(TITLE_Z, 0xFFFFFFFF, &SPR_TITLE_BG, vecStrip.data());
    const float fShift = (float)(nBgFrame % BG_CYCLE_FRAMES) * BG_STEP;
    // Both coordinates get the same shift, so the image scrolls diagonally.
    for (ScreenVertex& v : vecStrip) {
        v.fU += fShift;
        v.fV += fShift;
    }
    QueueStrip(pList, TITLE_SORT_KEY, vecStrip);

    // Carries the background's key but is queued after its draw. The stable sort therefore runs it
    // after the background and before the items, whose key is higher.
    QueueSpriteState(pList, TITLE_SORT_KEY, TRUE, 0);
    QueueTexture(pList, TITLE_ITEM_SORT_KEY, 17);
    ScreenVertex aQuad[4];
    vecStrip.clear();
    MakeCornerQuad(371.5f, 11.5f, 631.5f, 63.5f, &SPR_TITLE_LOGO, aQuad);
    AppendJoinedQuad(&vecStrip, aQuad);
    MakeCornerQuad(239.5f, 123.5f, 639.5f, 479.5f, &SPR_TITLE_SHADOW, aQuad);
    AppendJoinedQuad(&vecStrip, aQuad);
    MakeCornerQuad(11.5f, 423.5f, 399.5f, 459.5f, &SPR_TITLE_CIRCLE, aQuad);
    AppendJoinedQuad(&vecStrip, aQuad);
    QueueStrip(pList, TITLE_ITEM_SORT_KEY, vecStrip);

    // The menu items disappear as soon as start is chosen; the logo strip stays under the fade.
    if (nState == TITLE_MENU) {
        QueueTexture(pList, TITLE_ITEM_SORT_KEY, 18);
        vecStrip.clear();
        MakeItemQuad(START_ITEM, nCursor == 0 ? &SPR_TITLE_START_SELECTED : &SPR_TITLE_START, aQuad);
        AppendJoinedQuad(&vecStrip, aQuad);
        MakeItemQuad(QUIT_ITEM, nCursor == 1 ? &SPR_TITLE_QUIT_SELECTED : &SPR_TITLE_QUIT, aQuad);
        AppendJoinedQuad(&vecStrip, aQuad);
        QueueStrip(pList, TITLE_ITEM_SORT_KEY, vecStrip);
    }
    if (nState == TITLE_LEAVING) {
        // The alpha grows with the counter: 31 gives 127 and 62 gives 255, the largest value that
        // fits the top byte. It is queued last under the items' key, so it covers them.
        QueueFader(pList, TITLE_ITEM_SORT_KEY, (nCounter * 255 / 62) << 24);
    }
    return true;
}

void Task_GameTitle::Terminate()
{
    CTextureTable* pTextures = Task_GetTextureTable(this);
    // The destructor does not release these slots, so the task has to end through here.
    pTextures->Release(18);
    pTextures->Release(17);
    pTextures->Release(16);
    bDead = 1;
}
