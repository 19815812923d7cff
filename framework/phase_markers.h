// Time-stamped, coloured labels at every phase of the frame loop, for profiling. Nothing
// in the program reads them back.
#pragma once

#include <vector>

#include "platform/win32/win32_types.h"

#define PHASE_LABEL_SIZE 60

struct PhaseMarkerRecord {
    LARGE_INTEGER nTime;
    DWORD nColor;
    char szLabel[PHASE_LABEL_SIZE];
};

class CPhaseMarkers {
public:
    CPhaseMarkers();

    // The label is cut to 59 characters.
    void Add(DWORD nColor, const char* pszLabel);
    void Clear();

    std::vector<PhaseMarkerRecord> vecMarkers;
    LARGE_INTEGER nFrequency;
};
