// Reading the line-based sources: words, numbers and times, and errors that name the
// file, the line and the rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct SourceLine {
    int nLine;
    std::vector<std::string> vecWords;
};

// Non-empty lines with comments ('#' to the end) removed, split at blanks.
std::vector<SourceLine> ReadSourceLines(const std::string& strText);

bool ParseInt(const std::string& s, long long& nValue);
bool ParseFloat(const std::string& s, float& fValue); // finite only
// Frames ("90") or minutes:seconds ("1:02.50") landing on a whole frame at 60 a second.
bool ParseTime(const std::string& s, long long& nFrames);

struct SourceError {
    std::string strFile;
    int nLine = 0;
    std::string strRule;
    std::string Text() const { return strFile + ":" + std::to_string(nLine) + ": " + strRule; }
};

bool ReadTextFile(const std::string& strFile, std::string& strText);

} // namespace content
