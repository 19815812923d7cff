// The save file: eight bytes, little-endian, the format version and the high score.
#pragma once

#include <cstddef>

#include "platform/win32/win32_types.h"

#define SAVE_VERSION 0x100
#define SAVE_FILE_NAME "Vantor.sav"

struct SaveData {
    // Reads the file; anything but a whole record of this version gives high score 0.
    explicit SaveData(const char* pszPath);
    // The same for a record already in memory; pszName names it in the diagnostics.
    SaveData(const BYTE* pBytes, size_t nBytes, const char* pszName);
    explicit SaveData(DWORD nHighScore);

    // Replaces the file as a whole, so a failed write leaves the stored record as it was.
    bool Write(const char* pszPath) const;

    DWORD nVersion;
    DWORD nHighScore;

private:
    void Decode(const BYTE* pRecord, size_t nRead, const char* pszName);
};
