/*
 * Plays the effect files through the real sound manager on the offline backend, which mixes into
 * memory instead of a device. One test loads each table row into its slot; the other holds each
 * looping row for three passes and compares the mixed wave with the file itself. A bad loop point
 * shows as a sharp bend at the wrap that a single pass lacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "content/signal_checks.h"
#include "content/wave_samples.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/wave_reader.h"
#include "platform/dsound/dsound_output.h"

namespace {

// The values go straight to LoadEffect. A file may fill two slots under different limit groups, as
// p_get_item_01.wav does in slots 7 and 8 with groups 5 and 3.
struct TableRow {
    const char* szFile;
    uint8_t bLoop;
    uint8_t nLimitGroup;
};

// The loader's effect table: slot = row.
const TableRow TABLE[] = {
    {"data/sound/se/p_launch_1_01.wav", 0, 1},    {"data/sound/se/p_lazer_sp3.wav", 0, 4},
    {"data/sound/se/p_lazer_manpuku.wav", 1, 2},  {"data/sound/se/p_lazer_sp2.wav", 1, 6},
    {"data/sound/se/p_lazer_sp1.wav", 1, 2},      {"data/sound/se/p_get_life_01.wav", 0, 5},
    {"data/sound/se/p_get_food.wav", 0, 5},       {"data/sound/se/p_get_item_01.wav", 0, 5},
    {"data/sound/se/p_get_item_01.wav", 0, 3},    {"data/sound/se/p_damage_01.wav", 0, 3},
    {"data/sound/se/e_death_1_01.wav", 0, 7},     {"data/sound/se/e_launch_1_01.wav", 0, 7},
    {"data/sound/se/boss_fly_01.wav", 0, 8},      {"data/sound/se/p_death_01.wav", 0, 3},
    {"data/sound/se/cursor_select_01.wav", 0, 1}, {"data/sound/se/bgm_coin_short.wav", 0, 1},
    {"data/sound/se/cursor_count_01.wav", 0, 1},  {"data/sound/se/v_damage.wav", 0, 8},
    {"data/sound/se/v_gameover.wav", 0, 8},
};

class EffectPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Selected before Init, so that the manager starts on the backend DSound_RenderOffline
        // renders.
        DSound_SetBackend(DSOUND_BACKEND_OFFLINE);
        ASSERT_TRUE(manager.Init(nullptr));
    }
    void TearDown() override { manager.Shutdown(); }

    CSoundManager manager;
};

// The sharpest bend of a waveform, relative to its peak.
double BendRatio(const std::vector<int>& v) { return (double)MaxCurvature(v, 2, v.size()) / std::max(1, PeakOf(v)); }

TEST_F(EffectPlaybackTest, TheEngineLoadsEveryFileOfTheTable)
{
    for (uint16_t nSlot = 0; nSlot < sizeof(TABLE) / sizeof(TABLE[0]); ++nSlot) {
        const TableRow& row = TABLE[nSlot];
        EXPECT_TRUE(manager.LoadEffect(row.szFile, 0, nSlot, row.bLoop, row.nLimitGroup)) << row.szFile;
    }
}

TEST_F(EffectPlaybackTest, HeldLoopsPlayOnWithoutAJumpAtTheirWrap)
{
    for (uint16_t nSlot = 0; nSlot < sizeof(TABLE) / sizeof(TABLE[0]); ++nSlot) {
        const TableRow& row = TABLE[nSlot];
        if (!row.bLoop) {
            continue;
        }
        ASSERT_TRUE(manager.LoadEffect(row.szFile, 0, nSlot, row.bLoop, row.nLimitGroup));
        WaveInfo info;
        ASSERT_GT(ReadWaveInfo(row.szFile, &info), 0);
        // Two bytes a frame, as the files are 16-bit mono: 88200 bytes make 44100 frames.
        const size_t nFrames = (size_t)info.nDataSize / 2;

        SoundHandle handle = {};
        ASSERT_TRUE(manager.PlayEffect(0, nSlot, 1.0f, 0, 0, &handle)) << row.szFile;
        // Three passes in interleaved stereo, so the render crosses the wrap twice.
        std::vector<int16_t> vecOut(nFrames * 3 * 2);
        DSound_RenderOffline((DWORD)(nFrames * 3), vecOut.data());
        // A sound that did not loop would have ended by now.
        EXPECT_FALSE(manager.IsEffectFinished(&handle)) << row.szFile;
        // Keeps this loop out of the next row's render.
        manager.StopEffect(&handle);

        // Three passes as mixed must bend no more sharply than one pass of the file does.
        const std::vector<int> vecMixed = Channel(vecOut, 2, 0);
        const std::vector<int16_t> vecFile = ReadWaveSamples(row.szFile);
        // Confirms the mono 16-bit assumption behind nFrames.
        ASSERT_EQ(vecFile.size(), nFrames);
        const std::vector<int> vecOnePass = Channel(vecFile, 1, 0);
        // Silence has no bends and would pass the comparison below.
        ASSERT_GT(PeakOf(vecMixed), 1000) << row.szFile;
        // Both ratios are relative to their own peak, so playback volume cancels out; 1.1 leaves a
        // tenth for mixing and rounding.
        EXPECT_LE(BendRatio(vecMixed), BendRatio(vecOnePass) * 1.1) << row.szFile;
    }
}

} // namespace
