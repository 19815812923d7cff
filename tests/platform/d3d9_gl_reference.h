// Header only, because every *_test.cpp here is a program of its own.
// A CPU model of the pipeline the OpenGL device reproduces, for exact expected pixels:
// axis-aligned quads on whole pixels, point-sampled textures, the texture stages, specular
// add, alpha test, depth test and blending, all in single precision as the shader does.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d9/d3d9.h"

// Fields are in the order of the brace initialisers used by the tests: operation, first and second
// argument, for colour and then for alpha. The values are Direct3D's own constants, so a test can
// hand them to the device unchanged.
struct RefStage {
    DWORD nColorOp, nColorArg1, nColorArg2;
    DWORD nAlphaOp, nAlphaArg1, nAlphaArg2;
};

// One set of states drives both the model and the device. Culling, colour write masks and sampler
// states have no field here, so a test that changes them must set them on the device itself.
struct RefState {
    RefStage aStage[3];
    bool bSpecular;
    bool bAlphaTest;
    DWORD nAlphaFunc;
    DWORD nAlphaRef;
    bool bBlend;
    DWORD nSrcBlend;
    DWORD nDestBlend;
    bool bZEnable;
    bool bZWrite;
    DWORD nZFunc;
};

// The states the tests start from: Direct3D's defaults, with culling not involved.
inline RefState RefDefaultState()
{
    RefState s = {};
    s.aStage[0] = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT};
    s.aStage[1] = {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT};
    // A disabled colour operation ends the chain in RefShade, so stage 2 counts just when a test
    // turns stage 1 on.
    s.aStage[2] = s.aStage[1];
    s.nAlphaFunc = D3DCMP_ALWAYS;
    s.nSrcBlend = D3DBLEND_ONE;
    s.nDestBlend = D3DBLEND_ZERO;
    s.bZEnable = true;
    s.bZWrite = true;
    s.nZFunc = D3DCMP_LESSEQUAL;
    return s;
}

// Texels are ARGB, row by row from the top and without padding between rows.
struct RefTexture {
    UINT nWidth;
    UINT nHeight;
    std::vector<DWORD> vecTexels;
};

// A quad covering pixels [x, x + w) x [y, y + h), its corners at the -0.5 offset.
struct RefQuad {
    int x, y, w, h;
    float z;
    DWORD nDiffuse;
    DWORD nSpecular;
    float u0, v0, u1, v1;
};

struct RefColor {
    float r, g, b, a;
};

inline RefColor RefUnpack(DWORD c)
{
    return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, (c >> 24) / 255.0f};
}

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5, so 128. Clamping first keeps a value above
// 1 from spilling into the channel next to it.
inline DWORD RefPack(const RefColor& c)
{
    auto to8 = [](float f) { return (DWORD)std::floor(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (to8(c.a) << 24) | (to8(c.r) << 16) | (to8(c.g) << 8) | to8(c.b);
}

inline RefColor RefArg(DWORD nArg, const RefColor& diffuse, const RefColor& current, const RefColor& tex,
                       const RefColor& specular)
{
    // The mask drops modifier bits, so they have no effect in the model. D3DTA_CURRENT takes the
    // return at the end.
    switch (nArg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        return diffuse;
    case D3DTA_TEXTURE:
        return tex;
    case D3DTA_SPECULAR:
        return specular;
    }
    return current;
}

// Works on one channel and does not clamp; RefShade does that. The blend is weighted by the
// texture's alpha: at 0.25, a quarter of a1 plus three quarters of a2. D3DTOP_SELECTARG1 takes the
// final return.
inline float RefOp(DWORD nOp, float a1, float a2, float fTexAlpha)
{
    switch (nOp) {
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE:
        return a1 * a2;
    case D3DTOP_ADD:
        return a1 + a2;
    case D3DTOP_BLENDTEXTUREALPHA:
        return a1 * fTexAlpha + a2 * (1.0f - fTexAlpha);
    }
    return a1;
}

// An argument counts only if the operation uses it: SELECTARG1 with a texture as its second
// argument does not read the texture. BLENDTEXTUREALPHA needs the texture's alpha whatever its
// arguments are.
inline bool RefReadsTexture(DWORD nOp, DWORD nArg1, DWORD nArg2)
{
    return nOp == D3DTOP_BLENDTEXTUREALPHA || (nOp != D3DTOP_SELECTARG2 && nArg1 == D3DTA_TEXTURE) ||
           (nOp != D3DTOP_SELECTARG1 && nArg2 == D3DTA_TEXTURE);
}

// One fragment through the stages and the specular add; false when the alpha test cuts it.
inline bool RefShade(const RefState& s, DWORD nDiffuse, DWORD nSpecular, const DWORD* pTexel, DWORD* pOut)
{
    RefColor diffuse = RefUnpack(nDiffuse);
    RefColor specular = RefUnpack(nSpecular);
    RefColor tex = pTexel ? RefUnpack(*pTexel) : RefColor{1, 1, 1, 1};
    RefColor cur = diffuse;
    for (int i = 0; i < 3; ++i) {
        const RefStage& st = s.aStage[i];
        // The first disabled colour operation ends all stages, its own alpha operation included.
        if (st.nColorOp == D3DTOP_DISABLE) {
            break;
        }
        // Only stage 0 is ever textured here.
        bool bBound = pTexel && i == 0;
        // Starting from the current colour lets a skipped half pass its input through. Both halves
        // read cur and write res, so the alpha half doesn't see this stage's new colour.
        RefColor res = cur;
        if (bBound || !RefReadsTexture(st.nColorOp, st.nColorArg1, st.nColorArg2)) {
            RefColor a1 = RefArg(st.nColorArg1, diffuse, cur, tex, specular);
            RefColor a2 = RefArg(st.nColorArg2, diffuse, cur, tex, specular);
            // Clamped after each stage, so a sum above 1 is cut before the next stage uses it.
            res.r = std::clamp(RefOp(st.nColorOp, a1.r, a2.r, tex.a), 0.0f, 1.0f);
            res.g = std::clamp(RefOp(st.nColorOp, a1.g, a2.g, tex.a), 0.0f, 1.0f);
            res.b = std::clamp(RefOp(st.nColorOp, a1.b, a2.b, tex.a), 0.0f, 1.0f);
        }
        if (st.nAlphaOp != D3DTOP_DISABLE && (bBound || !RefReadsTexture(st.nAlphaOp, st.nAlphaArg1, st.nAlphaArg2))) {
            RefColor a1 = RefArg(st.nAlphaArg1, diffuse, cur, tex, specular);
            RefColor a2 = RefArg(st.nAlphaArg2, diffuse, cur, tex, specular);
            res.a = std::clamp(RefOp(st.nAlphaOp, a1.a, a2.a, tex.a), 0.0f, 1.0f);
        }
        cur = res;
    }
    // Adds to red, green and blue but leaves alpha alone, so the alpha test below is not affected.
    if (s.bSpecular) {
        cur.r = std::min(cur.r + specular.r, 1.0f);
        cur.g = std::min(cur.g + specular.g, 1.0f);
        cur.b = std::min(cur.b + specular.b, 1.0f);
    }
    if (s.bAlphaTest) {
        // Compares whole 8-bit steps, rounded as in RefPack, so alpha 8 exactly equals a reference
        // of 8.
        int nA = (int)std::floor(std::clamp(cur.a, 0.0f, 1.0f) * 255.0f + 0.5f);
        int nRef = (int)(s.nAlphaRef & 0xFF);
        // Indexed by the D3DCMP constants, from NEVER at 1 to ALWAYS at 8. With GREATER and a
        // reference of 8, alpha 8 is cut and 9 passes. Values above 8 count as ALWAYS.
        bool aPass[9] = {true, false, nA<nRef, nA == nRef, nA <= nRef, nA> nRef, nA != nRef, nA >= nRef, true};
        if (!aPass[s.nAlphaFunc <= 8 ? s.nAlphaFunc : 8]) {
            return false;
        }
    }
    *pOut = RefPack(cur);
    return true;
}

// Blending runs on the 8-bit values the fragment was stored as, each product rounded
// apart, as fixed-point blend units (and Mesa's) do.
inline DWORD RefFactor8(DWORD nBlend, DWORD nSrcAlpha, DWORD nSrc, DWORD nDst)
{
    // Factors are in 0..255. D3DBLEND_ONE takes the return at the end.
    switch (nBlend) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_SRCALPHA:
        return nSrcAlpha;
    case D3DBLEND_INVSRCALPHA:
        return 255 - nSrcAlpha;
    case D3DBLEND_SRCCOLOR:
        return nSrc;
    case D3DBLEND_DESTCOLOR:
        return nDst;
    }
    return 255;
}

inline DWORD RefBlend(const RefState& s, DWORD nSrc, DWORD nDst)
{
    DWORD nOut = 0;
    DWORD nSrcAlpha = nSrc >> 24;
    for (int nShift = 0; nShift < 32; nShift += 8) {
        DWORD cs = (nSrc >> nShift) & 0xFF;
        DWORD cd = (nDst >> nShift) & 0xFF;
        // Adding 127 rounds each product to the nearest step: 0x40 at a factor of 0x60 gives (64 *
        // 96 + 127) / 255 = 24, which is 0x18. The sum can pass 255 and is cut below.
        DWORD c = (cs * RefFactor8(s.nSrcBlend, nSrcAlpha, cs, cd) + 127) / 255 +
                  (cd * RefFactor8(s.nDestBlend, nSrcAlpha, cs, cd) + 127) / 255;
        nOut |= std::min(c, 255u) << nShift;
    }
    return nOut;
}

inline bool RefDepthPasses(DWORD nFunc, float z, float fStored)
{
    // The new depth stands on the left: LESSEQUAL passes when the fragment is nearer than the
    // stored depth or equal to it.
    bool aPass[9] = {true, false, z<fStored, z == fStored, z <= fStored, z> fStored, z != fStored, z >= fStored, true};
    return aPass[nFunc <= 8 ? nFunc : 8];
}

// Holds colour and depth in two arrays with the same index, y * nWidth + x, top row first. Both
// are zero until Clear is called.
class CRefFrame {
public:
    CRefFrame(UINT nWidth, UINT nHeight)
        : nWidth(nWidth), nHeight(nHeight), vecColor((size_t)nWidth * nHeight), vecDepth((size_t)nWidth * nHeight)
    {
    }

    void Clear(DWORD nColor, float fZ)
    {
        std::fill(vecColor.begin(), vecColor.end(), nColor);
        std::fill(vecDepth.begin(), vecDepth.end(), fZ);
    }

    void Draw(const RefState& s, const RefQuad& q, const RefTexture* pTexture)
    {
        // Clips the quad to the frame, while the coordinates below still count from q.x and q.y,
        // so a quad that is partly outside keeps its texture mapping.
        for (int py = std::max(q.y, 0); py < std::min(q.y + q.h, (int)nHeight); ++py) {
            for (int px = std::max(q.x, 0); px < std::min(q.x + q.w, (int)nWidth); ++px) {
                size_t n = (size_t)py * nWidth + px;
                DWORD nTexel = 0;
                if (pTexture) {
                    // Texture coordinates at the pixel centre, point-sampled and wrapped.
                    double u = q.u0 + (px - q.x + 0.5) / q.w * (q.u1 - q.u0);
                    double v = q.v0 + (py - q.y + 0.5) / q.h * (q.v1 - q.v0);
                    // The cast to long keeps the arithmetic signed; an unsigned width would turn a
                    // negative texel number into a huge one.
                    long tx = (long)std::floor(u * pTexture->nWidth) % (long)pTexture->nWidth;
                    long ty = (long)std::floor(v * pTexture->nHeight) % (long)pTexture->nHeight;
                    // The remainder keeps the sign of the left side: -7 % 8 is -7, and adding 8
                    // gives texel 1.
                    tx = tx < 0 ? tx + pTexture->nWidth : tx;
                    ty = ty < 0 ? ty + pTexture->nHeight : ty;
                    nTexel = pTexture->vecTexels[(size_t)ty * pTexture->nWidth + tx];
                }
                DWORD nSrc = 0;
                // The alpha test comes before the depth test, so a fragment it cuts leaves the
                // stored depth unchanged.
                if (!RefShade(s, q.nDiffuse, q.nSpecular, pTexture ? &nTexel : nullptr, &nSrc)) {
                    continue;
                }
                if (s.bZEnable && !RefDepthPasses(s.nZFunc, q.z, vecDepth[n])) {
                    continue;
                }
                // Turning the depth test off turns depth writes off as well, as in Direct3D.
                if (s.bZEnable && s.bZWrite) {
                    vecDepth[n] = q.z;
                }
                if (s.bBlend) {
                    nSrc = RefBlend(s, nSrc, vecColor[n]);
                }
                vecColor[n] = nSrc;
            }
        }
    }

    UINT nWidth;
    UINT nHeight;
    std::vector<DWORD> vecColor;
    std::vector<float> vecDepth;
};

inline void RefWritePng(const std::string& strPath, const std::vector<DWORD>& vecPixels, UINT nWidth, UINT nHeight)
{
    // Works on a copy. Cairo's ARGB32 expects colours premultiplied by alpha, and with alpha
    // forced to 255 both forms are the same.
    std::vector<DWORD> vecOpaque(vecPixels);
    for (DWORD& c : vecOpaque) {
        c |= 0xFF000000;
    }
    cairo_surface_t* pSurface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(vecOpaque.data()), CAIRO_FORMAT_ARGB32,
                                            (int)nWidth, (int)nHeight, (int)nWidth * 4);
    cairo_surface_write_to_png(pSurface, strPath.c_str());
    // The surface uses the vector's memory without owning it, so it must be destroyed before the
    // vector is.
    cairo_surface_destroy(pSurface);
}

// Writes both frames as PNG files (alpha forced opaque) and returns where they went.
inline std::string RefWriteFrames(const std::string& strName, const std::vector<DWORD>& vecActual,
                                  const std::vector<DWORD>& vecExpected, UINT nWidth, UINT nHeight)
{
    std::string strBase = ::testing::TempDir() + strName;
    RefWritePng(strBase + "_actual.png", vecActual, nWidth, nHeight);
    RefWritePng(strBase + "_expected.png", vecExpected, nWidth, nHeight);
    return strBase + "_{actual,expected}.png";
}
