/*
 * Cuts the command line into tokens and lets the known switches among them overwrite flags the
 * caller has already filled.
 */
#include "flow/command_line.h"

// A null line counts as empty and succeeds with no tokens. The line "a b" -f, with its quotes,
// gives the tokens a b and -f.
bool SplitCommandLine(const char* pszCommandLine, std::vector<std::string>* pTokens)
{
    pTokens->clear();
    const std::string strLine = pszCommandLine != nullptr ? pszCommandLine : "";
    size_t nPos = 0;
    while (nPos < strLine.size() && strLine[nPos] == '"') {
        const size_t nClose = strLine.find('"', nPos + 1);
        if (nClose == std::string::npos) {
            pTokens->clear();
            return false;
        }
        pTokens->push_back(strLine.substr(nPos + 1, nClose - nPos - 1));
        nPos = nClose + 1;
        // Blanks after a closing quote are all skipped, so they give no empty tokens.
        while (nPos < strLine.size() && strLine[nPos] == ' ') {
            ++nPos;
        }
    }
    size_t nBlank;
    while ((nBlank = strLine.find(' ', nPos)) != std::string::npos) {
        pTokens->push_back(strLine.substr(nPos, nBlank - nPos));
        nPos = nBlank + 1;
    }
    // A trailing blank leaves nothing here and adds no token.
    if (nPos < strLine.size()) {
        pTokens->push_back(strLine.substr(nPos));
    }
    return true;
}

void ApplyCommandLineSwitches(const std::vector<std::string>& vecTokens, BOOL* pbFullScreen, BOOL* pbSync,
                              BOOL* pbController)
{
    // For the screen switches the last one wins: "-f -ff" ends with sync on.
    for (const std::string& strToken : vecTokens) {
        if (strToken == "-f") {
            *pbFullScreen = TRUE;
            *pbSync = FALSE;
        } else if (strToken == "-ff") {
            *pbFullScreen = TRUE;
            *pbSync = TRUE;
        } else if (strToken == "-pad") {
            *pbController = TRUE;
        }
    }
}
