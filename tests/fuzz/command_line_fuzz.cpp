// Command-line tokeniser and switches: tokens come from the input, and an unclosed
// leading quote is the only refusal.
#include <cstring>
#include <string>

#include "flow/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    std::string strLine(reinterpret_cast<const char*>(pData), nSize);
    strLine = strLine.c_str(); // the program sees its command line up to the first NUL
    std::vector<std::string> vecTokens;
    const bool bOk = SplitCommandLine(strLine.c_str(), &vecTokens);
    size_t nChars = 0;
    for (const std::string& strToken : vecTokens) {
        nChars += strToken.size();
        FUZZ_CHECK(strToken.find('\0') == std::string::npos);
    }
    FUZZ_CHECK(nChars <= strLine.size());
    if (!bOk) {
        FUZZ_CHECK(vecTokens.empty());
        FUZZ_CHECK(strLine.find('"') != std::string::npos);
    }
    BOOL bFullScreen = FALSE, bSync = FALSE, bController = FALSE;
    ApplyCommandLineSwitches(vecTokens, &bFullScreen, &bSync, &bController);
    FUZZ_CHECK(bFullScreen <= TRUE && bSync <= TRUE && bController <= TRUE);
    FuzzInputDone();
    return 0;
}
