/*
 * Feeds ReadWaveInfo small files assembled chunk by chunk, both well formed and damaged, and
 * checks its return value along with the WaveInfo it fills. The return value is the size of the
 * data in bytes, 0 when no data chunk is found, or a WAVE_E_ code. Loop positions come back in
 * single 16-bit samples, counting both channels, with a start of -1 and a length of 0 when there
 * is no loop. Each file goes through a CWaveFileBuilder and the Read helper, which writes it to
 * the scratch folder first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "framework/sound/wave_reader.h"
#include "sound/wave_file_builder.h"

namespace {

// Names of parameterized tests contain slashes, which would be taken for folders in a path. Within
// one test the name stays the same, so each file overwrites the one before.
std::string TestName()
{
    const auto* pInfo = testing::UnitTest::GetInstance()->current_test_info();
    std::string s = std::string(pInfo->test_suite_name()) + "_" + pInfo->name();
    for (char& c : s) {
        if (c == '/') {
            c = '_';
        }
    }
    return s + ".wav";
}

// The file is written and closed before the reader opens it.
int32_t Read(const CWaveFileBuilder& file, WaveInfo* pInfo)
{
    return ReadWaveInfo(file.Write(TestName()).c_str(), pInfo);
}

const std::vector<uint8_t> DATA(400, 0x11);

TEST(WaveReader, ReadsFormatDataAndOffset)
{
    WaveInfo info;
    CWaveFileBuilder file;
    // A chunk after the data must not disturb what was read before it.
    file.Header().Fmt(1, 2, 22050, 16).DataChunk(DATA).Raw("LIST").U32(4).Raw("INFO");
    ASSERT_EQ(400, Read(file, &info));
    EXPECT_EQ(400, info.nDataSize);
    EXPECT_EQ(1, info.wfx.wFormatTag);
    EXPECT_EQ(2, info.wfx.nChannels);
    EXPECT_EQ(22050u, info.wfx.nSamplesPerSec);
    EXPECT_EQ(4, info.wfx.nBlockAlign);
    EXPECT_EQ(16, info.wfx.wBitsPerSample);
    EXPECT_EQ(0, info.wfx.cbSize);
    // RIFF header, whole fmt chunk, then the id and size of the data chunk: the samples start at
    // byte 44.
    EXPECT_EQ(12u + 24u + 8u, info.nDataOffset);
    EXPECT_EQ(0, info.nLoopLength);
}

// A 20-byte fmt chunk gives its cbSize; 24-bit samples are plain PCM; a data chunk's body
// is skipped, so chunk ids inside the samples are never taken for chunks.
TEST(WaveReader, LongFormatAndSamplesThatLookLikeChunks)
{
    // Builds a complete cue chunk of 60 bytes to serve as sample data. Its two points, 100 and
    // 200, would make a loop if the reader looked inside the data.
    CWaveFileBuilder cueInSamples;
    cueInSamples.Raw("cue ").U32(52).U32(2);
    for (uint32_t nPoint = 0; nPoint < 2; ++nPoint) {
        cueInSamples.U32(nPoint).U32(0).Raw("data").U32(0).U32(0).U32(100 * (nPoint + 1));
    }
    WaveInfo info;
    CWaveFileBuilder file;
    // Written by hand because Fmt fills the extra bytes with zeros, and cbSize has to be 5 here.
    // The block is 2 * 24 / 8 = 6 bytes, giving 48,000 * 6 = 288,000 bytes a second.
    file.Header().Raw("fmt ").U32(20).U16(1).U16(2).U32(48000).U32(288000).U16(6).U16(24).U16(5).U16(0);
    file.DataChunk(cueInSamples.vecBytes);
    ASSERT_EQ(60, Read(file, &info));
    EXPECT_EQ(24, info.wfx.wBitsPerSample);
    EXPECT_EQ(5, info.wfx.cbSize);
    EXPECT_EQ(0, info.nLoopLength);
}

// Counted through the process's open descriptors.
TEST(WaveReader, EveryResultClosesTheFile)
{
    // Listing the folder opens a descriptor too, but it is in both counts and cancels out.
    auto OpenFiles = []() {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    // The files make the reader end in different ways: success, no RIFF id, a refused format, data
    // longer than the file, and a loop chunk cut short.
    CWaveFileBuilder good, notRiff, badFormat, longData, cutCue;
    good.Header().Fmt(1, 2, 44100, 16).DataChunk(DATA);
    notRiff.Raw("RIFX").U32(0);
    badFormat.Header().Fmt(3, 2, 44100, 32).DataChunk(DATA);
    longData.Header().Fmt(1, 2, 44100, 16).Raw("data").U32(4000).Data(DATA);
    cutCue.Header().Fmt(1, 2, 44100, 16).DataChunk(DATA).Raw("cue ").U32(52).U32(2).Bytes(30);
    for (const CWaveFileBuilder* pFile : {&good, &notRiff, &badFormat, &longData, &cutCue}) {
        std::string strPath = pFile->Write(TestName());
        // Counted after Write has closed its own file, so a difference can come from the reader
        // alone.
        auto nBefore = OpenFiles();
        WaveInfo info;
        ReadWaveInfo(strPath.c_str(), &info);
        EXPECT_EQ(OpenFiles(), nBefore) << pFile->vecBytes.size();
    }
}

TEST(WaveReader, DataBeforeFormatIsFound)
{
    WaveInfo info;
    CWaveFileBuilder file;
    // The reader has to go on past the data to find the format. The data then starts at 12 + 8 =
    // 20.
    file.Header().DataChunk(DATA).Fmt(1, 1, 44100, 8, 18);
    ASSERT_EQ(400, Read(file, &info));
    EXPECT_EQ(1, info.wfx.nChannels);
    EXPECT_EQ(8, info.wfx.wBitsPerSample);
    EXPECT_EQ(20u, info.nDataOffset);
}

// The three cases with tag 1 break one other value each: too many channels, no channels, and an
// odd sample size.
TEST(WaveReader, RefusesWhatIsNotPlainPcm)
{
    struct Case {
        uint32_t nTag, nChannels, nBits;
    } cases[] = {{3, 2, 32}, {1, 3, 16}, {1, 0, 16}, {1, 2, 12}, {2, 1, 4}};
    for (const Case& c : cases) {
        WaveInfo info;
        CWaveFileBuilder file;
        file.Header().Fmt(c.nTag, c.nChannels, 44100, c.nBits).DataChunk(DATA);
        EXPECT_EQ(WAVE_E_FORMAT, Read(file, &info)) << c.nTag << " " << c.nChannels << " " << c.nBits;
    }
}

TEST(WaveReader, OpenAndRiffErrors)
{
    WaveInfo info;
    EXPECT_EQ(WAVE_E_OPEN, ReadWaveInfo("no/such/file.wav", &info));
    CWaveFileBuilder notRiff;
    notRiff.Raw("RIFX").U32(0).Raw("WAVE").Fmt(1, 2, 44100, 16).DataChunk(DATA);
    EXPECT_EQ(WAVE_E_NOTRIFF, Read(notRiff, &info));
    // A file of no bytes opens, so the result is the missing RIFF id, not an open error.
    CWaveFileBuilder empty;
    EXPECT_EQ(WAVE_E_NOTRIFF, Read(empty, &info));
}

TEST(WaveReader, ExtensibleFormatIsNotReadAndNoDataGivesZero)
{
    WaveInfo info;
    CWaveFileBuilder file;
    // Tag 0xFFFE is the extensible format. Its 40-byte body leaves wfx at zero, and without a data
    // chunk the result is 0 instead of an error.
    file.Header().Fmt(0xFFFE, 2, 44100, 16, 40);
    EXPECT_EQ(0, Read(file, &info));
    EXPECT_EQ(0, info.wfx.wFormatTag);
    EXPECT_EQ(0u, info.wfx.nSamplesPerSec);
}

// Loop points are stored in frames and reported in samples, so a stereo file doubles them: cues at
// 1000 and 5000 give start 2000 and length (5000 - 1000) * 2 = 8000. One cue point makes no loop,
// and neither does a smpl loop from 0 to 0.
TEST(WaveReader, LoopsFromCueAndSmpl)
{
    struct Case {
        const char* szName;
        CWaveFileBuilder file;
        int32_t nStart, nLength;
    };
    CWaveFileBuilder oneCue, twoCues, threeCues, smplEmpty, smplLoop, smplLast, smplNone;
    oneCue.Header().Fmt(1, 2, 44100, 16).Cue({1000}).DataChunk(DATA);
    twoCues.Header().Fmt(1, 2, 44100, 16).Cue({1000, 5000}).DataChunk(DATA);
    threeCues.Header().Fmt(1, 2, 44100, 16).Cue({10, 30, 20}).DataChunk(DATA);
    smplEmpty.Header().Fmt(1, 2, 44100, 16).Smpl({{0, 0}}).DataChunk(DATA);
    smplLoop.Header().Fmt(1, 2, 44100, 16).Smpl({{100, 300}}).DataChunk(DATA);
    smplLast.Header().Fmt(1, 2, 44100, 16).Smpl({{1, 2}, {7, 9}}).DataChunk(DATA);
    smplNone.Header().Fmt(1, 2, 44100, 16).Smpl({}).DataChunk(DATA);
    // Cue points whose position field differs from their sample offset, under a size
    // field too small for them.
    CWaveFileBuilder cueOwnFields;
    // The size 28 covers one point but two follow. Both must be read, and the data chunk after
    // them must still be found.
    cueOwnFields.Header().Fmt(1, 2, 44100, 16).Raw("cue ").U32(28).U32(2);
    cueOwnFields.U32(0).U32(111).Raw("data").U32(0).U32(0).U32(1000);
    cueOwnFields.U32(1).U32(222).Raw("data").U32(0).U32(0).U32(5000);
    cueOwnFields.DataChunk(DATA);
    const Case cases[] = {
        {"one cue point", oneCue, -1, 0},           {"two cue points", twoCues, 2000, 8000},
        {"third point ignored", threeCues, 20, 40}, {"smpl 0 to 0", smplEmpty, -1, 0},
        {"smpl loop", smplLoop, 200, 400},          {"last smpl loop wins", smplLast, 14, 4},
        {"smpl without loops", smplNone, -1, 0},    {"cue sample offsets", cueOwnFields, 2000, 8000},
    };
    for (const Case& c : cases) {
        WaveInfo info;
        ASSERT_EQ(400, Read(c.file, &info)) << c.szName;
        EXPECT_EQ(c.nStart, info.nLoopStart) << c.szName;
        EXPECT_EQ(c.nLength, info.nLoopLength) << c.szName;
    }
}

// Counts that claim more records than the chunk or the file holds are not trusted.
TEST(WaveReader, CorruptLoopCountsEndQuickly)
{
    WaveInfo info;
    CWaveFileBuilder cue;
    // The chunk has room for one point, and a single point gives no loop.
    cue.Header().Fmt(1, 2, 44100, 16).DataChunk(DATA).Raw("cue ").U32(28).U32(0xFFFFFFFFu).Bytes(24);
    EXPECT_EQ(400, Read(cue, &info));
    EXPECT_EQ(-1, info.nLoopStart);
    EXPECT_EQ(0, info.nLoopLength);

    CWaveFileBuilder smpl;
    // The one record that is really there still counts: frames 10 to 20 become start 20 and length
    // 20.
    smpl.Header().Fmt(1, 2, 44100, 16).DataChunk(DATA).Raw("smpl").U32(36 + 24).Bytes(28).U32(0x7FFFFFFF).U32(0);
    smpl.U32(0).U32(0).U32(10).U32(20).U32(0).U32(0);
    EXPECT_EQ(400, Read(smpl, &info));
    EXPECT_EQ(20, info.nLoopStart);
    EXPECT_EQ(20, info.nLoopLength);

    CWaveFileBuilder smplShort;
    // The size runs far past the end of the file and the loop count among the zero bytes is 0. The
    // data read earlier must still be reported.
    smplShort.Header().Fmt(1, 2, 44100, 16).DataChunk(DATA).Raw("smpl").U32(0xFFFFFF00u).Bytes(36);
    EXPECT_EQ(400, Read(smplShort, &info));
}

TEST(WaveReader, TruncatedFiles)
{
    WaveInfo info;
    // The data chunk claims more than the file holds.
    CWaveFileBuilder longData;
    longData.Header().Fmt(1, 2, 44100, 16).Raw("data").U32(4000).Data(DATA);
    EXPECT_EQ(WAVE_E_FORMAT, Read(longData, &info));

    CWaveFileBuilder hugeData;
    // A size near the top of the signed range must be refused like the smaller excess above.
    hugeData.Header().Fmt(1, 2, 44100, 16).Raw("data").U32(0x7FFFFFFF).Bytes(8);
    EXPECT_EQ(WAVE_E_FORMAT, Read(hugeData, &info));

    // Cut inside the fmt body: no format, no crash.
    CWaveFileBuilder shortFmt;
    shortFmt.Header().Raw("fmt ").U32(16).U16(1).U16(2);
    // The channel count was in the file, yet a body that is not complete leaves nothing in wfx.
    EXPECT_EQ(0, Read(shortFmt, &info));
    EXPECT_EQ(0, info.wfx.nChannels);

    CWaveFileBuilder cutSize;
    // Half a chunk id ends the search as the end of the file does.
    cutSize.Header().Fmt(1, 2, 44100, 16).Raw("da");
    EXPECT_EQ(0, Read(cutSize, &info));

    CWaveFileBuilder cutCue;
    // 30 bytes hold one whole 24-byte point and 6 bytes of the next, too little for a loop, but
    // the data stays valid.
    cutCue.Header().Fmt(1, 2, 44100, 16).DataChunk(DATA).Raw("cue ").U32(52).U32(2).Bytes(30);
    EXPECT_EQ(400, Read(cutCue, &info));
    EXPECT_EQ(0, info.nLoopLength);
}

} // namespace
