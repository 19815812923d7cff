/*
 * Checks the built-in animation frame records against expected values written out by hand.
 * ExpectedTables fills a CExpectedFrames with an entry per record, using helpers for frames that
 * stand alone, run on to another or loop. The main test compares each entry with the record it
 * points to and collects the addresses in a set, which then shows whether the list and ANIM_FRAMES
 * cover the same records. A second test compares sprite pointers, because labels cannot tell those
 * sprites apart.
 */
#include "framework/anim_frames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Every built-in frame as the animation tables list it, written out here once and on its
// own: the sprite's label, the drawn size, the duration and the frame that follows.
struct ExpectedFrame {
    // The address is the record's identity: labels repeat across the tables, so duplicates and
    // omissions are found by pointer.
    const AnimFrameRecord* pFrame;
    std::string strLabel;
    float fWidth, fHeight;
    DWORD nDuration;
    const AnimFrameRecord* pNext;
};

// Collects entries in call order. The stored pointers lead into the tables, not into this object,
// so returning it by value leaves them valid.
class CExpectedFrames {
public:
    void Held(const AnimFrameRecord& frame, const std::string& strLabel, float fW, float fH, DWORD nDuration)
    {
        vecFrames.push_back({&frame, strLabel, fW, fH, nDuration, nullptr});
    }
    // Frames i = 0..n-1 labelled prefix + i, each held.
    void HeldRun(const AnimFrameRecord* aFrames, int n, const std::string& strPrefix, float fW, float fH, DWORD nDur)
    {
        for (int i = 0; i < n; ++i) {
            Held(aFrames[i], strPrefix + std::to_string(i), fW, fH, nDur);
        }
    }
    // Frames that lead one to the next, the last to pEnd (the first for a cycle).
    void Chain(const AnimFrameRecord* aFrames, const std::vector<std::string>& vecLabels,
               const std::vector<float>& vecSizes, const std::vector<DWORD>& vecDurations, const AnimFrameRecord* pEnd)
    {
        const size_t n = vecLabels.size();
        for (size_t i = 0; i < n; ++i) {
            // Sizes are width and height pairs in one flat list, read modulo its length. With {68,
            // 68, 64, 64, 60, 60} frame 1 takes entries 2 and 3, 64 by 64; with {48, 48} every
            // frame takes entries 0 and 1. Durations repeat the same way, and neither list may be
            // empty, as the modulo would divide by zero.
            float fW = vecSizes[(i * 2) % vecSizes.size()], fH = vecSizes[(i * 2 + 1) % vecSizes.size()];
            vecFrames.push_back({&aFrames[i], vecLabels[i], fW, fH, vecDurations[i % vecDurations.size()],
                                 i + 1 < n ? &aFrames[i + 1] : pEnd});
        }
    }
    void Cycle(const AnimFrameRecord* aFrames, int n, const std::string& strPrefix, float fW, float fH, DWORD nDur)
    {
        // One size pair and one duration serve all n frames, and passing the first record as the
        // end closes the loop.
        Chain(aFrames, Labels(strPrefix, n), {fW, fH}, {nDur}, &aFrames[0]);
    }
    static std::vector<std::string> Labels(const std::string& strPrefix, int n)
    {
        std::vector<std::string> vecLabels;
        for (int i = 0; i < n; ++i) {
            vecLabels.push_back(strPrefix + std::to_string(i));
        }
        return vecLabels;
    }

    std::vector<ExpectedFrame> vecFrames;
};

CExpectedFrames ExpectedTables()
{
    CExpectedFrames e;
    // Pop-ups.
    e.Held(ANIM_CHAIN_0, "Chain_0", 48, 16, 60);
    e.HeldRun(ANIM_CHAINNUMBER, 10, "ChainNumber_", 12, 16, 60);
    e.HeldRun(ANIM_NUMBER, 10, "Number_", 12, 16, 60);
    e.Held(ANIM_GETBOMBITEM_0, "GetBombItem_0", 64, 16, 60);
    e.Held(ANIM_GETLIFEITEM_0, "GetLifeItem_0", 64, 16, 60);
    e.Held(ANIM_GETSHOTITEM_0, "GetShotItem_0", 64, 16, 60);
    // Enemies.
    for (const AnimFrameRecord* p : {&ANIM_APOLLO1_0, &ANIM_BOOK1_0, &ANIM_BOOK2_0, &ANIM_KESTELPEN1_0, &ANIM_POCKY1_0,
                                     &ANIM_PRINTER1_0, &ANIM_SANDWICH1_0, &ANIM_SANDWICH1_1}) {
        // Matched by position to the pointers above, so both lists must change together.
        // ANIM_PRINTER1_0, the sixth, is expected to carry the label Pocky1_0, just like
        // ANIM_POCKY1_0.
        static const char* const LABELS[] = {"Apollo1_0", "Book1_0",  "Book2_0",     "Kestelpen1_0",
                                             "Pocky1_0",  "Pocky1_0", "Sandwich1_0", "Sandwich1_1"};
        // The number of entries so far gives the label index: 1 + 10 + 10 + 3 pop-ups make 24, so
        // the first enemy reads LABELS[0], and each Held call moves the index on by one. Adding or
        // removing a pop-up means changing the 24 too.
        e.Held(*p, LABELS[e.vecFrames.size() - 24], 48, 48, 16);
    }
    e.HeldRun(ANIM_JERRYBEANS1, 6, "JerryBeans1_", 48, 48, 16);
    e.HeldRun(ANIM_APPLEPIE, 8, "Applepie_", 64, 64, 16);
    e.Held(ANIM_TOVEK_LEFT, "トヴェク(左)", 128, 96, 6);
    e.Held(ANIM_TOVEK_RIGHT, "トヴェク(右)", 128, 96, 6);
    e.Held(ANIM_KUMA1_0, "Kuma1_0", 64, 64, 16);
    e.Held(ANIM_KUMA2_0, "Kuma2_0", 64, 64, 16);
    e.Held(ANIM_PASHEL1_0, "Pashel1_0", 64, 64, 16);
    // Three steps shrink from 68 to 64 to 60 and then lead to the separate held record, so the
    // pulse plays once instead of looping.
    e.Chain(ANIM_KUMA1_PULSE, {"Kuma1_0", "Kuma1_0", "Kuma1_0"}, {68, 68, 64, 64, 60, 60}, {16}, &ANIM_KUMA1_0);
    e.Chain(ANIM_KUMA2_PULSE, {"Kuma2_0", "Kuma2_0", "Kuma2_0"}, {68, 68, 64, 64, 60, 60}, {16}, &ANIM_KUMA2_0);
    e.Chain(ANIM_PASHEL1_PULSE, {"Pashel1_0", "Pashel1_0", "Pashel1_0"}, {68, 68, 64, 64, 60, 60}, {16},
            &ANIM_PASHEL1_0);
    e.Cycle(ANIM_FRUITPUNCH, 8, "フルーツポンチ", 80, 96, 6);
    e.Cycle(ANIM_GORIM, 8, "ゴリム", 64, 64, 8);
    e.Cycle(ANIM_KAKIPI1, 8, "Kakipi1_", 64, 64, 6);
    e.Cycle(ANIM_KAKIPI2, 8, "Kakipi2_", 64, 64, 6);
    // Spelled out with Chain because Cycle takes a single duration: the last two frames last 12
    // rather than 11, so one loop adds up to 6 * 11 + 2 * 12 = 90.
    e.Chain(ANIM_TAKOKURAGE1, CExpectedFrames::Labels("Takokurage1_", 8), {48, 48}, {11, 11, 11, 11, 11, 11, 12, 12},
            &ANIM_TAKOKURAGE1[0]);
    e.Cycle(ANIM_UMIUSHI1, 8, "Umiushi1_", 48, 48, 8);
    // The player.
    e.Cycle(ANIM_PLAYER1, 3, "Player1_", 64, 64, 16);
    e.Cycle(ANIM_PLAYERLASER1, 4, "PlayerLaser1_", 48, 32, 4);
    // Bosses.
    e.Held(ANIM_DORSEL_STAND, "ドーセル(立ち)", 192, 160, 16);
    e.Held(ANIM_DORSEL_ATTACK, "ドーセル(攻撃)", 192, 160, 16);
    e.Held(ANIM_MERIPO, "めりぽ", 128, 160, 16);
    e.Held(ANIM_PIRROW, "Pirrow", 96, 160, 16);
    e.Held(ANIM_BRESKA, "Breska", 112, 160, 16);
    e.Held(ANIM_PIRROWNEMRA, "Pirrownemra", 128, 160, 16);
    e.Held(ANIM_SMALLBRESKA, "SmallBreska", 112, 160, 16);
    e.Held(ANIM_KURUNE_SILHOUETTE, "くる姉(シルエット)", 128, 160, 16);
    e.Held(ANIM_KURUNE, "くる姉", 128, 160, 16);
    e.Held(ANIM_KURUNE_STAND_SILHOUETTE, "くる姉(立ち)(シルエット)", 96, 160, 16);
    e.Held(ANIM_KURUNE_STAND, "くる姉(立ち)", 96, 160, 16);
    e.Held(ANIM_KURUNE_THROW_SILHOUETTE, "くる姉(投げ)(シルエット)", 80, 160, 16);
    e.Held(ANIM_KURUNE_THROW, "くる姉(投げ)", 80, 160, 16);
    e.Held(ANIM_NEMRA, "Nemra", 96, 160, 16);
    // Boss options.
    const char* const SYRINGE[] = {"注射器(下)", "注射器(右下)", "注射器(右)", "注射器(右上)",
                                   "注射器(上)", "注射器(左上)", "注射器(左)", "注射器(左下)"};
    for (int i = 0; i < 8; ++i) {
        e.Held(ANIM_SYRINGE[i], SYRINGE[i], 80, 80, 60);
    }
    e.Held(ANIM_ELLOWINOPTION_0, "EllowinOption_0", 96, 64, 60);
    e.Held(ANIM_BRESKAOPTION_0, "BreskaOption_0", 96, 64, 60);
    e.Held(ANIM_SMALLBRESKAOPTION_0, "SmallBreskaOption_0", 96, 64, 60);
    const char* const JINKLE[] = {"Jinkle_0", "Jinkle_1", "Jinkle_0", "Jinkle_3", "Jinkle_4"};
    const float JINKLE_WIDTH[] = {80, 112, 128, 112, 128};
    // Both rows expect the same labels and sizes. The pose at index 2 shares the label of index 0
    // but is 128 wide instead of 80.
    for (const AnimFrameRecord* aJinkle : {ANIM_JINKLE, ANIM_JINKLE_B}) {
        for (int i = 0; i < 5; ++i) {
            e.Held(aJinkle[i], JINKLE[i], JINKLE_WIDTH[i], 128, 60);
        }
    }
    e.Held(ANIM_BROM_CLEAR, "ブロム(透明)", 16, 16, 60);
    e.Held(ANIM_BROM_DOWN, "ブロム(下)", 48, 80, 60);
    e.Held(ANIM_BROM_UP, "ブロム(上)", 48, 80, 60);
    e.Held(ANIM_BROM_RIGHT, "ブロム(右)", 80, 48, 60);
    e.Held(ANIM_BROM_LEFT, "ブロム(左)", 80, 48, 60);
    e.Held(ANIM_BROM_DOWNRIGHT, "ブロム(右下)", 80, 80, 60);
    e.Held(ANIM_BROM_UPRIGHT, "ブロム(右上)", 80, 80, 60);
    e.Held(ANIM_BROM_DOWNLEFT, "ブロム(左下)", 80, 80, 60);
    e.Held(ANIM_BROM_UPLEFT, "ブロム(左上)", 80, 80, 60);
    // The effects' table.
    const AnimFrameRecord* E = EFFECT_ANIM_TABLE;
    e.Chain(E, std::vector<std::string>(11, "Full"), {64, 64}, {4}, &E[11]);
    e.Held(E[11], "Particle_3", 15, 15, 0);
    const char* const PARTICLES[] = {"Particle_1_1", "Particle_1_2", "Particle_1_3", "Particle_2", "Particle_3"};
    for (int i = 0; i < 5; ++i) {
        e.Held(E[12 + i], PARTICLES[i], 15, 15, 0);
    }
    // The pointer passed is the start of the run, so the loop closes at E[17] and not at the head
    // of the table.
    e.Cycle(&E[17], 8, "Player_Sweat_", 64, 64, 4);
    e.Cycle(&E[25], 4, "Player_DamageR_", 32, 32, 4);
    e.Cycle(&E[29], 4, "Player_DamageL_", 32, 32, 4);
    e.Held(E[33], "Explosion", 15, 15, 0);
    e.Chain(&E[34], {"Particle_1_1", "Particle_1_1", "Particle_1_1"}, {32, 32, 64, 64, 96, 96}, {1}, nullptr);
    e.Chain(&E[37], {"Particle_1_1", "Particle_1_1", "Particle_1_1"}, {16, 16, 12, 12, 8, 8}, {1}, nullptr);
    e.Held(E[40], "PlayerBomb1", 360, 360, 1);
    e.Held(E[41], "PlayerBomb2", 192, 192, 1);
    e.Held(E[42], "FrameBG_R_Face3", 128, 128, 1);
    e.Cycle(&E[43], 4, "PlayerLaser1_", 48, 32, 4);
    e.Held(E[47], "Ring_1", 64, 64, 1);
    e.Held(E[48], "Ring_2", 64, 64, 1);
    e.Held(E[49], "Barrier1_0", 64, 32, 1);
    return e;
}

TEST(AnimFramesTest, EveryFrameAsTheTablesListIt)
{
    const CExpectedFrames expected = ExpectedTables();
    std::set<const AnimFrameRecord*> setChecked;
    for (const ExpectedFrame& f : expected.vecFrames) {
        // This has to stop the test on failure, because the next line reads through pSprite.
        ASSERT_NE(f.pFrame->pSprite, nullptr) << f.strLabel;
        EXPECT_EQ(std::string(f.pFrame->pSprite->szName), f.strLabel);
        EXPECT_EQ(f.pFrame->fWidth, f.fWidth) << f.strLabel;
        EXPECT_EQ(f.pFrame->fHeight, f.fHeight) << f.strLabel;
        EXPECT_EQ(f.pFrame->nDuration, f.nDuration) << f.strLabel;
        EXPECT_EQ(f.pFrame->pNext, f.pNext) << f.strLabel;
        // insert reports false for an address already in the set, which catches a record entered
        // twice.
        EXPECT_TRUE(setChecked.insert(f.pFrame).second) << f.strLabel << " listed twice";
    }
    // The size must match the table's count, and the loop then names any record the list leaves
    // out.
    EXPECT_EQ(setChecked.size(), (size_t)ANIM_FRAME_COUNT);
    for (const AnimFrameRecord* pFrame : ANIM_FRAMES) {
        EXPECT_EQ(setChecked.count(pFrame), 1u) << pFrame->pSprite->szName;
    }
}

// The two rows of Jinkle poses share labels, and the middle pose reuses the first's label.
TEST(AnimFramesTest, SharedLabelsUseTheirOwnRecords)
{
    // The label check above would pass even if these poses shared one sprite record, so the
    // pointers are compared instead.
    EXPECT_NE(ANIM_JINKLE[0].pSprite, ANIM_JINKLE[2].pSprite);
    EXPECT_NE(ANIM_JINKLE[0].pSprite, ANIM_JINKLE_B[0].pSprite);
}

} // namespace
