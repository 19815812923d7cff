// Stage event table: decoded from the bytes and run by the stage's cursor in a world with
// its four layers, up to its last record's time (capped), every frame drawn; then what it
// spawned is swept.
#include <algorithm>

#include "fuzz_support.h"
#include "fuzz_world.h"
#include "world/stage_event.h"

namespace {

// Enough for every kind of record to run and for what it spawned to move and draw.
const DWORD EVENT_FRAME_CAP = 600;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    std::vector<StageEventRecord> records;
    const DWORD nRecords = ParseStageEventTable(pData, nSize, records);
    FUZZ_CHECK(nRecords == nSize / STAGE_EVENT_RECORD_SIZE);
    FUZZ_CHECK(records.size() == nRecords);
    DWORD nLast = 0;
    for (const StageEventRecord& rec : records) {
        nLast = std::max(nLast, rec.nTime);
    }
    const DWORD nFrames = std::min(nLast + 2, EVENT_FRAME_CAP);
    CWorldRig* pRig = &FuzzWorld();
    const size_t nBefore = pRig->World()->objectList.GetSize();
    pRig->SetEvents(records);
    for (DWORD i = 0; i < nFrames && !pRig->IsStageEnded(); ++i) {
        pRig->Step(1);
    }
    SweepFuzzWorld(*pRig, nBefore);
    FuzzInputDone();
    return 0;
}
