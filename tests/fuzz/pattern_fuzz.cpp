// Pattern file: one pack read from the bytes, fired for 16 frames by a standing shooter
// in a fresh world, which moves, draws and sweeps what it fired every frame.
#include <cstring>

#include "fuzz_support.h"
#include "fuzz_world.h"
#include "world/fire_pattern_shooter.h"
#include "world/fire_pattern_tables.h"

namespace {

const DWORD PATTERN_FRAMES = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    // Outlives the input, as a shooter the sweep has not yet freed may still point at it.
    static FireInfoPack pack;
    memset(&pack, 0, sizeof(pack));
    const size_t nCopied = ReadFireInfoBytes(pData, nSize, pack.aInfo, FIREINFO_PACK_RECORDS);
    FUZZ_CHECK(nCopied <= nSize && nCopied <= sizeof(pack));
    CWorldRig* pRig = &FuzzWorld();
    const size_t nBefore = pRig->World()->objectList.GetSize();
    pRig->AddEnemy(new CTestShooter(D3DXVECTOR2(240.0f, 120.0f), &pack));
    pRig->Step(PATTERN_FRAMES);
    SweepFuzzWorld(*pRig, nBefore);
    FuzzInputDone();
    return 0;
}
