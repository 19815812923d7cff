// The private-profile functions over the game's settings file. Section and key names are
// compared without case after trimming blanks, and the first match in the file wins.
#pragma once

#include "platform/win32/win32_types.h"

// The value of [lpAppName] lpKeyName in lpFileName: optional blanks, an optional sign and
// the decimal digits up to the first other character (none: 0), returned as the UINT of
// the signed value; a number beyond 32 bits saturates. A missing file, section or key, or
// an empty value, gives nDefault.
UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName);

// Sets [lpAppName] lpKeyName to lpString. The key that the reader would find keeps its line
// and spelling and gets the new value; a missing key is added after the last key of its
// section, a missing section at the end, a missing file is created. Every other byte of the
// file stays as it was. The file is replaced whole or not at all; FALSE when it could not be.
BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);
