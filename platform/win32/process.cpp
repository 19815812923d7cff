/*
 * Starts a child program with posix_spawn and returns without waiting. CreateProcessA picks the
 * path and the argument, then hands both to the installed hook or prepares the spawn settings and
 * starts the program itself. Its own failures go through Fail, which keeps an errno-style code for
 * GetLastError and Process_GetLastErrorText to read later.
 */
#include "platform/win32/process.h"

#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

int g_nLastError = 0;
CreateProcessHook g_pCreateHook = nullptr;

BOOL Fail(int nError)
{
    g_nLastError = nError;
    return FALSE;
}

} // namespace

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA, LPPROCESS_INFORMATION lpProcessInformation)
{
    // Without an application name the whole command line is the path, blanks included; it is not
    // split.
    const char* pszPath = lpApplicationName != nullptr ? lpApplicationName : lpCommandLine;
    if (pszPath == nullptr || pszPath[0] == '\0') {
        return Fail(EINVAL);
    }
    const char* pszArgument = lpCommandLine != nullptr ? lpCommandLine : pszPath;
    if (g_pCreateHook != nullptr) {
        // The hook's result is returned as it is; the error code and lpProcessInformation stay
        // untouched.
        return g_pCreateHook(pszPath, pszArgument);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return Fail(ENOMEM);
    }
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return Fail(ENOMEM);
    }
    // Handles are not inherited: only standard input, output and error go to the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // A blocked signal mask and an ignored SIGPIPE would otherwise carry over into the child.
    sigset_t empty;
    sigset_t defaults;
    sigemptyset(&empty);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &empty);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags posix_spawn ignores both signal sets.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The argument takes the place of argv[0]; no program name goes before it.
    char* apszArgv[] = {const_cast<char*>(pszArgument), nullptr};
    pid_t nPid = 0;
    // posix_spawn returns its error code directly, and it does not search PATH.
    const int nError = posix_spawn(&nPid, pszPath, &actions, &attributes, apszArgv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) {
        return Fail(nError);
    }
    if (lpProcessInformation != nullptr) {
        // The handle is just the process id recast to a pointer.
        lpProcessInformation->hProcess = reinterpret_cast<HANDLE>((intptr_t)nPid);
        lpProcessInformation->hThread = nullptr;
        lpProcessInformation->dwProcessId = (DWORD)nPid;
        lpProcessInformation->dwThreadId = (DWORD)nPid;
    }
    g_nLastError = 0;
    return TRUE;
}

DWORD GetLastError() { return (DWORD)g_nLastError; }

std::string Process_GetLastErrorText() { return strerror(g_nLastError); }

CreateProcessHook Process_SetCreateHook(CreateProcessHook pHook)
{
    CreateProcessHook pPrevious = g_pCreateHook;
    g_pCreateHook = pHook;
    return pPrevious;
}
