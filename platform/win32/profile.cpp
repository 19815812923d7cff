#include "platform/win32/profile.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
const size_t MAX_PROFILE_BYTES = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& str)
{
    size_t nBegin = 0;
    size_t nEnd = str.size();
    while (nBegin < nEnd && IsBlank(str[nBegin])) {
        ++nBegin;
    }
    while (nEnd > nBegin && IsBlank(str[nEnd - 1])) {
        --nEnd;
    }
    return str.substr(nBegin, nEnd - nBegin);
}

bool ReadLines(const char* pszFile, std::vector<std::string>* pLines)
{
    FILE* pFile = fopen(pszFile, "rb");
    if (pFile == nullptr) {
        return false;
    }
    std::string strText;
    char acBuffer[4096];
    size_t nRead;
    while ((nRead = fread(acBuffer, 1, sizeof(acBuffer), pFile)) > 0 && strText.size() < MAX_PROFILE_BYTES) {
        strText.append(acBuffer, nRead);
    }
    fclose(pFile);
    if (strText.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        strText.erase(0, 3);
    }
    size_t nStart = 0;
    while (nStart <= strText.size()) {
        size_t nEnd = strText.find('\n', nStart);
        if (nEnd == std::string::npos) {
            nEnd = strText.size();
        }
        std::string strLine = strText.substr(nStart, nEnd - nStart);
        if (!strLine.empty() && strLine.back() == '\r') {
            strLine.pop_back();
        }
        pLines->push_back(strLine);
        nStart = nEnd + 1;
    }
    return true;
}

bool FindValue(const std::vector<std::string>& vecLines, const char* pszSection, const char* pszKey,
               std::string* pValue)
{
    const std::string strSection = Trim(pszSection);
    const std::string strKey = Trim(pszKey);
    bool bInSection = false;
    for (const std::string& strRaw : vecLines) {
        const std::string strLine = Trim(strRaw);
        if (strLine.empty() || strLine[0] == ';') {
            continue;
        }
        if (strLine[0] == '[') {
            size_t nClose = strLine.find(']');
            std::string strName = Trim(strLine.substr(1, nClose == std::string::npos ? std::string::npos : nClose - 1));
            bInSection = strcasecmp(strName.c_str(), strSection.c_str()) == 0;
            continue;
        }
        size_t nEquals = strLine.find('=');
        if (!bInSection || nEquals == std::string::npos) {
            continue;
        }
        if (strcasecmp(Trim(strLine.substr(0, nEquals)).c_str(), strKey.c_str()) == 0) {
            *pValue = Trim(strLine.substr(nEquals + 1));
            return true;
        }
    }
    return false;
}

UINT ParseInt(const std::string& strValue)
{
    size_t i = 0;
    bool bNegative = false;
    if (i < strValue.size() && (strValue[i] == '-' || strValue[i] == '+')) {
        bNegative = strValue[i] == '-';
        ++i;
    }
    int64_t nValue = 0;
    for (; i < strValue.size() && strValue[i] >= '0' && strValue[i] <= '9'; ++i) {
        nValue = nValue * 10 + (strValue[i] - '0');
        if (nValue > (int64_t)INT32_MAX + 1) {
            nValue = (int64_t)INT32_MAX + 1;
        }
    }
    if (bNegative) {
        nValue = -nValue;
    } else if (nValue > INT32_MAX) {
        nValue = INT32_MAX;
    }
    return (UINT)(int32_t)nValue;
}

} // namespace

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName)
{
    std::vector<std::string> vecLines;
    std::string strValue;
    if (lpAppName == nullptr || lpKeyName == nullptr || lpFileName == nullptr || !ReadLines(lpFileName, &vecLines) ||
        !FindValue(vecLines, lpAppName, lpKeyName, &strValue) || strValue.empty()) {
        return (UINT)nDefault;
    }
    return ParseInt(strValue);
}
