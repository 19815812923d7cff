#include "content/tool/font_drawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/tool/dds_writer.h"

namespace content {

namespace {

const char* FONT_FAMILY = "DejaVu Sans Mono";
// Free pixels kept around every glyph, so bilinear sampling never reaches the neighbour cell.
const double CELL_MARGIN = 3.0;
const double MAX_WIDEN = 1.4;

struct FontFit {
    double fSizeX, fSizeY;
    double fBaseline; // from the cell top
    double fLeft;     // pen start from the cell left
};

void SelectFont(cairo_t* cr, double fSizeX, double fSizeY)
{
    cairo_select_font_face(cr, FONT_FAMILY, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, fSizeX, fSizeY);
    cairo_set_font_matrix(cr, &matrix);
}

// One size and baseline for every glyph, so text lines up; chosen so the union of all
// glyph inks fits the cell. The face is widened towards the square cell, because the
// debug text shows it at 8 x 8 pixels, where a narrow face would lose its strokes.
FontFit FitFont(cairo_t* cr)
{
    const double PROBE = 100.0;
    SelectFont(cr, PROBE, PROBE);
    double fTop = 0, fBottom = 0, fLeft = 0, fRight = 0;
    for (int c = 33; c < 127; ++c) {
        char sz[2] = {(char)c, 0};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, sz, &ext);
        fTop = std::min(fTop, ext.y_bearing);
        fBottom = std::max(fBottom, ext.y_bearing + ext.height);
        fLeft = std::min(fLeft, ext.x_bearing);
        fRight = std::max(fRight, ext.x_bearing + ext.width);
    }
    const double fRoom = FONT_CELL_SIZE - 2 * CELL_MARGIN;
    const double fScaleY = fRoom / (fBottom - fTop);
    const double fScaleX = std::min(fRoom / (fRight - fLeft), fScaleY * MAX_WIDEN);
    FontFit fit;
    fit.fSizeX = PROBE * fScaleX;
    fit.fSizeY = PROBE * fScaleY;
    fit.fBaseline = CELL_MARGIN - fTop * fScaleY;
    fit.fLeft = CELL_MARGIN + (fRoom - (fRight - fLeft) * fScaleX) / 2 - fLeft * fScaleX;
    return fit;
}

// A light blur widens the anti-aliased edge into a short ramp, so scaled-up captions
// stay smooth and fade evenly as the alpha reference rises.
void SoftenCell(std::vector<float>& vecCell)
{
    const int N = (int)FONT_CELL_SIZE;
    const float KERNEL[3] = {0.25f, 0.5f, 0.25f};
    std::vector<float> vecTemp(vecCell.size(), 0.0f);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            float f = 0;
            for (int k = -1; k <= 1; ++k) {
                int xx = x + k;
                if (xx >= 0 && xx < N) {
                    f += KERNEL[k + 1] * vecCell[y * N + xx];
                }
            }
            vecTemp[y * N + x] = f;
        }
    }
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            float f = 0;
            for (int k = -1; k <= 1; ++k) {
                int yy = y + k;
                if (yy >= 0 && yy < N) {
                    f += KERNEL[k + 1] * vecTemp[yy * N + x];
                }
            }
            // Restores the stroke weight the blur took away.
            vecCell[y * N + x] = std::min(1.0f, f * 1.15f);
        }
    }
}

} // namespace

std::vector<uint32_t> DrawFontPicture()
{
    const int N = (int)FONT_CELL_SIZE;
    std::vector<uint32_t> vecPixels(FONT_TEXTURE_SIZE * FONT_TEXTURE_SIZE, 0x00FFFFFF);
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, N, N);
    cairo_t* cr = cairo_create(pSurface);
    const FontFit fit = FitFont(cr);
    SelectFont(cr, fit.fSizeX, fit.fSizeY);
    cairo_font_options_t* pOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(pOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(pOptions, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, pOptions);
    cairo_font_options_destroy(pOptions);

    std::vector<float> vecCell(N * N);
    for (int c = 33; c < 127; ++c) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        char sz[2] = {(char)c, 0};
        cairo_move_to(cr, fit.fLeft, fit.fBaseline);
        cairo_show_text(cr, sz);
        cairo_surface_flush(pSurface);
        const unsigned char* pData = cairo_image_surface_get_data(pSurface);
        const int nStride = cairo_image_surface_get_stride(pSurface);
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                vecCell[y * N + x] = pData[y * nStride + x] / 255.0f;
            }
        }
        SoftenCell(vecCell);
        const int nCellX = (c % 16) * N;
        const int nCellY = (c / 16) * N;
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                uint32_t nAlpha = (uint32_t)std::lround(vecCell[y * N + x] * 255.0f);
                vecPixels[(nCellY + y) * FONT_TEXTURE_SIZE + nCellX + x] = (nAlpha << 24) | 0x00FFFFFF;
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(pSurface);
    return vecPixels;
}

bool BuildFont(const std::string& strDataDir)
{
    return WriteDdsArgb(strDataDir + "/font.dds", FONT_TEXTURE_SIZE, FONT_TEXTURE_SIZE, DrawFontPicture());
}

} // namespace content
