/*
 * Records raw performance-counter stamps in call order; a difference divided by nFrequency gives
 * seconds.
 */
#include "framework/phase_markers.h"

#include <cstring>

#include "platform/win32/clock.h"

CPhaseMarkers::CPhaseMarkers() { QueryPerformanceFrequency(&nFrequency); }

void CPhaseMarkers::Add(DWORD nColor, const char* pszLabel)
{
    PhaseMarkerRecord record;
    std::memset(&record, 0, sizeof(record));
    QueryPerformanceCounter(&record.nTime);
    record.nColor = nColor;
    if (pszLabel != nullptr) {
        // The zeroed record supplies the NUL that strncpy omits for a long label.
        std::strncpy(record.szLabel, pszLabel, PHASE_LABEL_SIZE - 1);
    }
    vecMarkers.push_back(record);
}

void CPhaseMarkers::Clear() { vecMarkers.clear(); }
