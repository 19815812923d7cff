// The event runner: what each record does to the layers, the task list and the music
// channels, and how a table is walked against the stage clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/sound/sound_manager.h"
#include "sound/wave_file_builder.h"
#include "tests/world/stage_event_builder.h"
#include "world/caption_task.h"
#include "world/fade_tasks.h"
#include "world_test.h"

namespace {

// What a record may change, gathered so that a case names only its own effect.
struct StageSnapshot {
    // Snapshot fills this by position, so a change in the order of the fields must be made there
    // too. The comparison is exact, floats included; a NaN speed that got into a layer would
    // therefore never match.
    struct Layer {
        float fScroll, fSpeed;
        BYTE bVisible, nAlpha, bFixedTexture;
        DWORD nFixedTexture, nOrder, nBlendMode, nColor, nSpecular;
        std::vector<DWORD> vecTiles;
        bool operator==(const Layer&) const = default;
    };
    Layer aLayer[4];
    std::vector<std::string> vecPending; // tasks started, with their parameters
    std::string strChild;
    bool abPlaying[4];
    // Holds only what was written since the debug output was last taken, without the tasks' own
    // lines.
    std::string strDebug;
    bool operator==(const StageSnapshot&) const = default;
};

// Turns a task into one line of text, so that tasks are compared by kind and parameters and not by
// address. A null task passes through every cast as null and gives an empty string. Colours are in
// hex without prefix or leading zeros: 0xFF reads "ff". A task of another kind gives just its
// name.
std::string Describe(CTask* pTask)
{
    std::ostringstream out;
    if (auto* pTitle = dynamic_cast<Task_GameSub_Title*>(pTask)) {
        const CaptionParams& p = pTitle->m_Params;
        // A caption reads: text, offset, colour, delay per character, scale, then the frames of
        // appearing, holding and vanishing. Hex is switched off again after the colour, or the
        // delay and the frame counts would come out in hex too.
        out << "Title \"" << p.strText << "\" " << p.nOffsetX << "," << p.nOffsetY << " " << std::hex << p.nColor
            << std::dec << " " << p.nCharDelay << " " << p.fScale << " " << p.nAppearFrames << "/" << p.nHoldFrames
            << "/" << p.nVanishFrames;
    } else if (auto* pFade = dynamic_cast<Task_GameSub_Fade*>(pTask)) {
        out << "Fade " << pFade->m_Params.bFadeOut << " " << pFade->m_Params.nFrames << " " << std::hex
            << pFade->m_Params.nColor;
    } else if (auto* pFade2 = dynamic_cast<Task_GameSub_Fade2*>(pTask)) {
        out << "Fade2 " << pFade2->m_Params.bFadeOut << " " << pFade2->m_Params.nFrames << " " << std::hex
            << pFade2->m_Params.nColor;
    } else if (pTask != nullptr) {
        out << pTask->pszName;
    }
    return out.str();
}

// GoogleTest finds this by its name and argument type and uses it when a comparison fails, so it
// has to stay in the namespace of StageSnapshot. The BYTE fields are cast to int because a stream
// would print them as characters. Of the tiles only their number is printed.
void PrintTo(const StageSnapshot& s, std::ostream* os)
{
    for (int i = 0; i < 4; ++i) {
        const StageSnapshot::Layer& l = s.aLayer[i];
        *os << "\n layer " << i << ": scroll " << l.fScroll << " speed " << l.fSpeed << " visible " << (int)l.bVisible
            << " fixed " << (int)l.bFixedTexture << "/" << l.nFixedTexture << " order " << l.nOrder << " blend "
            << l.nBlendMode << "/" << (int)l.nAlpha << " colour " << std::hex << l.nColor << "/" << l.nSpecular
            << std::dec << " tiles " << l.vecTiles.size();
    }
    for (const std::string& str : s.vecPending) {
        *os << "\n pending " << str;
    }
    *os << "\n child " << s.strChild << "\n playing " << s.abPlaying[0] << s.abPlaying[1] << s.abPlaying[2]
        << s.abPlaying[3] << "\n debug " << s.strDebug;
}

class StageRunnerTest : public WorldTest {
protected:
    // Gives every record something to change. Four channels have music open with only channel 1
    // playing, so that both a start on channel 0 and a stop on channel 1 can be seen.
    void SetUp() override
    {
        // Must come first: Rig() is used from the next line on.
        WorldTest::SetUp();
        CSoundManager* pSound = Rig().GetFramework()->pSound;
        ASSERT_NE(pSound, nullptr);
        CWaveFileBuilder file;
        // One second of silence: 44100 samples of two 16-bit channels are 44100 * 4 bytes.
        file.Header().Fmt(1, 2, 44100, 16).DataChunk(std::vector<uint8_t>(44100 * 4));
        const std::string strPath = file.Write("stage_runner_music.wav");
        for (uint32_t nChannel = 0; nChannel < 4; ++nChannel) {
            pSound->OpenMusic(nChannel, strPath.c_str(), MUSIC_TYPE_WAVE);
        }
        pSound->PlayMusic(1, 0.0f);
        // Settings that differ from every value a record sets.
        for (int i = 0; i < 4; ++i) {
            // The records set a speed of 1.0 and draw orders of 16, 12, 17 and 7, so neither 3.0
            // nor 5 can pass for a record's effect.
            Rig().Layers()[i].SetScrollSpeed(3.0f);
            Rig().Layers()[i].SetDrawOrder(5);
        }
        // Layer 1 is shown so that the hide case has something to hide; the show case uses layer
        // 0.
        Rig().Layers()[1].Show();
        // Throws away the lines of the start-up, which would otherwise be counted as a record's.
        Rig().TakeDebugOutput();
    }

    // A fresh rig for the next case of a table.
    void Restart()
    {
        // Calls the fixture's own steps by hand; the TearDown that GoogleTest makes after the test
        // then belongs to the last SetUp. Pointers and references got from Rig() or World() before
        // this call must not be used after it.
        TearDown();
        SetUp();
    }

    // Not a plain read: it takes the debug output, so a second snapshot sees only the lines
    // written after the first. That is why a case can assign its expected line to strDebug and
    // need not append it.
    StageSnapshot Snapshot()
    {
        StageSnapshot s = {};
        for (int i = 0; i < 4; ++i) {
            const CGameBG& l = Rig().Layers()[i];
            s.aLayer[i] = {l.fScroll,
                           l.fSpeed,
                           l.bVisible,
                           l.nAlpha,
                           l.bFixedTexture,
                           l.nFixedTexture,
                           l.nOrder,
                           l.nBlendMode,
                           l.nColor,
                           l.nSpecular,
                           {l.dqTiles.begin(), l.dqTiles.end()}};
        }
        for (const CTaskRef& task : Rig().GetTasks()->lstPending) {
            // RunOne does not run the task list, so the tasks that a record started are still
            // waiting here.
            s.vecPending.push_back(Describe(task.Get()));
        }
        s.strChild = Describe(World()->pChildTask.Get());
        CSoundManager* pSound = Rig().GetFramework()->pSound;
        for (int i = 0; i < 4; ++i) {
            // A channel without a source counts as silent.
            s.abPlaying[i] = pSound->vecChannels[i] != nullptr && pSound->vecChannels[i]->IsPlaying();
        }
        // The tasks' own life lines are theirs, not the runner's.
        std::istringstream lines(Rig().TakeDebugOutput());
        for (std::string strLine; std::getline(lines, strLine);) {
            if (strLine.find(" constructed") == std::string::npos && strLine.find(" destructed") == std::string::npos) {
                // getline strips the line end, so it is put back; the expected texts end in one as
                // well.
                s.strDebug += strLine + "\n";
            }
        }
        return s;
    }

    // Runs the record and an END behind it at clock 0.
    void RunOne(const StageEventRecord& rec)
    {
        // The END lets the table stop by itself: without one the runner would write its line about
        // a missing END, and that would land in the snapshot. It also shows that the runner got
        // past the record, since the cursor is no longer running afterwards.
        std::vector<StageEventRecord> table = {rec, {0, STAGE_EVENT_END, {}}};
        CStageEventCursor cursor;
        cursor.SetRecord(table.data(), (DWORD)table.size());
        cursor.Start();
        // Calls the cursor directly and not through a frame, so nothing moves, scrolls or runs
        // besides the record itself.
        cursor.Run(0, World(), Rig().Layers(), Rig().GetTasks());
        EXPECT_FALSE(cursor.IsRunning());
    }
};

// The bits of the float as the parameter of a record, where a cast would convert the value.
// Negative infinity gives 0xFF800000.
LONG FloatBits(float f)
{
    LONG n;
    std::memcpy(&n, &f, sizeof(n));
    return n;
}

// The line the runner writes when it skips a record. Index and time are fixed at 0 because RunOne
// puts the record first and at time 0. The value is shown unsigned: slot -1 is expected as
// 4294967295.
std::string Refused(DWORD nType, const char* pszWhat, DWORD nValue)
{
    return "stage event 0 (time 0, type " + std::to_string(nType) + "): " + pszWhat + " " + std::to_string(nValue) +
           " out of range, skipped\n";
}

struct RunnerCase {
    const char* pszName;
    StageEventRecord rec;
    // Edits the snapshot taken before the record into the one expected after it. An empty effect
    // therefore claims that nothing changed, not even the debug output.
    std::function<void(StageSnapshot&)> effect;
};

// A started task shows up twice, as the last one pending and as the world's child.
void Caption(StageSnapshot& s, const std::string& strTask)
{
    s.vecPending.push_back(strTask);
    s.strChild = strTask;
}

} // namespace

TEST_F(StageRunnerTest, EachRecordHasItsOwnEffect)
{
    // The tail that all stage captions share in Describe's format: colour ff55a0, delay 6, scale 4
    // and three phases of 60 frames.
    const std::string STAGE_LOOK = "ff55a0 6 4 60/60/60";
    // Bad values fall into two groups. Unknown types and bad layers, channels, music operations
    // and orders are passed over in silence. Texture slots above 255 or below 0 and speeds that
    // are not finite are skipped with a line in the debug output. Switches take any value but 0 as
    // on, so 7 shows a layer and is stored as 1.
    const RunnerCase cases[] = {
        {"unknown type 0", {0, 0, {0, 1, 1, 1, 1, 1}}, [](StageSnapshot&) {}},
        {"unknown type 21", {0, 21, {0, 1, 1, 1, 1, 1}}, [](StageSnapshot&) {}},
        {"end", {0, STAGE_EVENT_END, {}}, [](StageSnapshot&) {}},
        {"spawn kind 22", {0, STAGE_EVENT_SPAWN, {22, 100, 100}}, [](StageSnapshot&) {}},
        {"stage 1",
         {0, STAGE_EVENT_STAGE1, {-10, 20}},
         [&](StageSnapshot& s) { Caption(s, "Title \"STAGE 1\" -10,20 " + STAGE_LOOK); }},
        {"stage 2",
         {0, STAGE_EVENT_STAGE2, {}},
         [&](StageSnapshot& s) { Caption(s, "Title \"STAGE 2\" 0,0 " + STAGE_LOOK); }},
        {"stage 3",
         {0, STAGE_EVENT_STAGE3, {}},
         [&](StageSnapshot& s) { Caption(s, "Title \"STAGE 3\" 0,0 " + STAGE_LOOK); }},
        {"stage 4",
         {0, STAGE_EVENT_STAGE4, {}},
         [&](StageSnapshot& s) { Caption(s, "Title \"STAGE 4\" 0,0 " + STAGE_LOOK); }},
        {"stage 5",
         {0, STAGE_EVENT_STAGE5, {3, 4}},
         [&](StageSnapshot& s) { Caption(s, "Title \"STAGE 5\" 3,4 " + STAGE_LOOK); }},
        {"extra stage",
         {0, STAGE_EVENT_EXTRA_STAGE, {0, -30}},
         [&](StageSnapshot& s) { Caption(s, "Title \"Extra STAGE\" 0,-30 " + STAGE_LOOK); }},
        {"warning",
         {0, STAGE_EVENT_WARNING, {1, 2, 3, 4}},
         [](StageSnapshot& s) {
             // One record starts two captions. The first is only pending, because the second takes
             // its place as the child.
             s.vecPending.push_back("Title \"WARNING\" 1,2 ff0000 0 6 60/60/60");
             Caption(s, "Title \"ENEMY APPROACHING FAST\" 3,4 ffffff 4 2 60/60/60");
         }},
        {"stage clear",
         {0, STAGE_EVENT_STAGE_CLEAR, {0, 40}},
         [](StageSnapshot& s) { Caption(s, "Title \"STAGE CLEAR\" 0,40 ffa100 0 4 60/60/60"); }},
        {"speed 1.0",
         {0, STAGE_EVENT_BG_SPEED, {2, 7, 7, 7, 7, 0x3F800000}},
         [](StageSnapshot& s) { s.aLayer[2].fSpeed = 1.0f; }},
        {"speed NaN",
         {0, STAGE_EVENT_BG_SPEED, {0, 0, 0, 0, 0, 0x7FC00000}},
         [](StageSnapshot& s) { s.strDebug = Refused(10, "scroll speed bits", 0x7FC00000); }},
        {"speed infinite",
         {0, STAGE_EVENT_BG_SPEED, {0, 0, 0, 0, 0, FloatBits(-INFINITY)}},
         [](StageSnapshot& s) { s.strDebug = Refused(10, "scroll speed bits", 0xFF800000); }},
        {"fade 0 fades in",
         {0, STAGE_EVENT_FADE, {0, 0x123456, 30}},
         [](StageSnapshot& s) { Caption(s, "Fade 0 30 123456"); }},
        {"fade 1 fades out",
         {0, STAGE_EVENT_FADE, {1, (LONG)0xFF00FF00, 60}},
         [](StageSnapshot& s) { Caption(s, "Fade 1 60 ff00ff00"); }},
        {"fade 2 fades in", {0, STAGE_EVENT_FADE, {2, 0xFF, 10}}, [](StageSnapshot& s) { Caption(s, "Fade 0 10 ff"); }},
        {"whole-screen fade",
         {0, STAGE_EVENT_FADE2, {1, 0xFFFFFF, 45}},
         [](StageSnapshot& s) { Caption(s, "Fade2 1 45 ffffff"); }},
        {"colour",
         {0, STAGE_EVENT_BG_COLOR, {3, 0x00112233, 0x00445566}},
         [](StageSnapshot& s) {
             s.aLayer[3].nColor = 0x00112233;
             s.aLayer[3].nSpecular = 0x00445566;
         }},
        {"play", {0, STAGE_EVENT_MUSIC, {0, 0}}, [](StageSnapshot& s) { s.abPlaying[0] = true; }},
        {"stop", {0, STAGE_EVENT_MUSIC, {1, 1}}, [](StageSnapshot& s) { s.abPlaying[1] = false; }},
        {"music channel 4", {0, STAGE_EVENT_MUSIC, {0, 4}}, [](StageSnapshot&) {}},
        {"music channel -1", {0, STAGE_EVENT_MUSIC, {1, -1}}, [](StageSnapshot&) {}},
        {"music operation 2", {0, STAGE_EVENT_MUSIC, {2, 0}}, [](StageSnapshot&) {}},
        {"tile", {0, STAGE_EVENT_BG_TILE, {0, 70}}, [](StageSnapshot& s) { s.aLayer[0].vecTiles = {70}; }},
        {"tile slot 255", {0, STAGE_EVENT_BG_TILE, {1, 255}}, [](StageSnapshot& s) { s.aLayer[1].vecTiles = {255}; }},
        {"tile slot 300",
         {0, STAGE_EVENT_BG_TILE, {0, 300}},
         [](StageSnapshot& s) { s.strDebug = Refused(14, "texture slot", 300); }},
        {"tile slot -1",
         {0, STAGE_EVENT_BG_TILE, {0, -1}},
         [](StageSnapshot& s) { s.strDebug = Refused(14, "texture slot", 0xFFFFFFFF); }},
        {"blend",
         {0, STAGE_EVENT_BG_BLEND, {3, 2, 0x1C0}},
         [](StageSnapshot& s) {
             s.aLayer[3].nBlendMode = 2;
             // Only the low byte is kept: 0x1C0 becomes 0xC0.
             s.aLayer[3].nAlpha = 0xC0;
         }},
        {"show", {0, STAGE_EVENT_BG_VISIBLE, {0, 7}}, [](StageSnapshot& s) { s.aLayer[0].bVisible = 1; }},
        {"hide", {0, STAGE_EVENT_BG_VISIBLE, {1, 0}}, [](StageSnapshot& s) { s.aLayer[1].bVisible = 0; }},
        {"layer 4", {0, STAGE_EVENT_BG_VISIBLE, {4, 1}}, [](StageSnapshot&) {}},
        {"layer -1", {0, STAGE_EVENT_BG_VISIBLE, {-1, 1}}, [](StageSnapshot&) {}},
        {"fixed texture off",
         {0, STAGE_EVENT_BG_FIXED_TEXTURE, {2, 0, 999}},
         [](StageSnapshot& s) { s.aLayer[2].bFixedTexture = 0; }},
        {"fixed texture",
         {0, STAGE_EVENT_BG_FIXED_TEXTURE, {2, 3, 63}},
         [](StageSnapshot& s) { s.aLayer[2].nFixedTexture = 63; }},
        {"fixed texture slot 256",
         {0, STAGE_EVENT_BG_FIXED_TEXTURE, {2, 1, 256}},
         [](StageSnapshot& s) { s.strDebug = Refused(17, "texture slot", 256); }},
        {"order 0", {0, STAGE_EVENT_BG_ORDER, {0, 0}}, [](StageSnapshot& s) { s.aLayer[0].nOrder = 16; }},
        {"order 1", {0, STAGE_EVENT_BG_ORDER, {1, 1}}, [](StageSnapshot& s) { s.aLayer[1].nOrder = 12; }},
        {"order 2", {0, STAGE_EVENT_BG_ORDER, {2, 2}}, [](StageSnapshot& s) { s.aLayer[2].nOrder = 17; }},
        {"order 3", {0, STAGE_EVENT_BG_ORDER, {3, 3}}, [](StageSnapshot& s) { s.aLayer[3].nOrder = 7; }},
        {"order 4", {0, STAGE_EVENT_BG_ORDER, {0, 4}}, [](StageSnapshot&) {}},
        {"order -1", {0, STAGE_EVENT_BG_ORDER, {0, -1}}, [](StageSnapshot&) {}},
    };
    for (const RunnerCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Taken before the record runs; it also empties the debug output, so the second snapshot
        // holds just the record's lines.
        StageSnapshot expected = Snapshot();
        c.effect(expected);
        RunOne(c.rec);
        EXPECT_EQ(Snapshot(), expected);
        // The next case needs the starting state again, or it would see this record's tiles, tasks
        // and music.
        Restart();
    }
}

TEST_F(StageRunnerTest, RecordsRunInFileOrderWhileTheirTimeHasCome)
{
    // Equal times in file order; a time out of order runs with its predecessor; the
    // record after it waits for its own time.
    CStageEventBuilder table;
    // Two speeds at time 0 show the order, as the later one must win. The tile at time 3 stands
    // behind the one at 5 and has to wait for it.
    table.Speed(0, 0, 2.0f)
        .Speed(0, 0, 4.0f)
        .Add(5, STAGE_EVENT_BG_TILE, {0, 1})
        .Add(3, STAGE_EVENT_BG_TILE, {0, 2})
        .Add(7, STAGE_EVENT_BG_TILE, {0, 3})
        .End(9)
        .Add(9, STAGE_EVENT_BG_TILE, {0, 4});
    Rig().SetEvents(table.Records());
    CGameBG& layer = Rig().Layers()[0];
    Rig().Step();
    EXPECT_EQ(layer.GetScrollSpeed(), 4.0f);
    // Clocks 1 to 4. Time 3 has passed by now, yet its tile is still held up by the record in
    // front.
    Rig().Step(4);
    EXPECT_TRUE(layer.dqTiles.empty());
    Rig().Step(); // clock 5
    EXPECT_EQ(std::vector<DWORD>(layer.dqTiles.begin(), layer.dqTiles.end()), (std::vector<DWORD>{1, 2}));
    // Clocks 6 and 7: the third tile comes exactly at its time.
    Rig().Step(2);
    EXPECT_EQ(layer.dqTiles.size(), 3u);
    // Clock 8, the last frame before END.
    Rig().Step();
    EXPECT_FALSE(Rig().IsStageEnded());
    Rig().Step(); // clock 9: END, and the tile behind it at the same time never runs
    EXPECT_TRUE(Rig().IsStageEnded());
    Rig().Step(3);
    EXPECT_EQ(layer.dqTiles.size(), 3u);
    EXPECT_EQ(Rig().TakeDebugOutput().find("no END"), std::string::npos);
}

TEST_F(StageRunnerTest, TableWithoutEndEndsAtItsLastRecordOnce)
{
    struct {
        std::vector<StageEventRecord> records;
        // The step in which the stage must end, counted from 1. The clock is 0 in the first step,
        // so a last record at time 4 ends the stage in step 5, and an empty table ends it in step
        // 1.
        DWORD nEndFrame;
    } const cases[] = {
        {{}, 1},
        {CStageEventBuilder().Add(0, STAGE_EVENT_BG_TILE, {0, 5}).Add(4, STAGE_EVENT_BG_TILE, {0, 6}).Records(), 5},
    };
    for (const auto& c : cases) {
        Restart();
        Rig().SetEvents(c.records);
        // For the empty table this is Step(0), which leaves the stage as it was set up.
        Rig().Step(c.nEndFrame - 1);
        EXPECT_FALSE(Rig().IsStageEnded());
        Rig().Step();
        EXPECT_TRUE(Rig().IsStageEnded());
        Rig().Step(10);
        std::string strDebug = Rig().TakeDebugOutput();
        // Compares the whole output and not just a part, so a second line from one of the ten
        // extra steps would fail.
        EXPECT_EQ(strDebug, "stage event table: no END record, the table ends here\n");
        // Each record in these tables adds one tile, so the counts agree if every record ran once.
        EXPECT_EQ(Rig().Layers()[0].dqTiles.size(), c.records.size());
    }
}

TEST_F(StageRunnerTest, CaptionsAndFadesRunFromTheNextFrameAndTheLastIsTheChild)
{
    CStageEventBuilder table;
    // The warning brings two captions and the fade lasts 2 frames. END is far off, so the stage
    // keeps running throughout.
    table.Add(0, STAGE_EVENT_WARNING, {0, -40, 0, 40}).Add(0, STAGE_EVENT_FADE, {1, 0, 2}).End(1000);
    Rig().SetEvents(table.Records());
    // Started in the first frame, they join the loop at its end and count from the next.
    auto framesOfStarted = [&]() {
        std::vector<DWORD> vec;
        for (const CTaskRef& task : Rig().GetTasks()->lstRunning) {
            // The rig's own task is at the front of the list and is left out; only the tasks that
            // the records started are counted.
            if (task.Get() != Rig().GetTasks()->lstRunning.front().Get()) {
                vec.push_back(task->nFrame);
            }
        }
        return vec;
    };
    ASSERT_TRUE(Rig().RunFrames(1));
    EXPECT_EQ(Rig().GetHarness().GetTaskNames(),
              (std::vector<std::string>{"WorldRig", "Task_GameSub_Title", "Task_GameSub_Title", "Task_GameSub_Fade"}));
    EXPECT_EQ(framesOfStarted(), (std::vector<DWORD>{0, 0, 0}));
    // The fade came last, so it has replaced the second caption as the child: fading out, 2
    // frames, colour 0.
    EXPECT_EQ(Describe(World()->pChildTask.Get()), "Fade 1 2 0");
    ASSERT_TRUE(Rig().RunFrames(1));
    EXPECT_EQ(framesOfStarted(), (std::vector<DWORD>{1, 1, 1}));
    // The fade ends in its second frame; the next stage frame lets go of it.
    ASSERT_TRUE(Rig().RunFrames(2));
    EXPECT_TRUE(World()->pChildTask.IsNull());
    // The rig and the two captions are left; those last far longer than the fade.
    EXPECT_EQ(Rig().GetHarness().GetTaskNames().size(), 3u);
}

TEST_F(StageRunnerTest, LivingBossHoldsTheClockUntilLayerZeroHasMovedATileOn)
{
    CStageEventBuilder table;
    table.Add(0, STAGE_EVENT_BG_VISIBLE, {0, 1}).Add(3, STAGE_EVENT_BG_TILE, {0, 9}).End(100);
    Rig().SetEvents(table.Records());
    // One row a frame, so the rows scrolled equal the frames stepped.
    Rig().Layers()[0].SetScrollSpeed(1.0f);
    CStandInBoss* pBoss = Rig().AddEnemy(new CStandInBoss(D3DXVECTOR2(240, 100)));
    World()->pBoss = pBoss;
    // A boss stops the clock in its every move.
    Rig().onCollide = [](CGameWorld* pWorld) {
        // Once the world has let go of the boss this does nothing, and the clock flag stays as the
        // last boss frame left it. Starting the clock again is up to the stage.
        if (!pWorld->pBoss.IsNull()) {
            pWorld->bClockRunning = 0;
        }
    };
    Rig().Step(100);
    // The clock was stopped within the very first frame, before it could count, so the tile at
    // time 3 is not reached either.
    EXPECT_EQ(Rig().StageClock(), 0u);
    EXPECT_TRUE(Rig().Layers()[0].dqTiles.empty());
    pBoss->Kill();
    Rig().Step();
    EXPECT_TRUE(World()->pBoss.IsNull());
    // Layer 0 scrolled 101 rows so far: one tile fills the view again after 480.
    Rig().Step(378);
    // 101 + 378 = 479 rows, one short of the change.
    EXPECT_EQ(Rig().StageClock(), 0u);
    Rig().Step();
    EXPECT_TRUE(Rig().Layers()[0].HasTileChanged());
    EXPECT_EQ(Rig().StageClock(), 0u);
    Rig().Step(); // the restart is seen at the start of the next frame
    EXPECT_EQ(Rig().StageClock(), 1u);
    // These steps run at clocks 1, 2 and 3, and the third one adds the tile.
    Rig().Step(3);
    EXPECT_EQ(Rig().Layers()[0].dqTiles.size(), 1u);
}

TEST_F(StageRunnerTest, SpawnAtTheCaptionsTimeIsOnTheFieldAtOnce)
{
    CStageEventBuilder table;
    table.Add(0, STAGE_EVENT_STAGE1, {0, 0}).Spawn(0, SPAWN_BOOK, 200, 40).End(1000);
    Rig().SetEvents(table.Records());
    // A full frame and not just a stage step, as the caption has to pass through the task loop.
    ASSERT_TRUE(Rig().RunFrames(1));
    ASSERT_EQ(World()->ehEnemy.GetSize(), 1u);
    // Spawned before the frame's move pass: it has moved once already.
    EXPECT_EQ(World()->ehEnemy.deqElements[0]->nFrame, 1u);
    const CTask* pCaption = World()->pChildTask.Get();
    ASSERT_NE(pCaption, nullptr);
    // Unlike the enemy, the caption has not counted a frame yet: it joined the loop only at the
    // end of this one.
    EXPECT_EQ(pCaption->nFrame, 0u);
    ASSERT_TRUE(Rig().RunFrames(1));
    // The pointer is still good here, since the caption runs for far more than two frames.
    EXPECT_EQ(pCaption->nFrame, 1u);
}
