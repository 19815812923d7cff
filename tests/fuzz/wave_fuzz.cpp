// WAVE header reader over a stream in memory: what it accepts lies inside the input; an
// accepted file is then loaded as an effect and played once on the offline output.
#include <vector>

#include "framework/sound/sound_manager.h"
#include "framework/sound/wave_reader.h"
#include "fuzz_support.h"
#include "platform/dsound/dsound_output.h"

namespace {

const DWORD FRAMES_PER_UPDATE = 735;
// Two seconds of output bound the play, whatever rate the header claims.
const int PLAY_UPDATES = 120;

void PlayEffectOnce(const uint8_t* pData, size_t nSize)
{
    const char* pszPath = WriteFuzzFile(pData, nSize, ".wav");
    DSound_SetBackend(DSOUND_BACKEND_OFFLINE);
    CSoundManager manager;
    FUZZ_CHECK(manager.Init(nullptr));
    if (manager.LoadEffect(pszPath, 0, 0, 0, 0)) {
        SoundHandle handle;
        if (manager.PlayEffect(0, 0, 1.0f, 0, 0, &handle)) {
            std::vector<int16_t> vecOut(FRAMES_PER_UPDATE * 2);
            for (int i = 0; i < PLAY_UPDATES && !manager.IsEffectFinished(&handle); ++i) {
                FUZZ_CHECK(DSound_RenderOffline(FRAMES_PER_UPDATE, vecOut.data()) == FRAMES_PER_UPDATE);
                manager.Update(16);
            }
        }
    }
    manager.Shutdown();
}

} // namespace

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
        PlayEffectOnce(pData, nSize);
    } else {
        FUZZ_CHECK(nResult == 0 || nResult == WAVE_E_NOTRIFF || nResult == WAVE_E_FORMAT);
    }
    FuzzInputDone();
    return 0;
}
