// A copy of every render, texture-stage and sampler state of the device, so that a set
// to the value already in force costs one comparison and no device call. Every state
// change of the game goes through it.
#pragma once

#include "platform/d3d9/d3d9.h"

class CGraphicsDevice;

#define RSC_STAGE_COUNT 8
#define RSC_STAGE_STATE_COUNT 33
#define RSC_SAMPLER_COUNT 8
#define RSC_SAMPLER_STATE_COUNT 14
#define RSC_RENDER_STATE_COUNT 210

// Held for a state whose read-back failed, so that its first set reaches the device.
#define RSC_UNKNOWN 0xFFFFFFFF

class CRenderStateCache {
public:
    CRenderStateCache();

    // Reads every state back from the owner's device.
    bool Init(CGraphicsDevice* pOwner);

    // D3D_OK without a device call when the value is already cached. Otherwise the cache
    // takes the new value first and returns the device's result, so a set that failed
    // is not retried. Numbers outside the Direct3D 9 ranges give D3DERR_INVALIDCALL.
    HRESULT SetRenderState(D3DRENDERSTATETYPE nState, DWORD nValue);
    HRESULT SetTextureStageState(DWORD nStage, D3DTEXTURESTAGESTATETYPE nType, DWORD nValue);
    HRESULT SetSamplerState(DWORD nSampler, D3DSAMPLERSTATETYPE nType, DWORD nValue);

    DWORD anTextureStage[RSC_STAGE_COUNT][RSC_STAGE_STATE_COUNT];
    DWORD anSampler[RSC_SAMPLER_COUNT][RSC_SAMPLER_STATE_COUNT];
    DWORD anRender[RSC_RENDER_STATE_COUNT];
    CGraphicsDevice* pOwner;
};
