// Loop text of an Ogg track: the loop is absent, the whole track ("0 0"), or lies inside
// the stream.
#include <string>

#include "framework/sound/ogg_stream_source.h"
#include "fuzz_support.h"

namespace {

const int64_t TRACK_FRAMES = 44100 * 3;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    for (int64_t nTotal : {TRACK_FRAMES, (int64_t)-1}) {
        COggStreamSource source;
        source.ParseLoopText(strText.c_str(), nTotal);
        if (source.bLoop && !(source.nLoopStart == 0 && source.nLoopEnd == 0)) {
            FUZZ_CHECK(source.nLoopStart < source.nLoopEnd);
            FUZZ_CHECK(source.nLoopEnd <= INT32_MAX);
            FUZZ_CHECK(nTotal < 0 || (int64_t)source.nLoopStart < nTotal);
        }
    }
    FuzzInputDone();
    return 0;
}
