/*
 * Converts the save record between its eight bytes on disk and a SaveData. Both reading
 * constructors set the defaults first and leave the checks to Decode, so a bad record needs no
 * error path.
 */
#include "flow/save_data.h"

#include <cstdio>
#include <string>

#include "platform/crt/crt_file.h"
#include "platform/win32/debug_output.h"

namespace {

const size_t SAVE_DATA_SIZE = 8;

// Assembled byte by byte, so the host's byte order does not matter: 00 01 00 00 reads as 0x100.
DWORD ReadU32(const unsigned char* p) { return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24; }

void WriteU32(unsigned char* p, DWORD nValue)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = (unsigned char)(nValue >> (8 * i));
    }
}

} // namespace

SaveData::SaveData(const char* pszPath) : nVersion(SAVE_VERSION), nHighScore(0)
{
    FILE* pFile = fopen(pszPath, "rb");
    // A missing file is not reported; the defaults stand.
    if (pFile == nullptr) {
        return;
    }
    unsigned char abRecord[SAVE_DATA_SIZE];
    const size_t nRead = fread(abRecord, 1, sizeof(abRecord), pFile);
    fclose(pFile);
    Decode(abRecord, nRead, pszPath);
}

SaveData::SaveData(const BYTE* pBytes, size_t nBytes, const char* pszName) : nVersion(SAVE_VERSION), nHighScore(0)
{
    // Bytes beyond the record are ignored, just as the file constructor reads no more than eight.
    Decode(pBytes, nBytes < SAVE_DATA_SIZE ? nBytes : SAVE_DATA_SIZE, pszName);
}

void SaveData::Decode(const BYTE* pRecord, size_t nRead, const char* pszName)
{
    // Must come before any read from pRecord, since the buffer may be only partly filled.
    if (nRead < SAVE_DATA_SIZE) {
        OutputDebugStringA(
            (std::string(pszName) + ": " + std::to_string(nRead) + " bytes, not a save record; high score 0\n")
                .c_str());
        return;
    }
    nVersion = ReadU32(pRecord);
    if (nVersion != SAVE_VERSION) {
        OutputDebugStringA((std::string(pszName) + ": another format; high score 0\n").c_str());
        return;
    }
    nHighScore = ReadU32(pRecord + 4);
}

SaveData::SaveData(DWORD nScore) : nVersion(SAVE_VERSION), nHighScore(nScore) {}

bool SaveData::Write(const char* pszPath) const
{
    unsigned char abRecord[SAVE_DATA_SIZE];
    // The offsets must stay in step with Decode: version at 0, score at 4.
    WriteU32(abRecord, nVersion);
    WriteU32(abRecord + 4, nHighScore);
    return crt_replace_file(pszPath, abRecord, sizeof(abRecord));
}
