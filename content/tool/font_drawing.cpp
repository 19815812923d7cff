#include "content/tool/font_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/tool/dds_writer.h"

namespace content {

namespace {

// The debug text draws a cell as 8 x 8 screen pixels, point sampled on every fourth texel
// boundary (between texels 4i+1 and 4i+2). Each glyph is therefore designed on that lattice
// first, after the letterforms of DejaVu Sans Mono Bold (heavy stems, dotted zero, serifed i,
// l with a tail), because the face itself, thresholded at this size, loses stems and merges
// counters. The outline is then drawn smoothly through the lattice points, so scaled-up
// captions stay clean. A design has seven rows (capitals and digits in 0-5, the x-height in
// 2-5, descenders in 6) of five columns, placed at lattice row 1 and column 1: lattice row and
// column 0 stay empty, so that every cell keeps a free border.
const int LATTICE = 8;
const int GLYPH_ROWS = 7;
const int GLYPH_TOP = 1;
const int GLYPH_LEFT = 1;
const int GLYPH_WIDTH = 5;

struct GlyphDesign {
    char chCode;
    const char* szRows[GLYPH_ROWS];
};

// clang-format off
const GlyphDesign GLYPHS[] = {
    {'!', {"..#..", "..#..", "..#..", "..#..", ".....", "..#..", "....."}},
    {'"', {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."}},
    {'#', {".#.#.", "#####", ".#.#.", ".#.#.", "#####", ".#.#.", "....."}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    {'%', {"##..#", "##.#.", "..#..", ".#.##", "#..##", ".....", "....."}},
    {'&', {".##..", "#..#.", ".##..", "#.#.#", "#..#.", ".##.#", "....."}},
    {'\'', {"..#..", "..#..", ".....", ".....", ".....", ".....", "....."}},
    {'(', {"...#.", "..#..", "..#..", "..#..", "..#..", "..#..", "...#."}},
    {')', {".#...", "..#..", "..#..", "..#..", "..#..", "..#..", ".#..."}},
    {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {',', {".....", ".....", ".....", ".....", ".....", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", "..#..", "....."}},
    {'/', {"....#", "...#.", "..#..", "..#..", ".#...", "#....", "....."}},
    {'0', {".###.", "#...#", "#.#.#", "#.#.#", "#...#", ".###.", "....."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", ".###.", "....."}},
    {'2', {".###.", "#...#", "...#.", "..#..", ".#...", "#####", "....."}},
    {'3', {"####.", "....#", ".###.", "....#", "....#", "####.", "....."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "....."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "####.", "....."}},
    {'6', {".###.", "#....", "####.", "#...#", "#...#", ".###.", "....."}},
    {'7', {"#####", "....#", "...#.", "..#..", "..#..", "..#..", "....."}},
    {'8', {".###.", "#...#", ".###.", "#...#", "#...#", ".###.", "....."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", ".###.", "....."}},
    {':', {".....", ".....", "..#..", ".....", ".....", "..#..", "....."}},
    {';', {".....", ".....", "..#..", ".....", ".....", "..#..", ".#..."}},
    {'<', {".....", "...#.", "..#..", ".#...", "..#..", "...#.", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'>', {".....", ".#...", "..#..", "...#.", "..#..", ".#...", "....."}},
    {'?', {".###.", "#...#", "...#.", "..#..", ".....", "..#..", "....."}},
    {'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".####"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "....."}},
    {'B', {"####.", "#...#", "####.", "#...#", "#...#", "####.", "....."}},
    {'C', {".####", "#....", "#....", "#....", "#....", ".####", "....."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "####.", "....."}},
    {'E', {"#####", "#....", "####.", "#....", "#....", "#####", "....."}},
    {'F', {"#####", "#....", "####.", "#....", "#....", "#....", "....."}},
    {'G', {".####", "#....", "#....", "#..##", "#...#", ".####", "....."}},
    {'H', {"#...#", "#...#", "#####", "#...#", "#...#", "#...#", "....."}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "#####", "....."}},
    {'J', {"..###", "....#", "....#", "....#", "#...#", ".###.", "....."}},
    {'K', {"#...#", "#..#.", "###..", "#..#.", "#...#", "#...#", "....."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#####", "....."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "....."}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "....."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", ".###.", "....."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "....."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#...#", ".###.", "...##"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#..#.", "#...#", "....."}},
    {'S', {".####", "#....", ".###.", "....#", "....#", "####.", "....."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "....."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", ".###.", "....."}},
    {'V', {"#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#..", "....."}},
    {'W', {"#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#", "....."}},
    {'X', {"#...#", ".#.#.", "..#..", "..#..", ".#.#.", "#...#", "....."}},
    {'Y', {"#...#", ".#.#.", "..#..", "..#..", "..#..", "..#..", "....."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#####", "....."}},
    {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
    {'\\', {"#....", ".#...", "..#..", "..#..", "...#.", "....#", "....."}},
    {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
    {'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'`', {".#...", "..#..", ".....", ".....", ".....", ".....", "....."}},
    {'a', {".....", ".....", ".###.", ".####", "#...#", ".####", "....."}},
    {'b', {"#....", "#....", "####.", "#...#", "#...#", "####.", "....."}},
    {'c', {".....", ".....", ".####", "#....", "#....", ".####", "....."}},
    {'d', {"....#", "....#", ".####", "#...#", "#...#", ".####", "....."}},
    {'e', {".....", ".....", ".###.", "#####", "#....", ".####", "....."}},
    {'f', {"..###", ".#...", "####.", ".#...", ".#...", ".#...", "....."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", ".####", "####."}},
    {'h', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "....."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", ".###.", "....."}},
    {'j', {"...#.", ".....", ".###.", "...#.", "...#.", "...#.", "###.."}},
    {'k', {"#....", "#....", "#..#.", "###..", "#..#.", "#...#", "....."}},
    {'l', {"##...", ".#...", ".#...", ".#...", ".#...", "..###", "....."}},
    {'m', {".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "....."}},
    {'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "....."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", ".###.", "....."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "####.", "#...."}},
    {'q', {".....", ".....", ".####", "#...#", "#...#", ".####", "....#"}},
    {'r', {".....", ".....", "#.###", "##...", "#....", "#....", "....."}},
    {'s', {".....", ".....", ".####", "###..", "...##", "####.", "....."}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", "..##.", "....."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", ".####", "....."}},
    {'v', {".....", ".....", "#...#", "#...#", ".#.#.", "..#..", "....."}},
    {'w', {".....", ".....", "#...#", "#.#.#", "#.#.#", ".#.#.", "....."}},
    {'x', {".....", ".....", "#...#", ".#.#.", ".#.#.", "#...#", "....."}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", ".####", "####."}},
    {'z', {".....", ".....", "#####", "..##.", ".##..", "#####", "....."}},
    {'{', {"...##", "..#..", "..#..", ".#...", "..#..", "..#..", "...##"}},
    {'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'}', {"##...", "..#..", "..#..", "...#.", "..#..", "..#..", "##..."}},
    {'~', {".....", ".....", ".##.#", "#..#.", ".....", ".....", "....."}},
};
// clang-format on

// Lattice point i lies on the boundary before texel 4i+2.
const double LATTICE_STEP = FONT_CELL_SIZE / (double)LATTICE;
// Half widths and soft edges (the width over which the alpha ramps from 1 to 0), in texels.
// Straight strokes are heavy; a diagonal passes an unlit lattice point at 2.1 texels from the
// nearest texel it must leave empty, so it is thinner, with a shorter ramp.
const double STROKE_HALF_WIDTH = 2.0;
const double STROKE_RAMP = 1.6;
const double DIAGONAL_HALF_WIDTH = 1.5;
const double DIAGONAL_RAMP = 1.1;

struct Stroke {
    double fX0, fY0, fX1, fY1;
    double fHalfWidth, fRamp;
};

double DistanceToStroke(const Stroke& s, double x, double y)
{
    const double dx = s.fX1 - s.fX0, dy = s.fY1 - s.fY0;
    const double fLength2 = dx * dx + dy * dy;
    double t = fLength2 > 0 ? ((x - s.fX0) * dx + (y - s.fY0) * dy) / fLength2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.fX0 + t * dx), y - (s.fY0 + t * dy));
}

using Lattice = std::vector<bool>; // LATTICE * LATTICE, row by row

Lattice ReadDesign(const GlyphDesign& design)
{
    Lattice lattice(LATTICE * LATTICE, false);
    for (int y = 0; y < GLYPH_ROWS; ++y) {
        for (int x = 0; x < GLYPH_WIDTH && design.szRows[y][x]; ++x) {
            lattice[(GLYPH_TOP + y) * LATTICE + GLYPH_LEFT + x] = design.szRows[y][x] == '#';
        }
    }
    return lattice;
}

// Round dots on the lit points, joined to their lit neighbours; a diagonal joins only where
// no straight path turns the corner already, so corners stay square and counters open.
std::vector<Stroke> TraceStrokes(const Lattice& lattice)
{
    auto lit = [&](int x, int y) { return x >= 0 && y >= 0 && x < LATTICE && y < LATTICE && lattice[y * LATTICE + x]; };
    auto point = [](int i) { return LATTICE_STEP * (i + 0.5); };
    std::vector<Stroke> vecStrokes;
    for (int y = 0; y < LATTICE; ++y) {
        for (int x = 0; x < LATTICE; ++x) {
            if (!lit(x, y)) {
                continue;
            }
            vecStrokes.push_back({point(x), point(y), point(x), point(y), STROKE_HALF_WIDTH, STROKE_RAMP});
            if (lit(x + 1, y)) {
                vecStrokes.push_back({point(x), point(y), point(x + 1), point(y), STROKE_HALF_WIDTH, STROKE_RAMP});
            }
            if (lit(x, y + 1)) {
                vecStrokes.push_back({point(x), point(y), point(x), point(y + 1), STROKE_HALF_WIDTH, STROKE_RAMP});
            }
            for (int dx : {-1, 1}) {
                if (lit(x + dx, y + 1) && !lit(x + dx, y) && !lit(x, y + 1)) {
                    vecStrokes.push_back(
                        {point(x), point(y), point(x + dx), point(y + 1), DIAGONAL_HALF_WIDTH, DIAGONAL_RAMP});
                }
            }
        }
    }
    return vecStrokes;
}

void DrawGlyph(const GlyphDesign& design, std::vector<uint32_t>& vecPixels)
{
    const int N = (int)FONT_CELL_SIZE;
    const std::vector<Stroke> vecStrokes = TraceStrokes(ReadDesign(design));
    const int c = (unsigned char)design.chCode;
    const int nCellX = (c % 16) * N;
    const int nCellY = (c / 16) * N;
    // The outermost texels stay empty even under descenders, so filtering a scaled caption
    // never picks up the neighbouring cell's ink.
    for (int y = 1; y < N - 1; ++y) {
        for (int x = 1; x < N - 1; ++x) {
            double fAlpha = 0;
            for (const Stroke& s : vecStrokes) {
                const double fDistance = DistanceToStroke(s, x + 0.5, y + 0.5);
                fAlpha = std::max(fAlpha, (s.fHalfWidth - fDistance) / s.fRamp + 0.5);
            }
            const uint32_t nAlpha = (uint32_t)std::lround(std::clamp(fAlpha, 0.0, 1.0) * 255.0);
            vecPixels[(nCellY + y) * FONT_TEXTURE_SIZE + nCellX + x] = (nAlpha << 24) | 0x00FFFFFF;
        }
    }
}

} // namespace

std::vector<uint32_t> DrawFontPicture()
{
    std::vector<uint32_t> vecPixels(FONT_TEXTURE_SIZE * FONT_TEXTURE_SIZE, 0x00FFFFFF);
    for (const GlyphDesign& design : GLYPHS) {
        DrawGlyph(design, vecPixels);
    }
    return vecPixels;
}

bool BuildFont(const std::string& strDataDir)
{
    return WriteDdsArgb(strDataDir + "/font.dds", FONT_TEXTURE_SIZE, FONT_TEXTURE_SIZE, DrawFontPicture());
}

} // namespace content
