/*
 * Builds the sprite sheet images from SVG pictures and writes them as DDS files. BuildSheets runs
 * one task per sheet; in it, PlanSheet reads the sheet's art folder and pairs the cells with a
 * picture, a transform and an alpha mode, and RenderSheet draws that plan into one pixel buffer.
 * The plan keeps pointers into the sheet's cell array, so that array must outlive it. Planning
 * settles missing, doubled and leftover pictures before drawing of that sheet starts.
 */
#include "content/tool/sheet_render.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "content/tool/dds_writer.h"
#include "content/tool/parallel.h"

namespace content {

std::string SheetFolderName(const SpriteSheet& sheet) { return std::filesystem::path(sheet.pszFile).stem().string(); }

namespace {

bool ReadAlphaTable(const std::string& strFile, const SpriteSheet& sheet, CellAlpha& eDefault,
                    std::map<std::string, CellAlpha>& mapAlpha, std::set<std::string>& setWhole, std::string& strError)
{
    std::vector<std::string> vecLines;
    if (!ReadTableLines(strFile, vecLines)) {
        strError = strFile + ": cannot be read";
        return false;
    }
    const std::map<std::string, CellAlpha> MODES = {
        {"hard", CELL_HARD}, {"soft", CELL_SOFT}, {"opaque", CELL_OPAQUE}, {"empty", CELL_EMPTY}};
    for (size_t n = 0; n < vecLines.size(); ++n) {
        std::vector<std::string> vecWords = SplitTableLine(vecLines[n]);
        if (vecWords.empty()) {
            continue;
        }
        const std::string strWhere = strFile + ":" + std::to_string(n + 1) + ": ";
        // An alpha line changes the default, which PlanSheet applies after the whole table is
        // read, so its place in the file doesn't matter and the last one wins. An unknown mode
        // falls through to the error below.
        if (vecWords[0] == "alpha" && vecWords.size() == 2 && MODES.count(vecWords[1])) {
            eDefault = MODES.at(vecWords[1]);
            continue;
        }
        const bool bWhole = vecWords[0] == "whole";
        if ((!bWhole && !MODES.count(vecWords[0])) || vecWords.size() < 2) {
            strError = strWhere + "expected \"alpha <mode>\", \"<mode> <cell>...\" or \"whole <cell>\"";
            return false;
        }
        for (size_t i = 1; i < vecWords.size(); ++i) {
            if (!FindSpriteCell(sheet, vecWords[i].c_str())) {
                strError = strWhere + "no cell \"" + vecWords[i] + "\" in " + sheet.pszFile;
                return false;
            }
            // The whole flag is kept apart from the alpha modes, so a cell can have both. A second
            // mode for the same cell replaces the first.
            if (bWhole) {
                setWhole.insert(vecWords[i]);
            } else {
                mapAlpha[vecWords[i]] = MODES.at(vecWords[0]);
            }
        }
    }
    return true;
}

} // namespace

bool PlanSheet(const SpriteSheet& sheet, const std::string& strArtDir, SheetPlan& plan, std::string& strError)
{
    namespace fs = std::filesystem;
    const std::string strDir = strArtDir + "/" + SheetFolderName(sheet);
    CellAlpha eDefault = CELL_HARD;
    std::map<std::string, CellAlpha> mapAlpha;
    std::set<std::string> setWhole;
    if (!ReadAlphaTable(strDir + "/sheet.txt", sheet, eDefault, mapAlpha, setWhole, strError)) {
        return false;
    }
    // Frames derived from another picture.
    std::map<std::string, std::pair<std::string, PictureTransform>> mapFrames;
    std::set<std::string> setSources;
    std::vector<std::string> vecLines;
    // Unlike sheet.txt, this table is optional: when it can't be read, cells rely on pictures of
    // their own.
    if (ReadTableLines(strDir + "/frames.txt", vecLines)) {
        for (size_t n = 0; n < vecLines.size(); ++n) {
            std::vector<std::string> vecWords = SplitTableLine(vecLines[n]);
            if (vecWords.empty()) {
                continue;
            }
            const std::string strWhere = strDir + "/frames.txt:" + std::to_string(n + 1) + ": ";
            PictureTransform transform;
            std::string strWhy;
            if (vecWords.size() < 2 || !ParseTransform(vecWords, 2, transform, strWhy)) {
                strError = strWhere + (strWhy.empty() ? "expected \"<cell> <picture.svg> [transform]\"" : strWhy);
                return false;
            }
            if (!FindSpriteCell(sheet, vecWords[0].c_str())) {
                strError = strWhere + "no cell \"" + vecWords[0] + "\" in " + sheet.pszFile;
                return false;
            }
            if (!fs::exists(strDir + "/" + vecWords[1])) {
                strError = strWhere + "no picture " + vecWords[1];
                return false;
            }
            mapFrames[vecWords[0]] = {vecWords[1], transform};
            setSources.insert(vecWords[1]);
        }
    }
    std::set<std::string> setPictures;
    std::error_code ec;
    // Only the folder itself is listed, so a picture in a subfolder can be named in frames.txt but
    // takes no part in the check for leftovers.
    for (const fs::directory_entry& entry : fs::directory_iterator(strDir, ec)) {
        if (entry.path().extension() == ".svg") {
            setPictures.insert(entry.path().filename().string());
        }
    }
    plan.vecCells.clear();
    std::set<std::string> setUsed;
    for (size_t i = 0; i < sheet.nCellCount; ++i) {
        const SpriteCell& cell = sheet.pCells[i];
        SheetPlan::Cell planned = {&cell,
                                   mapAlpha.count(cell.pszName) ? mapAlpha[cell.pszName] : eDefault,
                                   "",
                                   {},
                                   setWhole.count(cell.pszName) > 0};
        const std::string strOwn = std::string(cell.pszName) + ".svg";
        // An empty cell must have no picture from either source. It still enters the plan, with an
        // empty strSource, and RenderSheet passes over it.
        if (planned.eAlpha == CELL_EMPTY) {
            if (setPictures.count(strOwn) || mapFrames.count(cell.pszName)) {
                strError = strDir + ": the empty cell " + cell.pszName + " has a picture";
                return false;
            }
        } else if (mapFrames.count(cell.pszName)) {
            planned.strSource = strDir + "/" + mapFrames[cell.pszName].first;
            planned.transform = mapFrames[cell.pszName].second;
            setUsed.insert(mapFrames[cell.pszName].first);
            // A picture of the cell's own and a frames entry exclude each other, even when the
            // entry names that same picture. Other cells may still borrow it.
            if (setPictures.count(strOwn)) {
                strError = strDir + ": " + cell.pszName + " has both a picture and a frames entry";
                return false;
            }
        } else if (setPictures.count(strOwn)) {
            planned.strSource = strDir + "/" + strOwn;
            setUsed.insert(strOwn);
        } else {
            strError = strDir + ": the cell " + std::string(cell.pszName) + " of " + sheet.pszFile + " has no picture";
            return false;
        }
        plan.vecCells.push_back(planned);
    }
    // Catches a picture whose name matches no cell, for instance through a misspelling. Being
    // named in frames.txt is enough to count as used.
    for (const std::string& strPicture : setPictures) {
        if (!setUsed.count(strPicture) && !setSources.count(strPicture)) {
            strError = strDir + "/" + strPicture + ": a picture without a cell";
            return false;
        }
    }
    return true;
}

bool RenderSheet(const SpriteSheet& sheet, const SheetPlan& plan, Picture& picture, std::string& strError)
{
    picture.nWidth = sheet.nWidth;
    picture.nHeight = sheet.nHeight;
    picture.vecArgb.assign((size_t)sheet.nWidth * sheet.nHeight, 0);
    for (const SheetPlan::Cell& planned : plan.vecCells) {
        if (planned.eAlpha == CELL_EMPTY) {
            continue;
        }
        SpriteCell cell = *planned.pCell;
        // Draws over the full sheet from its top left corner. Pixels are copied, not blended, so
        // this replaces cells planned earlier, and later cells overwrite it in turn.
        if (planned.bWholeSheet) {
            cell = {cell.pszName, 0, 0, sheet.nWidth, sheet.nHeight};
        }
        // Failure is read from strError alone, so callers must pass it in empty.
        Picture drawn = RenderSvgFile(planned.strSource, cell.nWidth, cell.nHeight, planned.transform, strError);
        if (!strError.empty()) {
            return false;
        }
        // CELL_SOFT keeps the drawn alpha as it is. CELL_OPAQUE sets the top byte to 255 and keeps
        // the colour, so a clear pixel 0x00000000 becomes solid black, 0xFF000000.
        if (planned.eAlpha == CELL_HARD) {
            HardenAlpha(drawn);
        } else if (planned.eAlpha == CELL_OPAQUE) {
            for (uint32_t& p : drawn.vecArgb) {
                p |= 0xFF000000u;
            }
        }
        // Clips at the right and bottom edges: a cell 32 wide at x = 500 on a sheet 512 wide
        // copies 12 columns. Source rows still advance by the full cell width.
        for (uint32_t y = 0; y < cell.nHeight && cell.nY + y < sheet.nHeight; ++y) {
            for (uint32_t x = 0; x < cell.nWidth && cell.nX + x < sheet.nWidth; ++x) {
                picture.vecArgb[(size_t)(cell.nY + y) * sheet.nWidth + cell.nX + x] =
                    drawn.vecArgb[(size_t)y * cell.nWidth + x];
            }
        }
    }
    return true;
}

bool BuildSheets(const std::string& strArtDir, const std::string& strDataRoot)
{
    // Each task writes only to its own entry, and the vector has its full size beforehand, so the
    // tasks need no lock for it. Messages are printed afterwards in sheet order, and one failed
    // sheet doesn't keep the others from being built.
    std::vector<std::string> vecErrors(SPRITE_SHEET_COUNT);
    RunParallel(SPRITE_SHEET_COUNT, [&](size_t i) {
        const SpriteSheet& sheet = *SPRITE_SHEETS[i];
        SheetPlan plan;
        Picture picture;
        if (!PlanSheet(sheet, strArtDir, plan, vecErrors[i]) || !RenderSheet(sheet, plan, picture, vecErrors[i])) {
            return;
        }
        if (!WriteDdsArgb(strDataRoot + "/" + sheet.pszFile, sheet.nWidth, sheet.nHeight, picture.vecArgb)) {
            vecErrors[i] = std::string(sheet.pszFile) + ": cannot be written";
        }
    });
    bool bOk = true;
    for (const std::string& strError : vecErrors) {
        if (!strError.empty()) {
            std::fprintf(stderr, "content: %s\n", strError.c_str());
            bOk = false;
        }
    }
    return bOk;
}

} // namespace content
