// Pattern sources (patterns/*.txt) to the 69 pattern files data/<name>_tool_bullet.bin.
//     pack apollo
//     record 0: aim type=1 start=40 period=90 interval=30 shots=2 ways=1 speed=1.8 maxy=300
//     table pirrow_bboss
//     pack 0
//     record 0: spin type=3 period=6 interval=1 ways=4 spread=90deg every=2 step=-400 speed=2
// Modes: aim (centred on the player), spin (a centred fan turning by step every "every"
// frames; a negative step turns toward smaller angles), fixed (opens from angle). Records
// not written stay zero bytes and never fire.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/tool/source_text.h"
#include "world/fire_info.h"

namespace content {

// The 69 file names, in the game's order.
const std::vector<std::string>& PatternFileNames();

struct SpeedBudget {
    float fMin, fMax;
};
// Stage n's speed budget (units per frame) for the shooters it introduces.
SpeedBudget StageSpeedBudget(int nStage);

// Pattern file name -> first stage its shooter appears in (0: never spawned).
std::map<std::string, int> PatternStages(const std::vector<std::pair<std::string, int>>& vecFirstAppearances);

bool CompilePatterns(const std::string& strFile, const std::string& strText,
                     const std::map<std::string, int>& mapStages, std::map<std::string, FireInfoPack>& mapPacks,
                     SourceError& error);

bool BuildPatterns(const std::string& strPatternDir, const std::string& strStageDir, const std::string& strDataDir);

} // namespace content
