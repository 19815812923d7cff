// The game's command line: tokens, and the three switches that override the settings.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

// Leading double-quoted tokens, then the rest cut at every single blank (two blanks give
// an empty token). False, with no tokens, when a leading quote is never closed.
bool SplitCommandLine(const char* pszCommandLine, std::vector<std::string>* pTokens);

// "-f" full screen without sync, "-ff" full screen with sync, "-pad" the game controller;
// whole tokens, case matters, applied in order; other tokens are ignored.
void ApplyCommandLineSwitches(const std::vector<std::string>& vecTokens, BOOL* pbFullScreen, BOOL* pbSync,
                              BOOL* pbController);
