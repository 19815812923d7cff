// Ogg music stream over the decoder library: fuzzed stream bytes read for three seconds;
// decode errors end in silence after the retry limit, never in a hang.
#include "framework/sound/ogg_decoder.h"
#include "framework/sound/ogg_stream_source.h"
#include "fuzz_stream.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    static const bool bBound = BindOggDecoder(nullptr) == 0 && IsOggDecoderBound();
    FUZZ_CHECK(bBound);
    const char* pszPath = WriteFuzzFile(pData, nSize, ".ogg");
    COggStreamSource source;
    if (source.Open(pszPath)) {
        ReadMusicFor3s(source);
    }
    FuzzInputDone();
    return 0;
}
