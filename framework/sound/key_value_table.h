// Named value lists read from a small configuration text: "NAME = v0, v1 ...", one
// definition a line, "/" starting a comment, a marker line ending the text.
#pragma once

#include <cstdint>

#define KEYVALUE_MAX_ENTRIES 128
#define KEYVALUE_NAME_CHARS 32
#define KEYVALUE_VALUE_CHARS 512

#define KEYVALUE_OK 0
#define KEYVALUE_E_DUPLICATE 1
#define KEYVALUE_E_SYNTAX 2
#define KEYVALUE_E_FULL 3

struct KeyValueEntry {
    char szName[KEYVALUE_NAME_CHARS];
    const char* pLine;
    int32_t nValueCount;
};

// Points into the caller's text, which must outlive the table.
class CKeyValueTable {
public:
    CKeyValueTable(const char* szText, const char* szEndMarker);

    int32_t Parse(const char* szText, const char* szEndMarker);
    int32_t ParseLine(const char* pLine);

    const KeyValueEntry* Find(const char* szName) const;
    bool Has(const char* szName) const;
    int32_t GetValueCount(const char* szName) const;
    // Index -1 gives the whole rest of the line after its first "=".
    const char* GetValue(const char* szName, int32_t nIndex);
    int32_t GetValueInt(const char* szName, int32_t nIndex);

    // out must hold KEYVALUE_VALUE_CHARS bytes; longer tokens are cut to fit.
    static int32_t GetToken(const char* pLine, int32_t nIndex, char* out);

    KeyValueEntry aEntry[KEYVALUE_MAX_ENTRIES];
    char szValue[KEYVALUE_VALUE_CHARS];
    int32_t nCount;
};
