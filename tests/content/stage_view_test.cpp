/*
 * Renders compiled stage scripts to a picture and checks single pixels at the columns of known
 * frames, then draws the six stage files twice each to compare the results and count their
 * colours. Both tests go from source text through CompileOrFail to records, and from the records
 * to RenderStageView.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/tool/stage_compiler.h"
#include "content/tool/stage_view.h"

namespace {

const std::string CONTENT = VANTOR_CONTENT_DIR;

// A fatal assertion needs a void function, so a refusal is only recorded here and the test goes on
// with the stage as the compiler left it.
content::CompiledStage CompileOrFail(const std::string& strText, int nStage)
{
    content::CompiledStage stage;
    content::SourceError error;
    EXPECT_TRUE(content::CompileStage("view.txt", strText, nStage, stage, error)) << error.Text();
    return stage;
}

// Pixels lie row by row: in a picture 100 wide, x 3 and y 2 is element 203. The mask drops the top
// byte, so alpha plays no part in the comparisons.
uint32_t At(const content::Picture& p, int x, int y) { return p.vecArgb[(size_t)y * p.nWidth + x] & 0xFFFFFF; }

TEST(StageViewTest, MarksTheBossATileChangeAndEndAtTheirTimesColumns)
{
    // At speed 4 a tile passes in 128 frames: 66 drops for 67 at frame 128.
    const content::CompiledStage stage =
        CompileOrFail("0 layer 0 queue 66 67 ; speed 4 ; show\n400 spawn smallostra 240 -32\n880 end\n", 1);
    const std::vector<content::TileSpan> vecSpans = content::Layer0Spans(stage.vecRecords);
    ASSERT_EQ(vecSpans.size(), 2u);
    EXPECT_EQ(vecSpans[1].nStart, 128u);
    EXPECT_EQ(vecSpans[1].nSlot, 67);
    const content::Picture view = content::RenderStageView(stage.vecRecords, 1, ".", "view.txt");
    const int nMapMiddle = content::VIEW_MAP_TOP + content::VIEW_MAP_HEIGHT - 4;
    const int nStrip = content::VIEW_LAYER_TOP + content::VIEW_LAYER_HEIGHT - 2;
    EXPECT_EQ(At(view, content::ViewColumn(400), nMapMiddle), 0xFF3333u)
        << std::hex << At(view, content::ViewColumn(400), nMapMiddle);
    EXPECT_EQ(At(view, content::ViewColumn(128), nStrip), 0xFFD919u);
    EXPECT_EQ(At(view, content::ViewColumn(880), nMapMiddle), 0xFFFFFFu);
    // Nothing of the kind a column before each.
    EXPECT_NE(At(view, content::ViewColumn(400) - 2, nMapMiddle), 0xFF3333u);
    EXPECT_NE(At(view, content::ViewColumn(128) - 2, nStrip), 0xFFD919u);
}

TEST(StageViewTest, EachStagesPictureIsDrawnTheSameEveryTimeAndIsNotBlank)
{
    for (int n = 1; n <= 6; ++n) {
        std::string strText;
        ASSERT_TRUE(content::ReadTextFile(CONTENT + "/stages/stage" + std::to_string(n) + ".txt", strText));
        const content::CompiledStage stage = CompileOrFail(strText, n);
        const content::Picture a = content::RenderStageView(stage.vecRecords, n, ".", "stage");
        const content::Picture b = content::RenderStageView(stage.vecRecords, n, ".", "stage");
        EXPECT_EQ(a.vecArgb, b.vecArgb) << n;
        // The set keeps one entry per distinct value, so a picture of one flat colour would count
        // 1 here.
        std::set<uint32_t> setColours(a.vecArgb.begin(), a.vecArgb.end());
        EXPECT_GT(setColours.size(), 100u) << n;
        const std::string strPng = testing::TempDir() + "/stage" + std::to_string(n) + ".png";
        EXPECT_TRUE(content::WritePng(a, strPng));
    }
}

} // namespace
