// The stage pictures: scrolling tiles and overlay layers, 512 x 512 each. art/stageN/tiles.txt
// lists every picture with its alpha and the SVG layers drawn into it, bottom first; the
// colours of a stage's SVGs come from its art/stageN/palette.txt.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/tool/svg_picture.h"

namespace content {

const uint32_t TILE_SIZE = 512;

struct TilePlan {
    std::string strName; // "stage1_0_00" -> data/stage1_0_00.dds
    bool bOpaque = true;
    std::vector<std::string> vecLayers; // SVG files
};

bool PlanStageTiles(const std::string& strStageDir, std::vector<TilePlan>& vecPlans, std::string& strError);
bool RenderTile(const TilePlan& plan, Picture& picture, std::string& strError);
// The tile from its layers, already drawn.
Picture ComposeTile(const TilePlan& plan, const std::map<std::string, Picture>& mapLayers);

// Every art/stage1 ... art/stage6 into <data>/.
bool BuildTiles(const std::string& strArtDir, const std::string& strDataDir);

} // namespace content
