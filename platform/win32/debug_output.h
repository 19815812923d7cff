// OutputDebugStringA: the game's diagnostics channel. Lines go to stderr and to an
// in-memory sink that tests read and clear.
#pragma once

#include <string>

#include "platform/win32/win32_types.h"

void OutputDebugStringA(LPCSTR lpOutputString);

// Everything written since the last clear.
std::string DebugOutput_GetText();
void DebugOutput_Clear();
// Stops (or restarts) the copy to stderr; the sink keeps collecting either way.
void DebugOutput_SetEcho(bool bEcho);
