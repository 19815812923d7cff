// Small helpers the writers share: little-endian output and folder creation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

void PutU16(std::vector<uint8_t>& vecOut, uint32_t nValue);
void PutU32(std::vector<uint8_t>& vecOut, uint32_t nValue);
void PutTag(std::vector<uint8_t>& vecOut, const char* szTag);

// Creates every missing folder on the way to the file.
bool MakeParentDirs(const std::string& strFile);
// Writes through a temporary name so that an interrupted build leaves no half file.
bool WriteFileBytes(const std::string& strFile, const std::vector<uint8_t>& vecBytes);
bool WriteFileText(const std::string& strFile, const std::string& strText);

} // namespace content
