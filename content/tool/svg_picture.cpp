/*
 * Draws an SVG with librsvg onto a cairo surface and hands it back as straight-alpha pixels, with
 * helpers that blend pictures and read the word tables beside them. A PictureTransform filled by
 * ParseTransform from the words of SplitTableLine steers the drawing in RenderSvgFile. The
 * pictures that come out can be stacked with CompositeOver or cut to hard edges with HardenAlpha.
 * Failures travel as text in strError, and nothing is kept between calls.
 */
#include "content/tool/svg_picture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {

// strError is written only on failure, so the caller must pass it in empty to be able to read
// success from it.
Picture RenderSvgFile(const std::string& strFile, uint32_t nWidth, uint32_t nHeight, const PictureTransform& transform,
                      std::string& strError)
{
    Picture picture;
    picture.nWidth = nWidth;
    picture.nHeight = nHeight;
    // The pixels start transparent at full size, so a file that cannot be loaded still yields a
    // picture of the requested dimensions.
    picture.vecArgb.assign((size_t)nWidth * nHeight, 0);
    GError* pError = nullptr;
    RsvgHandle* pHandle = rsvg_handle_new_from_file(strFile.c_str(), &pError);
    if (!pHandle) {
        strError = strFile + ": " + (pError ? pError->message : "cannot be read");
        if (pError) {
            g_error_free(pError);
        }
        return picture;
    }
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)nWidth, (int)nHeight);
    cairo_t* cr = cairo_create(pSurface);
    // Cairo applies the last call first: a point is moved so the centre is the origin, scaled,
    // rotated, then moved back with the offset added. In a 512 cell with scale 2 and no rotation
    // or offset, x 300 becomes 44, then 88, then 344.
    cairo_translate(cr, nWidth / 2.0 + transform.fOffsetX, nHeight / 2.0 + transform.fOffsetY);
    cairo_rotate(cr, transform.fRotateDegrees * M_PI / 180.0);
    cairo_scale(cr, transform.fScaleX, transform.fScaleY);
    cairo_translate(cr, -(nWidth / 2.0), -(nHeight / 2.0));
    RsvgRectangle viewport = {0, 0, (double)nWidth, (double)nHeight};
    // Partial opacity needs the whole drawing collected in a group first. Fading each shape by
    // itself would let lower shapes show through where they overlap.
    if (transform.fOpacity < 1.0) {
        cairo_push_group(cr);
    }
    bool bOk = rsvg_handle_render_document(pHandle, cr, &viewport, &pError);
    if (transform.fOpacity < 1.0) {
        // The group's place is fixed when it becomes the source, so resetting the matrix
        // afterwards does not move it.
        cairo_pop_group_to_source(cr);
        cairo_identity_matrix(cr);
        cairo_paint_with_alpha(cr, transform.fOpacity);
    }
    // A failed drawing still runs through the conversion and the cleanup below, so whatever was
    // drawn is returned along with the message.
    if (!bOk) {
        strError = strFile + ": " + (pError ? pError->message : "cannot be drawn");
        if (pError) {
            g_error_free(pError);
        }
    }
    cairo_destroy(cr);
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(pSurface);
    const unsigned char* pData = cairo_image_surface_get_data(pSurface);
    const int nStride = cairo_image_surface_get_stride(pSurface);
    for (uint32_t y = 0; y < nHeight; ++y) {
        // The stride is in bytes, so the row is found on the byte pointer before the cast to
        // 32-bit pixels.
        const uint32_t* pRow = (const uint32_t*)(pData + (size_t)y * nStride);
        for (uint32_t x = 0; x < nWidth; ++x) {
            // Cairo keeps premultiplied colour; the game's textures are straight.
            const uint32_t p = pRow[x];
            const uint32_t a = p >> 24;
            uint32_t nOut = 0;
            if (a != 0) {
                // Divides the alpha back out, rounding to nearest: colour 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. The cap keeps a channel from spilling into its
                // neighbour, and alpha 0 is left out above because it would divide by zero.
                auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                nOut = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
            }
            picture.vecArgb[(size_t)y * nWidth + x] = nOut;
        }
    }
    cairo_surface_destroy(pSurface);
    g_object_unref(pHandle);
    return picture;
}

void CompositeOver(Picture& a, const Picture& b)
{
    // Stops at the shorter of the two pixel arrays, so a size mismatch cannot run past either end.
    for (size_t i = 0; i < a.vecArgb.size() && i < b.vecArgb.size(); ++i) {
        const uint32_t pa = a.vecArgb[i], pb = b.vecArgb[i];
        const double fb = (pb >> 24) / 255.0, fa = (pa >> 24) / 255.0;
        const double fOut = fb + fa * (1 - fb);
        // Two fully transparent pixels have no colour to weigh, and the division by fOut below
        // would be by zero.
        if (fOut <= 0) {
            a.vecArgb[i] = 0;
            continue;
        }
        uint32_t nOut = (uint32_t)std::lround(fOut * 255) << 24;
        for (int nShift : {16, 8, 0}) {
            const double ca = ((pa >> nShift) & 0xFF), cb = ((pb >> nShift) & 0xFF);
            // Weighs each colour by its share of the coverage and divides by the total to return
            // to straight alpha. Red 255 at alpha 128 over opaque black gives alpha 255 and red
            // 128.
            const double c = (cb * fb + ca * fa * (1 - fb)) / fOut;
            nOut |= (uint32_t)std::clamp(std::lround(c), 0L, 255L) << nShift;
        }
        a.vecArgb[i] = nOut;
    }
}

void HardenAlpha(Picture& picture)
{
    for (uint32_t& p : picture.vecArgb) {
        // Alpha 128 becomes 255 with its colour kept; alpha 127 clears the whole pixel, colour
        // included.
        p = (p >> 24) >= 128 ? (p | 0xFF000000u) : 0;
    }
}

std::vector<std::string> SplitTableLine(const std::string& strLine)
{
    // With no '#' the search gives npos and the whole line is kept. A line of only blanks or a
    // comment yields no words.
    std::string strText = strLine.substr(0, strLine.find('#'));
    std::istringstream in(strText);
    std::vector<std::string> vecWords;
    std::string strWord;
    while (in >> strWord) {
        vecWords.push_back(strWord);
    }
    return vecWords;
}

// Lines are appended, so a caller that reuses its vector has to clear it first.
bool ReadTableLines(const std::string& strFile, std::vector<std::string>& vecLines)
{
    std::ifstream in(strFile);
    if (!in) {
        return false;
    }
    std::string strLine;
    while (std::getline(in, strLine)) {
        vecLines.push_back(strLine);
    }
    return true;
}

// The whole word must be a finite number: "12px" and "inf" are refused. An index past the end is
// simply false, which lets callers probe for an optional value, but fValue may be overwritten even
// when the answer is false.
static bool ReadNumber(const std::vector<std::string>& vecWords, size_t i, double& fValue)
{
    if (i >= vecWords.size()) {
        return false;
    }
    char* pEnd = nullptr;
    fValue = std::strtod(vecWords[i].c_str(), &pEnd);
    return pEnd && *pEnd == '\0' && std::isfinite(fValue);
}

// A later word overrides an earlier one of the same kind, and the order of different kinds has no
// effect, as RenderSvgFile applies them in its own fixed order. On failure the transform keeps
// what was already read.
bool ParseTransform(const std::vector<std::string>& vecWords, size_t nFirst, PictureTransform& transform,
                    std::string& strError)
{
    for (size_t i = nFirst; i < vecWords.size();) {
        const std::string& w = vecWords[i];
        double a = 0, b = 0;
        if (w == "rotate" && ReadNumber(vecWords, i + 1, a)) {
            transform.fRotateDegrees = a;
            i += 2;
        } else if (w == "scale" && ReadNumber(vecWords, i + 1, a)) {
            transform.fScaleX = transform.fScaleY = a;
            i += 2;
            // The second factor is optional: "scale 2 3 rotate 90" sets X to 2 and Y to 3, while
            // "scale 2 rotate 90" leaves both at 2 because "rotate" is no number.
            if (ReadNumber(vecWords, i, b)) {
                transform.fScaleY = b;
                ++i;
            }
        } else if (w == "offset" && ReadNumber(vecWords, i + 1, a) && ReadNumber(vecWords, i + 2, b)) {
            transform.fOffsetX = a;
            transform.fOffsetY = b;
            i += 3;
        } else if (w == "opacity" && ReadNumber(vecWords, i + 1, a) && a >= 0 && a <= 1) {
            transform.fOpacity = a;
            i += 2;
        } else {
            strError = "unknown transform \"" + w + "\"";
            return false;
        }
    }
    return true;
}

} // namespace content
