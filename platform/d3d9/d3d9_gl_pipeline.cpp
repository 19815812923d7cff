// The device's pipeline state: the cached render, stage and sampler states turned into
// GL state, the fixed-function program that the stages need, and the bound textures.
#include "platform/d3d9/d3d9_gl_device.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/d3d9_internal.h"

namespace {

// The table is indexed by the D3DCMP value itself, so D3DCMP_LESSEQUAL (4) gives GL_LEQUAL.
// Direct3D's functions run from 1 to 8; 0 and anything past the table pass every test.
GLenum MapCompare(DWORD nFunc)
{
    static const GLenum aMap[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return nFunc < 9 ? aMap[nFunc] : GL_ALWAYS;
}

// Codes 12 and 13 have no case here because ApplyRenderState replaces them in the colour factors
// before it calls this. Unlisted values become GL_ONE.
GLenum MapBlend(DWORD nBlend)
{
    switch (nBlend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case 11:
        return GL_SRC_ALPHA_SATURATE;
    case 14:
        // This and its inverse read the colour that ApplyRenderState hands to glBlendColor from
        // D3DRS_BLENDFACTOR.
        return GL_CONSTANT_COLOR;
    case 15:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    return GL_ONE;
}

GLenum MapBlendOp(DWORD nOp)
{
    switch (nOp) {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum MapAddress(DWORD nAddress)
{
    switch (nAddress) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    }
    return GL_REPEAT;
}

} // namespace

// D3DCOLOR is packed as 0xAARRGGBB while GL takes red first, so 0x80FF0000 becomes 1, 0, 0 and
// about 0.502. pOut must have room for four floats.
void D3D9GL_ColorToFloats(D3DCOLOR c, GLfloat* pOut)
{
    pOut[0] = ((c >> 16) & 0xFF) / 255.0f;
    pOut[1] = ((c >> 8) & 0xFF) / 255.0f;
    pOut[2] = (c & 0xFF) / 255.0f;
    pOut[3] = ((c >> 24) & 0xFF) / 255.0f;
}

// The base class keeps the value; no GL call is made until ApplyState. The flag is OR-ed, so a
// refused call cannot erase an earlier change that is still waiting.
HRESULT CD3D9GLDevice::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    HRESULT hr = CD3D9DeviceBase::SetRenderState(State, Value);
    bRenderDirty |= SUCCEEDED(hr);
    return hr;
}

HRESULT CD3D9GLDevice::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    HRESULT hr = CD3D9DeviceBase::SetTextureStageState(Stage, Type, Value);
    bStageDirty |= SUCCEEDED(hr);
    return hr;
}

HRESULT CD3D9GLDevice::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    HRESULT hr = CD3D9DeviceBase::SetSamplerState(Sampler, Type, Value);
    bSamplerDirty |= SUCCEEDED(hr);
    return hr;
}

HRESULT CD3D9GLDevice::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    HRESULT hr = CD3D9DeviceBase::SetTexture(Stage, pTexture);
    bTexturesDirty |= SUCCEEDED(hr);
    return hr;
}

// Sends the whole cached render block to GL. It leaves bRenderDirty set, because ApplyState still
// needs the flag to choose the program and refresh the uniforms.
void CD3D9GLDevice::ApplyRenderState()
{
    const DWORD* an = state.anRender;
    if (an[D3DRS_ZENABLE] != D3DZB_FALSE) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(MapCompare(an[D3DRS_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (an[D3DRS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    DWORD nSrc = an[D3DRS_SRCBLEND];
    DWORD nDst = an[D3DRS_DESTBLEND];
    // BOTHSRCALPHA and BOTHINVSRCALPHA set both factors from the source blend.
    if (nSrc == 12 || nSrc == 13) {
        // nDst has to be worked out first, since the next line overwrites the nSrc it tests. For
        // 12 the pair becomes SRCALPHA and INVSRCALPHA; in the other order the test would see
        // SRCALPHA and pick the wrong destination.
        nDst = nSrc == 12 ? D3DBLEND_INVSRCALPHA : D3DBLEND_SRCALPHA;
        nSrc = nSrc == 12 ? D3DBLEND_SRCALPHA : D3DBLEND_INVSRCALPHA;
    }
    // With separate alpha blending off, alpha takes the colour factors, including a pair just
    // expanded from 12 or 13, and the colour equation.
    bool bSeparate = an[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
    glBlendFuncSeparate(MapBlend(nSrc), MapBlend(nDst), MapBlend(bSeparate ? an[D3DRS_SRCBLENDALPHA] : nSrc),
                        MapBlend(bSeparate ? an[D3DRS_DESTBLENDALPHA] : nDst));
    glBlendEquationSeparate(MapBlendOp(an[D3DRS_BLENDOP]),
                            MapBlendOp(bSeparate ? an[D3DRS_BLENDOPALPHA] : an[D3DRS_BLENDOP]));
    GLfloat afFactor[4];
    D3D9GL_ColorToFloats(an[D3DRS_BLENDFACTOR], afFactor);
    glBlendColor(afFactor[0], afFactor[1], afFactor[2], afFactor[3]);
    // Screen rows run down the same way as framebuffer rows, so what Direct3D calls
    // clockwise GL sees as counter-clockwise.
    if (an[D3DRS_CULLMODE] == D3DCULL_CW || an[D3DRS_CULLMODE] == D3DCULL_CCW) {
        glEnable(GL_CULL_FACE);
        // GL's default front face is counter-clockwise, so culling Direct3D's clockwise triangles
        // means culling GL_FRONT.
        glCullFace(an[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glPolygonMode(GL_FRONT_AND_BACK, an[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                                     : an[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                               : GL_FILL);
    RestoreMasks();
}

// Reduces the cached state to what changes the generated shader text. Colours and the alpha
// reference stay out of the key and travel through ApplyUniforms.
D3D9GLProgramKey CD3D9GLDevice::MakeProgramKey(GLint nBoundMask) const
{
    // Stages after the first disabled one do not matter, so they stay zero and states
    // that differ only there share a program.
    D3D9GLProgramKey key = {};
    int nActive = 0;
    for (; nActive < D3D9_STAGE_COUNT; ++nActive) {
        const DWORD* an = state.anTextureStage[nActive];
        if (an[D3DTSS_COLOROP] == D3DTOP_DISABLE) {
            // The explicit disable is what ends the cascade in the shader; the zeroed stages
            // behind it are then skipped.
            key.anColorOps[nActive][0] = D3DTOP_DISABLE;
            break;
        }
        key.anColorOps[nActive][0] = (GLint)an[D3DTSS_COLOROP];
        key.anColorOps[nActive][1] = (GLint)an[D3DTSS_COLORARG1];
        key.anColorOps[nActive][2] = (GLint)an[D3DTSS_COLORARG2];
        key.anColorOps[nActive][3] = (GLint)an[D3DTSS_COLORARG0];
        key.anAlphaOps[nActive][0] = (GLint)an[D3DTSS_ALPHAOP];
        key.anAlphaOps[nActive][1] = (GLint)an[D3DTSS_ALPHAARG1];
        key.anAlphaOps[nActive][2] = (GLint)an[D3DTSS_ALPHAARG2];
        key.anAlphaOps[nActive][3] = (GLint)an[D3DTSS_ALPHAARG0];
    }
    // Drops textures bound to stages the cascade does not reach. With two active stages the mask
    // is (1 << 2) - 1 = 3, so bound bits 0b0111 become 0b0011 and a leftover texture on stage 2
    // does not cost another program.
    key.nTexBound = nBoundMask & ((1 << nActive) - 1);
    const DWORD* anRender = state.anRender;
    key.nSpecularEnable = anRender[D3DRS_SPECULARENABLE] ? 1 : 0;
    // A disabled test and an enabled one with D3DCMP_ALWAYS give the same key, and values above 8
    // are folded into it too.
    key.nAlphaFunc =
        anRender[D3DRS_ALPHATESTENABLE] ? (GLint)std::min<DWORD>(anRender[D3DRS_ALPHAFUNC], 8) : (GLint)D3DCMP_ALWAYS;
    return key;
}

// Finds the program for the key or builds it, then puts it in use. On false no program is current
// and nCurrentProgram is -1, so ApplyUniforms must not be called.
bool CD3D9GLDevice::SelectProgram(const D3D9GLProgramKey& key)
{
    int nFound = -1;
    for (size_t i = 0; i < vecPrograms.size(); ++i) {
        // A byte compare works because the key holds nothing but GLint fields, leaving no padding,
        // and MakeProgramKey zeroes it first. A new field of another type could break this.
        if (std::memcmp(&vecPrograms[i].key, &key, sizeof(key)) == 0) {
            nFound = (int)i;
            break;
        }
    }
    if (nFound < 0) {
        // A game uses a handful of shapes; a flood of them means starting over.
        const size_t MAX_PROGRAMS = 256;
        // Clearing the cache makes every stored index stale, nCurrentProgram included; both paths
        // below reset it to -1.
        if (vecPrograms.size() >= MAX_PROGRAMS) {
            for (D3D9GLProgram& program : vecPrograms) {
                D3D9GL_DeleteProgram(&program);
            }
            vecPrograms.clear();
        }
        D3D9GLProgram program;
        if (!D3D9GL_BuildProgram(key, &program)) {
            nCurrentProgram = -1;
            glUseProgram(0);
            return false;
        }
        // D3D9GL_BuildProgram leaves the new program in use, so this reaches it. The scale maps
        // pixels to GL's range of 2: at a width of 640 it is 0.003125, and 640 pixels span exactly
        // 2. It is set once per program.
        glUniform2f(program.nViewport, 2.0f / nWidth, 2.0f / nHeight);
        vecPrograms.push_back(program);
        nFound = (int)vecPrograms.size() - 1;
        // Forces the switch below even if the indices match: after the cache was emptied the new
        // program has index 0, which may equal the old index. Without this the old program number
        // would seem current and the uniforms would not be filled.
        nCurrentProgram = -1;
    }
    if (nFound != nCurrentProgram) {
        glUseProgram(vecPrograms[nFound].nProgram);
        nCurrentProgram = nFound;
        // Uniform values belong to each program, so the one switched to may hold colours from its
        // last use.
        bUniformsDirty = true;
    }
    return true;
}

// Needs a successful SelectProgram first: nCurrentProgram is used as an index, and the glUniform
// calls write to the program in use.
void CD3D9GLDevice::ApplyUniforms()
{
    const D3D9GLProgram& program = vecPrograms[nCurrentProgram];
    GLfloat afConstant[D3D9_STAGE_COUNT * 4];
    for (int i = 0; i < D3D9_STAGE_COUNT; ++i) {
        D3D9GL_ColorToFloats(state.anTextureStage[i][D3DTSS_CONSTANT], &afConstant[i * 4]);
    }
    glUniform4fv(program.nConstants, D3D9_STAGE_COUNT, afConstant);
    // Kept as an integer from 0 to 255, because the shader scales alpha to that range before
    // comparing.
    glUniform1i(program.nAlphaRef, (GLint)(state.anRender[D3DRS_ALPHAREF] & 0xFF));
    GLfloat afTFactor[4];
    D3D9GL_ColorToFloats(state.anRender[D3DRS_TEXTUREFACTOR], afTFactor);
    glUniform4fv(program.nTextureFactor, 1, afTFactor);
}

// Filters and addressing go to one sampler object per stage rather than to the texture, so the
// same texture can be used on two stages with different settings.
void CD3D9GLDevice::ApplySamplerState()
{
    for (int i = 0; i < D3D9_STAGE_COUNT; ++i) {
        const DWORD* an = state.anSampler[i];
        GLuint nSampler = anSamplers[i];
        glSamplerParameteri(nSampler, GL_TEXTURE_WRAP_S, (GLint)MapAddress(an[D3DSAMP_ADDRESSU]));
        glSamplerParameteri(nSampler, GL_TEXTURE_WRAP_T, (GLint)MapAddress(an[D3DSAMP_ADDRESSV]));
        // One level only: NONE and POINT both sample the nearest texel.
        glSamplerParameteri(nSampler, GL_TEXTURE_MAG_FILTER,
                            an[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        // Filters above LINEAR, such as anisotropic, also count as linear.
        glSamplerParameteri(nSampler, GL_TEXTURE_MIN_FILTER,
                            an[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        GLfloat afBorder[4];
        D3D9GL_ColorToFloats(an[D3DSAMP_BORDERCOLOR], afBorder);
        glSamplerParameterfv(nSampler, GL_TEXTURE_BORDER_COLOR, afBorder);
    }
}

// Uploads changed textures, binds what each unit lacks and returns a bit per usable stage;
// textures on stages 0 and 2 give 1 | 4 = 5.
GLint CD3D9GLDevice::ApplyTextures()
{
    GLint nBoundMask = 0;
    for (int i = 0; i < D3D9_STAGE_COUNT; ++i) {
        CD3D9Texture* pTexture = dynamic_cast<CD3D9Texture*>(state.apTexture[i]);
        // An empty stage, another kind of texture or one from another device leaves its bit clear.
        // The unit keeps its old binding, but the shader does not sample a stage whose bit is
        // clear.
        if (!pTexture || pTexture->pHost != this) {
            continue;
        }
        nBoundMask |= 1 << i;
        // A texture set on two stages is uploaded at the first one, which clears bDirty; the
        // second then only binds it.
        if (pTexture->bDirty || !pTexture->nGLName) {
            if (!pTexture->nGLName) {
                glGenTextures(1, &pTexture->nGLName);
            }
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, pTexture->nGLName);
            // anBoundNames mirrors GL's bindings, so it has to change with each bind or a later
            // bind would be wrongly skipped.
            anBoundNames[i] = pTexture->nGLName;
            // A single level: without this GL finds the texture incomplete and samples black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            // This format and type pair reads each texel as a 32-bit 0xAARRGGBB value, the layout
            // of D3DCOLOR. vecTexels must hold nWidth * nHeight of them without gaps between rows.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, (GLsizei)pTexture->nWidth, (GLsizei)pTexture->nHeight, 0, GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, pTexture->vecTexels.data());
            pTexture->bDirty = false;
        } else if (anBoundNames[i] != pTexture->nGLName) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, pTexture->nGLName);
            anBoundNames[i] = pTexture->nGLName;
        }
    }
    bTexturesDirty = false;
    return nBoundMask;
}

// Brings GL up to date with the cached state. False means no program could be built and the caller
// has nothing to draw with.
bool CD3D9GLDevice::ApplyState()
{
    if (bRenderDirty) {
        ApplyRenderState();
    }
    if (bSamplerDirty) {
        ApplySamplerState();
        bSamplerDirty = false;
    }
    // Runs on each call, whatever the flags say, because texels can change without a SetTexture.
    // It comes before the program choice since the mask is part of the key.
    GLint nBoundMask = ApplyTextures();
    bool bShapeMayChange = bRenderDirty || bStageDirty || nBoundMask != nLastBoundMask;
    if (bShapeMayChange || nCurrentProgram < 0) {
        if (!SelectProgram(MakeProgramKey(nBoundMask))) {
            // The render and stage flags stay set here, so the next call tries the build again.
            return false;
        }
        nLastBoundMask = nBoundMask;
    }
    // Render and stage changes count even when the program stays the same, since the alpha
    // reference, texture factor and stage constants live in those tables.
    if (bUniformsDirty || bRenderDirty || bStageDirty) {
        ApplyUniforms();
        bUniformsDirty = false;
    }
    // Cleared last, once the program and uniforms have both used them.
    bRenderDirty = false;
    bStageDirty = false;
    return true;
}
