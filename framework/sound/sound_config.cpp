/*
 * Fills the sound engine's tables for groups, number lists, voice limits and 3D values.
 * ParseConfig takes them from a text through CKeyValueTable, SetDefaultConfig from fixed values.
 * Both call ClearConfig first, so groups, lists and limits from an earlier configuration don't
 * linger, and those a text does not name stay off. ParseConfig returns SOUND_OK whatever the text
 * holds.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/sound/key_value_table.h"
#include "framework/sound/sound_engine.h"
#include "platform/win32/debug_output.h"

// Must open its line; with a space before it, the line is read as an ordinary comment and parsing
// goes on.
#define SOUND_CONFIG_END_MARKER "//end of"

// Keys of a configuration text, nn = 00 to 31:
//   GROUP_nn = <unused>, <volume 0-127>, <pan, 64 neutral>
//   LIST_nn = <values; with "f" or "." a float, else an integer> (stored only)
//   LIMIT_nn = <voices the limit group may hold>

static const char* const CONFIG_3D_KEYS[SOUND_3D_VALUE_COUNT] = {
    "3D_DISTANCE_RANGE", "3D_DISTANCE", "3D_DOPPLER_RANGE", "3D_DOPPLER_LIMIT", "3D_PRIORITY_RATE",
};

// Leaves af3DValue alone: ParseConfig writes all of its values itself, and SetDefaultConfig keeps
// those already set.
static void ClearConfig()
{
    memset(CSoundEngine::aGroupConfig, 0, sizeof(CSoundEngine::aGroupConfig));
    memset(CSoundEngine::aNumberList, 0, sizeof(CSoundEngine::aNumberList));
    memset(CSoundEngine::aGroupLimit, 0, sizeof(CSoundEngine::aGroupLimit));
}

// Every group hangs under group 0.
static void EnableGroup(int32_t g, float fVolume, uint16_t nPan)
{
    SoundGroupConfig& config = CSoundEngine::aGroupConfig[g];
    config.bEnabled = 1;
    config.fVolume = fVolume;
    config.nPan = nPan;
    config.nParent = (g == 0) ? -1 : 0;
}

uint32_t CSoundEngine::SetDefaultConfig()
{
    ClearConfig();
    for (int32_t g = 0; g < SOUND_GROUP_COUNT; ++g) {
        EnableGroup(g, 1.0f, 64);
    }
    for (int32_t i = 0; i < SOUND_LIMIT_GROUP_COUNT; ++i) {
        aGroupLimit[i].bEnabled = 1;
        aGroupLimit[i].nMaxVoices = 1;
    }
    return SOUND_OK;
}

uint32_t CSoundEngine::ParseConfig(const char* szText)
{
    // The table points into szText, but only during this call. A bad line ends its parse, so the
    // names before that line still take effect; a null text gives an empty table.
    CKeyValueTable table(szText, SOUND_CONFIG_END_MARKER);
    ClearConfig();
    char szKey[KEYVALUE_NAME_CHARS];

    for (int32_t g = 0; g < SOUND_GROUP_COUNT; ++g) {
        // Two digits are needed: group 7 is found as "GROUP_07", not as "GROUP_7".
        snprintf(szKey, sizeof(szKey), "GROUP_%02d", g);
        if (table.Has(szKey)) {
            // "GROUP_03 = 0, 127, 64" gives volume 1.0 and pan 64. A value left out reads as 0, so
            // a line without a volume makes the group silent.
            EnableGroup(g, (float)table.GetValueInt(szKey, 1) / 127.0f, (uint16_t)table.GetValueInt(szKey, 2));
        }
    }

    for (int32_t i = 0; i < SOUND_NUMBER_LIST_COUNT; ++i) {
        snprintf(szKey, sizeof(szKey), "LIST_%02d", i);
        SoundNumberList& list = aNumberList[i];
        if (!table.Has(szKey)) {
            continue;
        }
        int32_t nValues = table.GetValueCount(szKey);
        if (nValues > SOUND_NUMBER_LIST_VALUES) {
            OutputDebugStringA("sound config: number list too long, cut to 64 values\n");
            nValues = SOUND_NUMBER_LIST_VALUES;
        }
        list.bPresent = 1;
        list.nBytes = 4 * (uint32_t)nValues;
        for (int32_t j = 0; j < nValues; ++j) {
            // Points into the table's shared buffer, so it is converted before the next GetValue.
            const char* pText = table.GetValue(szKey, j);
            // Decided value by value: "10" is stored as an integer, "1.5" and "2f" as floats. The
            // choice is not recorded in the list, so its reader must know which to expect.
            if (strchr(pText, 'f') != nullptr || strchr(pText, '.') != nullptr) {
                list.aValue[j].fValue = (float)atof(pText);
            } else {
                list.aValue[j].nValue = atoi(pText);
            }
        }
    }

    for (int32_t i = 0; i < SOUND_LIMIT_GROUP_COUNT; ++i) {
        snprintf(szKey, sizeof(szKey), "LIMIT_%02d", i);
        if (table.Has(szKey)) {
            aGroupLimit[i].bEnabled = 1;
            aGroupLimit[i].nMaxVoices = table.GetValueInt(szKey, 0);
        }
    }

    for (int32_t i = 0; i < SOUND_3D_VALUE_COUNT; ++i) {
        const char* pText = table.GetValue(CONFIG_3D_KEYS[i], 0);
        // A missing key gives 0.0 rather than keeping the earlier value.
        af3DValue[i] = (pText != nullptr) ? (float)atof(pText) : 0.0f;
    }
    return SOUND_OK;
}
