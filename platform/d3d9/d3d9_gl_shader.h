// The one program that stands in for the fixed-function pipeline: pretransformed
// vertices, the texture-stage cascade, specular add and alpha test.
#pragma once

#include <epoxy/gl.h>

#include "platform/d3d9/d3d9_state.h"

// What decides the shape of the pipeline: each program is compiled for one of these, so
// the driver folds the stage cascade into straight-line code. Values that change without
// changing the shape (alpha reference, colours) stay uniforms.
struct D3D9GLProgramKey {
    GLint anColorOps[D3D9_STAGE_COUNT][4]; // op, arg1, arg2, arg0
    GLint anAlphaOps[D3D9_STAGE_COUNT][4];
    GLint nTexBound; // a bit per stage
    GLint nSpecularEnable;
    GLint nAlphaFunc; // D3DCMP_ALWAYS when the test is off
};

struct D3D9GLProgram {
    D3D9GLProgramKey key;
    GLuint nProgram;
    GLint nViewport;
    GLint nTextureFactor;
    GLint nConstants;
    GLint nAlphaRef;
};

// Vertex attribute locations.
#define D3D9GL_ATTRIB_POSITION 0
#define D3D9GL_ATTRIB_DIFFUSE 1
#define D3D9GL_ATTRIB_SPECULAR 2
#define D3D9GL_ATTRIB_TEXCOORD 3

// false (with the compiler's log on the diagnostics output) when the driver refuses it.
bool D3D9GL_BuildProgram(const D3D9GLProgramKey& key, D3D9GLProgram* pProgram);
void D3D9GL_DeleteProgram(D3D9GLProgram* pProgram);
