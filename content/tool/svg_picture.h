// One SVG picture rendered by librsvg into straight-alpha A8R8G8B8 pixels, and the small
// readable tables beside the pictures that say how they are put together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// How a drawn frame is derived from its source picture, about the cell's centre.
struct PictureTransform {
    double fRotateDegrees = 0;
    double fScaleX = 1, fScaleY = 1;
    double fOffsetX = 0, fOffsetY = 0;
    double fOpacity = 1;
};

struct Picture {
    uint32_t nWidth = 0, nHeight = 0;
    std::vector<uint32_t> vecArgb; // straight alpha, rows from the top
};

// Renders the file's viewBox onto a picture of the given size. An empty string in
// strError means success; otherwise it names the file and what went wrong.
Picture RenderSvgFile(const std::string& strFile, uint32_t nWidth, uint32_t nHeight, const PictureTransform& transform,
                      std::string& strError);

// Draws picture b over picture a (same size), straight alpha.
void CompositeOver(Picture& a, const Picture& b);

// Alpha only 0 or 255, edge coverage cut at one half: these pictures go through an alpha
// test with blending off, so a soft rim would turn into a halo of the wrong colour.
void HardenAlpha(Picture& picture);

// A line of a table, split at blanks, with comments (from '#') removed.
std::vector<std::string> SplitTableLine(const std::string& strLine);

// The lines of a table file; false if it cannot be read.
bool ReadTableLines(const std::string& strFile, std::vector<std::string>& vecLines);

// Reads "rotate D", "scale S", "scale SX SY", "offset X Y", "opacity A" from the words
// beginning at nFirst. False with a message in strError on anything else.
bool ParseTransform(const std::vector<std::string>& vecWords, size_t nFirst, PictureTransform& transform,
                    std::string& strError);

} // namespace content
