/*
 * Reads wave files through CWaveStreamSource in pieces of uneven size and compares the joined
 * bytes with a result worked out from the data alone. Looping files must jump back at the exact
 * byte, and files without a loop must go on as silence. In both cases Read fills the whole
 * request, so a caller sees the end of the music through HasWrapped or the zeros, not through a
 * short count.
 */
#include <gtest/gtest.h>

#include "framework/sound/wave_stream_source.h"
#include "sound/sound_test_support.h"

namespace {

// The data bytes up to the loop end, then [start, end) over and over.
std::vector<uint8_t> Looped(const std::vector<uint8_t>& data, size_t nStart, size_t nEnd, size_t nBytes)
{
    // Needs nStart below nEnd, or the loop would add nothing and not end, and nEnd within the
    // data.
    std::vector<uint8_t> out(data.begin(), data.begin() + nEnd);
    while (out.size() < nBytes) {
        out.insert(out.end(), data.begin() + nStart, data.begin() + nEnd);
    }
    out.resize(nBytes);
    return out;
}

std::vector<uint8_t> ReadChunks(CWaveStreamSource& source, const std::vector<uint32_t>& sizes)
{
    std::vector<uint8_t> out;
    for (uint32_t n : sizes) {
        // The filler makes bytes that Read counted but did not write show up in the comparison.
        std::vector<uint8_t> piece(n, 0xCD);
        EXPECT_EQ(n, source.Read(piece.data(), n));
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

TEST(WaveStreamSource, LoopsUseTheRealFrameSizeAndStayInTheData)
{
    // 6,000 samples make 12,000 bytes. Cue points count frames, so frame 100 is byte 400 in stereo
    // and 200 in mono. In the last case frame 9000 would be byte 18,000, and the loop ends at
    // 12,000 instead.
    const std::vector<uint8_t> data = Pcm16(Ramp(6000, 3));
    struct Case {
        const char* szName;
        uint32_t nChannels;
        std::vector<uint32_t> cues;
        size_t nStartByte, nEndByte;
    } cases[] = {
        {"stereo cue points", 2, {100, 1200}, 400, 4800},
        {"mono cue points", 1, {100, 1200}, 200, 2400},
        {"short loop, many jumps a read", 2, {10, 60}, 40, 240},
        {"loop end past the data", 1, {5000, 9000}, 10000, 12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CWaveFileBuilder file;
        // Trailing bytes after the data must never be played.
        file.Header().Fmt(1, c.nChannels, 44100, 16).Cue(c.cues).DataChunk(data).Raw("LIST").U32(8).Bytes(8, 0x7F);
        // The case's index in the array gives each case its own file.
        std::string strPath = file.Write(SoundTestName(std::string("_") + std::to_string(&c - cases) + ".wav"));
        CWaveStreamSource source;
        ASSERT_TRUE(source.Open(strPath.c_str()));
        StreamFormat format;
        source.GetFormat(&format);
        EXPECT_EQ(c.nChannels, format.nChannels);
        // 22,050 is not a multiple of a 4-byte frame, so a stereo read stops inside a frame and
        // the next must carry on from there.
        std::vector<uint8_t> got = ReadChunks(source, {7000, 22050, 22050, 22050});
        EXPECT_EQ(Looped(data, c.nStartByte, c.nEndByte, got.size()), got);
        EXPECT_TRUE(source.HasWrapped());
        source.Close();
    }
}

TEST(WaveStreamSource, WithoutLoopTheDataThenSilence)
{
    const std::vector<uint8_t> data = Pcm16(Ramp(1000, 5));
    CWaveFileBuilder plain, descending;
    // The trailing 0x7F bytes would be heard in place of silence if the source read past the data
    // chunk.
    plain.Header().Fmt(1, 2, 44100, 16).DataChunk(data).Raw("LIST").U32(8).Bytes(8, 0x7F);
    // Cue points in falling order make no loop.
    descending.Header().Fmt(1, 2, 44100, 16).Cue({400, 100}).DataChunk(data);
    for (const CWaveFileBuilder* pFile : {&plain, &descending}) {
        CWaveStreamSource source;
        ASSERT_TRUE(source.Open(pFile->Write(SoundTestName(pFile == &plain ? "_a.wav" : "_b.wav")).c_str()));
        // The data is 2,000 bytes: the second read gets its last 500 followed by 1,000 zeros, and
        // the third gets zeros alone.
        std::vector<uint8_t> got = ReadChunks(source, {1500, 1500, 100});
        std::vector<uint8_t> want = data;
        want.resize(got.size(), 0);
        EXPECT_EQ(want, got);
        EXPECT_FALSE(source.HasWrapped());
        source.Close();
    }
    CWaveStreamSource missing;
    EXPECT_FALSE(missing.Open("no/such/music.wav"));
    EXPECT_FALSE(missing.IsOpen());
}

} // namespace
