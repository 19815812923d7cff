/*
 * Feeds short song texts to the score parser and checks the notes, times and error messages that
 * come back. Each text goes through one helper, which puts a fixed three-line header with a tempo
 * and two instruments in front. Two tests read the parsed score, one for note syntax and one for
 * sections, and the last runs a table of faulty songs. Times are in ticks, 192 to a whole note.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tool/score.h"

namespace {

using content::NoteEvent;
using content::Score;

const char* HEAD = "tempo 120\ninst lead wave=pulse\ninst kit wave=drums\n";

// False means the text was refused and strError says where and why.
bool Parse(const std::string& strBody, Score& score, std::string& strError)
{
    return content::ParseScore(std::string(HEAD) + strBody, "song.txt", score, strError);
}

TEST(ScoreTest, ReadsNotesLengthsRepeatsAndChords)
{
    Score score;
    std::string strError;
    ASSERT_TRUE(Parse("section a\nlead: o4 l8 c d+ (e)2 [c e g]4 >c2^4. r8\nend\nintro a\nloop a\n", score, strError))
        << strError;
    ASSERT_EQ(score.vecBody.size(), 8u);
    const int NOTES[8] = {60, 63, 64, 64, 60, 64, 67, 72};
    // An eighth is 24 ticks. (e)2 plays e twice, at 48 and 72; the three chord notes share tick
    // 96, and the quarter-long chord puts the last note at 144.
    const int64_t TICKS[8] = {0, 24, 48, 72, 96, 96, 96, 144};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(score.vecBody[i].nNote, NOTES[i]) << i;
        EXPECT_EQ(score.vecBody[i].nTick, TICKS[i]) << i;
    }
    // Tied and dotted: a half, then a dotted quarter; held 7/8 of the length by default.
    EXPECT_EQ(score.vecBody[7].nLength, (96 + 72) * 7 / 8);
    // The closing rest counts although it makes no event: 144 + 168 + 24 = 336.
    EXPECT_EQ(score.nBodyTicks, 144 + 96 + 72 + 24);
    EXPECT_TRUE(score.bLoop);
    // Intro and loop play the same section, so they last equally long.
    EXPECT_EQ(score.nIntroTicks, score.nBodyTicks);
}

TEST(ScoreTest, ShortTracksRepeatAndInheritedSectionsReplaceWhatTheyName)
{
    Score score;
    std::string strError;
    ASSERT_TRUE(Parse("define BEAT l4 k s\n"
                      "section a\nlead: o4 c1 d1\nkit: $BEAT\nend\n"
                      "section b from a\nlead: o4 e1 f1\nend\n"
                      "once a b\n",
                      score, strError))
        << strError;
    EXPECT_FALSE(score.bLoop);
    // Two sections of two whole notes each.
    EXPECT_EQ(score.nBodyTicks, 4 * 192);
    std::vector<int> vecLead;
    int nKicks = 0;
    for (const NoteEvent& ev : score.vecBody) {
        if (score.vecInstruments[ev.nInstrument].bDrums) {
            nKicks += ev.nNote == content::DRUM_KICK;
        } else {
            vecLead.push_back(ev.nNote);
        }
    }
    // BEAT lasts 96 ticks and a section 384, so it plays four times in each. Section b never names
    // kit and takes it from a.
    EXPECT_EQ(nKicks, 8); // the half-bar beat repeats through both sections
    // Section b's own lead line replaces the inherited one, so 60 and 62 are not heard again.
    EXPECT_EQ(vecLead, (std::vector<int>{60, 62, 64, 65}));
}

TEST(ScoreTest, MistakesAreReportedWithTheirLine)
{
    struct Case {
        const char* szBody;
        const char* szLine;
        const char* szWhat;
    };
    const Case CASES[] = {
        {"section a\nlead: c4 c4 c4 | c1\nend\nintro a\nloop a\n", "song.txt:5:", "bar line"},
        {"section a\npiano: c1\nend\n", "song.txt:5:", "no instrument 'piano'"},
        {"section a\nlead: c7\nend\n", "song.txt:5:", "does not divide"},
        {"section a\nlead: c1\nkit: k4 k4 k4\nend\n", "song.txt:7:", "does not fill"},
        {"section a\nlead: v\nend\n", "song.txt:5:", "'v' needs a number"},
        {"section a\nkit: z4\nend\n", "song.txt:5:", "unknown drum"},
        {"section a\nlead: [c e g\nend\n", "song.txt:5:", "without ']'"},
        {"section a\nlead: (c d\nend\n", "song.txt:5:", "without ')'"},
        {"section a\nlead: $NOPE\nend\n", "song.txt:5:", "no macro"},
        {"section a\nlead: c1\n", "song.txt:5:", "has no 'end'"},
        {"section a\nlead: c1\nend\nloop a\n", "song.txt:7:", "needs an intro"},
        {"section a\nlead: c1\nend\nintro b\n", "song.txt:7:", "no section 'b'"},
        {"inst x wave=organ\n", "song.txt:4:", "unknown wave"},
        {"inst y vol=loud\n", "song.txt:4:", "needs a number"},
        {"", "song.txt:3:", "'loop' or 'once'"},
    };
    for (const Case& c : CASES) {
        Score score;
        std::string strError;
        EXPECT_FALSE(Parse(c.szBody, score, strError)) << c.szBody;
        // Only fragments are matched, so the rest of a message may be reworded freely.
        EXPECT_NE(strError.find(c.szLine), std::string::npos) << strError;
        EXPECT_NE(strError.find(c.szWhat), std::string::npos) << strError;
    }
}

} // namespace
