// Stage sources (stages/stageN.txt) to event tables (data/eventtableN.bin). A line is a
// time and one or more commands separated by ';':
//     0:00.00  layer 0 queue 66 67 68 ; speed 1.0 ; show
//     0:03.00  spawn apollo 96 -24 path 0 repeat 5 every 0:00.40 dx 24
//     +0:02.00 music play 1                 # '+' counts from the line before
// The compiler refuses a table the game would run wrongly, naming file, line and rule.
#pragma once

#include <string>
#include <vector>

#include "content/tool/source_text.h"
#include "world/stage_event.h"

namespace content {

// What a stage loads, from the game's stage table: tiles into slots 66 on, and the
// overlay pictures of slots 63-65 it names.
struct StageLoad {
    int nStage;      // 1-6
    int nTileCount;  // slots 66 ... 66 + n - 1
    int anLayers[3]; // slots 65, 64, 63: 1 where loaded
};
const StageLoad& StageLoadOf(int nStage);

struct CompiledStage {
    std::vector<StageEventRecord> vecRecords;
    std::vector<int> vecLines; // source line of each record
    // Kinds spawned, by name, for the pattern compiler's speed budgets.
    std::vector<std::string> vecSpawnedKinds;
};

bool CompileStage(const std::string& strFile, const std::string& strText, int nStage, CompiledStage& stage,
                  SourceError& error);

// The stage number of "stage3.txt" or 0.
int StageNumberOfFile(const std::string& strFile);

// stages/stage1.txt ... stage6.txt into data/eventtable1.bin ... 6.bin.
bool BuildStages(const std::string& strStageDir, const std::string& strDataDir);

// The first stage (1-6) each kind name appears in, for kinds spawned by the six sources.
bool ReadFirstAppearances(const std::string& strStageDir, std::vector<std::pair<std::string, int>>& vecFirst,
                          std::string& strError);

} // namespace content
