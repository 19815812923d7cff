// Loop text of an Ogg track: the loop is absent, the whole track ("0 0"), or lies inside
// the stream; beside a real track, reads across the loop end give the loop's frames.
#include <string>
#include <vector>

#include "framework/sound/ogg_decoder.h"
#include "framework/sound/ogg_stream_source.h"
#include "fuzz_support.h"
#include "sound/ogg_file_writer.h"

namespace {

// Stated length for the text-only check: three seconds at 44100 Hz, or 132300 frames. No such
// track is decoded.
const int64_t TRACK_FRAMES = 44100 * 3;
// A quarter second of mono keeps each input's decoding short.
const long OGG_RATE = 22050;
const long OGG_FRAMES = OGG_RATE / 4;
// Six reads of 4096 bytes make 24576 bytes, or 12288 mono 16-bit frames. The track has 22050 / 4 =
// 5512 frames, so two full passes take 11024.
const uint32_t READ_BYTES = 4096;
const int READS = 6; // past twice the track

struct SmallTrack {
    std::string strPath;
    std::string strInfo;
    std::vector<uint8_t> vecPcm;
};

// Builds the track on the first call and reuses it for every input; only the loop text beside it
// changes. The exit handler is registered after the static is constructed, so it runs before the
// static is destroyed and can still read strInfo.
const SmallTrack& GetSmallTrack()
{
    static SmallTrack track;
    if (track.strPath.empty()) {
        track.strPath = FuzzFilePath(".ogg");
        track.strInfo = track.strPath + ".info";
        FUZZ_CHECK(WriteOggFile(track.strPath, 1, OGG_RATE, OGG_FRAMES));
        track.vecPcm = DecodeOggFile(track.strPath);
        FUZZ_CHECK(!track.vecPcm.empty());
        FUZZ_CHECK(BindOggDecoder(nullptr) == 0 && IsOggDecoderBound());
        atexit([] { unlink(GetSmallTrack().strInfo.c_str()); });
    }
    return track;
}

void ReadAcrossTheLoopEnd(const std::string& strText)
{
    const SmallTrack& track = GetSmallTrack();
    // The loop text has to be on disk before Open, because the source's loop fields are examined
    // right after it.
    FILE* pInfo = fopen(track.strInfo.c_str(), "wb");
    FUZZ_CHECK(pInfo != nullptr);
    fwrite(strText.data(), 1, strText.size(), pInfo);
    fclose(pInfo);
    COggStreamSource source;
    FUZZ_CHECK(source.Open(track.strPath.c_str()));
    const int64_t nTotal = (int64_t)track.vecPcm.size() / 2;
    if (source.bLoop && !(source.nLoopStart == 0 && source.nLoopEnd == 0)) {
        FUZZ_CHECK(source.nLoopStart < source.nLoopEnd);
        FUZZ_CHECK((int64_t)source.nLoopStart < nTotal);
    }
    source.Play();
    std::vector<uint8_t> vecOut;
    std::vector<uint8_t> vecBuffer(READ_BYTES);
    for (int i = 0; i < READS; ++i) {
        FUZZ_CHECK(source.Read(vecBuffer.data(), READ_BYTES) <= READ_BYTES);
        // The whole buffer is appended whatever count Read returned, so the bytes after a short
        // read are compared too.
        vecOut.insert(vecOut.end(), vecBuffer.begin(), vecBuffer.end());
    }
    source.Close();
    // The expected bytes are built from the loop the source settled on, so this checks playback
    // against the parsed loop, not the parsing itself.
    FUZZ_CHECK(vecOut ==
               ExpectedMusic(track.vecPcm, 2, source.bLoop != 0, source.nLoopStart, source.nLoopEnd, vecOut.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    // Parses the text once with a known length and once with -1, for which the check of the start
    // against the length is skipped.
    for (int64_t nTotal : {TRACK_FRAMES, (int64_t)-1}) {
        COggStreamSource source;
        source.ParseLoopText(strText.c_str(), nTotal);
        if (source.bLoop && !(source.nLoopStart == 0 && source.nLoopEnd == 0)) {
            FUZZ_CHECK(source.nLoopStart < source.nLoopEnd);
            FUZZ_CHECK(source.nLoopEnd <= INT32_MAX);
            FUZZ_CHECK(nTotal < 0 || (int64_t)source.nLoopStart < nTotal);
        }
    }
    ReadAcrossTheLoopEnd(strText);
    FuzzInputDone();
    return 0;
}
