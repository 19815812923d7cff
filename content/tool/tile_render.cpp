/*
 * Turns each stage's tile table into finished DDS textures. PlanStageTiles reads the palette and
 * the table into TilePlans and checks the SVGs they name; BuildTiles then draws every distinct
 * layer once, stacks the layers per plan with ComposeTile and writes the results. Drawing and
 * composing are two separate parallel passes, since the second reads the pictures that the first
 * one fills in. RenderTile takes the same path for a single plan without writing a file.
 */
#include "content/tool/tile_render.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/tool/dds_writer.h"
#include "content/tool/parallel.h"

namespace content {

namespace {

std::string Lower(std::string s)
{
    for (char& c : s) {
        // The cast matters because tolower is undefined for the negative values a plain char can
        // hold.
        c = (char)std::tolower((unsigned char)c);
    }
    return s;
}

// Every "#rrggbb" of an SVG must be a colour of the stage's palette, so a stage keeps one
// muted look that its sprites stand out from.
bool CheckPalette(const std::string& strSvg, const std::set<std::string>& setPalette, std::string& strError)
{
    std::ifstream in(strSvg);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (size_t i = 0; (i = s.find('#', i)) != std::string::npos; ++i) {
        // A colour needs six characters after the '#' and a quote, colon or blank before it, so a
        // reference such as url(#name) is passed over.
        if (i + 7 > s.size() || (i > 0 && s[i - 1] != '"' && s[i - 1] != ':' && s[i - 1] != ' ')) {
            continue;
        }
        std::string strColour = Lower(s.substr(i, 7));
        bool bHex = true;
        for (size_t k = 1; k < 7; ++k) {
            bHex = bHex && std::isxdigit((unsigned char)strColour[k]);
        }
        // A seventh hex digit means a longer number, not a "#rrggbb" colour, so it is not looked
        // up. Both sides are lower case by now, so "#AABBCC" matches "#aabbcc".
        if (bHex && (i + 7 == s.size() || !std::isxdigit((unsigned char)s[i + 7])) && !setPalette.count(strColour)) {
            strError = strSvg + ": colour " + strColour + " is not in the stage's palette";
            return false;
        }
    }
    return true;
}

} // namespace

// Plans are appended, which lets BuildTiles gather all the stages in one vector. On failure the
// plans added before the bad line stay in it.
bool PlanStageTiles(const std::string& strStageDir, std::vector<TilePlan>& vecPlans, std::string& strError)
{
    std::set<std::string> setPalette;
    std::vector<std::string> vecLines;
    if (!ReadTableLines(strStageDir + "/palette.txt", vecLines)) {
        strError = strStageDir + "/palette.txt: cannot be read";
        return false;
    }
    for (const std::string& strLine : vecLines) {
        // "name #rrggbb"; the '#' starts a comment for SplitTableLine, so the line is read raw.
        size_t nHash = strLine.find('#');
        // The seven characters are not checked for being hex digits. Ordinary comment text may
        // enter the set, but CheckPalette looks up only hex colours, so it never matches.
        if (nHash != std::string::npos && nHash + 7 <= strLine.size()) {
            setPalette.insert(Lower(strLine.substr(nHash, 7)));
        }
    }
    // ReadTableLines appends, so without this the palette lines would be parsed as tiles.
    vecLines.clear();
    const std::string strTable = strStageDir + "/tiles.txt";
    if (!ReadTableLines(strTable, vecLines)) {
        strError = strTable + ": cannot be read";
        return false;
    }
    std::set<std::string> setChecked;
    for (size_t n = 0; n < vecLines.size(); ++n) {
        std::vector<std::string> vecWords = SplitTableLine(vecLines[n]);
        if (vecWords.empty()) {
            continue;
        }
        // Lines are counted from 1 in messages, and blank and comment lines count too, so the
        // number agrees with a text editor.
        const std::string strWhere = strTable + ":" + std::to_string(n + 1) + ": ";
        // Three words is the least a tile can have, so every plan holds at least one layer.
        if (vecWords.size() < 3 || (vecWords[1] != "opaque" && vecWords[1] != "soft")) {
            strError = strWhere + "expected \"<picture> opaque|soft <layer.svg>...\"";
            return false;
        }
        TilePlan plan;
        plan.strName = vecWords[0];
        plan.bOpaque = vecWords[1] == "opaque";
        for (size_t i = 2; i < vecWords.size(); ++i) {
            const std::string strSvg = strStageDir + "/" + vecWords[i];
            if (!std::filesystem::exists(strSvg)) {
                strError = strWhere + "no picture " + vecWords[i];
                return false;
            }
            // insert reports true only for a path not seen before, so an SVG shared by several
            // tiles is scanned once per stage.
            if (setChecked.insert(strSvg).second && !CheckPalette(strSvg, setPalette, strError)) {
                return false;
            }
            plan.vecLayers.push_back(strSvg);
        }
        vecPlans.push_back(plan);
    }
    return true;
}

// strError must be empty on entry, since any text in it after a layer is drawn counts as that
// layer's failure. The picture is assigned only once all layers have succeeded.
bool RenderTile(const TilePlan& plan, Picture& picture, std::string& strError)
{
    std::map<std::string, Picture> mapLayers;
    for (const std::string& strLayer : plan.vecLayers) {
        mapLayers[strLayer] = RenderSvgFile(strLayer, TILE_SIZE, TILE_SIZE, PictureTransform(), strError);
        if (!strError.empty()) {
            return false;
        }
    }
    picture = ComposeTile(plan, mapLayers);
    return true;
}

// Every layer of the plan must be in the map, as at() throws for a missing one. The map is only
// read, so several tiles can be composed from it at once.
Picture ComposeTile(const TilePlan& plan, const std::map<std::string, Picture>& mapLayers)
{
    Picture picture{TILE_SIZE, TILE_SIZE, std::vector<uint32_t>((size_t)TILE_SIZE * TILE_SIZE, 0)};
    for (const std::string& strLayer : plan.vecLayers) {
        CompositeOver(picture, mapLayers.at(strLayer));
    }
    // Forces full alpha and leaves the colour bits alone: a pixel no layer touched turns from 0
    // into opaque black, and a half-covered one keeps its straight colour undarkened.
    if (plan.bOpaque) {
        for (uint32_t& p : picture.vecArgb) {
            p |= 0xFF000000u;
        }
    }
    return picture;
}

bool BuildTiles(const std::string& strArtDir, const std::string& strDataDir)
{
    std::vector<TilePlan> vecPlans;
    std::string strError;
    // All stages are planned before anything is drawn, so a mistake in any table stops the build
    // before a file is written.
    for (int nStage = 1; nStage <= 6; ++nStage) {
        if (!PlanStageTiles(strArtDir + "/stage" + std::to_string(nStage), vecPlans, strError)) {
            std::fprintf(stderr, "content: %s\n", strError.c_str());
            return false;
        }
    }
    // A stage's tiles share their ground: each layer is drawn once.
    std::map<std::string, Picture> mapLayers;
    for (const TilePlan& plan : vecPlans) {
        for (const std::string& strLayer : plan.vecLayers) {
            // Creates an empty entry for each distinct path. The jobs below then only fill
            // existing values and never change the map's structure, which would not be safe across
            // threads.
            mapLayers[strLayer];
        }
    }
    // The map cannot be indexed by number, so its iterators are kept in a vector for RunParallel's
    // index.
    std::vector<std::map<std::string, Picture>::iterator> vecLayers;
    for (auto it = mapLayers.begin(); it != mapLayers.end(); ++it) {
        vecLayers.push_back(it);
    }
    // Both passes share these slots, one per job, so no lock is needed. The larger count is taken:
    // 10 layers and 30 tiles need 30 slots.
    std::vector<std::string> vecErrors(std::max(vecLayers.size(), vecPlans.size()));
    RunParallel(vecLayers.size(), [&](size_t i) {
        vecLayers[i]->second =
            RenderSvgFile(vecLayers[i]->first, TILE_SIZE, TILE_SIZE, PictureTransform(), vecErrors[i]);
    });
    // Composing with an undrawn layer would give a wrong tile, so one failed layer ends the build
    // here. Past this loop all slots are empty again for the second pass.
    for (const std::string& strErr : vecErrors) {
        if (!strErr.empty()) {
            std::fprintf(stderr, "content: %s\n", strErr.c_str());
            return false;
        }
    }
    RunParallel(vecPlans.size(), [&](size_t i) {
        const Picture picture = ComposeTile(vecPlans[i], mapLayers);
        if (!WriteDdsArgb(strDataDir + "/" + vecPlans[i].strName + ".dds", TILE_SIZE, TILE_SIZE, picture.vecArgb)) {
            vecErrors[i] = vecPlans[i].strName + ": cannot be written";
        }
    });
    // A tile that cannot be written does not stop the others; each failure is reported and the
    // result is false.
    bool bOk = true;
    for (const std::string& strErr : vecErrors) {
        if (!strErr.empty()) {
            std::fprintf(stderr, "content: %s\n", strErr.c_str());
            bOk = false;
        }
    }
    return bOk;
}

} // namespace content
