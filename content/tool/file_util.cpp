/*
 * Appends little-endian values to byte buffers and puts finished buffers on disk. Both public
 * write functions go through WriteRaw, which creates the folders, fills a ".part" file and renames
 * it to the final name only once it is complete. Failures there are printed to stderr and returned
 * as false.
 */
#include "content/tool/file_util.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace content {

// Bits above the low 16 are dropped; 0x1234 is stored as 34 12.
void PutU16(std::vector<uint8_t>& vecOut, uint32_t nValue)
{
    vecOut.push_back((uint8_t)(nValue & 0xFF));
    vecOut.push_back((uint8_t)((nValue >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& vecOut, uint32_t nValue)
{
    PutU16(vecOut, nValue & 0xFFFF);
    PutU16(vecOut, nValue >> 16);
}

// Copies exactly four characters and no terminator, so the tag must be that long.
void PutTag(std::vector<uint8_t>& vecOut, const char* szTag)
{
    for (int i = 0; i < 4; ++i) {
        vecOut.push_back((uint8_t)szTag[i]);
    }
}

bool MakeParentDirs(const std::string& strFile)
{
    std::filesystem::path parent = std::filesystem::path(strFile).parent_path();
    if (parent.empty()) {
        return true;
    }
    std::error_code ec;
    // An existing folder is no error but makes the call return false, so the error code is tested
    // instead.
    std::filesystem::create_directories(parent, ec);
    return !ec;
}

static bool WriteRaw(const std::string& strFile, const void* pData, size_t nBytes)
{
    if (!MakeParentDirs(strFile)) {
        std::fprintf(stderr, "content: cannot create the folder of %s\n", strFile.c_str());
        return false;
    }
    std::string strTemp = strFile + ".part";
    FILE* fp = std::fopen(strTemp.c_str(), "wb");
    if (!fp) {
        std::fprintf(stderr, "content: cannot write %s\n", strTemp.c_str());
        return false;
    }
    bool bOk = std::fwrite(pData, 1, nBytes, fp) == nBytes;
    // Buffered data may fail only on closing. fclose stands first so that it runs even after a
    // short write.
    bOk = (std::fclose(fp) == 0) && bOk;
    std::error_code ec;
    if (bOk) {
        std::filesystem::rename(strTemp, strFile, ec);
    }
    if (!bOk || ec) {
        std::fprintf(stderr, "content: failed to write %s\n", strFile.c_str());
        std::filesystem::remove(strTemp, ec);
        return false;
    }
    return true;
}

bool WriteFileBytes(const std::string& strFile, const std::vector<uint8_t>& vecBytes)
{
    return WriteRaw(strFile, vecBytes.data(), vecBytes.size());
}

bool WriteFileText(const std::string& strFile, const std::string& strText)
{
    return WriteRaw(strFile, strText.data(), strText.size());
}

} // namespace content
