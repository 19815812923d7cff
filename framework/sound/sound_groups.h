// Sound groups (volume and pan through a parent chain) and limit groups (how many
// voices the sounds of one group may hold at once).
#pragma once

#include <cstdint>

#define SOUND_GROUP_COUNT 32
#define SOUND_LIMIT_GROUP_COUNT 32
#define SOUND_NUMBER_LIST_COUNT 32
#define SOUND_NUMBER_LIST_VALUES 64
#define SOUND_GROUP_ALL 255

struct SoundGroupConfig {
    uint32_t bEnabled;
    int16_t nParent;
    float fVolume;
    uint16_t nPan;
};

struct SoundGroupState {
    const SoundGroupConfig* pConfig;
    float fVolume;
    uint16_t nPan;
    uint8_t nState;
};

struct SoundGroupLimit {
    uint32_t bEnabled;
    int32_t nMaxVoices;
};

union SoundNumber {
    int32_t nValue;
    float fValue;
};

struct SoundNumberList {
    uint32_t bPresent;
    uint32_t nBytes;
    SoundNumber aValue[SOUND_NUMBER_LIST_VALUES];
};

struct SoundChainResult {
    float fVolume;
    uint16_t nPan;
};
