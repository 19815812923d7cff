/*
 * Turns a stage source into a PNG timeline. RunViewStage compiles the text to event records,
 * RenderStageView draws them on a Cairo surface and copies its pixels into a Picture, and WritePng
 * encodes that. Layer 0 is replayed frame by frame in Layer0Spans, because a tile change follows
 * from speed and queue and has no record of its own; the other rows come straight from the
 * records, which must be in time order. A texture that cannot be loaded does not stop the drawing:
 * a tile becomes a grey block and a sprite is left out.
 */
#include "content/tool/stage_view.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>

#include "content/tool/source_text.h"
#include "content/tool/stage_compiler.h"
#include "framework/sprite_layout.h"

namespace content {

namespace {

// The rows are stacked from the header's constants, so the strips move together: overlays start at
// 40 + 64 + 8 = 112, music at 160, captions at 202, the map at 230, and the picture is 510 high. A
// caption or fade reaches down to 220 at most, which leaves a gap above the map.
const int VIEW_HEIGHT = VIEW_MAP_TOP + VIEW_MAP_HEIGHT + 40;
const int OVERLAY_TOP = VIEW_LAYER_TOP + VIEW_LAYER_HEIGHT + 8;
const int MUSIC_TOP = OVERLAY_TOP + 3 * 14 + 6;
const int CAPTION_TOP = MUSIC_TOP + 3 * 12 + 6;

// The picture of each spawn kind on the map.
struct KindLook {
    int nKind;
    const SpriteSheet* pSheet;
    const char* pszCell;
};
// Looked up by kind number, so the order is free. A kind with no entry, such as 22, gets no sprite
// on the map.
const KindLook KIND_LOOKS[] = {
    {1, &SHEET_ENEMY_00, "Apollo1_0"},
    {2, &SHEET_ENEMY_00, "Pocky1_0"},
    {3, &SHEET_ENEMY_00, "JerryBeans1_0"},
    {4, &SHEET_ENEMY_00, "Kuma1_0"},
    {5, &SHEET_ENEMY_00, "Pashel1_0"},
    {6, &SHEET_ENEMY_00, "Book1_0"},
    {7, &SHEET_ENEMY_00, "Book2_0"},
    {8, &SHEET_ENEMY_00, "Printer1_0"},
    {9, &SHEET_ENEMY_01, "Kakipi1_0"},
    {10, &SHEET_ENEMY_01, "FruitPunch0"},
    {11, &SHEET_ENEMY_01, "Applepie_0"},
    {12, &SHEET_ENEMY_00, "Tovek_L"},
    {13, &SHEET_BOSS_ALL, "bossostra_mid"},
    {14, &SHEET_BOSS_ALL, "bossostra"},
    {15, &SHEET_BOSS_ALL, "Pirrow"},
    {16, &SHEET_ENEMY_01, "Sandwich1_0"},
    {17, &SHEET_ENEMY_01, "Kestelpen1_0"},
    {18, &SHEET_ENEMY_02, "Takokurage1_0"},
    {19, &SHEET_ENEMY_02, "Umiushi1_0"},
    {20, &SHEET_BOSS_ALL, "Pirrow"},
    {21, &SHEET_BOSS_ALL, "SmallBreska"},
    {23, &SHEET_BOSS_ALL, "Breska"},
    {24, &SHEET_BOSS_ALL, "Kurune_Silhouette"},
    {25, &SHEET_BOSS_ALL, "Kurune"},
    {26, &SHEET_BOSS_ALL, "Meripo"},
    {27, &SHEET_BOSS_ALL, "Dorsel_Stand"},
    {28, &SHEET_ENEMY_00, "Gorim0"},
};

// Must agree with the kinds that stop the stage clock: these get the large sprite and the red
// line.
bool IsBossKind(int32_t nKind)
{
    return nKind == 13 || nKind == 14 || nKind == 15 || nKind == 20 || nKind == 21 || (nKind >= 23 && nKind <= 27);
}

// Event parameters are 32-bit integers, and a speed is stored in one as the bits of a float.
// Copying the bytes keeps those bits, where a cast would convert the number.
float BitsFloat(int32_t n)
{
    float f;
    std::memcpy(&f, &n, 4);
    return f;
}

// A texture file as a Cairo surface (premultiplied), or null.
cairo_surface_t* LoadDds(const std::string& strFile)
{
    FILE* fp = std::fopen(strFile.c_str(), "rb");
    if (!fp) {
        return nullptr;
    }
    // A DDS file starts with a 4-byte magic and a 124-byte header, with the height at byte 12 and
    // the width at byte 16. The pixels are then read as 32-bit words with alpha in the top byte;
    // the pixel format field is not looked at.
    uint8_t header[128];
    uint32_t w = 0, h = 0;
    cairo_surface_t* pSurface = nullptr;
    if (std::fread(header, 1, 128, fp) == 128 && std::memcmp(header, "DDS ", 4) == 0) {
        std::memcpy(&h, header + 12, 4);
        std::memcpy(&w, header + 16, 4);
        std::vector<uint32_t> vec((size_t)w * h);
        if (w <= 4096 && h <= 4096 && std::fread(vec.data(), 4, vec.size(), fp) == vec.size()) {
            pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)w, (int)h);
            uint32_t* pOut = (uint32_t*)cairo_image_surface_get_data(pSurface);
            // Cairo gives the stride in bytes, while pOut steps in whole pixels.
            const int nStride = cairo_image_surface_get_stride(pSurface) / 4;
            for (uint32_t y = 0; y < h; ++y) {
                for (uint32_t x = 0; x < w; ++x) {
                    const uint32_t p = vec[(size_t)y * w + x], a = p >> 24;
                    // Cairo's ARGB32 wants each colour already multiplied by alpha. Adding 127
                    // rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
                    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
                    pOut[y * nStride + x] =
                        (a << 24) | (m((p >> 16) & 255) << 16) | (m((p >> 8) & 255) << 8) | m(p & 255);
                }
            }
            // Cairo must be told that the pixels were written behind its back, or it may go on
            // using what it had cached.
            cairo_surface_mark_dirty(pSurface);
        }
    }
    std::fclose(fp);
    return pSurface;
}

// Draws in the current source colour, with y as the baseline of the text, not its top.
void Text(cairo_t* cr, double x, double y, const std::string& s, double fSize = 10)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, fSize);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

void VerticalLine(cairo_t* cr, double x, double y0, double y1, double r, double g, double b, double w = 1)
{
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, w);
    // Cairo centres a stroke on its path, so the half pixel makes a line of width 1 fill exactly
    // column x instead of blurring over two. The colour set here stays current, which is why
    // callers set their own again before a label.
    cairo_move_to(cr, x + 0.5, y0);
    cairo_line_to(cr, x + 0.5, y1);
    cairo_stroke(cr);
}

} // namespace

// Replays the layer one frame at a time up to the last record. With 66, 67 and 68 queued at frame
// 0 and speed 1.0, the scroll reaches 512 at the end of frame 511, so the spans start at frames 0,
// 512 and 1024, provided the table runs that long. No records give no spans.
std::vector<TileSpan> Layer0Spans(const std::vector<StageEventRecord>& vecRecords)
{
    std::vector<TileSpan> vecSpans;
    if (vecRecords.empty()) {
        return vecSpans;
    }
    const uint32_t nEnd = vecRecords.back().nTime;
    std::deque<int32_t> queue;
    float fSpeed = 1.0f, fScroll = 0.0f;
    size_t nNext = 0;
    int32_t nShown = -1;
    for (uint32_t t = 0; t <= nEnd; ++t) {
        // Records due at this frame act before the front tile is looked at, so a tile queued on an
        // empty layer shows in the same frame.
        for (; nNext < vecRecords.size() && vecRecords[nNext].nTime <= t; ++nNext) {
            const StageEventRecord& r = vecRecords[nNext];
            // For the background records handled below, parameter 0 is the layer; other record
            // types that pass with a 0 here match no branch.
            if (r.anParam[0] != 0) {
                continue;
            }
            // A speed of NaN would make the scroll NaN, every comparison with 512 would fail and
            // no tile would drop again, so a speed that is not finite is ignored and the old one
            // kept.
            if (r.nType == STAGE_EVENT_BG_TILE) {
                queue.push_back(r.anParam[1]);
            } else if (r.nType == STAGE_EVENT_BG_SPEED && std::isfinite(BitsFloat(r.anParam[5]))) {
                fSpeed = BitsFloat(r.anParam[5]);
            } else if (r.nType == STAGE_EVENT_BG_FIXED_TEXTURE && r.anParam[1] == 0) {
                queue.clear();
            }
        }
        // Compared by slot, so the same tile queued twice in a row continues one span. After the
        // queue is cleared nShown keeps its value, and queueing that same slot again opens no new
        // span either.
        if (!queue.empty() && queue.front() != nShown) {
            nShown = queue.front();
            vecSpans.push_back({t, nShown});
        }
        // The front tile drops at each boundary while another waits; the last one repeats.
        fScroll += fSpeed;
        // The remainder is carried over so that speeds that do not divide 512 keep their timing.
        // At most one tile drops per frame.
        if (fScroll >= 512.0f) {
            fScroll -= 512.0f;
            if (queue.size() > 1) {
                queue.pop_front();
            }
        }
    }
    return vecSpans;
}

Picture RenderStageView(const std::vector<StageEventRecord>& vecRecords, int nStage, const std::string& strDataRoot,
                        const std::string& strTitle)
{
    const uint32_t nEnd = vecRecords.empty() ? 0 : vecRecords.back().nTime;
    // The extra 60 pixels leave room for labels at the last record. An end at frame 3600 gives 90
    // + 450 + 60 = 600 columns.
    const int nWidth = ViewColumn(nEnd) + 60;
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, nWidth, VIEW_HEIGHT);
    cairo_t* cr = cairo_create(pSurface);
    cairo_set_source_rgb(cr, 0.12, 0.13, 0.16);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    Text(cr, 6, 14, strTitle, 12);
    // The seconds ruler.
    for (uint32_t s = 0; s * 60 <= nEnd; ++s) {
        const int x = ViewColumn(s * 60);
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.65);
        cairo_rectangle(cr, x, 24, 1, s % 10 == 0 ? 12 : 5);
        cairo_fill(cr);
        if (s % 10 == 0) {
            Text(cr, x + 2, 34, std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60), 9);
        }
    }
    const struct {
        int nTop;
        const char* pszLabel;
    } LABELS[] = {{VIEW_LAYER_TOP + 36, "layer 0"},
                  {OVERLAY_TOP + 11, "layers 1-3"},
                  {MUSIC_TOP + 10, "music 0-2"},
                  {CAPTION_TOP + 12, "captions"},
                  {VIEW_MAP_TOP + 12, "spawns (x)"}};
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
    for (const auto& l : LABELS) {
        Text(cr, 6, l.nTop, l.pszLabel, 10);
    }
    // Layer 0: the tile in view, a thumbnail per span.
    const std::vector<TileSpan> vecSpans = Layer0Spans(vecRecords);
    std::map<int32_t, cairo_surface_t*> mapTiles;
    for (size_t i = 0; i < vecSpans.size(); ++i) {
        const int x0 = ViewColumn(vecSpans[i].nStart);
        const int x1 = i + 1 < vecSpans.size() ? ViewColumn(vecSpans[i + 1].nStart) : ViewColumn(nEnd);
        // A reference into the map, so a loaded tile is kept for later spans of the same slot. A
        // failed load leaves null there and is tried again at the next span.
        cairo_surface_t*& pTile = mapTiles[vecSpans[i].nSlot];
        if (!pTile) {
            char szFile[64];
            // Files are numbered from 0 while the slots start at 66, so slot 68 in stage 1 is
            // stage1_0_02.dds.
            std::snprintf(szFile, sizeof(szFile), "/data/stage%d_0_%02d.dds", nStage, vecSpans[i].nSlot - 66);
            pTile = LoadDds(strDataRoot + szFile);
        }
        // The clip cuts the last thumbnail at the end of the span. It has to be undone by the
        // restore, or all later drawing would be confined to this strip.
        cairo_save(cr);
        cairo_rectangle(cr, x0, VIEW_LAYER_TOP, std::max(1, x1 - x0), VIEW_LAYER_HEIGHT);
        cairo_clip(cr);
        if (pTile) {
            // A 512-pixel tile shrinks to 64, which is also the width of 512 frames, so at speed
            // 1.0 one thumbnail stands for one pass of the tile. At other speeds the repeats only
            // fill the span.
            for (int x = x0; x < x1; x += VIEW_LAYER_HEIGHT) {
                cairo_save(cr);
                cairo_translate(cr, x, VIEW_LAYER_TOP);
                cairo_scale(cr, VIEW_LAYER_HEIGHT / 512.0, VIEW_LAYER_HEIGHT / 512.0);
                cairo_set_source_surface(cr, pTile, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        } else {
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.35);
            cairo_paint(cr);
        }
        cairo_restore(cr);
        // Tile changes in yellow, with the slot.
        VerticalLine(cr, x0, VIEW_LAYER_TOP, VIEW_LAYER_TOP + VIEW_LAYER_HEIGHT, 1.0, 0.85, 0.1, 2);
        cairo_set_source_rgb(cr, 1.0, 0.9, 0.3);
        Text(cr, x0 + 3, VIEW_LAYER_TOP + 11, std::to_string(vecSpans[i].nSlot), 9);
    }
    // Overlays and music as bars between their on and off records.
    uint32_t anShown[4] = {0, 0, 0, 0}, anPlaying[3] = {0, 0, 0};
    bool abShown[4] = {false, false, false, false}, abPlaying[3] = {false, false, false};
    int32_t anFixed[4] = {0, 0, 0, 0};
    // The label takes the slot that anFixed holds when the bar is drawn, not when the layer was
    // switched on.
    auto overlayBar = [&](int nLayer, uint32_t nFrom, uint32_t nTo) {
        cairo_set_source_rgb(cr, 0.35, 0.6, 0.9);
        cairo_rectangle(cr, ViewColumn(nFrom), OVERLAY_TOP + (nLayer - 1) * 14, ViewColumn(nTo) - ViewColumn(nFrom),
                        11);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
        Text(cr, ViewColumn(nFrom) + 3, OVERLAY_TOP + (nLayer - 1) * 14 + 9,
             "layer " + std::to_string(nLayer) + ": slot " + std::to_string(anFixed[nLayer]), 8);
    };
    auto musicBar = [&](int nChannel, uint32_t nFrom, uint32_t nTo) {
        const double COLOURS[3][3] = {{0.4, 0.8, 0.4}, {0.9, 0.4, 0.4}, {0.9, 0.8, 0.3}};
        cairo_set_source_rgb(cr, COLOURS[nChannel][0], COLOURS[nChannel][1], COLOURS[nChannel][2]);
        cairo_rectangle(cr, ViewColumn(nFrom), MUSIC_TOP + nChannel * 12, ViewColumn(nTo) - ViewColumn(nFrom), 9);
        cairo_fill(cr);
    };
    // Keyed by file name, so kinds that share a sheet load it once.
    std::map<std::string, cairo_surface_t*> mapSheets;
    for (const StageEventRecord& r : vecRecords) {
        const int32_t* a = r.anParam;
        const int x = ViewColumn(r.nTime);
        if (r.nType == STAGE_EVENT_BG_FIXED_TEXTURE && a[0] >= 1 && a[0] <= 3) {
            anFixed[a[0]] = a[1] != 0 ? a[2] : 0;
        } else if (r.nType == STAGE_EVENT_BG_VISIBLE && a[0] >= 1 && a[0] <= 3) {
            // A second "on" while the layer is shown is ignored, so the bar keeps its first start;
            // an "off" for a hidden layer draws nothing. Music channels below follow the same
            // rule.
            if (a[1] != 0 && !abShown[a[0]]) {
                abShown[a[0]] = true;
                anShown[a[0]] = r.nTime;
            } else if (a[1] == 0 && abShown[a[0]]) {
                abShown[a[0]] = false;
                overlayBar(a[0], anShown[a[0]], r.nTime);
            }
        } else if (r.nType == STAGE_EVENT_MUSIC && a[1] >= 0 && a[1] <= 2) {
            if (a[0] == 0 && !abPlaying[a[1]]) {
                abPlaying[a[1]] = true;
                anPlaying[a[1]] = r.nTime;
            } else if (a[0] == 1 && abPlaying[a[1]]) {
                abPlaying[a[1]] = false;
                musicBar(a[1], anPlaying[a[1]], r.nTime);
            }
        } else if ((r.nType >= STAGE_EVENT_STAGE1 && r.nType <= STAGE_EVENT_STAGE_CLEAR) ||
                   r.nType == STAGE_EVENT_EXTRA_STAGE) {
            // Indexed by distance from STAGE_EVENT_STAGE1, so the order must match the seven
            // consecutive types that end at STAGE_EVENT_STAGE_CLEAR. The extra stage lies outside
            // that run and is named separately.
            static const char* const NAMES[] = {"STAGE 1", "STAGE 2", "STAGE 3",    "STAGE 4",
                                                "STAGE 5", "WARNING", "STAGE CLEAR"};
            cairo_set_source_rgb(cr, 1.0, 0.45, 0.7);
            cairo_rectangle(cr, x, CAPTION_TOP, 2, 16);
            cairo_fill(cr);
            Text(cr, x + 4, CAPTION_TOP + 12,
                 r.nType == STAGE_EVENT_EXTRA_STAGE ? "Extra STAGE" : NAMES[r.nType - STAGE_EVENT_STAGE1], 9);
        } else if (r.nType == STAGE_EVENT_FADE || r.nType == STAGE_EVENT_FADE2) {
            cairo_set_source_rgba(cr, 0.8, 0.8, 0.8, 0.5);
            // Parameter 2 is the length in frames: 120 frames make a slope 15 pixels wide, and a
            // very short fade still gets one. Parameter 0 picks the direction, falling for 1 and
            // rising otherwise.
            const double w = std::max(1, a[2] / VIEW_FRAMES_PER_PIXEL);
            cairo_move_to(cr, x, CAPTION_TOP + (a[0] == 1 ? 2 : 18));
            cairo_line_to(cr, x + w, CAPTION_TOP + (a[0] == 1 ? 18 : 2));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        } else if (r.nType == STAGE_EVENT_SPAWN) {
            const KindLook* pLook = nullptr;
            for (const KindLook& look : KIND_LOOKS) {
                if (look.nKind == a[0]) {
                    pLook = &look;
                }
            }
            // The 480 units of field x run down the 240 rows of the map, so x 96 lands at 230 + 48
            // = 278. Spawns outside the field are pinned to the edge: x -24 is drawn at 230.
            const double y = VIEW_MAP_TOP + std::clamp(a[1], 0, 480) * VIEW_MAP_HEIGHT / 480.0;
            const bool bBoss = IsBossKind(a[0]);
            const double fSize = bBoss ? 40 : 16;
            if (pLook) {
                cairo_surface_t*& pSheet = mapSheets[pLook->pSheet->pszFile];
                if (!pSheet) {
                    pSheet = LoadDds(strDataRoot + "/" + pLook->pSheet->pszFile);
                }
                const SpriteCell* pCell = FindSpriteCell(*pLook->pSheet, pLook->pszCell);
                if (pSheet && pCell) {
                    // Scaling by the longer side keeps the proportions and fits the sprite in the
                    // box. A 64 by 32 cell in a box of 16 becomes 16 by 8, lying against the top
                    // of the box.
                    const double s = fSize / std::max(pCell->nWidth, pCell->nHeight);
                    cairo_save(cr);
                    cairo_translate(cr, x - fSize / 2, y - fSize / 2);
                    cairo_scale(cr, s, s);
                    cairo_rectangle(cr, 0, 0, pCell->nWidth, pCell->nHeight);
                    cairo_clip(cr);
                    // Shifting the sheet by the cell's position brings the cell to the origin, and
                    // the clip keeps its neighbours on the sheet out.
                    cairo_set_source_surface(cr, pSheet, -pCell->nX, -pCell->nY);
                    cairo_paint(cr);
                    cairo_restore(cr);
                }
            }
            if (bBoss) {
                VerticalLine(cr, x, 24, VIEW_MAP_TOP + VIEW_MAP_HEIGHT + 30, 1.0, 0.2, 0.2, 2);
                cairo_set_source_rgb(cr, 1.0, 0.4, 0.4);
                Text(cr, x + 4, VIEW_MAP_TOP + VIEW_MAP_HEIGHT + 26, "clock stops here", 10);
            }
        } else if (r.nType == STAGE_EVENT_END) {
            VerticalLine(cr, x, 24, VIEW_HEIGHT, 1.0, 1.0, 1.0, 2);
            cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
            Text(cr, x + 4, VIEW_HEIGHT - 6, "END", 11);
        }
    }
    // Whatever is still on when the table ends has had no off record to draw its bar, so it is
    // drawn here up to the last frame.
    for (int i = 1; i <= 3; ++i) {
        if (abShown[i]) {
            overlayBar(i, anShown[i], nEnd);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (abPlaying[i]) {
            musicBar(i, anPlaying[i], nEnd);
        }
    }
    for (auto& [n, p] : mapTiles) {
        if (p) {
            cairo_surface_destroy(p);
        }
    }
    for (auto& [s, p] : mapSheets) {
        if (p) {
            cairo_surface_destroy(p);
        }
    }
    cairo_destroy(cr);
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(pSurface);
    Picture picture;
    picture.nWidth = (uint32_t)nWidth;
    picture.nHeight = VIEW_HEIGHT;
    picture.vecArgb.resize((size_t)nWidth * VIEW_HEIGHT);
    const uint8_t* pData = cairo_image_surface_get_data(pSurface);
    const int nStride = cairo_image_surface_get_stride(pSurface);
    for (int y = 0; y < VIEW_HEIGHT; ++y) {
        // Copied row by row because Cairo chooses the stride, while the Picture holds its rows
        // without padding.
        std::memcpy(&picture.vecArgb[(size_t)y * nWidth], pData + (size_t)y * nStride, (size_t)nWidth * 4);
    }
    cairo_surface_destroy(pSurface);
    return picture;
}

bool WritePng(const Picture& picture, const std::string& strFile)
{
    // Cairo wants a writable buffer, so it gets a copy. The surface only borrows that memory, and
    // it is destroyed before the vector goes out of scope.
    std::vector<uint32_t> vec = picture.vecArgb;
    cairo_surface_t* pSurface =
        cairo_image_surface_create_for_data((unsigned char*)vec.data(), CAIRO_FORMAT_ARGB32, (int)picture.nWidth,
                                            (int)picture.nHeight, (int)picture.nWidth * 4);
    const bool bOk = cairo_surface_write_to_png(pSurface, strFile.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pSurface);
    return bOk;
}

// Returns 0 on success, 1 when reading, compiling or writing fails, and 2 for wrong arguments.
// Arguments start at index 2, after the subcommand; of several bare ones the last is the source.
int RunViewStage(int argc, char** argv)
{
    std::string strSource, strData, strOut;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            strData = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            strOut = argv[++i];
        } else {
            strSource = argv[i];
        }
    }
    if (strSource.empty() || strData.empty() || strOut.empty()) {
        std::fprintf(stderr, "usage: %s view-stage <stage source> --data <data folder> --out <png>\n", argv[0]);
        return 2;
    }
    const int nStage = StageNumberOfFile(strSource);
    std::string strText;
    if (!ReadTextFile(strSource, strText)) {
        std::fprintf(stderr, "content: %s: cannot be read\n", strSource.c_str());
        return 1;
    }
    CompiledStage stage;
    SourceError error;
    if (!CompileStage(strSource, strText, nStage, stage, error)) {
        std::fprintf(stderr, "content: %s\n", error.Text().c_str());
        return 1;
    }
    // The renderer adds data/ to the root itself, so it needs the parent of the given folder:
    // build/data gives build, and a plain data has an empty parent, which becomes the current
    // folder.
    const std::string strRoot = std::filesystem::path(strData).parent_path().string();
    const Picture picture = RenderStageView(stage.vecRecords, nStage, strRoot.empty() ? "." : strRoot,
                                            std::filesystem::path(strSource).filename().string());
    if (!WritePng(picture, strOut)) {
        std::fprintf(stderr, "content: cannot write %s\n", strOut.c_str());
        return 1;
    }
    return 0;
}

} // namespace content
