// The decoder library as the game loads it: by name at run time, every export present,
// and decoding, seeking and closing through the callbacks the game passes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "harness/scratch_folder.h"
#include "platform/win32/module.h"
#include "platform/wuvorbis/wuvorbis_api.h"
#include "sound/ogg_file_writer.h"

namespace {

const char* const EXPORTS[] = {
    "Query_sizeof_OggVorbis_File",
    "wu_ov_clear",
    "wu_ov_open_callbacks",
    "wu_ov_test_callbacks",
    "wu_ov_test_open",
    "wu_ov_bitrate",
    "wu_ov_bitrate_instant",
    "wu_ov_streams",
    "wu_ov_seekable",
    "wu_ov_serialnumber",
    "wu_ov_raw_total",
    "wu_ov_pcm_total",
    "wu_ov_time_total",
    "wu_ov_raw_seek",
    "wu_ov_pcm_seek",
    "wu_ov_pcm_seek_page",
    "wu_ov_time_seek",
    "wu_ov_time_seek_page",
    "wu_ov_raw_seek_lap",
    "wu_ov_pcm_seek_lap",
    "wu_ov_pcm_seek_page_lap",
    "wu_ov_time_seek_lap",
    "wu_ov_time_seek_page_lap",
    "wu_ov_raw_tell",
    "wu_ov_pcm_tell",
    "wu_ov_time_tell",
    "wu_ov_info",
    "wu_ov_comment",
    "wu_ov_read_float",
    "wu_ov_read",
    "wu_ov_crosslap",
    "wu_ov_halfrate",
    "wu_ov_halfrate_p",
    "wu_SetCPUType",
    "wu_DetectCPU",
    "wu_ScaleOutput",
};

// Tests run in the programs' folder; the broken variants are built beside the tests.
const char* const MISSING_EXPORT_LIBRARY = "../tests/libs/libwuvorbis_test_missing.so";
// This variant reports a decoder state of 961 bytes, one more than the 960 that the tests reserve.
const char* const BIG_STATE_LIBRARY = "../tests/libs/libwuvorbis_test_bigstate.so";

// Casts an export to the function type T. Nothing checks that T fits the export, and a missing
// name gives a null pointer that must not be called.
template <typename T>
T Proc(HMODULE hModule, const char* szName)
{
    return reinterpret_cast<T>(GetProcAddress(hModule, szName));
}

// Counts the calls of FileClose, which shows whether the library or the test closed a file. Tests
// set it to 0 before they open one.
int g_nCloses = 0;

size_t FileRead(void* p, size_t nSize, size_t nCount, void* pFile)
{
    return fread(p, nSize, nCount, static_cast<FILE*>(pFile));
}
// Passes on fseek's result, 0 for success and nonzero for failure.
int FileSeek(void* pFile, wu_ogg_int64_t nOffset, int nWhence)
{
    return fseek(static_cast<FILE*>(pFile), static_cast<long>(nOffset), nWhence);
}
int FileClose(void* pFile)
{
    ++g_nCloses;
    return fclose(static_cast<FILE*>(pFile));
}
long FileTell(void* pFile) { return ftell(static_cast<FILE*>(pFile)); }

// The order is read, seek, close, tell; the library takes the struct by value in the open call.
const wu_ov_callbacks CALLBACKS = {FileRead, FileSeek, FileClose, FileTell};

} // namespace

TEST(WuvorbisLibrary, LoadsByItsWindowsNameWithEveryExport)
{
    HMODULE hModule = LoadLibraryA("wuvorbis.dll");
    ASSERT_NE(hModule, nullptr);
    for (const char* szName : EXPORTS) {
        EXPECT_NE(GetProcAddress(hModule, szName), nullptr) << szName;
    }
    // Only the names with the wu_ prefix are exported, so the plain name has to be missing.
    EXPECT_EQ(GetProcAddress(hModule, "ov_read"), nullptr);
    EXPECT_EQ(GetProcAddress(hModule, "no_such_export"), nullptr);

    // The caller provides the memory for the decoder state, so its size must fit the 960 bytes
    // that the decoding tests set aside.
    const int nStateSize = Proc<PFN_Query_sizeof_OggVorbis_File>(hModule, "Query_sizeof_OggVorbis_File")();
    EXPECT_GT(nStateSize, 0);
    EXPECT_LE(nStateSize, 960);
    const int nCpu = Proc<PFN_wu_DetectCPU>(hModule, "wu_DetectCPU")();
    // Hands back the type that the library has just detected. This call and the next return
    // nothing to check, so they show only that the exports can be called.
    Proc<PFN_wu_SetCPUType>(hModule, "wu_SetCPUType")(nCpu);
    Proc<PFN_wu_ScaleOutput>(hModule, "wu_ScaleOutput")(1.0f);
    EXPECT_TRUE(FreeLibrary(hModule));
}

TEST(WuvorbisLibrary, BrokenVariantsAndMissingLibraries)
{
    HMODULE hMissing = LoadLibraryA(MISSING_EXPORT_LIBRARY);
    ASSERT_NE(hMissing, nullptr);
    // A library that lacks one export still loads; only the lookup of that name fails. A caller
    // therefore has to check each pointer, not just the module.
    EXPECT_EQ(GetProcAddress(hMissing, "wu_ScaleOutput"), nullptr);
    EXPECT_NE(GetProcAddress(hMissing, "wu_DetectCPU"), nullptr);
    FreeLibrary(hMissing);

    HMODULE hBig = LoadLibraryA(BIG_STATE_LIBRARY);
    ASSERT_NE(hBig, nullptr);
    EXPECT_EQ(Proc<PFN_Query_sizeof_OggVorbis_File>(hBig, "Query_sizeof_OggVorbis_File")(), 961);
    FreeLibrary(hBig);

    // Unknown, empty and null names give a null module, and a null module in turn gives no export
    // and cannot be freed.
    EXPECT_EQ(LoadLibraryA("no_such_library.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "wu_ov_read"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

// Loads the library anew for each test and looks up the functions that decoding needs. The
// parameter is the channel count and the sample rate. The pointers are valid only until TearDown
// frees the module.
class WuvorbisDecode : public ::testing::TestWithParam<std::pair<int, long>> {
protected:
    void SetUp() override
    {
        hModule = LoadLibraryA("wuvorbis.dll");
        // A failure here makes gtest skip the test body but still run TearDown, which then passes
        // a null module to FreeLibrary and gets false.
        ASSERT_NE(hModule, nullptr);
        pOpen = Proc<PFN_wu_ov_open_callbacks>(hModule, "wu_ov_open_callbacks");
        pInfo = Proc<PFN_wu_ov_info>(hModule, "wu_ov_info");
        pPcmTotal = Proc<PFN_wu_ov_pcm_total>(hModule, "wu_ov_pcm_total");
        pRead = Proc<PFN_wu_ov_read>(hModule, "wu_ov_read");
        pTell = Proc<PFN_wu_ov_pcm_tell>(hModule, "wu_ov_pcm_tell");
        pSeek = Proc<PFN_wu_ov_pcm_seek>(hModule, "wu_ov_pcm_seek");
        pRawSeek = Proc<PFN_wu_ov_raw_seek>(hModule, "wu_ov_raw_seek");
        pClear = Proc<PFN_wu_ov_clear>(hModule, "wu_ov_clear");
    }
    void TearDown() override { FreeLibrary(hModule); }

    // Reads whole frames until the end of the stream.
    std::vector<int16_t> ReadAll(void* pState, int nChannels)
    {
        std::vector<int16_t> aOut;
        char abChunk[4096];
        int nBitstream = -1;
        for (;;) {
            const wu_ogg_int64_t nBefore = pTell(pState);
            // The arguments after the size ask for little-endian, 16-bit, signed samples. One call
            // may return less than the chunk holds, hence the loop.
            const long k = pRead(pState, abChunk, sizeof(abChunk), 0, 2, 1, &nBitstream);
            if (k == 0) {
                break;
            }
            EXPECT_GT(k, 0);
            // EXPECT does not leave the function, so a decoding error has to end the loop here or
            // it might never finish.
            if (k < 0) {
                break;
            }
            EXPECT_EQ(k % (2 * nChannels), 0);
            // The position counts frames while k counts bytes: 4096 bytes of stereo move it by
            // 1024.
            EXPECT_EQ(pTell(pState) - nBefore, k / (2 * nChannels));
            const auto* p = reinterpret_cast<const int16_t*>(abChunk);
            // k bytes hold k / 2 samples, over all channels together.
            aOut.insert(aOut.end(), p, p + k / 2);
        }
        return aOut;
    }

    HMODULE hModule = nullptr;
    PFN_wu_ov_open_callbacks pOpen = nullptr;
    PFN_wu_ov_info pInfo = nullptr;
    PFN_wu_ov_pcm_total pPcmTotal = nullptr;
    PFN_wu_ov_read pRead = nullptr;
    PFN_wu_ov_pcm_tell pTell = nullptr;
    PFN_wu_ov_pcm_seek pSeek = nullptr;
    PFN_wu_ov_raw_seek pRawSeek = nullptr;
    PFN_wu_ov_clear pClear = nullptr;
};

TEST_P(WuvorbisDecode, DecodesSeeksAndClosesThroughTheCallbacks)
{
    const int nChannels = GetParam().first;
    const long nRate = GetParam().second;
    const long FRAMES = 30000;
    const std::string strPath = ScratchPath("wuvorbis_" + std::to_string(nChannels) + ".ogg").string();
    ASSERT_TRUE(WriteOggFile(strPath, nChannels, nRate, FRAMES));

    // The decoder state lives in this buffer, so it has to stay in place, suitably aligned, until
    // pClear.
    alignas(WU_OGG_FILE_STATE_ALIGN) unsigned char abState[960];
    FILE* pFile = fopen(strPath.c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    g_nCloses = 0;
    // The null pointer and 0 say that no bytes of the file were read beforehand.
    ASSERT_GE(pOpen(pFile, abState, nullptr, 0, CALLBACKS), 0);
    const wu_vorbis_info* pVorbisInfo = pInfo(abState, -1);
    ASSERT_NE(pVorbisInfo, nullptr);
    EXPECT_EQ(pVorbisInfo->channels, nChannels);
    EXPECT_EQ(pVorbisInfo->rate, nRate);
    // An index of -1 asks for the whole file. The total has to be exact, although the encoder
    // works in blocks.
    EXPECT_EQ(pPcmTotal(abState, -1), FRAMES);

    const std::vector<int16_t> aAll = ReadAll(abState, nChannels);
    EXPECT_EQ(aAll.size(), static_cast<size_t>(FRAMES * nChannels));

    // A seek lands on the exact frame; the end of the stream stays at the end.
    ASSERT_EQ(pSeek(abState, 12345), 0);
    EXPECT_EQ(pTell(abState), 12345);
    const std::vector<int16_t> aTail = ReadAll(abState, nChannels);
    // 17655 frames remain after the seek, which is 35310 samples in stereo.
    ASSERT_EQ(aTail.size(), static_cast<size_t>((FRAMES - 12345) * nChannels));
    int nDifferent = 0;
    for (size_t i = 0; i < aTail.size(); ++i) {
        // Sample i of the tail belongs to sample 12345 * nChannels + i of the full run. A
        // difference of up to 2 is accepted, and the misses are counted so that a bad seek gives
        // one failure instead of thousands.
        nDifferent += std::abs(aTail[i] - aAll[12345 * nChannels + i]) > 2;
    }
    EXPECT_EQ(nDifferent, 0);
    EXPECT_EQ(pSeek(abState, FRAMES), 0);
    // The position just behind the last frame is allowed, one further is refused.
    EXPECT_LT(pSeek(abState, FRAMES + 1), 0);

    // A raw seek takes a byte offset, and byte 0 leads back to frame 0.
    EXPECT_EQ(pRawSeek(abState, 0), 0);
    EXPECT_EQ(pTell(abState), 0);
    EXPECT_EQ(g_nCloses, 0);
    // Clearing closes the file through the callback, exactly once, so the test must not close
    // pFile itself.
    EXPECT_EQ(pClear(abState), 0);
    EXPECT_EQ(g_nCloses, 1);
    remove(strPath.c_str());
}

// One mono and one stereo layout. The channel count is part of the scratch file's name, so the two
// runs use different files.
INSTANTIATE_TEST_SUITE_P(Layouts, WuvorbisDecode,
                         ::testing::Values(std::make_pair(1, 22050L), std::make_pair(2, 44100L)));

// A file that is not Ogg fails to open and stays open for its owner to close.
TEST_F(WuvorbisDecode, NotOggLeavesTheFileOpen)
{
    // This test has no parameter, so it must not call GetParam.
    const std::string strPath = ScratchPath("wuvorbis_not.ogg").string();
    FILE* pWrite = fopen(strPath.c_str(), "wb");
    ASSERT_NE(pWrite, nullptr);
    fputs("RIFF....WAVEfmt this is not an Ogg stream at all", pWrite);
    fclose(pWrite);

    alignas(WU_OGG_FILE_STATE_ALIGN) unsigned char abState[960];
    FILE* pFile = fopen(strPath.c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    g_nCloses = 0;
    EXPECT_LT(pOpen(pFile, abState, nullptr, 0, CALLBACKS), 0);
    EXPECT_EQ(g_nCloses, 0);
    // A result of 0 shows that the handle was still valid after the failed open.
    EXPECT_EQ(fclose(pFile), 0);
    remove(strPath.c_str());
}
