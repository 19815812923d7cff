// The private-profile functions over the game's settings file. Section and key names are
// compared without case after trimming blanks, and the first match in the file wins.
#pragma once

#include "platform/win32/win32_types.h"

// The value of [lpAppName] lpKeyName in lpFileName: optional blanks, an optional sign and
// the decimal digits up to the first other character (none: 0), returned as the UINT of
// the signed value; a number beyond 32 bits saturates. A missing file, section or key, or
// an empty value, gives nDefault.
UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName);
