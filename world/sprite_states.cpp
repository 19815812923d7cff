/*
 * Two helpers fill the state lists of a command block and send nothing to the device themselves.
 * One replaces the render states, the other the texture stage and sampler states, so they can be
 * called in either order, and a repeated call overwrites instead of adding up.
 */
#include "world/sprite_states.h"

void SetSpriteRenderStates(CStateBlockCommand* pBlock, BOOL bAlphaBlend, DWORD nDestBlend, DWORD nAlphaRef,
                           BOOL bZWrite)
{
    // The alpha test is strict: with nAlphaRef 0, pixels of alpha 0 are dropped and alpha 1
    // passes.
    pBlock->vecRenderStates = {
        {D3DRS_ALPHABLENDENABLE, (DWORD)bAlphaBlend},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, nDestBlend},
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_ALPHAREF, nAlphaRef},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_ZENABLE, TRUE},
        {D3DRS_ZWRITEENABLE, (DWORD)bZWrite},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    };
}

void SetSpriteStageStates(CStateBlockCommand* pBlock, DWORD nStage0ColorOp, DWORD nSamplers)
{
    // Stage 1 adds specular to the colour only; its alpha operation passes the current alpha on,
    // so a flash does not change the sprite's outline.
    pBlock->vecStageStates = {
        {0, D3DTSS_COLOROP, nStage0ColorOp},   {0, D3DTSS_COLORARG1, D3DTA_CURRENT},
        {0, D3DTSS_COLORARG2, D3DTA_TEXTURE},  {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, D3DTA_CURRENT},  {0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
        {1, D3DTSS_COLOROP, D3DTOP_ADD},       {1, D3DTSS_COLORARG1, D3DTA_CURRENT},
        {1, D3DTSS_COLORARG2, D3DTA_SPECULAR}, {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT},  {1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
        {2, D3DTSS_COLOROP, D3DTOP_DISABLE},   {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    // The loop below appends, so the entries of an earlier call must go first.
    pBlock->vecSamplerStates.clear();
    for (DWORD nSampler = 0; nSampler < nSamplers; ++nSampler) {
        pBlock->vecSamplerStates.push_back({nSampler, D3DSAMP_MINFILTER, D3DTEXF_NONE});
        pBlock->vecSamplerStates.push_back({nSampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT});
    }
}
