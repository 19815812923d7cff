/*
 * Mirrors the device's state in three arrays indexed by Direct3D's own state numbers. The
 * constructor marks every entry unknown, Init loads what the device reports, and each setter then
 * compares, stores and forwards. Init must come first, since the setters reach the device through
 * pOwner, which is null until then. A state set directly on the device, or a device reset, leaves
 * the arrays out of step until Init runs again.
 */
#include "framework/render_state_cache.h"

#include <cstring>

#include "framework/graphics_device.h"

CRenderStateCache::CRenderStateCache() : pOwner(nullptr)
{
    // Filling with 0xFF bytes makes each DWORD equal to RSC_UNKNOWN.
    std::memset(anTextureStage, 0xFF, sizeof(anTextureStage));
    std::memset(anSampler, 0xFF, sizeof(anSampler));
    std::memset(anRender, 0xFF, sizeof(anRender));
}

bool CRenderStateCache::Init(CGraphicsDevice* pOwnerDevice)
{
    pOwner = pOwnerDevice;
    // The owner must already have created its Direct3D device, as the read-back below uses it at
    // once.
    IDirect3DDevice9* pDevice = pOwner->GetD3DDevice();
    for (DWORD s = 0; s < RSC_RENDER_STATE_COUNT; ++s) {
        if (FAILED(pDevice->GetRenderState((D3DRENDERSTATETYPE)s, &anRender[s]))) {
            anRender[s] = RSC_UNKNOWN;
        }
    }
    for (DWORD st = 0; st < RSC_STAGE_COUNT; ++st) {
        for (DWORD t = 0; t < RSC_STAGE_STATE_COUNT; ++t) {
            if (FAILED(pDevice->GetTextureStageState(st, (D3DTEXTURESTAGESTATETYPE)t, &anTextureStage[st][t]))) {
                anTextureStage[st][t] = RSC_UNKNOWN;
            }
        }
    }
    for (DWORD smp = 0; smp < RSC_SAMPLER_COUNT; ++smp) {
        for (DWORD t = 0; t < RSC_SAMPLER_STATE_COUNT; ++t) {
            if (FAILED(pDevice->GetSamplerState(smp, (D3DSAMPLERSTATETYPE)t, &anSampler[smp][t]))) {
                anSampler[smp][t] = RSC_UNKNOWN;
            }
        }
    }
    return true;
}

HRESULT CRenderStateCache::SetRenderState(D3DRENDERSTATETYPE nState, DWORD nValue)
{
    // The range check comes before the number is used as an array index; 209 is the last one
    // accepted.
    if ((DWORD)nState >= RSC_RENDER_STATE_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    if (anRender[nState] == nValue) {
        return D3D_OK;
    }
    anRender[nState] = nValue;
    return pOwner->GetD3DDevice()->SetRenderState(nState, nValue);
}

HRESULT CRenderStateCache::SetTextureStageState(DWORD nStage, D3DTEXTURESTAGESTATETYPE nType, DWORD nValue)
{
    if (nStage >= RSC_STAGE_COUNT || (DWORD)nType >= RSC_STAGE_STATE_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    if (anTextureStage[nStage][nType] == nValue) {
        return D3D_OK;
    }
    anTextureStage[nStage][nType] = nValue;
    return pOwner->GetD3DDevice()->SetTextureStageState(nStage, nType, nValue);
}

HRESULT CRenderStateCache::SetSamplerState(DWORD nSampler, D3DSAMPLERSTATETYPE nType, DWORD nValue)
{
    if (nSampler >= RSC_SAMPLER_COUNT || (DWORD)nType >= RSC_SAMPLER_STATE_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    // Setting the same value twice in a row ends here the second time.
    if (anSampler[nSampler][nType] == nValue) {
        return D3D_OK;
    }
    anSampler[nSampler][nType] = nValue;
    return pOwner->GetD3DDevice()->SetSamplerState(nSampler, nType, nValue);
}
