/*
 * Turns the text of line-based sources into words, numbers and times. ReadTextFile loads a file,
 * ReadSourceLines cuts the text into words that keep their line number, and the parsers each take
 * one whole word. A parser returns false when characters are left over, and its output may already
 * be overwritten by then.
 */
#include "content/tool/source_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {

std::vector<SourceLine> ReadSourceLines(const std::string& strText)
{
    std::vector<SourceLine> vecLines;
    std::istringstream in(strText);
    std::string strLine;
    for (int n = 1; std::getline(in, strLine); ++n) {
        std::istringstream words(strLine.substr(0, strLine.find('#')));
        SourceLine line = {n, {}};
        for (std::string w; words >> w;) {
            line.vecWords.push_back(w);
        }
        if (!line.vecWords.empty()) {
            vecLines.push_back(line);
        }
    }
    return vecLines;
}

bool ParseInt(const std::string& s, long long& nValue)
{
    if (s.empty()) {
        return false;
    }
    char* pEnd = nullptr;
    errno = 0;
    // Base 0 lets a word be decimal, hex (0x10 is 16) or octal (010 is 8), so a leading zero
    // changes the value.
    nValue = std::strtoll(s.c_str(), &pEnd, 0);
    return errno == 0 && pEnd && *pEnd == '\0';
}

bool ParseFloat(const std::string& s, float& fValue)
{
    if (s.empty()) {
        return false;
    }
    char* pEnd = nullptr;
    const double f = std::strtod(s.c_str(), &pEnd);
    fValue = (float)f;
    return pEnd && *pEnd == '\0' && std::isfinite(f) && std::isfinite(fValue);
}

bool ParseTime(const std::string& s, long long& nFrames)
{
    const size_t nColon = s.find(':');
    if (nColon == std::string::npos) {
        return ParseInt(s, nFrames) && nFrames >= 0;
    }
    long long nMinutes = 0;
    char* pEnd = nullptr;
    const std::string strSeconds = s.substr(nColon + 1);
    const double fSeconds = std::strtod(strSeconds.c_str(), &pEnd);
    if (!ParseInt(s.substr(0, nColon), nMinutes) || nMinutes < 0 || strSeconds.empty() || !pEnd || *pEnd != '\0' ||
        !(fSeconds >= 0 && fSeconds < 60)) {
        return false;
    }
    // At 60 frames a second 1:02.50 gives (60 + 2.5) * 60 = 3750. 0:00.01 would be 0.6 of a frame,
    // which the tolerance below refuses.
    const double fFrames = (nMinutes * 60 + fSeconds) * 60;
    nFrames = std::llround(fFrames);
    return std::fabs(fFrames - (double)nFrames) < 1e-6;
}

bool ReadTextFile(const std::string& strFile, std::string& strText)
{
    std::ifstream in(strFile, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    strText = text.str();
    return true;
}

} // namespace content
