/*
 * Checks sprite geometry and the tables that feed it. The first tests cover the sine table behind
 * 16-bit angles, glyph cells, plain and rotated screen quads and the stepping of animation
 * cursors. The later ones walk the record, animation and sheet tables, where records hold texture
 * rectangles, animation frames point at records and at a following frame, and sheets list named
 * cells. Many comparisons are exact on purpose: coordinates are binary fractions, so a rounding
 * difference counts as an error.
 */
#include "framework/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/anim_frames.h"
#include "framework/sine_table.h"
#include "framework/sprite_layout.h"
#include "framework/sprite_records.h"

namespace {

// A full turn is 65536 angle units and the table holds one quarter of the wave in entries 0 to
// 16383. The other three quarters come from mirroring the index and flipping the sign.
TEST(SineTableTest, QuarterWaveEndsAndQuadrants)
{
    EXPECT_EQ(SineTable[0], 0.0f);
    EXPECT_EQ(SineTable[16383], 1.0f);
    // The argument is formed in double from the float constants: with a float argument
    // these entries come out one float step lower.
    EXPECT_EQ(SineTable[6], 0x1.2d9c7ep-11f);
    EXPECT_EQ(SineTable[10], 0x1.f6af7ap-11f);
    EXPECT_EQ(SineTable[11], 0x1.147a1cp-10f);
    struct Case {
        WORD nAngle;
        float fSin, fCos;
    };
    // Cosine is sine a quarter turn further on. For 16383 that is angle 32767, which mirrors to
    // entry 0 and gives exactly 0. Angles 16383 and 16384 both read the last entry, so the peak of
    // 1 occurs twice.
    const Case aCases[] = {
        {0, 0.0f, 1.0f}, {16383, 1.0f, 0.0f}, {16384, 1.0f, 0.0f}, {32768, 0.0f, -1.0f}, {49152, -1.0f, 0.0f},
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(Sin16(c.nAngle), c.fSin) << c.nAngle; // -0.0 compares equal to 0
        EXPECT_EQ(Cos16(c.nAngle), c.fCos) << c.nAngle;
    }
    // Around the mirror points every angle reads its own entry, exactly.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Sin16((WORD)(16383 - k)), SineTable[16383 - k]) << k;
        EXPECT_EQ(Sin16((WORD)(16384 + k)), SineTable[16383 - k]) << k;
        EXPECT_EQ(Sin16((WORD)(32767 - k)), SineTable[k]) << k;
        EXPECT_EQ(Sin16((WORD)(32768 + k)), -SineTable[k]) << k;
        EXPECT_EQ(Sin16((WORD)(49151 - k)), -SineTable[16383 - k]) << k;
        EXPECT_EQ(Sin16((WORD)(49152 + k)), -SineTable[16383 - k]) << k;
        EXPECT_EQ(Sin16((WORD)(65535 - k)), -SineTable[k]) << k;
    }
    // The step of 4099 is not a divisor of the quarter length 16384, so samples fall at shifting
    // places within the quadrants. The tolerance is about two angle units (6.28 / 65536 is roughly
    // 0.0001), which leaves room for the one-entry shift caused by mirroring.
    for (int a = 0; a < 65536; a += 4099) {
        float fRad = (float)a * 6.2831855f / 65536.0f;
        EXPECT_NEAR(Sin16((WORD)a), std::sin(fRad), 2e-4f) << a;
        EXPECT_NEAR(Cos16((WORD)a), std::cos(fRad), 2e-4f) << a;
    }
}

TEST(SpriteTest, GlyphCells)
{
    D3DXVECTOR2 uv0, uv1;
    // The font is a grid of 16 by 16 cells, each 0.0625 wide and high. The low four bits of the
    // code give the column and the high four the row: 'A' is 0x41, so column 1 and row 4, which
    // starts at (0.0625, 0.25).
    GetGlyphUV('A', &uv0, &uv1);
    EXPECT_EQ(uv0.x, 0.0625f);
    EXPECT_EQ(uv0.y, 0.25f);
    EXPECT_EQ(uv1.x, 0.125f);
    EXPECT_EQ(uv1.y, 0.3125f);
    // Codes above 127 are taken as unsigned bytes.
    GetGlyphUV((char)0xFF, &uv0, &uv1);
    EXPECT_EQ(uv0.x, 0.9375f);
    EXPECT_EQ(uv0.y, 0.9375f);
}

// The rectangle is stored as left, top, right, bottom. Its four values differ, so a mix-up of two
// coordinates cannot go unnoticed.
const SpriteRecord TEST_SPRITE = {"test", 0.25f, 0.5f, 0.375f, 0.75f};

// The position is the centre of the sprite. Half the size is subtracted, the result is cut to a
// whole number and moved by -0.5. The far corner is that value plus the full size, not truncated
// on its own, so the quad keeps its exact size at fractional positions.
TEST(SpriteTest, MakeQuadTruncatesTheTopLeftCornerOnly)
{
    struct Case {
        D3DXVECTOR2 pos, size;
        float x0, y0, x1, y1;
    };
    // First case: 100.7 - 8 is 92.7, cut to 92, giving 91.5 on the left and 91.5 + 16 = 107.5 on
    // the right. In the last case the odd height 15 gives -7.5, cut to -7, so the top is -7.5 and
    // the bottom 7.5.
    const Case aCases[] = {
        {{100.7f, 50.2f}, {16, 16}, 91.5f, 41.5f, 107.5f, 57.5f},
        {{-3.0f, 10.0f}, {16, 16}, -11.5f, 1.5f, 4.5f, 17.5f},
        {{-2.6f, 0.0f}, {16, 15}, -10.5f, -7.5f, 5.5f, 7.5f}, // -10.6 truncates toward zero to -10
    };
    for (const Case& c : aCases) {
        ScreenVertex v[4];
        MakeQuad(c.pos, c.size, 0.25f, 1.0f, 0x80FFFFFF, 0xFF000000, &TEST_SPRITE, v);
        // Vertices come in triangle strip order: top left, top right, bottom left, bottom right.
        EXPECT_EQ(v[0].fX, c.x0);
        EXPECT_EQ(v[0].fY, c.y0);
        EXPECT_EQ(v[1].fX, c.x1);
        EXPECT_EQ(v[1].fY, c.y0);
        EXPECT_EQ(v[2].fX, c.x0);
        EXPECT_EQ(v[2].fY, c.y1);
        EXPECT_EQ(v[3].fX, c.x1);
        EXPECT_EQ(v[3].fY, c.y1);
    }

    ScreenVertex v[4];
    MakeQuad({10, 10}, {4, 4}, 0.25f, 1.0f, 0x80FFFFFF, 0xFF000000, &TEST_SPRITE, v);
    // U changes with the column and V with the row, in the same strip order as the positions.
    // Depth, rhw and both colours are copied unchanged to the four vertices.
    const float afU[4] = {0.25f, 0.375f, 0.25f, 0.375f};
    const float afV[4] = {0.5f, 0.5f, 0.75f, 0.75f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].fU, afU[i]);
        EXPECT_EQ(v[i].fV, afV[i]);
        EXPECT_EQ(v[i].fZ, 0.25f);
        EXPECT_EQ(v[i].fRhw, 1.0f);
        EXPECT_EQ(v[i].nDiffuse, 0x80FFFFFFu);
        EXPECT_EQ(v[i].nSpecular, 0xFF000000u);
    }
}

TEST(SpriteTest, MakeRotatedQuad)
{
    ScreenVertex v[4];
    ScreenVertex q[4];
    // At angle 0 the corners are those of MakeQuad (here no corner is fractional).
    MakeRotatedQuad({100, 100}, {32, 16}, 0, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, &TEST_SPRITE, v);
    // q is kept after this comparison, since its texture coordinates serve as the reference again
    // at the end of the test.
    MakeQuad({100, 100}, {32, 16}, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, &TEST_SPRITE, q);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].fX, q[i].fX) << i;
        EXPECT_EQ(v[i].fY, q[i].fY) << i;
        EXPECT_EQ(v[i].fU, q[i].fU) << i;
    }

    // A quarter turn makes a 32x16 sprite a 16x32 footprint.
    const D3DXVECTOR2 aPos[] = {{100, 100}, {200, 300}};
    for (const D3DXVECTOR2& pos : aPos) {
        MakeRotatedQuad(pos, {32, 16}, 16384, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, &TEST_SPRITE, v);
        float fMinX = v[0].fX, fMaxX = v[0].fX, fMinY = v[0].fY, fMaxY = v[0].fY;
        for (const ScreenVertex& s : v) {
            fMinX = std::min(fMinX, s.fX);
            fMaxX = std::max(fMaxX, s.fX);
            fMinY = std::min(fMinY, s.fY);
            fMaxY = std::max(fMaxY, s.fY);
            // Corners must still sit on half pixels after the rotation, as they do in MakeQuad.
            EXPECT_EQ(s.fX - std::floor(s.fX), 0.5f);
        }
        EXPECT_EQ(fMaxX - fMinX, 16.0f);
        EXPECT_EQ(fMaxY - fMinY, 32.0f);
    }

    // Which corner goes where: a quarter turn takes the top-left corner to the top
    // right, so the rotation runs from +x towards +y and the strip order turns with it.
    MakeRotatedQuad({100, 100}, {32, 16}, 16384, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, &TEST_SPRITE, v);
    // The top-left offset (-16, -8) turns into (8, -16). Added to the centre that is (108, 84),
    // and the half-pixel shift makes it (107.5, 83.5). The same steps take the top-right offset
    // (16, -8) to (107.5, 115.5).
    const float aCorners[4][2] = {{107.5f, 83.5f}, {107.5f, 115.5f}, {91.5f, 83.5f}, {91.5f, 115.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].fX, aCorners[i][0]) << i;
        EXPECT_EQ(v[i].fY, aCorners[i][1]) << i;
        // Texture coordinates stay with their vertex index. Only the positions turn, and that is
        // what makes the picture itself rotate.
        EXPECT_EQ(v[i].fU, q[i].fU) << i;
        EXPECT_EQ(v[i].fV, q[i].fV) << i;
    }
}

TEST(SpriteTest, StepAnimation)
{
    // The entries are sprite, width, height, duration in steps and next frame. The array may refer
    // to its own elements here because only their addresses are taken.
    AnimFrameRecord aFrames[3] = {
        {&TEST_SPRITE, 8, 8, 4, &aFrames[1]},
        {&TEST_SPRITE, 8, 8, 0, &aFrames[2]},
        {&TEST_SPRITE, 8, 8, 5, nullptr},
    };
    AnimCursor cursor = {0, &aFrames[0]};
    // A duration of 4 means that three steps stay on the frame.
    for (int i = 0; i < 3; ++i) {
        StepAnimation(&cursor);
        EXPECT_EQ(cursor.pFrame, &aFrames[0]);
    }
    StepAnimation(&cursor); // the fourth step moves on
    EXPECT_EQ(cursor.pFrame, &aFrames[1]);
    EXPECT_EQ(cursor.nFrame, 0u);
    StepAnimation(&cursor); // duration 0 lasts one step
    EXPECT_EQ(cursor.pFrame, &aFrames[2]);
    // The last frame has no successor, so it is never left. Ten steps are twice its duration of 5,
    // and the counter must still read 0 afterwards.
    for (int i = 0; i < 10; ++i) {
        StepAnimation(&cursor); // held
    }
    EXPECT_EQ(cursor.pFrame, &aFrames[2]);
    EXPECT_EQ(cursor.nFrame, 0u);

    ScreenVertex v[4];
    // The texture rectangle comes from the frame the cursor points at; the caller passes only
    // position, size, depth and colours.
    MakeAnimQuad({10, 10}, {4, 4}, 0, 1, 0, 0, &cursor, v);
    EXPECT_EQ(v[0].fU, TEST_SPRITE.fU0);
}

// Compares without tolerance and names the record on failure, which matters because the callers
// run it in loops.
void ExpectRect(const SpriteRecord& r, float u0, float v0, float u1, float v1)
{
    EXPECT_EQ(r.fU0, u0) << r.szName;
    EXPECT_EQ(r.fV0, v0) << r.szName;
    EXPECT_EQ(r.fU1, u1) << r.szName;
    EXPECT_EQ(r.fV1, v1) << r.szName;
}

TEST(SpriteRecordsTest, FixedRectangles)
{
    ExpectRect(SPR_FULL, 0, 0, 1, 1);
    ExpectRect(SPR_TITLE_BG, 0, 0, 0.625f, 0.46875f);
    ExpectRect(SPR_GAMEOVER, 0, 0, 0.625f, 0.46875f);
    ExpectRect(SPR_GAMECLEAR, 0, 0.46875f, 0.625f, 0.9375f);
    for (int d = 0; d < 10; ++d) {
        // Offsets and widths here are sums of powers of two, so the float arithmetic is exact and
        // ExpectRect may compare for equality. Digit 9 starts at 0.75 + 9 * 0.0234375 = 0.9609375.
        float u0 = 0.75f + d * 0.0234375f;
        ExpectRect(SPR_NUMBER[d], u0, 0.125f, u0 + 0.0234375f, 0.15625f);
        ExpectRect(SPR_CHAINNUMBER[d], u0, 0.125f, u0 + 0.0234375f, 0.15625f);
        float s0 = 0.609375f + d * 0.03125f;
        ExpectRect(SPR_SCOREDIGIT[d], s0, 0, s0 + 0.03125f, 0.046875f);
    }
    for (int n = 1; n <= 6; ++n) {
        float v0 = 0.546875f + (n - 1) * 0.046875f;
        ExpectRect(SPR_STAGEPLATE[n - 1], 0.2734375f, v0, 0.5234375f, v0 + 0.046875f);
    }
    // The sheet is a 4 by 4 grid and the array begins with cell 7, hence the index k - 7. Cell 7
    // lies in column 3, row 1, so it starts at (0.75, 0.25).
    for (int k = 7; k <= 15; ++k) {
        float u0 = (k % 4) / 4.0f, v0 = (k / 4) / 4.0f;
        ExpectRect(SPR_EXPLOSION0[k - 7], u0, v0, u0 + 0.25f, v0 + 0.25f);
    }
    for (int i = 0; i < 8; ++i) {
        float u0 = 0.25f + i * 0.078125f;
        ExpectRect(SPR_SYRINGE[i], u0, 0.28125f, u0 + 0.078125f, 0.359375f);
    }
    for (int i = 0; i < 3; ++i) {
        ExpectRect(SPR_PLAYER1[i], i * 0.125f, 0, i * 0.125f + 0.125f, 0.11328125f);
    }
    ExpectRect(SPR_BOSSOSTRA, 0, 1 / 32.0f, 4 / 32.0f, 5 / 32.0f);
    ExpectRect(SPR_BOSSOSTRA_MID, 0, 17 / 32.0f, 4 / 32.0f, 21 / 32.0f);
}

TEST(SpriteRecordsTest, LabelsAndShapes)
{
    // Labels are not unique: this record and SPR_POCKY1_0 share one. A lookup by label would be
    // ambiguous, so the comparison further down shows that their rectangles differ.
    EXPECT_STREQ(SPR_PRINTER1_0.szName, "Pocky1_0");
    EXPECT_STREQ(SPR_JINKLE[2].szName, "Jinkle_0");
    EXPECT_STREQ(SPR_KURUNE_STAND_SILHOUETTE.szName, "くる姉(立ち)(シルエット)");
    EXPECT_STREQ(SPR_TITLE_START_SELECTED.szName, "start選択");
    // Compares the four coordinates as one block of memory, which relies on them lying next to
    // each other starting with fU0.
    EXPECT_NE(std::memcmp(&SPR_PRINTER1_0.fU0, &SPR_POCKY1_0.fU0, 4 * sizeof(float)), 0);
    for (const SpriteRecord* p : SPRITE_RECORDS) {
        EXPECT_GT(std::strlen(p->szName), 0u);
        // Strictly smaller, so a rectangle may be neither empty nor mirrored.
        EXPECT_LT(p->fU0, p->fU1) << p->szName;
        EXPECT_LT(p->fV0, p->fV1) << p->szName;
        EXPECT_GE(p->fU0, 0.0f);
        EXPECT_LE(p->fV1, 1.0f);
    }
}

// Every record's label in definition order, as the seven groups list them.
TEST(SpriteRecordsTest, EveryLabelInDefinitionOrder)
{
    // The expected list is built by hand and then compared with the table position by position.
    // Since several labels repeat, their order is the only thing that tells such records apart. A
    // new record needs its label here at the same place.
    std::vector<std::string> vecLabels;
    auto One = [&](std::initializer_list<const char*> names) {
        vecLabels.insert(vecLabels.end(), names.begin(), names.end());
    };
    // Both ends are included: Run("Number_", 0, 9) appends ten labels.
    auto Run = [&](const std::string& strPrefix, int nFirst, int nLast) {
        for (int i = nFirst; i <= nLast; ++i) {
            vecLabels.push_back(strPrefix + std::to_string(i));
        }
    };
    // Pop-ups.
    One({"Chain_0"});
    Run("ChainNumber_", 0, 9);
    One({"GetBombItem_0", "GetLifeItem_0", "GetShotItem_0"});
    Run("Number_", 0, 9);
    // Enemies.
    One({"Apollo1_0"});
    Run("Applepie_", 0, 7);
    // Labels are compared byte by byte, so this source and the record definitions must be compiled
    // with the same encoding for the Japanese text.
    One({"Book1_0", "Book2_0", "トヴェク(左)", "トヴェク(右)"});
    Run("フルーツポンチ", 0, 7);
    Run("ゴリム", 0, 7);
    Run("JerryBeans1_", 0, 5);
    Run("Kakipi1_", 0, 7);
    Run("Kakipi2_", 0, 7);
    One({"Kestelpen1_0", "Kuma1_0", "Kuma2_0", "Pocky1_0", "Pocky1_0", "Sandwich1_0", "Sandwich1_1"});
    Run("Takokurage1_", 0, 7);
    Run("Umiushi1_", 0, 7);
    One({"Pashel1_0"});
    // The player.
    One({"Player1_0", "Player1_1", "Player1_2", "Player1_hitmark", "PlayerBomb", "PlayerBomb1"});
    Run("PlayerLaser1_", 0, 3);
    One({"Barrier1_0"});
    // Bosses and their options.
    One({"ドーセル(立ち)",
         "ドーセル(攻撃)",
         "めりぽ",
         "bossostra",
         "Pirrow",
         "Breska",
         "bossostra",
         "Pirrownemra",
         "SmallBreska",
         "くる姉(シルエット)",
         "くる姉(立ち)(シルエット)",
         "くる姉(投げ)(シルエット)",
         "くる姉",
         "くる姉(立ち)",
         "くる姉(投げ)",
         "注射器(下)",
         "注射器(右下)",
         "注射器(右)",
         "注射器(右上)",
         "注射器(上)",
         "注射器(左上)",
         "注射器(左)",
         "注射器(左下)",
         "EllowinOption_0",
         "ufo_left",
         "ufo_right"});
    // The third entry repeats Jinkle_0, and the whole sequence occurs twice in the table, before
    // and after the Nemra group.
    const std::initializer_list<const char*> JINKLE = {"Jinkle_0", "Jinkle_1", "Jinkle_0", "Jinkle_3", "Jinkle_4"};
    One(JINKLE);
    One({"Nemra", "PirrowOption_0", "BreskaOption_0"});
    One(JINKLE);
    One({"SmallBreskaOption_0", "ブロム(透明)", "ブロム(下)", "ブロム(右下)", "ブロム(右)", "ブロム(右上)",
         "ブロム(上)", "ブロム(左下)", "ブロム(左)", "ブロム(左上)"});
    // HUD and end pictures.
    One({"GAMECLEAR"});
    Run("ステージ表示", 1, 6);
    One({"ボス表示1", "ボス表示2", "ボス表示3", "ボス表示4", "ボス表示5a", "ボス表示5b", "ボス表示6", "下敷き左",
         "下敷き右", "ボスメーター", "顔ノーマル", "顔まんぷく", "顔ダメージ"});
    Run("スコア", 0, 9);
    One({"ボム", "ライフ", "ショット", "ボスメーター下敷き", "メーター", "GAMEOVER"});
    // Title screen.
    One({"start", "start選択", "OPTION", "OPTION_A", "quit", "quit選択", "LOGO", "CIRCLE", "SHADOW", "BG", "PRACTICE",
         "REPLAY"});
    // Common sprites.
    One({"Full", "EnemyBullet32", "EnemyBullet24", "EnemyBullet16", "EnemyBullet12", "EnemyBullet12t", "EnemyBullet24t",
         "EnemyBulletBarcode", "FrameBG_R"});
    Run("FrameBG_R_Face", 1, 3);
    Run("FrameBG_", 0, 9);
    One({"FrameBG_p", "FrameBG_Bomb", "FrameBG_Heart", "FrameBG_L", "FrameBG_Gauge", "FrameBG_L_Gauge",
         "FrameBG_L_GaugeU", "FrameBG_L_GaugeD", "BossHPGauge", "BossHPMeter"});
    Run("PlayerBullet", 1, 3);
    One({"PlayerBulletSub1", "PlayerBulletSub2", "PlayerBomb1", "PlayerBomb2", "ItemPowerup", "ItemPower", "ItemScore",
         "Particle_1_1", "Particle_1_2", "Particle_1_3", "Particle_2", "Particle_3", "Ring_1", "Ring_2",
         "Explosion0_07", "Explosion0_08", "Explosion0_09"});
    // Starts at 10 because Run writes numbers without a leading zero; 07 to 09 are spelled out
    // above.
    Run("Explosion0_", 10, 15);
    One({"Particle", "Enemy01", "EnemySmallBoss1", "Player1_0", "Player1_1"});
    Run("Player_Sweat_", 0, 7);
    Run("Player_DamageR_", 0, 3);
    Run("Player_DamageL_", 0, 3);
    One({"Explosion", "PlayerLaser", "Item_ScornSmall", "Item_ScornLarge", "Item_Sakura", "Item_FruitDrink",
         "Item_OrbGreen", "Item_OrbRed", "Item_OrbBlue", "Item_Heart", "Item_KeySmall", "Item_KeyLarge"});
    Run("PlayerLaser1_", 0, 3);
    One({"Barrier1_0"});

    std::vector<std::string> vecActual;
    for (const SpriteRecord* p : SPRITE_RECORDS) {
        vecActual.push_back(p->szName);
    }
    // Comparing the sizes first gives a short message when a record was added or dropped, before
    // the full lists are printed.
    EXPECT_EQ(vecLabels.size(), (size_t)SPRITE_RECORD_COUNT);
    EXPECT_EQ(vecActual, vecLabels);
}

TEST(AnimFramesTest, ChainsEndHeldOrCloseIntoCycles)
{
    // Sets of addresses, not of contents: a frame must point at a listed record itself, and an
    // equal copy elsewhere would fail. The size check on frames also shows that no frame is listed
    // twice.
    std::set<const SpriteRecord*> records(std::begin(SPRITE_RECORDS), std::end(SPRITE_RECORDS));
    std::set<const AnimFrameRecord*> frames(std::begin(ANIM_FRAMES), std::end(ANIM_FRAMES));
    EXPECT_EQ(frames.size(), (size_t)ANIM_FRAME_COUNT);
    for (const AnimFrameRecord* p : ANIM_FRAMES) {
        EXPECT_TRUE(records.count(p->pSprite)) << p->pSprite->szName;
        EXPECT_GT(p->fWidth, 0.0f);
        // A null next pointer marks a frame that is held. Any other link must lead to a listed
        // frame, so a chain cannot leave the table.
        if (p->pNext != nullptr) {
            EXPECT_TRUE(frames.count(p->pNext)) << p->pSprite->szName;
        }
    }
    EXPECT_EQ(ANIM_FRUITPUNCH[7].pNext, &ANIM_FRUITPUNCH[0]);
    EXPECT_EQ(ANIM_TAKOKURAGE1[5].nDuration, 11u);
    EXPECT_EQ(ANIM_TAKOKURAGE1[6].nDuration, 12u);
    // The pulse does not loop: its last frame hands over to the still frame, which has no
    // successor and is held.
    EXPECT_EQ(ANIM_KUMA1_PULSE[2].pNext, &ANIM_KUMA1_0);
    EXPECT_EQ(ANIM_KUMA1_0.pNext, nullptr);
    EXPECT_EQ(ANIM_PLAYERLASER1[0].pSprite, &SPR_PLAYERLASER1[0]);
    // Two record sets carry the PlayerLaser1 labels, one for the player and one among the common
    // sprites. The effect table has to use the common one.
    EXPECT_EQ(EFFECT_ANIM_TABLE[EFFECT_ANIM_PLAYERLASER].pSprite, &SPR_COMMON_PLAYERLASER1[0]);
    EXPECT_EQ(EFFECT_ANIM_TABLE[10].pNext, &EFFECT_ANIM_TABLE[11]);
    EXPECT_EQ(EFFECT_ANIM_TABLE[11].pSprite, &SPR_PARTICLE_3);
    EXPECT_EQ(EFFECT_ANIM_TABLE[36].pNext, nullptr);
    EXPECT_EQ(EFFECT_ANIM_TABLE[36].fWidth, 96.0f);
    // A link back to an earlier entry closes a cycle over entries 17 to 24, whereas entry 36 above
    // ends its chain.
    EXPECT_EQ(EFFECT_ANIM_TABLE[24].pNext, &EFFECT_ANIM_TABLE[17]);
    EXPECT_EQ(EFFECT_ANIM_TABLE[40].fWidth, 360.0f);
}

TEST(SpriteLayoutTest, CellsLieInsideTheirSheetsWithoutOverlap)
{
    for (size_t s = 0; s < SPRITE_SHEET_COUNT; ++s) {
        const SpriteSheet& sheet = *SPRITE_SHEETS[s];
        std::set<std::string> names;
        for (size_t i = 0; i < sheet.nCellCount; ++i) {
            const SpriteCell& a = sheet.pCells[i];
            // insert reports false for a name already present. The set is new for each sheet, so
            // the same name may occur in two different sheets.
            EXPECT_TRUE(names.insert(a.pszName).second) << sheet.pszFile << " " << a.pszName;
            EXPECT_LE(a.nX + a.nWidth, sheet.nWidth) << sheet.pszFile << " " << a.pszName;
            EXPECT_LE(a.nY + a.nHeight, sheet.nHeight) << sheet.pszFile << " " << a.pszName;
            if (std::strcmp(a.pszName, "Full") == 0) {
                continue; // the whole texture, by design
            }
            // Starting at i + 1 tests each pair once and never a cell against itself.
            for (size_t j = i + 1; j < sheet.nCellCount; ++j) {
                const SpriteCell& b = sheet.pCells[j];
                if (std::strcmp(b.pszName, "Full") == 0) {
                    continue;
                }
                // The strict comparisons let cells share an edge: one covering 0 to 16 and one
                // starting at 16 do not overlap, since 16 < 16 is false.
                bool bOverlap = a.nX < b.nX + b.nWidth && b.nX < a.nX + a.nWidth && a.nY < b.nY + b.nHeight &&
                                b.nY < a.nY + a.nHeight;
                EXPECT_FALSE(bOverlap) << sheet.pszFile << ": " << a.pszName << " and " << b.pszName;
            }
        }
    }
    EXPECT_NE(FindSpriteCell(SHEET_BOSS_ALL, "Nemra"), nullptr);
    EXPECT_EQ(FindSpriteCell(SHEET_BOSS_ALL, "Nobody"), nullptr);
}

} // namespace
