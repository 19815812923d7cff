// The player's volleys: for each shot power level, the shots one volley fires.
#pragma once

#include "platform/win32/win32_types.h"

struct ShotPatternEntry {
    LONG nDx; // muzzle offset from the ship's integer position
    LONG nDy;
    WORD nAngle; // the shot flies at 32768 - nAngle: 0 is straight up
    WORD nKind;  // the shot's sprite
};

struct ShotPattern {
    const ShotPatternEntry* pEntries;
    DWORD nCount;
};

#define SHOT_POWER_LEVELS 6
extern const ShotPattern SHOT_PATTERN_TABLE[SHOT_POWER_LEVELS];
