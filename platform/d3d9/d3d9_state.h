// The Direct3D 9 state machine's contents and the rules of its state numbers.
#pragma once

#include "platform/d3d9/d3d9.h"

#define D3D9_RENDER_STATE_COUNT 210
#define D3D9_STAGE_COUNT 8
#define D3D9_STAGE_STATE_COUNT 33
#define D3D9_SAMPLER_COUNT 16
#define D3D9_SAMPLER_STATE_COUNT 14

// The device's state machine. Undefined state numbers hold 0 and fail to read or set.
struct D3D9DeviceState {
    DWORD anRender[D3D9_RENDER_STATE_COUNT];
    DWORD anTextureStage[D3D9_STAGE_COUNT][D3D9_STAGE_STATE_COUNT];
    DWORD anSampler[D3D9_SAMPLER_COUNT][D3D9_SAMPLER_STATE_COUNT];
    // Identity only: a snapshot holds no reference.
    IDirect3DBaseTexture9* apTexture[D3D9_SAMPLER_COUNT];
    DWORD nFVF;
    IDirect3DVertexShader9* pVertexShader;
};

// The state of a freshly created device (depth buffer on, as EnableAutoDepthStencil asks).
void D3D9_GetDefaultState(D3D9DeviceState* pState);
bool D3D9_IsRenderStateDefined(DWORD nState);
bool D3D9_IsTextureStageStateDefined(DWORD nType);
bool D3D9_IsSamplerStateDefined(DWORD nType);

// The caps every backend reports unless a test sets others.
D3DCAPS9 D3D9_GetDefaultCaps();
