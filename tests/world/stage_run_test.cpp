// A whole table through the real frame loop, from its first record to its END.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/sound/sound_manager.h"
#include "tests/world/stage_event_builder.h"
#include "world_test.h"

namespace {

const DWORD END_TIME = 600;

class StageRunTest : public WorldTest {
protected:
    bool IsPlaying(uint32_t nChannel)
    {
        CStreamSource* pSource = Rig().GetFramework()->pSound->vecChannels[nChannel];
        return pSource != nullptr && pSource->IsPlaying();
    }
};

} // namespace

TEST_F(StageRunTest, TableRunsThroughTheFrameLoopToItsEnd)
{
    CSoundManager* pSound = Rig().GetFramework()->pSound;
    ASSERT_NE(pSound, nullptr);
    ASSERT_TRUE(pSound->OpenMusic(0, "data/sound/bgm_main1.ogg", MUSIC_TYPE_OGG));
    CStageEventBuilder table;
    table.Add(0, STAGE_EVENT_BG_FIXED_TEXTURE, {0, 0})
        .Add(0, STAGE_EVENT_BG_TILE, {0, 66})
        .Add(0, STAGE_EVENT_BG_TILE, {0, 67})
        .Speed(0, 0, 2.0f)
        .Add(0, STAGE_EVENT_BG_VISIBLE, {0, 1})
        .Add(0, STAGE_EVENT_MUSIC, {0, 0})
        .Add(0, STAGE_EVENT_STAGE1, {0, 0})
        .Add(300, STAGE_EVENT_WARNING, {0, -40, 0, 40})
        .Add(400, STAGE_EVENT_FADE, {1, 0xFFFFFF, 30})
        .Add(520, STAGE_EVENT_MUSIC, {1, 0})
        .End(END_TIME)
        .Add(END_TIME, STAGE_EVENT_MUSIC, {0, 0});
    // Every enemy kind at once, at the last value its table allows.
    const LONG anEnemyKinds[][3] = {{SPAWN_APOLLO, 46, 0},    {SPAWN_POCKY, 1, 0},       {SPAWN_JERRYBEANS, 33, 0},
                                    {SPAWN_KUMA, 2, 58},      {SPAWN_PASHEL, 1, 0},      {SPAWN_BOOK, 0, 0},
                                    {SPAWN_BOOK2, 0, 0},      {SPAWN_PRINTER, 0, 0},     {SPAWN_KAKIPI, 49, 0},
                                    {SPAWN_FRUITPUNCH, 0, 0}, {SPAWN_APPLEPIE, 7, 0},    {SPAWN_TOVEK, 31, 1},
                                    {SPAWN_SANDWICH, 29, 0},  {SPAWN_KESTELPEN, 109, 0}, {SPAWN_TAKOKURAGE, 1, 0},
                                    {SPAWN_UMIUSHI, 46, 0},   {SPAWN_ITACHOCO, 46, 0},   {SPAWN_ENEMY01, 0, 0}};
    std::vector<StageEventRecord> records = table.Records();
    CStageEventBuilder spawns;
    for (const auto& kind : anEnemyKinds) {
        spawns.Spawn(100, kind[0], 240, 120, kind[1], kind[2]);
    }
    records.insert(records.begin() + 7, spawns.Records().begin(), spawns.Records().end());
    Rig().SetEvents(records);

    std::vector<std::string> vecSeen;
    DWORD nFrames = 0;
    DWORD nPlayedFrames = 0;
    while (!Rig().IsStageEnded() && nFrames < 1000) {
        ASSERT_TRUE(Rig().RunFrames(1));
        ++nFrames;
        nPlayedFrames += IsPlaying(0) ? 1 : 0;
        if (nFrames == 100 || nFrames == 101) {
            EXPECT_EQ(World()->ehEnemy.GetSize(), nFrames == 100 ? 0u : std::size(anEnemyKinds)) << nFrames;
        }
        for (const std::string& strName : Rig().GetHarness().GetTaskNames()) {
            if (vecSeen.empty() || vecSeen.back() != strName) {
                if (strName != "WorldRig" && std::find(vecSeen.begin(), vecSeen.end(), strName) == vecSeen.end()) {
                    vecSeen.push_back(strName);
                }
            }
        }
    }
    // The clock is 0 in the first frame, so END's time comes in frame 601.
    EXPECT_EQ(nFrames, END_TIME + 1);
    EXPECT_EQ(Rig().StageClock(), END_TIME + 1);
    EXPECT_EQ(vecSeen, (std::vector<std::string>{"Task_GameSub_Title", "Task_GameSub_Fade"}));
    // Every caption and the fade have ended and been let go.
    EXPECT_EQ(Rig().GetHarness().GetTaskNames(), (std::vector<std::string>{"WorldRig"}));
    EXPECT_TRUE(World()->pChildTask.IsNull());
    // Played from the first frame until the stop in frame 521.
    EXPECT_EQ(nPlayedFrames, 520u);
    EXPECT_FALSE(IsPlaying(0));
    // At 2 rows a frame the first tile has long scrolled out; the second repeats.
    const CGameBG& layer = Rig().Layers()[0];
    EXPECT_EQ(layer.GetScrollSpeed(), 2.0f);
    EXPECT_EQ(std::vector<DWORD>(layer.dqTiles.begin(), layer.dqTiles.end()), (std::vector<DWORD>{67}));
    EXPECT_EQ(layer.fScroll, 512.0f - (float)((2 * nFrames) % 512));
}
