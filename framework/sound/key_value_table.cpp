/*
 * Turns a small text into a list of names that can be looked up. The constructor runs Parse, which
 * hands the text line by line to ParseLine; that stores the name, a pointer to the line in the
 * caller's text and the number of values. The values themselves stay in the text: GetValue finds
 * the entry and runs GetToken over its line again. GetValue copies its result into the shared
 * buffer szValue, so text from one call must be used before the next.
 */
#include "framework/sound/key_value_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/debug_output.h"

// "=" is not a separator, so it must stand alone: "A=1" is a single token, and ParseLine rejects
// that line as a syntax error.
static bool IsSeparator(char c) { return c == '\t' || c == ' ' || c == ','; }

static bool EndsToken(char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t' || c == '\0'; }

CKeyValueTable::CKeyValueTable(const char* szText, const char* szEndMarker) : nCount(0)
{
    szValue[0] = '\0';
    if (szText != nullptr && szEndMarker != nullptr) {
        Parse(szText, szEndMarker);
    }
}

// Tokens count from 0: in "GROUP_00 = 5, 100" token 0 is the name, 1 is "=", 2 is "5" and 3 is
// "100". Returns 0 with out empty when the line has fewer tokens.
int32_t CKeyValueTable::GetToken(const char* pLine, int32_t nIndex, char* out)
{
    out[0] = '\0';
    const char* p = pLine;
    for (int32_t i = 0;; ++i) {
        while (IsSeparator(*p)) {
            ++p;
        }
        // Outside a token these end the line: "/" starts a comment.
        if (*p == '\0' || *p == '\r' || *p == '\n' || *p == '/') {
            return 0;
        }
        const char* pStart = p;
        // "/" does not end a token, so "a/b" stays whole, while a "/" after a separator starts a
        // comment.
        while (!EndsToken(*p)) {
            ++p;
        }
        if (i == nIndex) {
            size_t nLen = (size_t)(p - pStart);
            if (nLen >= KEYVALUE_VALUE_CHARS) {
                nLen = KEYVALUE_VALUE_CHARS - 1;
            }
            memcpy(out, pStart, nLen);
            out[nLen] = '\0';
            return 1;
        }
    }
}

int32_t CKeyValueTable::Parse(const char* szText, const char* szEndMarker)
{
    nCount = 0;
    const size_t nMarkerLen = strlen(szEndMarker);
    const char* pLine = szText;
    // The marker counts only at the very start of a line.
    while (*pLine != '\0' && strncmp(pLine, szEndMarker, nMarkerLen) != 0) {
        int32_t nResult = ParseLine(pLine);
        if (nResult != KEYVALUE_OK) {
            return nResult;
        }
        const char* pNext = strchr(pLine, '\n');
        if (pNext == nullptr) {
            break;
        }
        pLine = pNext + 1;
    }
    return KEYVALUE_OK;
}

int32_t CKeyValueTable::ParseLine(const char* pLine)
{
    char szToken[KEYVALUE_VALUE_CHARS];
    if (!GetToken(pLine, 0, szToken)) {
        return KEYVALUE_OK;
    }
    if (strlen(szToken) >= KEYVALUE_NAME_CHARS) {
        OutputDebugStringA("sound config: name too long, line ignored\n");
        return KEYVALUE_OK;
    }
    // The first definition stays; a second one ends the parse.
    if (Find(szToken) != nullptr) {
        return KEYVALUE_E_DUPLICATE;
    }
    // A full table ends the parse like a bad line; the names read so far stay usable.
    if (nCount >= KEYVALUE_MAX_ENTRIES) {
        OutputDebugStringA("sound config: too many names, rest of the text ignored\n");
        return KEYVALUE_E_FULL;
    }
    KeyValueEntry& entry = aEntry[nCount];
    strcpy(entry.szName, szToken);
    entry.pLine = pLine;
    if (!GetToken(pLine, 1, szToken) || strcmp(szToken, "=") != 0) {
        return KEYVALUE_E_SYNTAX;
    }
    int32_t nValues = 0;
    while (GetToken(pLine, nValues + 2, szToken)) {
        ++nValues;
    }
    entry.nValueCount = nValues;
    // Counted only now, so a line rejected above leaves its half-filled slot outside the range
    // Find searches.
    nCount += 1;
    return KEYVALUE_OK;
}

const KeyValueEntry* CKeyValueTable::Find(const char* szName) const
{
    for (int32_t i = 0; i < nCount; ++i) {
        if (strcmp(aEntry[i].szName, szName) == 0) {
            return &aEntry[i];
        }
    }
    return nullptr;
}

bool CKeyValueTable::Has(const char* szName) const { return Find(szName) != nullptr; }

// Gives -1 for an unknown name, but 0 for a name with nothing after its "=".
int32_t CKeyValueTable::GetValueCount(const char* szName) const
{
    const KeyValueEntry* pEntry = Find(szName);
    return pEntry != nullptr ? pEntry->nValueCount : -1;
}

const char* CKeyValueTable::GetValue(const char* szName, int32_t nIndex)
{
    const KeyValueEntry* pEntry = Find(szName);
    if (pEntry == nullptr) {
        return nullptr;
    }
    if (nIndex == -1) {
        const char* p = strchr(pEntry->pLine, '=');
        size_t nLen = 0;
        if (p != nullptr) {
            ++p;
            while (p[nLen] != '\0' && p[nLen] != '\r' && p[nLen] != '\n' && nLen < KEYVALUE_VALUE_CHARS - 1) {
                ++nLen;
            }
            memcpy(szValue, p, nLen);
        }
        szValue[nLen] = '\0';
        return szValue;
    }
    // An index past the last value gives an empty string, not nullptr, which GetValueInt then
    // turns into 0.
    GetToken(pEntry->pLine, nIndex + 2, szValue);
    return szValue;
}

int32_t CKeyValueTable::GetValueInt(const char* szName, int32_t nIndex)
{
    const char* p = GetValue(szName, nIndex);
    return p != nullptr ? atoi(p) : 0;
}
