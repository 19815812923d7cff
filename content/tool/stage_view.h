// A stage's event table as a timeline picture for reviewing the design: time runs left to
// right under a seconds ruler; below it layer 0 as it scrolls (the tile in view by the
// layer's own queue-and-drop rule, tile changes marked), the overlays, music channels 0-2,
// captions and fades, and a map of the spawns (each spawn's sprite at its time and field
// x; bosses marked where the clock stops), then END.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/tool/svg_picture.h"
#include "world/stage_event.h"

namespace content {

const int VIEW_LEFT = 90; // the time axis starts here
const int VIEW_FRAMES_PER_PIXEL = 8;

inline int ViewColumn(uint32_t nFrame) { return VIEW_LEFT + (int)(nFrame / VIEW_FRAMES_PER_PIXEL); }

// Rows of the picture, for the tests: where the layer strip and the spawn map lie.
const int VIEW_LAYER_TOP = 40, VIEW_LAYER_HEIGHT = 64;
const int VIEW_MAP_TOP = 230, VIEW_MAP_HEIGHT = 240;

// The frames at which layer 0 shows a new tile, and which tile, by the queue-and-drop rule.
struct TileSpan {
    uint32_t nStart;
    int32_t nSlot;
};
std::vector<TileSpan> Layer0Spans(const std::vector<StageEventRecord>& vecRecords);

// Draws the picture; strDataRoot is the folder holding data/ (the tiles and sheets).
Picture RenderStageView(const std::vector<StageEventRecord>& vecRecords, int nStage, const std::string& strDataRoot,
                        const std::string& strTitle);

bool WritePng(const Picture& picture, const std::string& strFile);

// vantor_content view-stage <stage source> --data <data folder> --out <png>
int RunViewStage(int argc, char** argv);

} // namespace content
