// The one program that stands in for the fixed-function pipeline: pretransformed
// vertices, the texture-stage cascade, specular add and alpha test.
#pragma once

#include <epoxy/gl.h>

#include "platform/d3d9/d3d9_state.h"

struct D3D9GLProgram {
    GLuint nProgram;
    GLint nViewport;
    GLint nColorOps;
    GLint nAlphaOps;
    GLint nTexBound;
    GLint nTextureFactor;
    GLint nConstants;
    GLint nSpecularEnable;
    GLint nAlphaFunc;
    GLint nAlphaRef;
};

// Vertex attribute locations.
#define D3D9GL_ATTRIB_POSITION 0
#define D3D9GL_ATTRIB_DIFFUSE 1
#define D3D9GL_ATTRIB_SPECULAR 2
#define D3D9GL_ATTRIB_TEXCOORD 3

// false (with the compiler's log on the diagnostics output) when the driver refuses it.
bool D3D9GL_BuildProgram(D3D9GLProgram* pProgram);
void D3D9GL_DeleteProgram(D3D9GLProgram* pProgram);
