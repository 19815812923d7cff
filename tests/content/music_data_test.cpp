#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/case_filter.h"
#include "content/signal_checks.h"
#include "framework/sound/ogg_decoder.h"
#include "framework/sound/ogg_stream_source.h"

namespace {

struct TrackCase {
    const char* szName;
    bool bLoop;
};

// The music of the title, the six stages with their bosses, and the end screens.
const TrackCase TRACKS[] = {
    {"bgm_main1", true}, {"bgm_main2", true},  {"bgm_main3", true},  {"bgm_main4", true},
    {"bgm_boss2", true}, {"bgm_boss3", true},  {"bgm_boss4", true},  {"bgm_boss5", true},
    {"bgm_boss6", true}, {"bgm_ending", true}, {"bgm_clear", false}, {"bgm_name", false},
};

void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.szName; }

const int RATE = 44100;
const uint32_t GAME_READ_BYTES = 22050; // what the sound manager asks for once music runs

std::string PathOf(const TrackCase& c) { return std::string("data/sound/") + c.szName + ".ogg"; }

struct Decoded {
    bool bOpened = false;
    StreamFormat format = {};
    uint8_t bLoop = 0;
    uint32_t nLoopStart = 0, nLoopEnd = 0;
    int64_t nTotal = 0;
    bool bWrapped = false;
    std::vector<int16_t> vecLooped; // as the game hears it, through the loop end and on
    std::vector<int16_t> vecPlain;  // the whole file straight through
};

std::vector<int16_t> ReadFrames(COggStreamSource& src, size_t nFrames)
{
    std::vector<int16_t> vec(nFrames * 2 + GAME_READ_BYTES);
    size_t nBytes = 0;
    while (nBytes < nFrames * 4) {
        src.Read((uint8_t*)vec.data() + nBytes, GAME_READ_BYTES);
        nBytes += GAME_READ_BYTES;
    }
    vec.resize(nFrames * 2);
    return vec;
}

enum DECODE { DECODE_NONE = 0, DECODE_LOOPED = 1, DECODE_PLAIN = 2 };

// Decodes only what a test looks at; kept for the other tests of the same run.
const Decoded& Decode(const TrackCase& c, int nWhat = DECODE_NONE)
{
    static std::map<std::pair<std::string, int>, Decoded> s_mapCache;
    auto it = s_mapCache.find({c.szName, nWhat});
    if (it != s_mapCache.end()) {
        return it->second;
    }
    Decoded& d = s_mapCache[{c.szName, nWhat}];
    const std::string strPath = PathOf(c);
    COggStreamSource looped;
    if (!looped.Open(strPath.c_str())) {
        return d;
    }
    d.bOpened = true;
    looped.GetFormat(&d.format);
    d.bLoop = looped.bLoop;
    d.nLoopStart = looped.nLoopStart;
    d.nLoopEnd = looped.nLoopEnd;
    d.nTotal = g_OggDecoder.wu_ov_pcm_total(looped.abDecoderState, -1);
    if (d.bLoop && (nWhat & DECODE_LOOPED)) {
        d.vecLooped = ReadFrames(looped, d.nLoopEnd + RATE);
        d.bWrapped = looped.HasWrapped();
    }
    looped.Close();

    COggStreamSource plain;
    if ((nWhat & DECODE_PLAIN) && plain.Open(strPath.c_str())) {
        plain.bLoop = 0;
        d.vecPlain = ReadFrames(plain, (size_t)d.nTotal);
        plain.Close();
    }
    return d;
}

class MusicDataTest : public ::testing::TestWithParam<TrackCase> {
protected:
    // Bound per test, so that a missing decoder fails every case instead of skipping it.
    // Under AddressSanitizer a bare name misses the run path (its dlopen wrapper is the
    // caller), so the programs' folder, the working folder here, is named outright.
    void SetUp() override { ASSERT_EQ(BindOggDecoder("./libwuvorbis.so"), OGG_BIND_OK); }
    static void TearDownTestSuite() { UnbindOggDecoder(); }
};

TEST_P(MusicDataTest, OpensAsStereo16BitAt44100)
{
    const Decoded& d = Decode(GetParam());
    ASSERT_TRUE(d.bOpened);
    EXPECT_EQ(d.format.nTag, 1u);
    EXPECT_EQ(d.format.nRate, 44100u);
    EXPECT_EQ(d.format.nChannels, 2u);
    EXPECT_EQ(d.format.nBits, 16u);
}

TEST_P(MusicDataTest, LoopsOnlyWhereItShould)
{
    const Decoded& d = Decode(GetParam());
    ASSERT_TRUE(d.bOpened);
    FILE* fp = std::fopen((PathOf(GetParam()) + ".info").c_str(), "r");
    EXPECT_EQ(fp != nullptr, GetParam().bLoop);
    if (fp) {
        std::fclose(fp);
    }
    EXPECT_EQ(d.bLoop != 0, GetParam().bLoop);
    if (GetParam().bLoop) {
        const double fSeconds = (double)d.nTotal / RATE;
        EXPECT_GE(fSeconds, 40.0);
        EXPECT_LE(fSeconds, 90.0);
        EXPECT_GT(d.nLoopStart, 0u); // an intro leads in
        EXPECT_LT(d.nLoopStart, d.nLoopEnd);
        EXPECT_LE((int64_t)d.nLoopEnd, d.nTotal);
        EXPECT_GT(d.nLoopEnd - d.nLoopStart, 30u * RATE);
    } else {
        EXPECT_LT((double)d.nTotal / RATE, 20.0);
    }
}

class LoopingMusicDataTest : public MusicDataTest {};

TEST_P(LoopingMusicDataTest, WrapsAtTheLoopEndWithoutAJump)
{
    const Decoded& d = Decode(GetParam(), DECODE_LOOPED | DECODE_PLAIN);
    ASSERT_TRUE(d.bWrapped);
    const size_t E = d.nLoopEnd;
    for (int nChannel = 0; nChannel < 2; ++nChannel) {
        const std::vector<int> y = Channel(d.vecLooped, 2, nChannel);
        const std::vector<int> plain = Channel(d.vecPlain, 2, nChannel);
        // What the player hears up to the loop end is the file itself.
        for (size_t i = E - 4096; i < E; ++i) {
            ASSERT_EQ(y[i], plain[i]) << "frame " << i;
        }
        // The two frames after the jump bend the waveform no more than the music does nearby.
        int nAround = std::max(MaxCurvature(y, E - 2205, E), MaxCurvature(y, E + 2, E + 2205));
        EXPECT_LE(std::max(Curvature(y, E), Curvature(y, E + 1)), nAround) << "channel " << nChannel;
        // And the music after the jump is what would have followed the loop end. Compared
        // below 3 kHz: above it the encoder keeps the spectrum, not the waveform.
        if ((int64_t)E + 4096 <= d.nTotal) {
            const std::vector<int> vecAfterJump = LowPass(y, E, E + 4096);
            const std::vector<int> vecAfterEnd = LowPass(plain, E, E + 4096);
            std::vector<int> vecDiff(vecAfterJump.size());
            for (size_t k = 0; k < vecDiff.size(); ++k) {
                vecDiff[k] = vecAfterJump[k] - vecAfterEnd[k];
            }
            EXPECT_LT(RmsOf(vecDiff, 0, vecDiff.size()), 0.1 * RmsOf(vecAfterEnd, 0, vecAfterEnd.size()) + 20.0)
                << "channel " << nChannel;
        }
    }
}

TEST_P(MusicDataTest, LevelsAreFullUnclippedCentredAndWithoutGaps)
{
    const Decoded& d = Decode(GetParam(), DECODE_PLAIN);
    ASSERT_FALSE(d.vecPlain.empty());
    // A sting's last seconds are its ring-out.
    const size_t nMusicEnd = GetParam().bLoop ? d.nLoopEnd : (size_t)(d.nTotal - RATE * 5 / 2);
    for (int nChannel = 0; nChannel < 2; ++nChannel) {
        const std::vector<int> v = Channel(d.vecPlain, 2, nChannel);
        const int nPeak = PeakOf(v);
        EXPECT_GT(nPeak, 32767 / 2);
        EXPECT_LT(nPeak, 32767);
        EXPECT_LT(std::abs(MeanOf(v)), 100.0);
        // No half second of the music is near silence (below -50 dBFS).
        for (size_t nFrom = 0; nFrom + RATE / 2 <= nMusicEnd; nFrom += RATE / 4) {
            ASSERT_GT(RmsOf(v, nFrom, nFrom + RATE / 2), 104.0) << "quiet at " << (double)nFrom / RATE << " s";
        }
    }
}

std::string NameOf(const ::testing::TestParamInfo<TrackCase>& info) { return info.param.szName; }

INSTANTIATE_TEST_SUITE_P(Tracks, MusicDataTest, ::testing::ValuesIn(TRACKS), NameOf);
INSTANTIATE_TEST_SUITE_P(Tracks, LoopingMusicDataTest, ::testing::ValuesIn(LoopingCases(TRACKS)), NameOf);

} // namespace
