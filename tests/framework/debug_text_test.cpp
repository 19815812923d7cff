/*
 * Tests the debug text overlay, a grid of 75 rows by 100 columns of characters and colours, and
 * the labelled time marks of CPhaseMarkers. The first tests print into the grid and read its cells
 * directly, without a device. The DebugTextDrawTest cases call Create() first, then draw a printed
 * grid through a recording device and inspect the logged calls, states and vertices.
 */
#include "framework/debug_text_screen.h"

#include <cstring>
#include <memory>
#include <string>

#include "framework/phase_markers.h"
#include "framework/recording_device_fixture.h"
#include "framework/render_state_cache.h"
#include "framework/texture_table.h"
#include "harness/scratch_folder.h"
#include "platform/d3d9/d3dx9.h"
#include "tests/platform/d3d9_dds_file.h"

namespace {

// Returns all the cells of a row, NUL ones included, so callers cut out a part or compare the full
// length. nRow must be inside the grid.
std::string Row(const CDebugTextScreen& screen, DWORD nRow)
{
    const std::vector<char>& row = screen.vecChars[nRow];
    return std::string(row.begin(), row.end());
}

TEST(DebugTextScreenTest, StartsEmptyAndClearEmptiesIt)
{
    CDebugTextScreen screen;
    ASSERT_EQ(screen.vecChars.size(), 75u);
    ASSERT_EQ(screen.vecChars[74].size(), 100u);
    screen.Print(0, 0, "HELLO", 0xFFFFFFFF, 5);
    EXPECT_EQ(Row(screen, 0).substr(0, 5), "HELLO");
    EXPECT_EQ(screen.vecColors[0][4], 0xFFFFFFFFu);
    screen.Clear();
    EXPECT_EQ(Row(screen, 0), std::string(100, '\0'));
    EXPECT_EQ(screen.vecColors[0][4], 0u);
}

TEST(DebugTextScreenTest, PrintIsClippedAtTheEdges)
{
    struct Case {
        DWORD nColumn, nRow, nLength;
        size_t nWritten;
    };
    const Case aCases[] = {
        {95, 3, 10, 5},          // cut at the right edge
        {0, 75, 10, 0},          // below the screen
        {100, 3, 10, 0},         // right of the screen
        {90, 3, 0xFFFFFFFB, 10}, // column + length would wrap a 32-bit sum
        {95, 3, 0xFFFFFFF0, 5},  // the same, where the text is longer than the room left
        {0, 74, 10, 10},
    };
    for (const Case& c : aCases) {
        CDebugTextScreen screen;
        // The ten digits contain no NUL, so counting non-NUL cells over the whole grid also finds
        // characters that spilled into another row. In the first wrapping case 90 + 0xFFFFFFFB
        // comes to 85 in 32 bits, which would look like a column inside the screen.
        screen.Print(c.nColumn, c.nRow, "0123456789", 0xFF00FF00, c.nLength);
        size_t nWritten = 0;
        for (const auto& row : screen.vecChars) {
            for (char ch : row) {
                nWritten += (ch != '\0');
            }
        }
        EXPECT_EQ(nWritten, c.nWritten) << c.nColumn << "," << c.nRow << " length " << c.nLength;
    }
}

TEST(DebugTextScreenTest, PrintNeverReadsPastTheEndOfTheText)
{
    // The text lives in a buffer of exactly its size, so an over-read is caught.
    std::unique_ptr<char[]> pText(new char[3]);
    // Three bytes: both letters and the terminator that has to stop Print, since the length of 50
    // passed below does not.
    std::memcpy(pText.get(), "AB", 3);
    CDebugTextScreen screen;
    screen.Print(10, 0, pText.get(), 0xFFFFFFFF, 50);
    EXPECT_EQ(Row(screen, 0).substr(10, 3), std::string("AB\0", 3));
    EXPECT_EQ(screen.vecColors[0][12], 0u);
}

class DebugTextDrawTest : public RecordingDeviceTest {};

TEST_F(DebugTextDrawTest, NothingPrintedDrawsNothingAndSetsNoState)
{
    Create();
    CDebugTextScreen screen;
    screen.Print(0, 0, "   ", 0xFFFFFFFF, 3);
    screen.Draw(&device);
    EXPECT_TRUE(pRec->GetCalls().empty());
}

TEST_F(DebugTextDrawTest, DrawsOneTexturedSquarePerNonBlankCell)
{
    Create();
    CDebugTextScreen screen;
    screen.Print(2, 1, "A B", 0xFF102030, 3);
    screen.Draw(&device);

    ASSERT_EQ(pRec->GetDraws().size(), 1u);
    const D3D9Draw& draw = pRec->GetDraws()[0];
    EXPECT_FALSE(draw.bIndexed);
    EXPECT_EQ(draw.ePrimitiveType, D3DPT_TRIANGLELIST);
    EXPECT_EQ(draw.nPrimitiveCount, 4u);
    // Four position floats, a 32-bit colour and two texture floats: 16 + 4 + 8 bytes.
    EXPECT_EQ(draw.nStride, 28u);
    EXPECT_EQ(draw.state.nFVF, (DWORD)FVF_GLYPHVERTEX);
    EXPECT_EQ(draw.state.pVertexShader, nullptr);
    EXPECT_EQ(draw.state.anRender[D3DRS_ZENABLE], 0u);
    EXPECT_EQ(draw.state.anRender[D3DRS_ZWRITEENABLE], 0u);
    EXPECT_EQ(draw.state.anRender[D3DRS_ALPHABLENDENABLE], 0u);
    // With blending off, the alpha test shapes the letters: only pixels with alpha above 8 are
    // written.
    EXPECT_EQ(draw.state.anRender[D3DRS_ALPHATESTENABLE], 1u);
    EXPECT_EQ(draw.state.anRender[D3DRS_ALPHAFUNC], (DWORD)D3DCMP_GREATER);
    EXPECT_EQ(draw.state.anRender[D3DRS_ALPHAREF], 8u);
    // In stage 0 D3DTA_CURRENT is the diffuse colour, so the font's colour is multiplied by the
    // printed one, while alpha comes from the texture alone.
    EXPECT_EQ(draw.state.anTextureStage[0][D3DTSS_COLOROP], (DWORD)D3DTOP_MODULATE);
    EXPECT_EQ(draw.state.anTextureStage[0][D3DTSS_COLORARG1], (DWORD)D3DTA_TEXTURE);
    EXPECT_EQ(draw.state.anTextureStage[0][D3DTSS_COLORARG2], (DWORD)D3DTA_CURRENT);
    EXPECT_EQ(draw.state.anTextureStage[0][D3DTSS_ALPHAOP], (DWORD)D3DTOP_SELECTARG1);
    EXPECT_EQ(draw.state.anTextureStage[0][D3DTSS_ALPHAARG1], (DWORD)D3DTA_TEXTURE);

    // "A" (65) comes from column 1, row 4 of the font grid, at cell (2, 1) of the screen.
    const float aExpected[6][4] = {
        {15.5f, 7.5f, 0.0625f, 0.25f},   {23.5f, 7.5f, 0.125f, 0.25f},     {15.5f, 15.5f, 0.0625f, 0.3125f},
        {23.5f, 15.5f, 0.125f, 0.3125f}, {15.5f, 15.5f, 0.0625f, 0.3125f}, {23.5f, 7.5f, 0.125f, 0.25f},
    };
    // Cells are 8 pixels square and shifted by half a pixel, which lines texels up with pixels in
    // Direct3D 9: 2 * 8 - 0.5 = 15.5 and 1 * 8 - 0.5 = 7.5. The font has 16 cells each way, and 65
    // = 4 * 16 + 1 gives U 1/16 and V 4/16.
    for (UINT i = 0; i < 6; ++i) {
        GlyphVertex v = draw.GetVertex<GlyphVertex>(i);
        EXPECT_EQ(v.fX, aExpected[i][0]) << i;
        EXPECT_EQ(v.fY, aExpected[i][1]) << i;
        EXPECT_EQ(v.fU, aExpected[i][2]) << i;
        EXPECT_EQ(v.fV, aExpected[i][3]) << i;
        EXPECT_EQ(v.fZ, 0.0f);
        EXPECT_EQ(v.fRhw, 1.0f);
        EXPECT_EQ(v.nDiffuse, 0xFF102030u);
    }
    // The blank between the letters takes no vertices: the second glyph is "B" at column 4.
    EXPECT_EQ(draw.GetVertex<GlyphVertex>(6).fX, 31.5f);
}

TEST_F(DebugTextDrawTest, FontComesFromSlot255)
{
    Create();
    const std::string strFile = ScratchPath("font.dds").string();
    ASSERT_TRUE(WriteDdsFile(strFile, MakeArgbDds(2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF})));
    CTextureTable* pTable = device.GetTextureTable();
    // Slot 254 is filled as well, so finding some texture bound proves nothing; the pointer has to
    // be that of slot 255.
    for (DWORD nSlot : {254u, 255u}) {
        ASSERT_EQ(pTable->Load(strFile.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                               D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, nSlot),
                  D3D_OK);
    }
    CDebugTextScreen screen;
    screen.Print(0, 0, "A", 0xFFFFFFFF, 1);
    screen.Draw(&device);
    ASSERT_EQ(pRec->GetDraws().size(), 1u);
    EXPECT_EQ(pRec->GetDraws()[0].state.apTexture[0], pTable->GetSlot(255)->pTexture);
}

TEST_F(DebugTextDrawTest, CharactersAboveSevenBitsTakeTheirCellAsUnsignedCodes)
{
    Create();
    CDebugTextScreen screen;
    // As a signed char this byte is -29, which would give a cell outside the font. Read as
    // unsigned it is 227 = 14 * 16 + 3, hence U 3/16 and V 14/16.
    screen.Print(0, 0, "\xE3", 0xFFFFFFFF, 1);
    screen.Draw(&device);
    ASSERT_EQ(pRec->GetDraws().size(), 1u);
    // Code 0xE3: column 3, row 14 of the font grid.
    GlyphVertex v = pRec->GetDraws()[0].GetVertex<GlyphVertex>(0);
    EXPECT_EQ(v.fU, 0.1875f);
    EXPECT_EQ(v.fV, 0.875f);
}

TEST_F(DebugTextDrawTest, SecondFrameLeavesStatesToTheCache)
{
    Create();
    CDebugTextScreen screen;
    screen.Print(0, 0, "X", 0xFFFFFFFF, 1);
    screen.Draw(&device);
    // Empties the log so the counts cover the second Draw alone. Its single draw call also shows
    // that drawing leaves the printed text in the grid.
    pRec->ClearLog();
    screen.Draw(&device);
    // Every state is already in force, so only the binding, shader, format and draw remain.
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETRENDERSTATE), 0u);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETTEXTURESTAGESTATE), 0u);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_DRAWPRIMITIVEUP), 1u);
}

TEST(PhaseMarkersTest, LabelsAreCutTo59Characters)
{
    CPhaseMarkers markers;
    EXPECT_GT(markers.nFrequency.QuadPart, 0);
    std::string strLong(70, 'x');
    markers.Add(0xFF00FF00, strLong.c_str());
    markers.Add(0xFFFF0000, "FW:ProcEnd");
    ASSERT_EQ(markers.vecMarkers.size(), 2u);
    // Reading the label as a C string also proves that it is terminated after 59 characters.
    EXPECT_EQ(std::string(markers.vecMarkers[0].szLabel), std::string(59, 'x'));
    EXPECT_STREQ(markers.vecMarkers[1].szLabel, "FW:ProcEnd");
    EXPECT_EQ(markers.vecMarkers[1].nColor, 0xFFFF0000u);
    // Equal times are allowed, because two quick Add calls can fall on the same tick.
    EXPECT_LE(markers.vecMarkers[0].nTime.QuadPart, markers.vecMarkers[1].nTime.QuadPart);
    markers.Clear();
    EXPECT_TRUE(markers.vecMarkers.empty());
}

} // namespace
