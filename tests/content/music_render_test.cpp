#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tool/music_synth.h"
#include "content/tool/score.h"

namespace {

// A bar a second; the loop's last note rings, and echoes, over the loop end.
const char* LOOP_SONG = "tempo 240\necho 0.5 0.5\n"
                        "inst tone wave=saw cut=3000 r=0.4 vol=0.5 echo=0.6 reverb=0.3\n"
                        "section in\ntone: o4 c1\nend\n"
                        "section body\ntone: o4 r2 e2 | g2 >c2\nend\n"
                        "intro in\nloop body\n";

content::Score ParseOrFail(const char* szText)
{
    content::Score score;
    std::string strError;
    EXPECT_TRUE(content::ParseScore(szText, "test.txt", score, strError)) << strError;
    return score;
}

float Bend(const std::vector<float>& v, size_t a, size_t b, size_t c) { return std::fabs(v[c] - 2 * v[b] + v[a]); }

TEST(MusicRenderTest, LoopStartCarriesWhatRingsOverTheLoopEnd)
{
    const content::RenderedSong song = content::RenderScore(ParseOrFail(LOOP_SONG));
    ASSERT_TRUE(song.bLoop);
    EXPECT_EQ(song.nLoopStart, 44100u);
    EXPECT_EQ(song.nLoopEnd, 3 * 44100u);
    ASSERT_GT(song.vecLeft.size(), song.nLoopEnd);
    for (const std::vector<float>* pSide : {&song.vecLeft, &song.vecRight}) {
        const std::vector<float>& v = *pSide;
        const size_t S = song.nLoopStart, E = song.nLoopEnd;
        // The body opens with a rest, so whatever sounds there is the tail of its end.
        float fTail = 0;
        for (size_t i = S; i < S + 2000; ++i) {
            fTail = std::max(fTail, std::fabs(v[i]));
        }
        EXPECT_GT(fTail, 0.05f);
        // Played as the game loops it: ..., E-2, E-1, S, S+1: no sharper bend than nearby.
        std::vector<float> vecSeam = {v[E - 2], v[E - 1], v[S], v[S + 1]};
        float fNearby = 0;
        for (size_t i = E - 500; i < E; ++i) {
            fNearby = std::max(fNearby, Bend(v, i - 2, i - 1, i));
        }
        EXPECT_LE(std::max(Bend(vecSeam, 0, 1, 2), Bend(vecSeam, 1, 2, 3)), fNearby * 1.5f + 1e-4f);
        // The overhang past the loop end is the loop start again.
        for (size_t k = 0; E + k < v.size(); ++k) {
            ASSERT_EQ(v[E + k], v[S + k]) << k;
        }
        // The intro starts from silence.
        EXPECT_EQ(v[0], 0.0f);
    }
}

TEST(MusicRenderTest, WritesTheLoopFileAndRemovesAStaleOneForAOnceSong)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vantor_music_render_test";
    std::filesystem::create_directories(dir);
    const std::string strOgg = (dir / "song.ogg").string();

    const content::RenderedSong loop = content::RenderScore(ParseOrFail(LOOP_SONG));
    ASSERT_TRUE(content::WriteSong(loop, strOgg));
    std::ifstream info(strOgg + ".info");
    long nStart = -1, nEnd = -1;
    info >> nStart >> nEnd;
    EXPECT_EQ(nStart, (long)loop.nLoopStart);
    EXPECT_EQ(nEnd, (long)loop.nLoopEnd);
    info.close();

    // The same name, now a sting: left with the old loop file it would repeat.
    const content::RenderedSong once =
        content::RenderScore(ParseOrFail("tempo 120\ninst tone wave=tri\nsection s\ntone: o5 c2 g2\nend\nonce s\n"));
    EXPECT_FALSE(once.bLoop);
    EXPECT_EQ(once.vecLeft.back(), 0.0f); // rings out to silence
    ASSERT_TRUE(content::WriteSong(once, strOgg));
    EXPECT_TRUE(std::filesystem::exists(strOgg));
    EXPECT_FALSE(std::filesystem::exists(strOgg + ".info"));
    std::filesystem::remove_all(dir);
}

} // namespace
