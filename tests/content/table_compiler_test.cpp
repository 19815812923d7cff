/*
 * Feeds small source texts to the stage and pattern compilers and checks either the refusal or the
 * exact bytes produced. The refusals are table rows, each run as a test of its own that looks for
 * part of the rule's text and for a line number. The accepted sources are compared byte by byte
 * with records built by hand, so fields the source leaves out are checked as well. A last test
 * holds the compiler's list of pattern files against the game's own table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "content/tool/pattern_compiler.h"
#include "content/tool/stage_compiler.h"
#include "world/fire_pattern_tables.h"

namespace {

using content::CompiledStage;
using content::SourceError;

// A stage 1 that the compiler accepts: the cases below add one fault to it.
const char* GOOD_OPENING = "0 layer 0 queue 66 67 ; speed 1.0 ; show\n";
// Frame 6001 is the smallest step past the boss spawn at 6000; the SameFrameAsBoss row shows that
// a record on the spawn's own frame is refused.
const char* GOOD_ENDING = "6000 spawn smallostra 240 -32\n6001 end\n";

bool Compile(const std::string& strText, int nStage, CompiledStage& stage, SourceError& error)
{
    return content::CompileStage("stage.txt", strText, nStage, stage, error);
}

// One source the compiler must refuse. nLine counts source lines from 1, and commands joined by a
// semicolon share their line's number.
struct StageCase {
    const char* pszName;
    int nStage;
    const char* pszSource;
    const char* pszRule; // part of the refusal
    int nLine;
};

const StageCase STAGE_REFUSALS[] = {
    {"NoEnd", 1, "0 layer 0 queue 66 ; show\n", "last record must be END", 1},
    {"AfterEnd", 1, "0 layer 0 queue 66 ; show\n10 end ; music play 0\n", "after END", 2},
    {"TimeGoesBack", 1, "10 music play 0\n5 end\n", "times go back", 2},
    {"TimeOffFrame", 1, "0:00.01 end\n", "whole frame", 1},
    {"SameFrameAsBoss", 1, "0 layer 0 queue 66 ; show\n100 spawn smallostra 240 -32 ; music play 1\n200 end\n",
     "not later than the boss spawn", 2},
    {"TwoBosses", 1, "0 layer 0 queue 66 ; show\n100 spawn smallostra 240 -32\n100 spawn ostra 240 -32\n200 end\n",
     "another boss can live", 3},
    {"Layer0HiddenAfterBoss", 1, "0 layer 0 queue 66 ; show\n100 spawn smallostra 240 -32\n101 layer 0 hide\n200 end\n",
     "layer 0 must stay shown", 3},
    {"Layer0HiddenAtBoss", 1, "0 layer 0 queue 66\n100 spawn smallostra 240 -32\n200 end\n", "layer 0 must stay", 2},
    {"Layer0StoppedAfterBoss", 1,
     "0 layer 0 queue 66 ; show\n100 spawn smallostra 240 -32\n101 layer 0 speed 0\n200 end\n", "layer 0 must stay", 3},
    {"Layer0TooFast", 1, "0 layer 0 queue 66 ; speed 32.5 ; show\n100 spawn smallostra 240 -32\n200 end\n",
     "layer 0 must stay", 2},
    {"NonFiniteSpeed", 1, "0 layer 0 queue 66 ; speed inf ; show\n10 end\n", "finite", 1},
    {"ShownBeforeMode", 1, "0 layer 1 show\n10 end\n", "before its mode", 1},
    {"TileNotLoaded", 2, "0 layer 0 queue 75 ; show\n10 end\n", "slot 75", 1},
    {"OverlayNotLoaded", 2, "0 layer 1 fixed 65\n10 end\n", "slot 65", 1},
    {"BossSheetAsBackground", 1, "0 layer 1 fixed 42\n10 end\n", "slot 42", 1},
    {"FontAsBackground", 1, "0 layer 0 queue 255\n10 end\n", "slot 255", 1},
    {"ColourWithAlpha", 1, "0 layer 0 color 0xFF102030\n10 end\n", "top byte", 1},
    {"FadeOfNoFrames", 1, "0 fade in 0 0\n10 end\n", "fade frames", 1},
    {"MusicChannel3", 1, "0 music play 3\n10 end\n", "channels are 0-2", 1},
    {"OtherStagesCaption", 1, "0 caption_type 4\n10 end\n", "another stage's caption", 1},
    {"Kind22", 1, "0 spawn 22 240 0\n10 end\n", "kind 22", 1},
    {"Kind29", 1, "0 spawn 29 240 0\n10 end\n", "kind 29", 1},
    {"Kind30", 1, "0 spawn 30 240 0\n10 end\n", "kind 30", 1},
    {"Kind31", 1, "0 spawn 31 240 0\n10 end\n", "kind 31", 1},
    {"PathBeyondTable", 1, "0 spawn apollo 240 -24 path 47\n9000 end\n", "beyond the class's table", 1},
    {"TakokurageValue", 2, "0 spawn takokurage 240 0 value 2\n9000 end\n", "0 or 1", 1},
    {"ApplepieDirection", 1, "0 spawn applepie 240 -32 dir 8\n9000 end\n", "0-7", 1},
    {"TovekLook", 3, "0 spawn tovek 240 -32 path 0 look 2\n9000 end\n", "look is 0 or 1", 1},
    {"OutsideKillBounds", 1, "0 spawn apollo 240 -25 path 0\n9000 end\n", "kill bounds", 1},
    {"OutsideKillBoundsRight", 1, "0 spawn apollo 504 0 path 0\n9000 end\n", "kill bounds", 1},
    // Its U-turn ends at its own spawn height, inside the field, where it rests.
    {"RouteNeverLeaves", 1, "0 spawn kakipi 400 100 path 25\n9000 end\n", "not left the field after 40 s", 1},
    {"JellyRestsBelow", 2, "0 spawn takokurage 240 -20 value 0\n9000 end\n", "not left", 1},
    {"GroundOnSlowLayer", 1, "0 layer 0 queue 66 ; speed 0.1 ; show\n0 spawn applepie 240 -32 dir 0\n9000 end\n",
     "not left", 2},
    {"StillThereAtEnd", 1, "0 spawn apollo 240 -24 path 0\n100 end\n", "at END", 1},
    {"UnknownCommand", 1, "0 explode\n", "unknown command", 1},
};

class StageRefusalTest : public testing::TestWithParam<StageCase> {};

TEST_P(StageRefusalTest, RefusedNamingLineAndRule)
{
    const StageCase& c = GetParam();
    CompiledStage stage;
    SourceError error;
    // Fatal, because error describes a fault only when the compiler has refused the source.
    ASSERT_FALSE(Compile(c.pszSource, c.nStage, stage, error));
    // Only a fragment is searched for, so the wording around it can change without touching the
    // table.
    EXPECT_NE(error.strRule.find(c.pszRule), std::string::npos) << error.Text();
    EXPECT_EQ(error.nLine, c.nLine) << error.Text();
    EXPECT_EQ(error.strFile, "stage.txt");
}

// The row's name becomes the test's name, so it must be unique in its table and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, StageRefusalTest, testing::ValuesIn(STAGE_REFUSALS),
                         [](const testing::TestParamInfo<StageCase>& info) { return info.param.pszName; });

// Builds an expected record with all six parameters zero, then fills them from the front. The
// comparison covers the whole record, so parameters that params leaves out are expected to be 0.
// It must not hold more values than anParam has room for.
StageEventRecord Rec(DWORD nTime, DWORD nType, std::vector<int32_t> params)
{
    StageEventRecord rec = {nTime, nType, {0, 0, 0, 0, 0, 0}};
    for (size_t i = 0; i < params.size(); ++i) {
        rec.anParam[i] = params[i];
    }
    return rec;
}

// Times come out in frames at 60 a second: 0:01.00 is 60 and 2:00.00 is 7200, while +30 counts
// from the line before and gives 90. The repeated spawn becomes three records at 90, 110 and 130
// with x 100, 124 and 148, so the fade at 100 falls between the first two.
TEST(StageCompilerTest, WritesTheRecordsTheSourceSays)
{
    const char* pszSource = "0:00.00  layer 0 queue 66 67 ; speed 1.5 ; show\n"
                            "0:00.00  layer 1 fixed 65 ; blend alpha 144 ; order 12\n"
                            "0:01.00  caption 0 -40 ; music play 0\n"
                            "+30      spawn apollo 100 -24 path 0 repeat 3 every 20 dx 24\n"
                            "100      fade out 0x102030 120\n"
                            "2:00.00  end\n";
    CompiledStage stage;
    SourceError error;
    ASSERT_TRUE(Compile(pszSource, 1, stage, error)) << error.Text();
    // The speed is stored as the bit pattern of a float in the last integer parameter, so it is
    // set by hand after Rec has zeroed the rest.
    StageEventRecord speed = Rec(0, STAGE_EVENT_BG_SPEED, {0});
    speed.anParam[5] = 0x3FC00000; // 1.5f
    const std::vector<StageEventRecord> EXPECTED = {
        Rec(0, STAGE_EVENT_BG_FIXED_TEXTURE, {0, 0, 0}),
        Rec(0, STAGE_EVENT_BG_TILE, {0, 66}),
        Rec(0, STAGE_EVENT_BG_TILE, {0, 67}),
        speed,
        Rec(0, STAGE_EVENT_BG_VISIBLE, {0, 1}),
        Rec(0, STAGE_EVENT_BG_FIXED_TEXTURE, {1, 1, 65}),
        Rec(0, STAGE_EVENT_BG_BLEND, {1, 1, 144}),
        Rec(0, STAGE_EVENT_BG_ORDER, {1, 1}),
        Rec(60, STAGE_EVENT_STAGE1, {0, -40}),
        Rec(60, STAGE_EVENT_MUSIC, {0, 0}),
        // The repeats interleave with the later line by time.
        Rec(90, STAGE_EVENT_SPAWN, {1, 100, -24, 0, 0}),
        Rec(100, STAGE_EVENT_FADE, {1, 0x102030, 120}),
        Rec(110, STAGE_EVENT_SPAWN, {1, 124, -24, 0, 0}),
        Rec(130, STAGE_EVENT_SPAWN, {1, 148, -24, 0, 0}),
        Rec(7200, STAGE_EVENT_END, {}),
    };
    // Fatal, since the loop indexes both vectors by the expected count.
    ASSERT_EQ(stage.vecRecords.size(), EXPECTED.size());
    for (size_t i = 0; i < EXPECTED.size(); ++i) {
        EXPECT_EQ(0, std::memcmp(&stage.vecRecords[i], &EXPECTED[i], sizeof(StageEventRecord))) << "record " << i;
    }
}

TEST(StageCompilerTest, AcceptsARecordAfterTheBossFight)
{
    CompiledStage stage;
    SourceError error;
    // One side has to be a std::string, as two character pointers cannot be added.
    EXPECT_TRUE(Compile(std::string(GOOD_OPENING) + GOOD_ENDING, 1, stage, error)) << error.Text();
}

// --- patterns ---

FireInfo Zero()
{
    FireInfo info;
    // Clears any padding along with the fields, because whole packs are compared with memcmp.
    std::memset(&info, 0, sizeof(info));
    return info;
}

struct PatternCase {
    const char* pszName;
    const char* pszSource;
    const char* pszRule;
};

// Several rows rest on arithmetic over the whole volley. Three shots of 10 frames take 30, longer
// than the period of 20. A speed of 1 with -0.6 per shot reaches 1 - 2 * 0.6 = -0.2 at the third
// shot. A fan of 65535 ways times a spread of 65535 is about 4.29 billion, beyond a 32-bit int. In
// the last row the first way flies at 2, but the second at 2 - 0.9 = 1.1, and that is the one
// refused.
const PatternCase PATTERN_REFUSALS[] = {
    {"BulletType7", "pack nemra\nrecord 0: aim type=7 period=10 interval=5 shots=1 ways=1 speed=2\n", "types are 0-6"},
    {"MaxY0", "pack nemra\nrecord 0: aim period=10 interval=5 shots=1 ways=1 speed=2 maxy=0\n", "maxy is 0"},
    {"MaxYBelowMinY", "pack nemra\nrecord 0: aim period=10 interval=5 shots=1 ways=1 speed=2 miny=100 maxy=50\n",
     "below miny"},
    {"PeriodBelow2", "pack nemra\nrecord 0: aim period=1 interval=2 shots=1 ways=1 speed=2\n", "period below 2"},
    {"ShotsLongerThanPeriod", "pack nemra\nrecord 0: aim period=20 interval=10 shots=3 ways=1 speed=2\n",
     "longer than the period"},
    {"FanBeyondInt", "pack nemra\nrecord 0: fixed period=10 interval=5 shots=1 ways=65535 spread=65535 speed=2\n",
     "int range"},
    {"SpeedNaN", "pack nemra\nrecord 0: aim period=10 interval=5 shots=1 ways=1 speed=nan\n", "non-finite"},
    {"SpeedZero", "pack nemra\nrecord 0: aim period=10 interval=5 shots=1 ways=1 speed=0\n", "above 0"},
    {"LastShotSlowsBelowZero", "pack nemra\nrecord 0: aim period=30 interval=10 shots=3 ways=1 speed=1 pershot=-0.6\n",
     "above 0"},
    {"UnknownFile", "pack apollo2\n", "not one of the game's pattern files"},
    {"OstraFourthPack", "table ostro_bboss\npack 3\n", "packs 0-2"},
    {"TwiceDefined", "pack nemra\npack nemra\n", "twice"},
    {"EnemyPointBlankStart", "pack apollo\nrecord 0: aim start=10 period=10 interval=5 shots=1 ways=1 speed=2\n",
     "before frame 30"},
    {"EnemyFiresLow", "pack apollo\nrecord 0: aim start=30 period=10 interval=5 shots=1 ways=1 speed=2 maxy=400\n",
     "below y 320"},
    {"NarrowFan", "pack nemra\nrecord 0: fixed type=3 period=10 interval=5 shots=1 ways=3 spread=12deg speed=2\n",
     "20 units apart"},
    {"OverBudget", "pack apollo\nrecord 0: aim start=30 period=10 interval=5 shots=1 ways=1 speed=2.6\n",
     "outside stage 1's budget"},
    {"UnderBudgetOfLaterWay",
     "pack apollo\nrecord 0: fixed type=1 start=30 period=10 interval=5 shots=1 ways=2 "
     "spread=20deg speed=2 perway=-0.9\n",
     "outside stage 1's budget"},
};

class PatternRefusalTest : public testing::TestWithParam<PatternCase> {};

TEST_P(PatternRefusalTest, RefusedNamingLineAndRule)
{
    const PatternCase& c = GetParam();
    std::map<std::string, FireInfoPack> mapPacks;
    SourceError error;
    // Ties the apollo pack to stage 1, whose speed budget the last two rows expect to break. The
    // nemra rows have no stage here.
    const std::map<std::string, int> mapStages = {{"apollo", 1}};
    ASSERT_FALSE(content::CompilePatterns("p.txt", c.pszSource, mapStages, mapPacks, error));
    EXPECT_NE(error.strRule.find(c.pszRule), std::string::npos) << error.Text();
    EXPECT_GT(error.nLine, 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, PatternRefusalTest, testing::ValuesIn(PATTERN_REFUSALS),
                         [](const testing::TestParamInfo<PatternCase>& info) { return info.param.pszName; });

// The source gives record 2 before record 0, which shows that a record's number decides its place,
// not its position in the text. The records it does not name must stay zero.
TEST(PatternCompilerTest, WritesTheRecordsTheSourceSaysAndZeroesTheRest)
{
    const char* pszSource =
        "table pirrow_bboss\npack 1\n"
        "record 2: spin type=3 dx=-4 dy=12 start=20 period=60 interval=4 shots=15 ways=6 "
        "spread=60deg every=3 step=-900 speed=1.75 pershot=0.25 perway=0.5 curve=-16 miny=40 maxy=300\n"
        "record 0: aim type=1 period=30 interval=1 ways=1 speed=2\n";
    std::map<std::string, FireInfoPack> mapPacks;
    SourceError error;
    ASSERT_TRUE(content::CompilePatterns("p.txt", pszSource, {}, mapPacks, error)) << error.Text();
    // Pack 1 of the table is filed under the suffix 2. The count is asserted first because
    // operator[] below would quietly add an empty pack for an absent name.
    ASSERT_EQ(mapPacks.count("pirrow_bboss2"), 1u);
    FireInfo spin = Zero();
    spin.nOffsetX = -4;
    spin.nOffsetY = 12;
    spin.nStartFrame = 20;
    // A step of -900 is split into a size of 900 and this flag, which is 0 for a negative step.
    spin.bRotateAdd = 0;
    spin.nRotateInterval = 3;
    spin.nRotateStep = 900;
    spin.nMinY = 40;
    spin.nMaxY = 300;
    spin.nBulletType = 3;
    spin.nPeriod = 60;
    spin.nInterval = 4;
    spin.nShotCount = 15;
    // A full turn is 65536 units, so 60 degrees is 10922.67, rounded to 10923.
    spin.nSpread = 10923; // 60 degrees
    spin.nWays = 6;
    spin.fSpeed = 1.75f;
    spin.fSpeedPerShot = 0.25f;
    spin.fSpeedPerWay = 0.5f;
    // The curve of -16 is stored modulo 65536: 65536 - 16 = 65520.
    spin.nAngularVelocity = 65520;
    FireInfo aim = Zero();
    aim.nRotateStep = 1; // aims at the player
    // The source gives no maxy, so this is the default. The shot count is left out too and is
    // expected to stay 0.
    aim.nMaxY = 320;
    aim.nBulletType = 1;
    aim.nPeriod = 30;
    aim.nInterval = 1;
    aim.nWays = 1;
    aim.fSpeed = 2.0f;
    FireInfoPack expected;
    std::memset(&expected, 0, sizeof(expected));
    expected[0] = aim;
    expected[2] = spin;
    EXPECT_EQ(0, std::memcmp(&mapPacks["pirrow_bboss2"], &expected, sizeof(FireInfoPack)));
    // Checks the layout itself, not just equality with a struct built in the same program: records
    // are 64 bytes apart and fSpeed sits at byte 48, so record 2 has it at 176.
    const uint8_t* pBytes = (const uint8_t*)&mapPacks["pirrow_bboss2"];
    // fSpeed of record 2 as the file holds it: 1.75f little-endian.
    EXPECT_EQ(0, std::memcmp(pBytes + 2 * 64 + 48, "\x00\x00\xE0\x3F", 4));
}

TEST(PatternCompilerTest, WritesExactlyTheFilesTheGameReads)
{
    const std::vector<std::string>& names = content::PatternFileNames();
    // Fatal, so that the loop cannot index past either list. The order of the names has to agree
    // as well as their number.
    ASSERT_EQ(names.size(), (size_t)FIREINFO_FILE_COUNT);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], FIREINFO_FILES[i].pszName);
    }
}

} // namespace
