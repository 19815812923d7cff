// Save record reader, then the HUD's eight digits of the high score it gives.
#include <cstring>

#include "flow/save_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    SaveData save(pData, nSize, SAVE_FILE_NAME);
    if (nSize < 8 || memcmp(pData, "\x00\x01\x00\x00", 4) != 0) {
        FUZZ_CHECK(save.nHighScore == 0);
    } else {
        FUZZ_CHECK(save.nHighScore ==
                   ((DWORD)pData[4] | (DWORD)pData[5] << 8 | (DWORD)pData[6] << 16 | (DWORD)pData[7] << 24));
    }
    FuzzInputDone();
    return 0;
}
