// The device capabilities that the game reads. The stand-in reports fixed values (see
// the backend), so a batch of quads never outgrows 16-bit indices.
#pragma once

#include "platform/d3d9/d3d9types.h"

struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
    DWORD MaxPrimitiveCount;
    DWORD MaxVertexIndex;
    DWORD MaxStreams;
    DWORD MaxStreamStride;
};
