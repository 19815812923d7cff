/*
 * Loads the game's resources one step at a time so that the progress line stays on screen. Exec
 * and Draw take turns through two flags: Exec works only when bDrawn is set, and Draw sets it only
 * after an Exec has set bItemDone, so a Draw lies between any two steps. nState picks the table
 * and nIndex the row; an end row resets the index and moves to the next state. The last state sets
 * the voice limits and ends the task.
 */
#include "flow/task_game_initialize.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "flow/task_services.h"
#include "framework/command_list.h"
#include "framework/debug_text_screen.h"
#include "framework/framework.h"
#include "framework/render_command.h"
#include "framework/sound/sound_manager.h"
#include "platform/win32/debug_output.h"

namespace {

const char* const END_OF_TABLE = "_____";
// A pre-read only warms the file cache; a bounded buffer keeps a huge file from being
// allocated whole.
const size_t PRELOAD_CHUNK_BYTES = 256 * 1024;

// Compares the text, since each record holds its own copy of the name and a pointer comparison
// would never match.
bool IsEnd(const char* pszName) { return std::string(pszName) == END_OF_TABLE; }

} // namespace

// The columns are file, bank, slot, loop flag and limit group. One file may fill two slots, as
// p_get_item_01.wav does with 7 and 8 under different groups. Other code plays effects by slot
// number, for example 18 in Task_GameOver, so a slot must not be renumbered alone. The end row has
// to stay last because the loader has no other bound.
const SoundEffectRecord SOUND_EFFECT_TABLE[] = {
    {"data/sound/se/p_launch_1_01.wav", 0, 0, 0, 1},     {"data/sound/se/p_lazer_sp3.wav", 0, 1, 0, 4},
    {"data/sound/se/p_lazer_manpuku.wav", 0, 2, 1, 2},   {"data/sound/se/p_lazer_sp2.wav", 0, 3, 1, 6},
    {"data/sound/se/p_lazer_sp1.wav", 0, 4, 1, 2},       {"data/sound/se/p_get_life_01.wav", 0, 5, 0, 5},
    {"data/sound/se/p_get_food.wav", 0, 6, 0, 5},        {"data/sound/se/p_get_item_01.wav", 0, 7, 0, 5},
    {"data/sound/se/p_get_item_01.wav", 0, 8, 0, 3},     {"data/sound/se/p_damage_01.wav", 0, 9, 0, 3},
    {"data/sound/se/e_death_1_01.wav", 0, 10, 0, 7},     {"data/sound/se/e_launch_1_01.wav", 0, 11, 0, 7},
    {"data/sound/se/boss_fly_01.wav", 0, 12, 0, 8},      {"data/sound/se/p_death_01.wav", 0, 13, 0, 3},
    {"data/sound/se/cursor_select_01.wav", 0, 14, 0, 1}, {"data/sound/se/bgm_coin_short.wav", 0, 15, 0, 1},
    {"data/sound/se/cursor_count_01.wav", 0, 16, 0, 1},  {"data/sound/se/v_damage.wav", 0, 17, 0, 8},
    {"data/sound/se/v_gameover.wav", 0, 18, 0, 8},       {"_____", 0, 0, 0, 0},
};

// These slots lie outside 42 and 63 to 75, which Task_GameMain releases at the end of a stage, and
// outside 16, which the end screens release. A new row must keep clear of those numbers or its
// texture will be gone after the first stage.
const TextureFileRecord TEXTURE_FILE_TABLE[] = {
    {"data/player.dds", 32},
    {"data/playershot.dds", 33},
    {"data/playerbomb.dds", 34},
    {"data/enemy_00.dds", 37},
    {"data/enemy_01.dds", 38},
    {"data/enemy_02.dds", 39},
    {"data/enemyshot.dds", 48},
    {"data/ui_new.dds", 128},
    {"data/ui_new2.dds", 129},
    {"data/ui_new3.dds", 130},
    {"_____", 0},
};

// The stage rows repeat the paths that STAGE_TABLE builds, so a changed tile count there needs
// matching rows here. A row that is left out costs only the early read, because the stage loads
// its files itself.
const PreloadFileRecord PRELOAD_FILE_TABLE[] = {
    {"data/menu0.dds"},
    {"data/menu1.dds"},
    {"data/menu2b.dds"},
    {"data/stage1_0_00.dds"},
    {"data/stage1_0_01.dds"},
    {"data/stage1_0_02.dds"},
    {"data/stage1_0_03.dds"},
    {"data/stage1_0_04.dds"},
    {"data/stage1_0_05.dds"},
    {"data/stage1_0_06.dds"},
    {"data/stage1_0_07.dds"},
    {"data/stage1_0_08.dds"},
    {"data/stage1_0_09.dds"},
    {"data/stage1_1_00.dds"},
    {"data/stage2_0_00.dds"},
    {"data/stage2_0_01.dds"},
    {"data/stage2_0_02.dds"},
    {"data/stage2_0_03.dds"},
    {"data/stage2_0_04.dds"},
    {"data/stage2_0_05.dds"},
    {"data/stage2_0_06.dds"},
    {"data/stage2_0_07.dds"},
    {"data/stage2_0_08.dds"},
    {"data/stage3_0_00.dds"},
    {"data/stage3_0_01.dds"},
    {"data/stage3_0_02.dds"},
    {"data/stage3_0_03.dds"},
    {"data/stage3_0_04.dds"},
    {"data/stage3_0_05.dds"},
    {"data/stage3_0_06.dds"},
    {"data/stage3_0_07.dds"},
    {"data/stage3_0_08.dds"},
    {"data/stage3_0_09.dds"},
    {"data/stage3_1_00.dds"},
    {"data/stage3_2_00.dds"},
    {"data/stage3_3_00.dds"},
    {"data/stage4_0_00.dds"},
    {"data/stage4_0_01.dds"},
    {"data/stage4_0_02.dds"},
    {"data/stage4_0_03.dds"},
    {"data/stage4_0_04.dds"},
    {"data/stage4_0_05.dds"},
    {"data/stage4_0_06.dds"},
    {"data/stage4_0_07.dds"},
    {"data/stage4_0_08.dds"},
    {"data/stage4_0_09.dds"},
    {"data/stage5_0_00.dds"},
    {"data/stage5_0_01.dds"},
    {"data/stage5_0_02.dds"},
    {"data/stage5_0_03.dds"},
    {"data/stage5_0_04.dds"},
    {"data/stage5_0_05.dds"},
    {"data/stage5_0_06.dds"},
    {"data/stage5_0_07.dds"},
    {"data/stage5_0_08.dds"},
    {"data/stage5_0_09.dds"},
    {"data/stage6_0_00.dds"},
    {"data/stage6_0_01.dds"},
    {"data/stage6_0_02.dds"},
    {"data/stage6_0_03.dds"},
    {"data/stage6_0_04.dds"},
    {"data/stage6_0_05.dds"},
    {"data/stage6_0_06.dds"},
    {"data/stage6_0_07.dds"},
    {"data/stage6_0_08.dds"},
    {"data/go_con.dds"},
    {"_____"},
};

// Entry i goes to the group that GetGroupLimit(i) returns, so entry 7 allows 4 voices. The limit
// groups in the sound table stay within the indexes 0 to 8.
const DWORD SOUND_GROUP_MAX_VOICES[SOUND_GROUP_LIMIT_COUNT] = {14, 2, 2, 2, 1, 1, 16, 4, 1};

bool PreloadFile(const char* pszFile)
{
    // The overload with an error code reports a missing or unreadable path as false instead of
    // throwing, so an absent file does not stop the loading.
    std::error_code error;
    if (!std::filesystem::is_regular_file(pszFile, error)) {
        return false;
    }
    FILE* pFile = fopen(pszFile, "rb");
    if (pFile == nullptr) {
        return false;
    }
    std::vector<char> vecBuffer(PRELOAD_CHUNK_BYTES);
    // A full buffer means there may be more, and a short read means the end or an error. A file of
    // 600 KB takes three reads of 256, 256 and 88 KB; the data itself is discarded.
    while (fread(vecBuffer.data(), 1, vecBuffer.size(), pFile) == vecBuffer.size()) {}
    fclose(pFile);
    return true;
}

Task_GameInitialize::Task_GameInitialize(CTaskList* pTaskList)
    : CTask(pTaskList), bItemDone(0), bDrawn(0), nState(LOAD_SOUND_EFFECTS), nIndex(0), bTextureLoaded(0),
      nTextureSlot(0)
{
    pszName = "Task_GameInitialize";
    OutputDebugStringA("Task_GameInitialize constructed\n");
}

Task_GameInitialize::~Task_GameInitialize() { OutputDebugStringA("Task_GameInitialize destructed\n"); }

bool Task_GameInitialize::Exec()
{
    if (bDrawn) {
        switch (nState) {
        case LOAD_SOUND_EFFECTS:
            LoadSoundEffect();
            break;
        case LOAD_TEXTURES:
            LoadTexture();
            break;
        case LOAD_PRELOAD_FILES:
            LoadPreloadFile();
            break;
        case LOAD_SOUND_GROUPS:
            SetGroupLimits();
            break;
        default:
            break;
        }
    }
    // Set even when no step was done. The first Exec finds bDrawn at 0 and loads nothing, but this
    // lets the next Draw start the cycle.
    bItemDone = 1;
    bDrawn = 0;
    return true;
}

void Task_GameInitialize::LoadSoundEffect()
{
    const SoundEffectRecord& record = SOUND_EFFECT_TABLE[nIndex];
    // The end row takes a step of its own: it only switches the table, and the next table's first
    // row waits for the next drawn frame.
    if (IsEnd(record.szFileName)) {
        nIndex = 0;
        nState = LOAD_TEXTURES;
        return;
    }
    Task_GetSound(this)->LoadEffect(record.szFileName, (uint16_t)record.nBank, (uint16_t)record.nSlot, record.bLoop,
                                    record.nLimitGroup);
    ++nIndex;
}

void Task_GameInitialize::LoadTexture()
{
    const TextureFileRecord& record = TEXTURE_FILE_TABLE[nIndex];
    if (IsEnd(record.szFileName)) {
        nIndex = 0;
        nState = LOAD_PRELOAD_FILES;
        return;
    }
    Task_LoadTexture(this, record.szFileName, record.nSlot, D3DPOOL_MANAGED);
    // The picture of slot 37 is loaded a second time, into slot 36, for the objects that draw from
    // there.
    if (record.nSlot == 37) {
        Task_LoadTexture(this, record.szFileName, ENEMY_00_EXTRA_SLOT, D3DPOOL_MANAGED);
    }
    // Tells Draw which slot to show; Draw clears the flag again, so each texture is shown once.
    bTextureLoaded = 1;
    nTextureSlot = record.nSlot;
    ++nIndex;
}

void Task_GameInitialize::LoadPreloadFile()
{
    const PreloadFileRecord& record = PRELOAD_FILE_TABLE[nIndex];
    if (IsEnd(record.szFileName)) {
        nIndex = 0;
        nState = LOAD_SOUND_GROUPS;
        return;
    }
    // The result is ignored on purpose of the step: a file that can't be read is passed over and
    // the index still moves on.
    PreloadFile(record.szFileName);
    ++nIndex;
}

void Task_GameInitialize::SetGroupLimits()
{
    CSoundManager* pSound = Task_GetSound(this);
    for (DWORD i = 0; i < SOUND_GROUP_LIMIT_COUNT; ++i) {
        // A group the sound manager does not have is skipped, and the others still get their
        // limits.
        SoundGroupLimit* pLimit = pSound->GetGroupLimit(i);
        if (pLimit != nullptr) {
            pLimit->nMaxVoices = (int32_t)SOUND_GROUP_MAX_VOICES[i];
        }
    }
    // This state has no table to walk, so all limits are set in one step and the task ends here.
    Terminate();
}

bool Task_GameInitialize::Draw()
{
    char szText[64];
    snprintf(szText, sizeof(szText), "Now Loading %u %u", (unsigned)nState, (unsigned)nIndex);
    pTaskList->pFramework->pDebugText->Print(32, 29, szText, 0xFFFFFFFF, (DWORD)strlen(szText));
    // Direct3D normally copies a managed texture to video memory when it is first drawn with, so
    // drawing it here can take that cost during loading and not in play.
    if (nState == LOAD_TEXTURES && bTextureLoaded) {
        CCommandList* pList = Task_GetCommandList(this);
        CSetVertexShaderCommand shader;
        pList->Add(shader);
        CSetFvfCommand fvf;
        fvf.nFVF = FVF_SCREENVERTEX;
        pList->Add(fvf);
        CTextureListCommand textures;
        textures.nSortKey = 0x1000003;
        textures.vecTextures.push_back({0, (LONG)nTextureSlot});
        pList->Add(textures);
        CDrawCommand draw;
        draw.nSortKey = 0x1000003;
        draw.nPrimType = D3DPT_TRIANGLESTRIP;
        for (int i = 0; i < 4; ++i) {
            // Bit 0 of i selects the right edge and bit 1 the lower one, giving (0,0), (64,0),
            // (0,64), (64,64), the order a triangle strip needs for a square.
            const float fX = (i & 1) ? 64.0f : 0.0f;
            const float fY = (i >> 1) ? 64.0f : 0.0f;
            draw.vecVertices.push_back({fX, fY, 0.0029296875f, 1.0f, 0xFF000000, 0xFF000000, fX / 64.0f, fY / 64.0f});
        }
        pList->Add(draw);
        bTextureLoaded = 0;
    }
    // The hand-over back to Exec. Without the bItemDone test, a Draw that no Exec came before
    // could release a step.
    if (bItemDone) {
        bDrawn = 1;
        bItemDone = 0;
    }
    return true;
}

void Task_GameInitialize::Terminate() { bDead = 1; }
