// What the targets share: readers that only take a path get the input through a file of
// the fuzzing process's own, rewritten for every input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/debug_output.h"

inline const std::string& FuzzFilePath(const char* pszSuffix)
{
    static std::string strPath;
    if (strPath.empty()) {
        const char* pszTmp = getenv("TMPDIR");
        strPath =
            std::string(pszTmp != nullptr ? pszTmp : "/tmp") + "/vantor-fuzz-" + std::to_string(getpid()) + pszSuffix;
        atexit([] { unlink(strPath.c_str()); });
    }
    return strPath;
}

inline const char* WriteFuzzFile(const uint8_t* pData, size_t nSize, const char* pszSuffix = "")
{
    const std::string& strPath = FuzzFilePath(pszSuffix);
    FILE* pFile = fopen(strPath.c_str(), "wb");
    if (pFile == nullptr) {
        abort();
    }
    if (nSize > 0 && fwrite(pData, 1, nSize, pFile) != nSize) {
        abort();
    }
    fclose(pFile);
    return strPath.c_str();
}

// Diagnostics are the readers' normal answer to bad input: echoing them would only slow
// the run, and the sink would grow with every input.
inline void FuzzQuiet()
{
    static bool bDone = false;
    if (!bDone) {
        DebugOutput_SetEcho(false);
        bDone = true;
    }
}
inline void FuzzInputDone() { DebugOutput_Clear(); }

// A failed invariant is a crash, so that libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            fprintf(stderr, "invariant failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                              \
            abort();                                                                                                   \
        }                                                                                                              \
    } while (0)
