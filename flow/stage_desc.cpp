/*
 * Turns a stage number into the names of the files that stage loads. The private table keeps short
 * music names, a tile count and layer paths; STAGE_TABLE expands one row into a full description,
 * and GetStageEventTablePath builds the event file's name without checking the number.
 */
#include "flow/stage_desc.h"

#include <cstdio>

namespace {

struct StageRow {
    const char* pszStageBgm;
    const char* pszBossBgm;
    DWORD nTiles;
    const char* pszLayer65;
    const char* pszLayer64;
    const char* pszLayer63;
};

const StageRow STAGE_ROWS[STAGE_COUNT] = {
    {"bgm_main3", "bgm_boss3", 10, "data/stage1_1_00.dds", "", ""},
    {"bgm_boss4", "bgm_boss3", 9, "", "", ""},
    {"bgm_main4", "bgm_boss3", 10, "data/stage3_1_00.dds", "data/stage3_2_00.dds", "data/stage3_3_00.dds"},
    {"bgm_main2", "bgm_boss3", 10, "", "", ""},
    {"bgm_boss2", "bgm_boss3", 10, "", "", ""},
    {"bgm_boss5", "bgm_boss6", 9, "", "", ""},
};

std::string MusicFile(const char* pszName) { return std::string("data/sound/") + pszName + ".ogg"; }

} // namespace

StageDesc STAGE_TABLE(DWORD nStage)
{
    StageDesc desc;
    if (nStage < 1 || nStage > STAGE_COUNT) {
        return desc;
    }
    // Stages count from 1 and rows from 0, so stage 3 reads row 2; the range test above must come
    // first.
    const StageRow& row = STAGE_ROWS[nStage - 1];
    desc.strStageBgm = MusicFile(row.pszStageBgm);
    desc.strBossBgm = MusicFile(row.pszBossBgm);
    desc.strClearBgm = MusicFile("bgm_clear");
    // Tile numbers start at 00: stage 2, with a count of 9, gets data/stage2_0_00.dds to
    // data/stage2_0_08.dds.
    for (DWORD i = 0; i < row.nTiles; ++i) {
        char szFile[64];
        snprintf(szFile, sizeof(szFile), "data/stage%u_0_%02u.dds", (unsigned)nStage, (unsigned)i);
        desc.vecTiles.push_back(szFile);
    }
    desc.strLayer65 = row.pszLayer65;
    desc.strLayer64 = row.pszLayer64;
    desc.strLayer63 = row.pszLayer63;
    desc.vecExtraTextures.push_back({"data/boss_all.dds", 42});
    return desc;
}

std::string GetStageEventTablePath(DWORD nStage) { return "data/eventtable" + std::to_string(nStage) + ".bin"; }
