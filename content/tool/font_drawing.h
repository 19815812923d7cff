// The debug-text font: a 16 x 16 grid of glyph cells in character-code order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

const uint32_t FONT_TEXTURE_SIZE = 512;
const uint32_t FONT_CELL_SIZE = FONT_TEXTURE_SIZE / 16;

// White glyphs of printable ASCII with soft alpha edges; every other cell empty.
std::vector<uint32_t> DrawFontPicture();
bool BuildFont(const std::string& strDataDir);

} // namespace content
