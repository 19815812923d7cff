// The pictures as the game reads them: every cell painted and nothing outside, hard
// sprites with binary alpha, readable bullets, seamless wraps and tiles of a muted stage.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/tool/sheet_render.h"
#include "content/tool/tile_render.h"
#include "flow/stage_desc.h"
#include "framework/sprite_layout.h"

namespace {

const std::string CONTENT = VANTOR_CONTENT_DIR;

// Rows follow each other from the top without padding, one 32-bit value per texel with alpha in
// the highest byte. At does no range check.
struct Texels {
    uint32_t nWidth = 0, nHeight = 0;
    std::vector<uint32_t> vecArgb;
    uint32_t At(uint32_t x, uint32_t y) const { return vecArgb[(size_t)y * nWidth + x]; }
};

// Expects uncompressed 32-bit texels straight after the 128-byte header and reads only the top
// level. When it returns false, texels may be partly filled and must not be used.
bool ReadDds(const std::string& strFile, Texels& texels)
{
    FILE* fp = std::fopen(strFile.c_str(), "rb");
    if (!fp) {
        return false;
    }
    uint8_t header[128];
    bool bOk = std::fread(header, 1, 128, fp) == 128 && std::memcmp(header, "DDS ", 4) == 0;
    if (bOk) {
        // In a DDS header the height comes before the width.
        std::memcpy(&texels.nHeight, header + 12, 4);
        std::memcpy(&texels.nWidth, header + 16, 4);
        texels.vecArgb.resize((size_t)texels.nWidth * texels.nHeight);
        // A file shorter than its header promises gives a smaller count and is refused.
        bOk = std::fread(texels.vecArgb.data(), 4, texels.vecArgb.size(), fp) == texels.vecArgb.size();
    }
    std::fclose(fp);
    return bOk;
}

// A picture that fails a check is kept for a look, beside the test's working folder.
void KeepAsPng(const Texels& texels, const std::string& strName)
{
    // Cairo's ARGB32 wants colours already multiplied by alpha, while the texels hold them
    // unmultiplied.
    std::vector<uint32_t> vecPremultiplied(texels.vecArgb.size());
    for (size_t i = 0; i < texels.vecArgb.size(); ++i) {
        const uint32_t p = texels.vecArgb[i], a = p >> 24;
        // Adding 127 rounds to the nearest value: colour 3 at alpha 128 gives (384 + 127) / 255 =
        // 2, where plain division would give 1.
        auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
        vecPremultiplied[i] = (a << 24) | (m((p >> 16) & 255) << 16) | (m((p >> 8) & 255) << 8) | m(p & 255);
    }
    // The surface uses the vector's memory without copying it, so the vector must outlive the
    // surface.
    cairo_surface_t* pSurface =
        cairo_image_surface_create_for_data((unsigned char*)vecPremultiplied.data(), CAIRO_FORMAT_ARGB32,
                                            (int)texels.nWidth, (int)texels.nHeight, (int)texels.nWidth * 4);
    const std::string strPng = "failed_" + strName + ".png";
    cairo_surface_write_to_png(pSurface, strPng.c_str());
    cairo_surface_destroy(pSurface);
    // Puts the file name into the test's output. It counts as a failure itself, so call this only
    // for a picture that has already failed.
    ADD_FAILURE() << "written " << strPng;
}

// Brightness from 0 for black to 1 for white, weighted by how strongly the eye sees each colour.
// Alpha is ignored, so callers check it themselves.
double Luma(uint32_t p) { return (0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255)) / 255.0; }

// 11 is the length of the prefix; the text after it, as in EnemyBullet24t, does not matter.
bool IsBullet(const std::string& strCell) { return strCell.compare(0, 11, "EnemyBullet") == 0; }

TEST(SheetArtTest, EveryCellPaintedNothingOutsideHardOnesBinaryBulletsReadable)
{
    for (size_t s = 0; s < SPRITE_SHEET_COUNT; ++s) {
        const SpriteSheet& sheet = *SPRITE_SHEETS[s];
        SCOPED_TRACE(sheet.pszFile);
        Texels texels;
        ASSERT_TRUE(ReadDds(sheet.pszFile, texels));
        content::SheetPlan plan;
        std::string strError;
        ASSERT_TRUE(content::PlanSheet(sheet, CONTENT + "/art", plan, strError)) << strError;
        // One flag per texel, set for every cell, so that paint left outside all of them can be
        // found afterwards.
        std::vector<uint8_t> vecInside(texels.vecArgb.size(), 0);
        // The count covers the whole test, so it is taken anew for each sheet. Otherwise one bad
        // sheet would make every later one be written out too.
        const size_t nFailuresBefore =
            testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        for (const content::SheetPlan::Cell& planned : plan.vecCells) {
            const SpriteCell& cell = *planned.pCell;
            SCOPED_TRACE(cell.pszName);
            // Such a picture owns the entire sheet: no texel can be stray, and the checks on
            // single cells do not apply.
            if (planned.bWholeSheet) {
                std::fill(vecInside.begin(), vecInside.end(), 1);
                continue;
            }
            // The area belongs to a cell, so it is not stray, but it does not have to be painted.
            if (planned.eAlpha == content::CELL_EMPTY) {
                for (uint32_t y = cell.nY; y < cell.nY + cell.nHeight; ++y) {
                    for (uint32_t x = cell.nX; x < cell.nX + cell.nWidth; ++x) {
                        vecInside[(size_t)y * texels.nWidth + x] = 1;
                    }
                }
                continue;
            }
            // nSoftEdge counts alpha from 1 to 254, which a hard cell may not have.
            size_t nPainted = 0, nSoftEdge = 0;
            bool bBright = false, bDark = false;
            // Alpha summed over the upper and lower half. With an odd height the middle row goes
            // to the lower half: of 5 rows, 2 are upper and 3 lower.
            double fTop = 0, fBottom = 0;
            for (uint32_t y = cell.nY; y < cell.nY + cell.nHeight; ++y) {
                for (uint32_t x = cell.nX; x < cell.nX + cell.nWidth; ++x) {
                    vecInside[(size_t)y * texels.nWidth + x] = 1;
                    const uint32_t p = texels.At(x, y), a = p >> 24;
                    nPainted += a != 0;
                    nSoftEdge += a != 0 && a != 255;
                    // Only fully opaque texels count as bright or dark, since a translucent one
                    // would mix with whatever is behind it. For greys the dark limit lies at 63,
                    // as 63 / 255 is 0.247 and 64 / 255 is 0.251.
                    bBright = bBright || (a == 255 && Luma(p) >= 0.8);
                    bDark = bDark || (a == 255 && Luma(p) <= 0.25);
                    (y < cell.nY + cell.nHeight / 2 ? fTop : fBottom) += a;
                }
            }
            EXPECT_GT(nPainted, 0u);
            if (planned.eAlpha == content::CELL_HARD) {
                EXPECT_EQ(nSoftEdge, 0u) << "alpha other than 0 or 255";
            }
            if (IsBullet(cell.pszName)) {
                EXPECT_TRUE(bBright && bDark) << "a bullet needs a bright core and a dark rim";
            }
            if (std::strcmp(cell.pszName, "EnemyBullet24t") == 0) {
                EXPECT_GT(fBottom, fTop) << "the needle's head is at its bottom";
            }
        }
        size_t nStray = 0;
        for (size_t i = 0; i < texels.vecArgb.size(); ++i) {
            // Only alpha decides; colour left under alpha 0 is invisible and passes.
            nStray += !vecInside[i] && (texels.vecArgb[i] >> 24) != 0;
        }
        EXPECT_EQ(nStray, 0u) << "pixels outside every cell";
        if (testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > nFailuresBefore) {
            KeepAsPng(texels, content::SheetFolderName(sheet));
        }
    }
}

// Sums the differences of all four channels and averages them over the row: two rows that differ
// by 2 in every channel give 8. Row yb of b must be at least as wide as a.
double RowDifference(const Texels& a, uint32_t ya, const Texels& b, uint32_t yb)
{
    double fSum = 0;
    for (uint32_t x = 0; x < a.nWidth; ++x) {
        const uint32_t p = a.At(x, ya), q = b.At(x, yb);
        for (int nShift : {0, 8, 16, 24}) {
            // Cast to int before subtracting, as an unsigned difference below zero would wrap to a
            // huge value.
            fSum += std::abs((int)((p >> nShift) & 255) - (int)((q >> nShift) & 255));
        }
    }
    return fSum / a.nWidth;
}

// The mean difference between neighbouring rows inside the pictures.
double InnerRowDifference(const std::vector<Texels>& vecPictures)
{
    // Serves as the yardstick for seams: a joint may differ somewhat more than ordinary
    // neighbouring rows do. Needs at least one picture of two rows, or the division has no pairs
    // to average.
    double fSum = 0;
    int nCount = 0;
    for (const Texels& t : vecPictures) {
        for (uint32_t y = 0; y + 1 < t.nHeight; ++y) {
            fSum += RowDifference(t, y, t, y + 1);
            ++nCount;
        }
    }
    return fSum / nCount;
}

// Swaps rows and columns, so the row comparison can also test the left and right edges.
Texels Transposed(const Texels& t)
{
    Texels out{t.nHeight, t.nWidth, std::vector<uint32_t>(t.vecArgb.size())};
    for (uint32_t y = 0; y < t.nHeight; ++y) {
        for (uint32_t x = 0; x < t.nWidth; ++x) {
            // A row of the result is t.nHeight long, so the old column x becomes the row that
            // starts at x * t.nHeight.
            out.vecArgb[(size_t)x * t.nHeight + y] = t.At(x, y);
        }
    }
    return out;
}

TEST(SheetArtTest, TitleBackgroundWrapsSeamlesslyBothWays)
{
    Texels bg;
    ASSERT_TRUE(ReadDds("data/menu0.dds", bg));
    // The first pass joins the bottom edge to the top, the second the right edge to the left.
    for (const Texels& t : {bg, Transposed(bg)}) {
        const double fInner = InnerRowDifference({t});
        EXPECT_LE(RowDifference(t, t.nHeight - 1, t, 0), 1.5 * fInner);
    }
}

TEST(SheetArtTest, StageTilesAreOpaqueMutedAndShareOneSeam)
{
    for (DWORD n = 1; n <= STAGE_COUNT; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        const StageDesc desc = STAGE_TABLE(n);
        std::vector<Texels> vecTiles(desc.vecTiles.size());
        for (size_t i = 0; i < vecTiles.size(); ++i) {
            ASSERT_TRUE(ReadDds(desc.vecTiles[i], vecTiles[i])) << desc.vecTiles[i];
            double fLuma = 0;
            bool bOpaque = true;
            for (uint32_t p : vecTiles[i].vecArgb) {
                fLuma += Luma(p);
                bOpaque = bOpaque && (p >> 24) == 255;
            }
            // The mean brightness over the whole tile, so small bright or dark details are still
            // allowed.
            fLuma /= vecTiles[i].vecArgb.size();
            EXPECT_TRUE(bOpaque) << desc.vecTiles[i];
            EXPECT_GE(fLuma, 0.15) << desc.vecTiles[i];
            EXPECT_LE(fLuma, 0.55) << desc.vecTiles[i];
        }
        // The next tile is drawn above the current one: its last row meets the current first.
        const double fInner = InnerRowDifference(vecTiles);
        for (const Texels& current : vecTiles) {
            // Takes every ordered pair, a tile with itself included, so the tiles may follow one
            // another in any sequence. Three tiles make nine comparisons.
            for (const Texels& next : vecTiles) {
                // 511 is the last row of a picture 512 high.
                EXPECT_LE(RowDifference(next, 511, current, 0), 1.5 * fInner);
            }
        }
        // A layer is compared only with itself, as it repeats alone; it need not be opaque or
        // muted like the tiles.
        for (const std::string& strLayer : {desc.strLayer63, desc.strLayer64, desc.strLayer65}) {
            if (strLayer.empty()) {
                continue;
            }
            Texels layer;
            ASSERT_TRUE(ReadDds(strLayer, layer)) << strLayer;
            EXPECT_LE(RowDifference(layer, 511, layer, 0), 1.5 * InnerRowDifference({layer}) + 1e-9) << strLayer;
        }
    }
}

TEST(SheetArtTest, ToolNamesACellWithoutAPictureAndAPictureWithoutACell)
{
    const std::string strDir = testing::TempDir() + "/art_check";
    // Files left by an earlier run, such as a finished set of pictures, would hide the error
    // expected first.
    std::filesystem::remove_all(strDir);
    std::filesystem::create_directories(strDir + "/player");
    FILE* fp = std::fopen((strDir + "/player/sheet.txt").c_str(), "w");
    std::fputs("alpha hard\n", fp);
    // Closing writes out the buffered text, which PlanSheet reads from disk.
    std::fclose(fp);
    const char* SVG =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\"><rect width=\"4\" height=\"4\"/></svg>";
    // Leaves out Player1_hitmark on purpose, so the first plan has a cell without a picture.
    for (const char* pszName : {"Player1_0", "Player1_1", "Player1_2"}) {
        fp = std::fopen((strDir + "/player/" + pszName + ".svg").c_str(), "w");
        std::fputs(SVG, fp);
        std::fclose(fp);
    }
    content::SheetPlan plan;
    std::string strError;
    EXPECT_FALSE(content::PlanSheet(SHEET_PLAYER, strDir, plan, strError));
    EXPECT_NE(strError.find("Player1_hitmark of data/player.dds has no picture"), std::string::npos) << strError;
    // Fills that gap and adds one picture too many, so the next plan gets past the first error and
    // meets the other.
    for (const char* pszName : {"Player1_hitmark", "Player9"}) {
        fp = std::fopen((strDir + "/player/" + pszName + ".svg").c_str(), "w");
        std::fputs(SVG, fp);
        std::fclose(fp);
    }
    EXPECT_FALSE(content::PlanSheet(SHEET_PLAYER, strDir, plan, strError));
    EXPECT_NE(strError.find("Player9.svg: a picture without a cell"), std::string::npos) << strError;
    std::filesystem::remove(strDir + "/player/Player9.svg");
    // With the extra picture gone, the same folder is accepted, which shows that the two errors
    // came from those files alone.
    EXPECT_TRUE(content::PlanSheet(SHEET_PLAYER, strDir, plan, strError)) << strError;
}

} // namespace
