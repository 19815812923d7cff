// WAVE header reader over a stream in memory: what it accepts lies inside the input.
#include "framework/sound/wave_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    // fmemopen refuses a zero-sized buffer; a one-byte buffer with no readable byte stands in.
    static const uint8_t bEmpty = 0;
    FILE* pFile = fmemopen(const_cast<uint8_t*>(nSize > 0 ? pData : &bEmpty), nSize > 0 ? nSize : 1, "rb");
    FUZZ_CHECK(pFile != nullptr);
    if (nSize == 0) {
        fgetc(pFile);
    }
    WaveInfo info;
    const int32_t nResult = ReadWaveInfoStream(pFile, &info);
    fclose(pFile);
    if (nResult > 0) {
        FUZZ_CHECK(nResult == info.nDataSize);
        FUZZ_CHECK((uint64_t)info.nDataOffset + (uint64_t)info.nDataSize <= nSize);
        // No format chunk of a size the reader takes leaves the format empty; a format it
        // took is PCM of one or two channels.
        FUZZ_CHECK(info.wfx.wFormatTag == 0 || (info.wfx.nChannels >= 1 && info.wfx.nChannels <= 2));
    } else {
        FUZZ_CHECK(nResult == 0 || nResult == WAVE_E_NOTRIFF || nResult == WAVE_E_FORMAT);
    }
    FuzzInputDone();
    return 0;
}
