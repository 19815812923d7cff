#include "platform/win32/profile.h"

#include <strings.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/crt/crt_file.h"
#include "platform/win32/debug_output.h"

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

const char* const BOM = "\xEF\xBB\xBF";

// The whole file; false when it cannot be read (pbMissing: because it is not there).
bool ReadText(const char* pszFile, std::string* pText, bool* pbMissing = nullptr)
{
    FILE* pFile = fopen(pszFile, "rb");
    if (pbMissing != nullptr) {
        *pbMissing = pFile == nullptr && errno == ENOENT;
    }
    if (pFile == nullptr) {
        return false;
    }
    char acBuffer[4096];
    size_t nRead;
    while ((nRead = fread(acBuffer, 1, sizeof(acBuffer), pFile)) > 0 && pText->size() < MAX_PROFILE_BYTES) {
        pText->append(acBuffer, nRead);
    }
    const bool bOk = ferror(pFile) == 0;
    fclose(pFile);
    return bOk;
}

// The file's lines, each with its own ending ("\n", "\r\n" or none for the last).
std::vector<std::string> SplitRawLines(const std::string& strText)
{
    std::vector<std::string> vecLines;
    size_t nStart = 0;
    while (nStart < strText.size()) {
        size_t nEnd = strText.find('\n', nStart);
        nEnd = nEnd == std::string::npos ? strText.size() : nEnd + 1;
        vecLines.push_back(strText.substr(nStart, nEnd - nStart));
        nStart = nEnd;
    }
    return vecLines;
}

enum LINE_KIND { LINE_OTHER, LINE_SECTION, LINE_KEY };

// What a raw line is to the reader; pName gets the section's or the key's name, trimmed.
LINE_KIND ClassifyLine(const std::string& strRaw, bool bFirst, std::string* pName)
{
    std::string strLine = strRaw;
    if (bFirst && strLine.compare(0, 3, BOM) == 0) {
        strLine.erase(0, 3);
    }
    while (!strLine.empty() && (strLine.back() == '\n' || strLine.back() == '\r')) {
        strLine.pop_back();
    }
    strLine = Trim(strLine);
    if (strLine.empty() || strLine[0] == ';') {
        return LINE_OTHER;
    }
    if (strLine[0] == '[') {
        size_t nClose = strLine.find(']');
        *pName = Trim(strLine.substr(1, nClose == std::string::npos ? std::string::npos : nClose - 1));
        return LINE_SECTION;
    }
    size_t nEquals = strLine.find('=');
    if (nEquals == std::string::npos) {
        return LINE_OTHER;
    }
    *pName = Trim(strLine.substr(0, nEquals));
    return LINE_KEY;
}

// The index of the line holding the key the reader takes, or -1.
long FindKeyLine(const std::vector<std::string>& vecLines, const char* pszSection, const char* pszKey)
{
    const std::string strSection = Trim(pszSection);
    const std::string strKey = Trim(pszKey);
    bool bInSection = false;
    for (size_t i = 0; i < vecLines.size(); ++i) {
        std::string strName;
        LINE_KIND eKind = ClassifyLine(vecLines[i], i == 0, &strName);
        if (eKind == LINE_SECTION) {
            bInSection = strcasecmp(strName.c_str(), strSection.c_str()) == 0;
        } else if (eKind == LINE_KEY && bInSection && strcasecmp(strName.c_str(), strKey.c_str()) == 0) {
            return (long)i;
        }
    }
    return -1;
}

std::string LineEnding(const std::string& strRaw)
{
    if (strRaw.size() >= 2 && strRaw.compare(strRaw.size() - 2, 2, "\r\n") == 0) {
        return "\r\n";
    }
    return !strRaw.empty() && strRaw.back() == '\n' ? "\n" : "";
}

bool FindValue(const std::vector<std::string>& vecLines, const char* pszSection, const char* pszKey,
               std::string* pValue)
{
    long nLine = FindKeyLine(vecLines, pszSection, pszKey);
    if (nLine < 0) {
        return false;
    }
    std::string strLine = vecLines[nLine];
    strLine.resize(strLine.size() - LineEnding(strLine).size());
    *pValue = Trim(strLine.substr(strLine.find('=') + 1));
    return true;
}

// Where a new key of the section goes: after its last key line, or after its header when
// it has none; -1 when the file has no such section.
long FindInsertLine(const std::vector<std::string>& vecLines, const char* pszSection)
{
    const std::string strSection = Trim(pszSection);
    long nInsert = -1;
    bool bInSection = false;
    for (size_t i = 0; i < vecLines.size(); ++i) {
        std::string strName;
        LINE_KIND eKind = ClassifyLine(vecLines[i], i == 0, &strName);
        if (eKind == LINE_SECTION) {
            // Only the first section of the name: a key added to a later one would be
            // found after any that the first one gains.
            if (nInsert >= 0 && bInSection) {
                break;
            }
            bInSection = strcasecmp(strName.c_str(), strSection.c_str()) == 0;
            if (bInSection) {
                nInsert = (long)i + 1;
            }
        } else if (eKind == LINE_KEY && bInSection) {
            nInsert = (long)i + 1;
        }
    }
    return nInsert;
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
    std::string strText;
    std::string strValue;
    if (lpAppName == nullptr || lpKeyName == nullptr || lpFileName == nullptr || !ReadText(lpFileName, &strText) ||
        !FindValue(SplitRawLines(strText), lpAppName, lpKeyName, &strValue) || strValue.empty()) {
        return (UINT)nDefault;
    }
    return ParseInt(strValue);
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    if (lpAppName == nullptr || lpKeyName == nullptr || lpString == nullptr || lpFileName == nullptr) {
        return FALSE;
    }
    std::string strText;
    bool bMissing = false;
    if (!ReadText(lpFileName, &strText, &bMissing) && !bMissing) {
        OutputDebugStringA((std::string(lpFileName) + ": cannot be read, not written\n").c_str());
        return FALSE;
    }
    if (strText.size() >= MAX_PROFILE_BYTES) {
        // Rewriting what was only partly read would cut the file.
        OutputDebugStringA((std::string(lpFileName) + ": too large to be a settings file, not written\n").c_str());
        return FALSE;
    }
    std::vector<std::string> vecLines = SplitRawLines(strText);
    const std::string strKeyLine = Trim(lpKeyName) + "=" + lpString;
    long nLine = FindKeyLine(vecLines, lpAppName, lpKeyName);
    if (nLine >= 0) {
        std::string& strLine = vecLines[nLine];
        strLine = strLine.substr(0, strLine.find('=') + 1) + lpString + LineEnding(strLine);
    } else {
        long nInsert = FindInsertLine(vecLines, lpAppName);
        std::vector<std::string> vecNew;
        if (nInsert < 0) {
            nInsert = (long)vecLines.size();
            vecNew.push_back("[" + Trim(lpAppName) + "]\n");
        }
        vecNew.push_back(strKeyLine + "\n");
        // A last line without its ending gets one, so that the new line stays a line.
        if (nInsert > 0 && LineEnding(vecLines[nInsert - 1]).empty()) {
            vecLines[nInsert - 1] += "\n";
        }
        vecLines.insert(vecLines.begin() + nInsert, vecNew.begin(), vecNew.end());
    }
    std::string strOut;
    for (const std::string& strLine : vecLines) {
        strOut += strLine;
    }
    return crt_replace_file(lpFileName, strOut.data(), strOut.size()) ? TRUE : FALSE;
}
