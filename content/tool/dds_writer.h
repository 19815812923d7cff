// DDS files in the one layout the game loads: uncompressed A8R8G8B8, one level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// vecArgb holds nWidth * nHeight straight-alpha pixels, row by row from the top.
// Sizes must be powers of two; anything else is refused.
bool WriteDdsArgb(const std::string& strFile, uint32_t nWidth, uint32_t nHeight, const std::vector<uint32_t>& vecArgb);

} // namespace content
