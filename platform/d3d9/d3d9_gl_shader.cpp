/*
 * Generates, compiles and links the GLSL programs that replay Direct3D's texture-stage cascade for
 * pretransformed vertices. The vertex shader is fixed; the fragment shader is pieced together from
 * a version line, constants written out from the key, a shared head, one Stage call per stage and
 * a tail that closes main(). The numbers compared inside the GLSL are the raw Direct3D operation,
 * argument and compare values, so the key passes through untranslated. A successful build leaves
 * the new program in use with its samplers assigned, and the caller sets the remaining uniforms
 * and owns the program until it is deleted.
 */
#include "platform/d3d9/d3d9_gl_shader.h"

#include <string>

#include "platform/win32/debug_output.h"

namespace {

// Positions arrive in pixels with the reciprocal of w in aPosition.w. Multiplying ndc by w cancels
// GL's own divide, so the vertex stays in place while texture coordinates interpolate in
// perspective. At a width of 640, x = 319.5 gives 320 * 0.003125 - 1 = 0, the centre. Depth is
// stretched from 0..1 to -1..1, and a w that is not positive counts as 1.
const char* VERTEX_SOURCE = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aTexCoord;
uniform vec2 uViewport;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord;
void main()
{
    // Direct3D 9 puts pixel centres on integer coordinates, GL half a pixel in. Rows are
    // not flipped: GL row r of the framebuffer is the game's row r.
    float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
    vec3 ndc = vec3((aPosition.x + 0.5) * uViewport.x - 1.0, (aPosition.y + 0.5) * uViewport.y - 1.0,
                    aPosition.z * 2.0 - 1.0);
    gl_Position = vec4(ndc * w, w);
    vDiffuse = aDiffuse;
    vSpecular = aSpecular;
    vTexCoord = aTexCoord;
}
)";

// The stage function is written once; main() calls it per stage with that stage's
// sampler, because GLSL 3.30 cannot index an array of samplers in a loop. The key's
// values come in as constants between the two halves of the head.
const char* FRAGMENT_VERSION = R"(#version 330 core
)";

// COLOR_OPS, ALPHA_OPS, TEX_BOUND, SPECULAR_ENABLE and ALPHA_FUNC must be declared ahead of this
// text, and its main() is left open for the Stage calls. In Arg the low four bits choose the
// source, 0x10 inverts it and 0x20 then spreads alpha, so 0x12 is the inverted texture. Each stage
// clamps its result: operation 5 on 0.5 and 0.75 gives 0.75, but on 1.0 and 0.75 it stops at 1.0.
// A disabled colour operation ends the cascade; a disabled alpha operation only keeps the current
// alpha.
const char* FRAGMENT_HEAD = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;
out vec4 oColor;
uniform vec4 uTextureFactor;
uniform vec4 uConstants[8];
uniform int uAlphaRef;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
uniform sampler2D uTex3;
uniform sampler2D uTex4;
uniform sampler2D uTex5;
uniform sampler2D uTex6;
uniform sampler2D uTex7;

vec4 Arg(int nArg, vec4 current, vec4 tex, vec4 temp, int nStage)
{
    int nSelect = nArg & 15;
    vec4 v = current;
    if (nSelect == 0) v = vDiffuse;
    else if (nSelect == 2) v = tex;
    else if (nSelect == 3) v = uTextureFactor;
    else if (nSelect == 4) v = vSpecular;
    else if (nSelect == 5) v = temp;
    else if (nSelect == 6) v = uConstants[nStage];
    if ((nArg & 0x10) != 0) v = vec4(1.0) - v;
    if ((nArg & 0x20) != 0) v = v.aaaa;
    return v;
}

bool UsesArg1(int nOp) { return nOp != 3; }
bool UsesArg2(int nOp) { return nOp != 2; }
bool UsesArg0(int nOp) { return nOp == 25 || nOp == 26; }

bool ReadsTexture(ivec4 op)
{
    return op.x == 13 || op.x == 15 || (UsesArg1(op.x) && (op.y & 15) == 2) ||
           (UsesArg2(op.x) && (op.z & 15) == 2) || (UsesArg0(op.x) && (op.w & 15) == 2);
}

vec4 Op(ivec4 op, vec4 current, vec4 tex, vec4 temp, int nStage)
{
    vec4 a1 = Arg(op.y, current, tex, temp, nStage);
    vec4 a2 = Arg(op.z, current, tex, temp, nStage);
    vec4 a0 = Arg(op.w, current, tex, temp, nStage);
    int n = op.x;
    if (n == 3) return a2;
    if (n == 4) return a1 * a2;
    if (n == 5) return 2.0 * a1 * a2;
    if (n == 6) return 4.0 * a1 * a2;
    if (n == 7) return a1 + a2;
    if (n == 8) return a1 + a2 - 0.5;
    if (n == 9) return 2.0 * (a1 + a2 - 0.5);
    if (n == 10) return a1 - a2;
    if (n == 11) return a1 + a2 - a1 * a2;
    if (n == 12) return mix(a2, a1, vDiffuse.a);
    if (n == 13) return mix(a2, a1, tex.a);
    if (n == 14) return mix(a2, a1, uTextureFactor.a);
    if (n == 15) return a1 + a2 * (1.0 - tex.a);
    if (n == 16) return mix(a2, a1, current.a);
    if (n == 25) return a0 + a1 * a2;
    if (n == 26) return mix(a2, a1, a0);
    return a1;
}

// A stage that reads a texture with none bound passes the current value through.
void Stage(int nStage, sampler2D sampler, inout vec4 current, inout bool bActive, vec4 temp)
{
    ivec4 colorOp = COLOR_OPS[nStage];
    if (!bActive || colorOp.x == 1) {
        bActive = false;
        return;
    }
    bool bBound = ((TEX_BOUND >> nStage) & 1) != 0;
    vec4 tex = bBound ? texture(sampler, vTexCoord) : vec4(1.0);
    vec4 result = current;
    if (bBound || !ReadsTexture(colorOp)) {
        result.rgb = clamp(Op(colorOp, current, tex, temp, nStage).rgb, 0.0, 1.0);
    }
    ivec4 alphaOp = ALPHA_OPS[nStage];
    if (alphaOp.x != 1 && (bBound || !ReadsTexture(alphaOp))) {
        result.a = clamp(Op(alphaOp, current, tex, temp, nStage).a, 0.0, 1.0);
    }
    current = result;
}

bool AlphaPasses(int nAlpha)
{
    if (ALPHA_FUNC == 1) return false;
    if (ALPHA_FUNC == 2) return nAlpha < uAlphaRef;
    if (ALPHA_FUNC == 3) return nAlpha == uAlphaRef;
    if (ALPHA_FUNC == 4) return nAlpha <= uAlphaRef;
    if (ALPHA_FUNC == 5) return nAlpha > uAlphaRef;
    if (ALPHA_FUNC == 6) return nAlpha != uAlphaRef;
    if (ALPHA_FUNC == 7) return nAlpha >= uAlphaRef;
    return true;
}

void main()
{
    vec4 current = vDiffuse;
    vec4 temp = vec4(0.0);
    bool bActive = true;
)";

// Specular goes to rgb alone, so it cannot affect the alpha test. Adding 0.5 before floor rounds
// to the nearest step: an alpha of 0.5 becomes 128, and a stored 128/255 comes back as exactly
// 128.
const char* FRAGMENT_TAIL = R"(
    if (SPECULAR_ENABLE != 0) {
        current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);
    }
    // Compared in the 8-bit domain, as the test on the real device is.
    if (!AlphaPasses(int(floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5)))) {
        discard;
    }
    oColor = current;
}
)";

// Returns a shader the caller must delete, or 0 once the log is written and the failed shader is
// deleted.
GLuint Compile(GLenum eType, const std::string& strSource)
{
    GLuint nShader = glCreateShader(eType);
    const char* psz = strSource.c_str();
    // GL copies the text during this call, so the pointer into strSource need not outlive it. The
    // null length array means the string ends at its terminator.
    glShaderSource(nShader, 1, &psz, nullptr);
    glCompileShader(nShader);
    GLint nOk = 0;
    glGetShaderiv(nShader, GL_COMPILE_STATUS, &nOk);
    if (!nOk) {
        char szLog[2048] = {};
        glGetShaderInfoLog(nShader, sizeof(szLog) - 1, nullptr, szLog);
        OutputDebugStringA((std::string("D3D9 over GL: shader does not compile: ") + szLog + "\n").c_str());
        glDeleteShader(nShader);
        return 0;
    }
    return nShader;
}

// Writes one key table as a GLSL array constructor, starting for instance "ivec4[8](ivec4(4, 2, 0,
// 0), ivec4(1, 0, 0, 0)". The literal 8 must equal D3D9_STAGE_COUNT, because GLSL wants exactly as
// many elements as the array size says.
std::string IntVectors(const GLint (*an)[4])
{
    std::string str = "ivec4[8](";
    for (int i = 0; i < D3D9_STAGE_COUNT; ++i) {
        str += (i ? ", ivec4(" : "ivec4(") + std::to_string(an[i][0]) + ", " + std::to_string(an[i][1]) + ", " +
               std::to_string(an[i][2]) + ", " + std::to_string(an[i][3]) + ")";
    }
    return str + ")";
}

} // namespace

// On failure pProgram holds the key but no program, and nothing made here is left behind in GL.
bool D3D9GL_BuildProgram(const D3D9GLProgramKey& key, D3D9GLProgram* pProgram)
{
    *pProgram = {};
    pProgram->key = key;
    // GLSL wants the version line first, and the constants must precede the head that uses them;
    // hence the split.
    std::string strFragment = FRAGMENT_VERSION;
    strFragment += "const ivec4 COLOR_OPS[8] = " + IntVectors(key.anColorOps) + ";\n";
    strFragment += "const ivec4 ALPHA_OPS[8] = " + IntVectors(key.anAlphaOps) + ";\n";
    strFragment += "const int TEX_BOUND = " + std::to_string(key.nTexBound) + ";\n";
    strFragment += "const int SPECULAR_ENABLE = " + std::to_string(key.nSpecularEnable) + ";\n";
    strFragment += "const int ALPHA_FUNC = " + std::to_string(key.nAlphaFunc) + ";\n";
    strFragment += FRAGMENT_HEAD;
    for (int i = 0; i < D3D9_STAGE_COUNT; ++i) {
        // All stages are called, even those behind a disabled one; bActive carries the stop from
        // call to call. Stage 0 yields "Stage(0, uTex0, current, bActive, temp);".
        strFragment += "    Stage(" + std::to_string(i) + ", uTex" + std::to_string(i) + ", current, bActive, temp);\n";
    }
    strFragment += FRAGMENT_TAIL;
    GLuint nVertex = Compile(GL_VERTEX_SHADER, VERTEX_SOURCE);
    // Compiled even when the vertex shader failed, so one attempt logs both errors.
    GLuint nFragment = Compile(GL_FRAGMENT_SHADER, strFragment);
    if (!nVertex || !nFragment) {
        // glDeleteShader ignores 0, so the one that failed needs no check.
        glDeleteShader(nVertex);
        glDeleteShader(nFragment);
        return false;
    }
    GLuint nProgram = glCreateProgram();
    glAttachShader(nProgram, nVertex);
    glAttachShader(nProgram, nFragment);
    glLinkProgram(nProgram);
    // GL keeps attached shaders alive until their program goes, so from here on deleting the
    // program frees all three.
    glDeleteShader(nVertex);
    glDeleteShader(nFragment);
    GLint nOk = 0;
    glGetProgramiv(nProgram, GL_LINK_STATUS, &nOk);
    if (!nOk) {
        char szLog[2048] = {};
        glGetProgramInfoLog(nProgram, sizeof(szLog) - 1, nullptr, szLog);
        OutputDebugStringA((std::string("D3D9 over GL: program does not link: ") + szLog + "\n").c_str());
        glDeleteProgram(nProgram);
        return false;
    }
    pProgram->nProgram = nProgram;
    // The compiler may drop a uniform this key does not use, such as uAlphaRef with the test off.
    // Its location is then -1, which glUniform calls silently ignore.
    pProgram->nViewport = glGetUniformLocation(nProgram, "uViewport");
    pProgram->nTextureFactor = glGetUniformLocation(nProgram, "uTextureFactor");
    pProgram->nConstants = glGetUniformLocation(nProgram, "uConstants");
    pProgram->nAlphaRef = glGetUniformLocation(nProgram, "uAlphaRef");
    // glUniform1i writes to the program in use, so this must come before the loop. SelectProgram
    // also relies on it staying in use when it sets the viewport.
    glUseProgram(nProgram);
    for (int i = 0; i < D3D9_STAGE_COUNT; ++i) {
        // Sampler i reads texture unit i, matching the GL_TEXTURE0 + i that ApplyTextures binds
        // to.
        glUniform1i(glGetUniformLocation(nProgram, ("uTex" + std::to_string(i)).c_str()), i);
    }
    return true;
}

// Clearing the record makes a second call harmless, but the key goes too.
void D3D9GL_DeleteProgram(D3D9GLProgram* pProgram)
{
    if (pProgram->nProgram) {
        glDeleteProgram(pProgram->nProgram);
    }
    *pProgram = {};
}
