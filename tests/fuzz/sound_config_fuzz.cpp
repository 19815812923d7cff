// Sound configuration text: parsed into the groups, then every group's chain resolved and
// applied; chains end and names and values stay within their tables.
#include <cstring>
#include <string>

#include "framework/sound/key_value_table.h"
#include "framework/sound/sound_engine.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    CKeyValueTable table(strText.c_str(), "//end of");
    FUZZ_CHECK(table.nCount >= 0 && table.nCount <= KEYVALUE_MAX_ENTRIES);
    for (int32_t i = 0; i < table.nCount; ++i) {
        const KeyValueEntry& entry = table.aEntry[i];
        // The terminator is looked for within the array first, since building the string from an
        // unterminated name would read past the entry.
        FUZZ_CHECK(memchr(entry.szName, '\0', sizeof(entry.szName)) != nullptr);
        const std::string strName = entry.szName;
        const int32_t nValues = table.GetValueCount(strName.c_str());
        // Runs from one below the first index to one past the last. With three values, j goes from
        // -1 to 3. A null answer is accepted at any index.
        for (int32_t j = -1; j <= nValues; ++j) {
            const char* pszValue = table.GetValue(strName.c_str(), j);
            FUZZ_CHECK(pszValue == nullptr || strlen(pszValue) < KEYVALUE_VALUE_CHARS);
            table.GetValueInt(strName.c_str(), j);
        }
    }
    // The same text now goes through the engine's static state: it is parsed, then the groups are
    // initialised, and only then are chains resolved and applied.
    CSoundEngine::ParseConfig(strText.c_str());
    CSoundEngine::InitGroups();
    for (int16_t g = 0; g < SOUND_GROUP_COUNT; ++g) {
        // The chain's contents aren't checked. What counts is that resolving returns for every
        // group, even when the text makes groups refer to each other.
        SoundChainResult chain;
        CSoundEngine::ResolveGroupChain(g, &chain);
        CSoundEngine::ApplyGroupConfig((uint8_t)g);
    }
    FuzzInputDone();
    return 0;
}
