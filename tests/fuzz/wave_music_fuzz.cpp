// WAVE music stream: opened from the bytes and read for three seconds through its loop in
// the player's 22,050-byte reads.
#include "framework/sound/wave_stream_source.h"
#include "fuzz_stream.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    const char* pszPath = WriteFuzzFile(pData, nSize, ".wav");
    CWaveStreamSource source;
    if (source.Open(pszPath)) {
        FUZZ_CHECK((uint64_t)source.info.nDataOffset + (uint64_t)source.info.nDataSize <= nSize);
        ReadMusicFor3s(source);
    }
    FuzzInputDone();
    return 0;
}
