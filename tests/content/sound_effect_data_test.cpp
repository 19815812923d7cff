/*
 * Checks each sound effect file named in a table for format, length, level and quiet edges, one
 * parameterised run per file. Load reads the header and, only when that succeeds, the samples;
 * each test loads its own copy, so nothing passes between tests. The looping rows also go through
 * a second suite that measures the join from the last sample back to the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/case_filter.h"
#include "content/signal_checks.h"
#include "content/wave_samples.h"
#include "framework/sound/wave_reader.h"

namespace {

struct EffectCase {
    const char* szFile;
    bool bLoop;
    double fMaxSeconds;
};

// Every file the loader's effect table names (one file serves two ids).
const EffectCase EFFECTS[] = {
    {"p_launch_1_01", false, 0.2},   {"p_lazer_sp3", false, 2.0},      {"p_lazer_manpuku", true, 2.0},
    {"p_lazer_sp2", true, 2.0},      {"p_lazer_sp1", true, 2.0},       {"p_get_life_01", false, 1.0},
    {"p_get_food", false, 0.5},      {"p_get_item_01", false, 0.8},    {"p_damage_01", false, 0.6},
    {"e_death_1_01", false, 1.2},    {"e_launch_1_01", false, 0.15},   {"boss_fly_01", false, 3.0},
    {"p_death_01", false, 2.0},      {"cursor_select_01", false, 0.2}, {"bgm_coin_short", false, 1.0},
    {"cursor_count_01", false, 0.3}, {"v_damage", false, 0.6},         {"v_gameover", false, 2.5},
};

// GoogleTest finds this by argument lookup and prints the file name in failures instead of raw
// bytes.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.szFile; }

struct LoadedEffect {
    WaveInfo info = {};
    int32_t nResult = 0;
    std::vector<int> vecSamples;
};

// A failed header read leaves vecSamples empty, so the tests assert on nResult or on the sample
// count before they go on.
LoadedEffect Load(const EffectCase& c)
{
    LoadedEffect e;
    std::string strPath = std::string("data/sound/se/") + c.szFile + ".wav";
    e.nResult = ReadWaveInfo(strPath.c_str(), &e.info);
    if (e.nResult > 0) {
        e.vecSamples = Channel(ReadWaveSamples(strPath.c_str()), 1, 0);
    }
    return e;
}

class SoundEffectDataTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SoundEffectDataTest, IsPlainMonoPcmTheReaderAccepts)
{
    const LoadedEffect e = Load(GetParam());
    ASSERT_GT(e.nResult, 0);
    EXPECT_EQ(e.info.wfx.wFormatTag, 1);
    EXPECT_EQ(e.info.wfx.nChannels, 1);
    EXPECT_EQ(e.info.wfx.nSamplesPerSec, 44100u);
    EXPECT_EQ(e.info.wfx.wBitsPerSample, 16);
    EXPECT_EQ(e.info.wfx.nBlockAlign, 2);
    EXPECT_EQ(e.info.nDataOffset, 44u); // nothing between the format and the samples
    EXPECT_EQ(e.info.nLoopLength, 0);   // the loop flag comes from the effect table
    // ReadWaveSamples halves nDataSize rounding down, so an odd data size fails here.
    EXPECT_EQ(e.vecSamples.size() * 2, (size_t)e.info.nDataSize);
    // A limit of 0.5 s allows 22050 samples.
    EXPECT_LE(e.vecSamples.size(), (size_t)(GetParam().fMaxSeconds * 44100));
}

TEST_P(SoundEffectDataTest, IsAudibleCentredAndUnclipped)
{
    const LoadedEffect e = Load(GetParam());
    ASSERT_FALSE(e.vecSamples.empty());
    const int nPeak = PeakOf(e.vecSamples);
    EXPECT_GT(nPeak, 32767 / 10); // louder than -20 dBFS
    EXPECT_LT(nPeak, 32767);
    EXPECT_LT(std::abs(MeanOf(e.vecSamples)), 32767 * 0.01);
}

TEST_P(SoundEffectDataTest, StartsAndEndsWithoutAClick)
{
    const LoadedEffect e = Load(GetParam());
    ASSERT_GT(e.vecSamples.size(), 64u);
    const std::vector<int>& v = e.vecSamples;
    // The engine starts every play at the first sample and may stop one-shots at their end.
    EXPECT_LT(std::abs(v.front()), 64);
    // A loop's last sample is followed by its first, so HeldLoopDataTest judges that join instead.
    if (!GetParam().bLoop) {
        EXPECT_LT(std::abs(v.back()), 64);
    }
}

class HeldLoopDataTest : public SoundEffectDataTest {};

TEST_P(HeldLoopDataTest, WrapsWithoutAJump)
{
    const LoadedEffect e = Load(GetParam());
    std::vector<int> v = e.vecSamples;
    ASSERT_GT(v.size(), 1000u);
    const size_t n = v.size();
    // The sharpest bend inside the file is the yardstick for the wrap.
    const int nWithin = MaxCurvature(v, 2, n);
    // The three samples around the wrap, taken in the order the voice plays them.
    std::vector<int> vecWrap = {v[n - 2], v[n - 1], v[0], v[1]};
    // Index 2 tests v[0] and index 3 tests v[1]. An end of 10, 20 followed by 30, 40 gives 0 for
    // both; followed by 0, the first gives |0 - 40 + 10| = 30.
    EXPECT_LE(std::max(Curvature(vecWrap, 2), Curvature(vecWrap, 3)), nWithin);
    EXPECT_LE(std::abs(v[0] - v[n - 1]), PeakOf(v) / 4);
}

// GoogleTest allows only letters, digits and underscores here, and no duplicates.
std::string NameOf(const ::testing::TestParamInfo<EffectCase>& info) { return info.param.szFile; }

INSTANTIATE_TEST_SUITE_P(Effects, SoundEffectDataTest, ::testing::ValuesIn(EFFECTS), NameOf);
INSTANTIATE_TEST_SUITE_P(Effects, HeldLoopDataTest, ::testing::ValuesIn(LoopingCases(EFFECTS)), NameOf);

} // namespace
