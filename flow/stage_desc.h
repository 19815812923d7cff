// What one stage needs besides its event table: its three music files and its textures.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

struct StageTexture {
    std::string strFile;
    int32_t nSlot;
};

struct StageDesc {
    std::string strStageBgm;           // music channel 0
    std::string strBossBgm;            // channel 1
    std::string strClearBgm;           // channel 2
    std::vector<std::string> vecTiles; // slots 66 and up
    std::string strLayer65;
    std::string strLayer64;
    std::string strLayer63;
    std::vector<StageTexture> vecExtraTextures;
};

#define STAGE_COUNT 6

// Stage 1 to 6; any other number gives an empty description.
StageDesc STAGE_TABLE(DWORD nStage);

// "data/eventtable<n>.bin".
std::string GetStageEventTablePath(DWORD nStage);
