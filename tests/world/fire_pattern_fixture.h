// Pattern files and records made by the tests: bytes from hex text, files in a fresh folder.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "world/fire_info.h"

// "0000 3C00 …": every two hex digits one byte; spaces and line breaks are skipped.
inline std::vector<uint8_t> HexBytes(const char* pszHex)
{
    std::vector<uint8_t> bytes;
    std::string strDigits;
    for (const char* p = pszHex; *p != '\0'; ++p) {
        if (std::isxdigit((unsigned char)*p)) {
            strDigits += *p;
        }
    }
    for (size_t i = 0; i + 1 < strDigits.size(); i += 2) {
        bytes.push_back((uint8_t)std::stoi(strDigits.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// The default record as the pattern files spell it.
inline std::vector<uint8_t> DefaultRecordBytes()
{
    return HexBytes("00000000 00000000 00000000 00000000  00000000 00000000 00000000 00000000"
                    "0000 3C00 3C00 0000 0000 0010 0000 0000  0000803F 00000000 00000000 00000000");
}

// Aimed, 3 ways 2048 apart, type 1, muzzle 16 below; shots at shooter frames 61, 81 and
// 101 of every 120 from 60 on, at 2.0 plus 0.25 a shot; only while the shooter's y is 0-400.
inline std::vector<uint8_t> AimedRecordBytes()
{
    return HexBytes("00000000 10000000 3C000000 00000000  00000000 01000000 00000000 90010000"
                    "0100 7800 1400 0300 0000 0008 0300 0000  00000040 0000803E 00000000 00000000");
}

inline FireInfo RecordFromBytes(const std::vector<uint8_t>& bytes)
{
    FireInfo info = FIREINFO_DEFAULT;
    std::memcpy(&info, bytes.data(), sizeof(info));
    return info;
}

// A fresh folder under the temporary directory, removed with the object.
class CPatternFolder {
public:
    explicit CPatternFolder(const char* pszTag)
    {
        path = std::filesystem::temp_directory_path() /
               ("vantor_patterns_" + std::string(pszTag) + "_" + std::to_string((unsigned long)::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~CPatternFolder() { std::filesystem::remove_all(path); }

    // With the trailing separator, as the loader expects its folder.
    std::string Folder() const { return path.string() + "/"; }

    void Write(const std::string& strName, const std::vector<uint8_t>& bytes) const
    {
        std::FILE* fp = std::fopen((Folder() + strName + "_tool_bullet.bin").c_str(), "wb");
        if (fp != nullptr) {
            if (!bytes.empty()) {
                std::fwrite(bytes.data(), 1, bytes.size(), fp);
            }
            std::fclose(fp);
        }
    }

    std::filesystem::path path;
};
