// The sprite sheets: every cell of the layout table gets its SVG picture, drawn at its
// rectangle. Pictures live in art/<sheet>/<cell>.svg; art/<sheet>/sheet.txt says which
// cells are hard (alpha tested), soft or opaque and which stay empty; art/<sheet>/frames.txt
// derives the frames of a cycle from one picture and a transform.
#pragma once

#include <string>
#include <vector>

#include "content/tool/svg_picture.h"
#include "framework/sprite_layout.h"

namespace content {

enum CellAlpha { CELL_HARD, CELL_SOFT, CELL_OPAQUE, CELL_EMPTY };

struct SheetPlan {
    struct Cell {
        const SpriteCell* pCell;
        CellAlpha eAlpha;
        std::string strSource; // the SVG file; empty for an empty cell
        PictureTransform transform;
        bool bWholeSheet = false; // drawn over the whole texture, which wraps
    };
    std::vector<Cell> vecCells;
};

// "data/player.dds" -> "player": the sheet's folder under art/.
std::string SheetFolderName(const SpriteSheet& sheet);

// Reads the sheet's tables and pairs every cell with its picture. Refuses, naming it, a cell
// without a picture and a picture without a cell.
bool PlanSheet(const SpriteSheet& sheet, const std::string& strArtDir, SheetPlan& plan, std::string& strError);

bool RenderSheet(const SpriteSheet& sheet, const SheetPlan& plan, Picture& picture, std::string& strError);

// Every sheet of SPRITE_SHEETS into <data>/<file>.
bool BuildSheets(const std::string& strArtDir, const std::string& strDataRoot);

} // namespace content
