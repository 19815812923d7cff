// LoadLibraryA, GetProcAddress and FreeLibrary over the system's dynamic loader.
// A bare name is looked up in the program's own folder first, then on the system's search
// path (never in the working folder); "name.dll" stands for the shared object
// "libname.so". A name with a '/' is loaded as it stands.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win32_types.h"

// Casts from a function taking and returning nothing are the ones compilers let pass
// silently to any other function type.
typedef void (*FARPROC)(void);

HMODULE LoadLibraryA(LPCSTR lpLibFileName);
// The program's own full path (hModule NULL only), cut to nSize - 1 characters and always
// terminated; the length copied, 0 on failure.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// The folder of a program's path, with its last '/', when the path's last component is
// exactly pszName; "./" otherwise, so that a renamed copy works from the working folder.
std::string GetProgramFolderIfNamed(const char* pszProgramPath, const char* pszName);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);
