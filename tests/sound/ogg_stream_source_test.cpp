/*
 * Compares a streaming music source, byte for byte, with a plain decode of the same generated
 * file. The fixture binds the decoder, writes a tone with an optional loop file beside it, and
 * keeps the reference PCM that the expected output is built from. Reads follow a fixed pattern of
 * one large piece and many small ones, so ends and loop points fall inside pieces. The decoder is
 * a global table of function pointers: the fixture binds and unbinds it around each of its tests,
 * and the binding tests at the end count on finding it unbound.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/sound/ogg_decoder.h"
#include "framework/sound/ogg_stream_source.h"
#include "platform/win32/debug_output.h"
#include "sound/ogg_file_writer.h"
#include "sound/sound_test_support.h"

namespace {

// 176400 bytes are one second of 44100 Hz stereo 16-bit sound, or two seconds of mono. A refill of
// 22050 bytes is 5512.5 stereo frames, so every other refill ends in the middle of a frame.
const uint32_t FIRST_READ = 176400;
const uint32_t REFILL = 22050;

std::string TempPath(const std::string& strSuffix) { return SoundTestPath(SoundTestName(strSuffix)); }

// Reads as the sound manager does: one second first, then refill pieces.
std::vector<uint8_t> ReadLikeTheManager(CStreamSource& source, int nRefills)
{
    // The filler is neither silence nor likely music, so bytes that a read counts but does not
    // write show up in the comparison.
    std::vector<uint8_t> out(FIRST_READ + (size_t)nRefills * REFILL, 0xCD);
    EXPECT_EQ(FIRST_READ, source.Read(out.data(), FIRST_READ));
    for (int i = 0; i < nRefills; ++i) {
        EXPECT_EQ(REFILL, source.Read(out.data() + FIRST_READ + (size_t)i * REFILL, REFILL));
    }
    return out;
}

size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Returns the shorter length when no byte differs. Callers therefore expect want.size(), and a
    // failure prints the offset of the first wrong byte.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    return i;
}

class OggStreamSourceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OGG_BIND_OK, BindOggDecoder(nullptr)); }
    void TearDown() override { UnbindOggDecoder(); }

    std::string MakeMusic(int nChannels, long nFrames, const char* szInfo)
    {
        std::string strPath = TempPath(".ogg");
        EXPECT_TRUE(WriteOggFile(strPath, nChannels, 44100, nFrames));
        // A loop file left at this path by an earlier case would make a case without one loop.
        std::filesystem::remove(strPath + ".info");
        if (szInfo != nullptr) {
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before a source opens it. An empty szInfo still creates a file, unlike a null one.
            std::ofstream(strPath + ".info") << szInfo;
        }
        pcm = DecodeOggFile(strPath);
        // The loop tests count exact frames, so the writer must not have padded or lost any.
        EXPECT_EQ((size_t)nFrames * nChannels * 2, pcm.size());
        return strPath;
    }

    std::vector<uint8_t> pcm;
};

TEST_F(OggStreamSourceTest, OpenReportsFormatAndTotal)
{
    std::string strPath = MakeMusic(2, 20000, nullptr);
    // Cleared after the file is made, so the total found below comes from this Open.
    DebugOutput_Clear();
    COggStreamSource source;
    ASSERT_TRUE(source.Open(strPath.c_str()));
    EXPECT_TRUE(source.IsOpen());
    StreamFormat format;
    source.GetFormat(&format);
    EXPECT_EQ(1u, format.nTag);
    EXPECT_EQ(44100u, format.nRate);
    EXPECT_EQ(2u, format.nChannels);
    EXPECT_EQ(16u, format.nBits);
    EXPECT_NE(std::string::npos, DebugOutput_GetText().find("ov_pcm_total()=20000\n"));
    EXPECT_EQ(0, source.bLoop);
    EXPECT_TRUE(source.Close());
    EXPECT_FALSE(source.IsOpen());

    COggStreamSource missing;
    EXPECT_FALSE(missing.Open("no/such/music.ogg"));
    EXPECT_FALSE(missing.IsOpen());
    std::string strNotOgg = TempPath(".txt");
    std::ofstream(strNotOgg) << "not music at all";
    COggStreamSource notOgg;
    EXPECT_FALSE(notOgg.Open(strNotOgg.c_str()));
    EXPECT_FALSE(notOgg.IsOpen());
}

// Every read continues the stream byte for byte, across the half frames that refill
// pieces leave over, and the loop jumps on the exact frame.
TEST_F(OggStreamSourceTest, LoopsLandOnTheExactFrame)
{
    // nStart and nEnd are what the source should use, not always what szInfo says: an end of 99999
    // lies past the 88200 frames, so 0 stands for the stream's end. With an end of 49613, frame
    // 49612 is split: its first two bytes close the first refill, its last two open the second,
    // and frame 1000 follows.
    struct Case {
        const char* szName;
        int nChannels;
        long nFrames;
        const char* szInfo;
        bool bLoop;
        uint64_t nStart, nEnd;
    } cases[] = {
        {"no loop file", 2, 88200, nullptr, false, 0, 0},
        {"0 0 loops the whole track", 2, 88200, "0 0", true, 0, 0},
        // The first refill's last half frame is frame 49,612.
        {"stream end met by the tail piece", 2, 49612, "0 0", true, 0, 0},
        {"inner loop", 2, 88200, "30000 70001", true, 30000, 70001},
        {"loop end met by the tail piece", 2, 88200, "1000 49613", true, 1000, 49613},
        {"loop end past the stream", 2, 88200, "5000 99999", true, 5000, 0},
        {"mono inner loop", 1, 88200, "100 1000", true, 100, 1000},
        {"mono no loop", 1, 88200, nullptr, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        std::string strPath = MakeMusic(c.nChannels, c.nFrames, c.szInfo);
        COggStreamSource source;
        ASSERT_TRUE(source.Open(strPath.c_str()));
        // 40 refills make 1058400 bytes, or 264600 stereo frames, which is three full passes of an
        // 88200 frame track.
        std::vector<uint8_t> got = ReadLikeTheManager(source, 40);
        std::vector<uint8_t> want = ExpectedMusic(pcm, 2 * c.nChannels, c.bLoop, c.nStart, c.nEnd, got.size());
        EXPECT_EQ(want.size(), FirstDifference(got, want));
        EXPECT_EQ(c.bLoop, source.HasWrapped());
        source.Close();
    }
}

// Loop files that could hang or misplace the music give one play, then silence.
TEST_F(OggStreamSourceTest, BadLoopFilesPlayOnce)
{
    // Against 20000 frames these are starts at or past the end, an empty range, a reversed one,
    // negative numbers, and text without two numbers.
    const char* infos[] = {"20000 30000", "25000 26000", "500 500", "900 100", "-5 100", "100 -1", "abc", "", "7"};
    for (const char* szInfo : infos) {
        SCOPED_TRACE(szInfo);
        std::string strPath = MakeMusic(2, 20000, szInfo);
        COggStreamSource source;
        ASSERT_TRUE(source.Open(strPath.c_str()));
        EXPECT_EQ(0, source.bLoop);
        std::vector<uint8_t> got = ReadLikeTheManager(source, 4);
        std::vector<uint8_t> want = ExpectedMusic(pcm, 4, false, 0, 0, got.size());
        EXPECT_EQ(want.size(), FirstDifference(got, want));
        // The count covers the last Read only. The 80000 bytes of music ended within the first
        // one, so a high count would mean the source keeps asking a finished stream for data.
        EXPECT_LE(source.GetReadCallCount(), 2);
        source.Close();
    }
}

long FailingRead(void*, char*, int, int, int, int, int*) { return WU_OV_HOLE; }

TEST_F(OggStreamSourceTest, PersistentDecodeErrorsGiveSilenceUntilStopped)
{
    std::string strPath = MakeMusic(2, 20000, "0 0");
    COggStreamSource source;
    ASSERT_TRUE(source.Open(strPath.c_str()));
    // The table is global, so the real function is kept and put back before the source is used
    // normally again.
    PFN_wu_ov_read pfnRead = g_OggDecoder.wu_ov_read;
    g_OggDecoder.wu_ov_read = FailingRead;
    std::vector<uint8_t> out(REFILL, 0xCD);
    EXPECT_EQ(REFILL, source.Read(out.data(), REFILL));
    // One first call plus the permitted retries, after which the rest of the piece is filled with
    // silence.
    EXPECT_EQ(OGG_READ_RETRY_LIMIT + 1, source.GetReadCallCount());
    EXPECT_EQ(std::vector<uint8_t>(REFILL, 0), out);
    source.Read(out.data(), REFILL);
    // The failure is remembered: later reads give silence without calling the decoder, until Stop
    // clears it.
    EXPECT_EQ(0, source.GetReadCallCount());

    g_OggDecoder.wu_ov_read = pfnRead;
    source.Stop();
    source.Read(out.data(), REFILL);
    EXPECT_GT(source.GetReadCallCount(), 0);
    EXPECT_NE(std::vector<uint8_t>(REFILL, 0), out);
    source.Close();
}

TEST(OggDecoderBinding, FailureCodes)
{
    struct Case {
        const char* szLibrary;
        int32_t nResult;
    } cases[] = {
        {"no_such_decoder.dll", OGG_BIND_E_LOAD},
        {"../tests/libs/libwuvorbis_test_missing.so", OGG_BIND_E_EXPORT},
        {"../tests/libs/libwuvorbis_test_nosize.so", OGG_BIND_E_EXPORT},
        {"../tests/libs/libwuvorbis_test_bigstate.so", OGG_BIND_E_STATESIZE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.nResult, BindOggDecoder(c.szLibrary)) << c.szLibrary;
        EXPECT_FALSE(IsOggDecoderBound());
        // A failed bind leaves no entries from a half-loaded library behind; two of them stand for
        // the table.
        EXPECT_EQ(nullptr, g_OggDecoder.wu_ov_clear);
        EXPECT_EQ(nullptr, g_OggDecoder.Query_sizeof_OggVorbis_File);
    }
    // A state of exactly the block's size fits.
    ASSERT_EQ(OGG_BIND_OK, BindOggDecoder("../tests/libs/libwuvorbis_test_fullstate.so"));
    EXPECT_EQ(OGG_FILE_STATE_BYTES, g_OggDecoder.Query_sizeof_OggVorbis_File());
    // Without this unbind the next bind would keep the test library, because binding while bound
    // changes nothing.
    EXPECT_EQ(0, UnbindOggDecoder());
    ASSERT_EQ(OGG_BIND_OK, BindOggDecoder(nullptr));
    // This name failed to load above, yet it succeeds here: a bound decoder is kept and the name
    // is not tried.
    EXPECT_EQ(OGG_BIND_OK, BindOggDecoder("no_such_decoder.dll"));
    EXPECT_NE(nullptr, g_OggDecoder.wu_ScaleOutput);
    EXPECT_LE(g_OggDecoder.Query_sizeof_OggVorbis_File(), OGG_FILE_STATE_BYTES);
    // One unbind is enough after two successful binds, so binds are not counted.
    EXPECT_EQ(0, UnbindOggDecoder());
    EXPECT_FALSE(IsOggDecoderBound());
}

TEST(OggDecoderBinding, UnboundDecoderOpensNothing)
{
    std::string strPath = TempPath(".ogg");
    ASSERT_TRUE(WriteOggFile(strPath, 2, 44100, 1000));
    COggStreamSource source;
    // The file itself is valid, so only the missing decoder can make Open fail.
    EXPECT_FALSE(source.Open(strPath.c_str()));
    EXPECT_FALSE(source.IsOpen());
}

} // namespace
