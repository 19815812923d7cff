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
    // Then every boss kind in one frame: the last is the current boss and holds the clock.
    const LONG anBossKinds[] = {SPAWN_BOSS_SMALL_OSTRA,    SPAWN_BOSS_OSTRA,        SPAWN_BOSS_PIRROW,
                                SPAWN_BOSS_SMALL_PIRROW,   SPAWN_BOSS_SMALL_BRESKA, SPAWN_BOSS_BRESKA,
                                SPAWN_BOSS_SMALL_CORVELLE, SPAWN_BOSS_CORVELLE,     SPAWN_BOSS_ELLOWIN,
                                SPAWN_BOSS_DAWSEL,         SPAWN_BOSS_SCRIPT};
    const size_t BOSS_KIND_OBJECTS = 28; // bosses, their options and the two UFOs
    for (LONG nKind : anBossKinds) {
        spawns.Spawn(200, nKind, 240, 80);
    }
    records.insert(records.begin() + 7, spawns.Records().begin(), spawns.Records().end());
    Rig().SetEvents(records);

    std::vector<std::string> vecSeen;
    DWORD nFrames = 0;
    DWORD nPlayedFrames = 0;
    DWORD nStalled = 0;
    DWORD nWarningFrame = 0;
    const DWORD KILL_FRAME = 250;
    while (!Rig().IsStageEnded() && nFrames < 1000) {
        const DWORD nClockBefore = Rig().StageClock();
        ASSERT_TRUE(Rig().RunFrames(1));
        ++nFrames;
        nStalled += Rig().StageClock() == nClockBefore ? 1 : 0;
        if (nWarningFrame == 0 && nClockBefore == 300) {
            nWarningFrame = nFrames;
        }
        // The enemies are shot down before the bosses come, and the bosses later.
        if (nFrames == 150 || nFrames == KILL_FRAME) {
            for (CGameEntity* pEntity : World()->ehEnemy.deqElements) {
                pEntity->Kill();
            }
        }
        if (nFrames == 201) {
            EXPECT_EQ(World()->ehEnemy.GetSize(), BOSS_KIND_OBJECTS);
            EXPECT_EQ(World()->pBoss.Get(), World()->ehEnemy.deqElements.back());
        }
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
    // The clock is 0 in the first frame, so END's time comes in frame 601 and the frames
    // that the bosses held it; they held it from their first frame until layer 0 had
    // scrolled a tile out after they were gone.
    EXPECT_GT(nStalled, KILL_FRAME - 201);
    EXPECT_EQ(nFrames, END_TIME + 1 + nStalled);
    EXPECT_GT(nWarningFrame, KILL_FRAME);
    EXPECT_EQ(Rig().StageClock(), END_TIME + 1);
    EXPECT_EQ(vecSeen, (std::vector<std::string>{"Task_GameSub_Title", "Task_GameSub_Fade"}));
    // Every caption and the fade have ended and been let go.
    EXPECT_EQ(Rig().GetHarness().GetTaskNames(), (std::vector<std::string>{"WorldRig"}));
    EXPECT_TRUE(World()->pChildTask.IsNull());
    // Played from the first frame until the stop at clock 520.
    EXPECT_EQ(nPlayedFrames, 520u + nStalled);
    EXPECT_FALSE(IsPlaying(0));
    // At 2 rows a frame the first tile has long scrolled out; the second repeats.
    const CGameBG& layer = Rig().Layers()[0];
    EXPECT_EQ(layer.GetScrollSpeed(), 2.0f);
    EXPECT_EQ(std::vector<DWORD>(layer.dqTiles.begin(), layer.dqTiles.end()), (std::vector<DWORD>{67}));
    EXPECT_EQ(layer.fScroll, 512.0f - (float)((2 * nFrames) % 512));
}
