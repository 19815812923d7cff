// CreateProcessA: starts a program and does not wait for it. The command line reaches the
// program whole, as its one argument; the program gets this process's environment and
// working folder and none of its open files.
#pragma once

#include <string>

#include "platform/win32/win32_types.h"

typedef void* HANDLE;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
typedef STARTUPINFOA* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// lpApplicationName is the program's path (NULL: the command line is); FALSE when it
// cannot be started, with the reason in GetLastError and Process_GetLastErrorText.
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);

DWORD GetLastError();
// The reason of the last failure, in words.
std::string Process_GetLastErrorText();

// Tests put a recorder in place of starting programs; NULL starts them again. Returns the
// one it replaced.
typedef BOOL (*CreateProcessHook)(const char* pszApplication, const char* pszCommandLine);
CreateProcessHook Process_SetCreateHook(CreateProcessHook pHook);
