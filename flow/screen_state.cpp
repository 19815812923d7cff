#include "flow/screen_state.h"

#include "flow/task_services.h"
#include "framework/command_list.h"

namespace {

const float FADER_Z = 2.0f / 1024.0f;

} // namespace

void BuildSpriteState(CStateBlockCommand* pBlock, BOOL bAlphaBlend, DWORD nAlphaRef)
{
    pBlock->vecStageStates = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},  {0, D3DTSS_COLORARG1, D3DTA_CURRENT},
        {0, D3DTSS_COLORARG2, D3DTA_TEXTURE},  {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, D3DTA_CURRENT},  {0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
        {1, D3DTSS_COLOROP, D3DTOP_ADD},       {1, D3DTSS_COLORARG1, D3DTA_CURRENT},
        {1, D3DTSS_COLORARG2, D3DTA_SPECULAR}, {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT},  {2, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    pBlock->vecSamplerStates = {
        {0, D3DSAMP_MINFILTER, D3DTEXF_NONE},    {0, D3DSAMP_MAGFILTER, D3DTEXF_POINT},
        {0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP}, {0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
        {1, D3DSAMP_MINFILTER, D3DTEXF_NONE},    {1, D3DSAMP_MAGFILTER, D3DTEXF_POINT},
        {2, D3DSAMP_MINFILTER, D3DTEXF_NONE},    {2, D3DSAMP_MAGFILTER, D3DTEXF_POINT},
    };
    pBlock->vecRenderStates = {
        {D3DRS_ALPHABLENDENABLE, (DWORD)bAlphaBlend},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_ALPHAREF, nAlphaRef},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_LIGHTING, FALSE},
        {D3DRS_SPECULARENABLE, TRUE},
    };
}

void BuildFaderState(CStateBlockCommand* pBlock)
{
    pBlock->vecRenderStates = {
        {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_ALPHAREF, 8},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZWRITEENABLE, FALSE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    };
}

void QueueSpriteState(CCommandList* pList, DWORD nSortKey, BOOL bAlphaBlend, DWORD nAlphaRef)
{
    CStateBlockCommand block;
    block.nSortKey = nSortKey;
    BuildSpriteState(&block, bAlphaBlend, nAlphaRef);
    pList->Add(block);
    CSetVertexShaderCommand shader;
    pList->Add(shader);
    CSetFvfCommand fvf;
    fvf.nFVF = FVF_SCREENVERTEX;
    pList->Add(fvf);
}

void QueueFader(CCommandList* pList, DWORD nSortKey, DWORD nDiffuse)
{
    CStateBlockCommand block;
    block.nSortKey = nSortKey;
    BuildFaderState(&block);
    pList->Add(block);
    CTextureListCommand textures;
    textures.nSortKey = nSortKey;
    textures.vecTextures.push_back({0, -1});
    pList->Add(textures);
    CDrawCommand draw;
    draw.nSortKey = nSortKey;
    draw.nPrimType = D3DPT_TRIANGLESTRIP;
    draw.vecVertices.resize(4);
    MakeFullScreenQuad(FADER_Z, nDiffuse, nullptr, draw.vecVertices.data());
    pList->Add(draw);
}

void AppendJoinedQuad(std::vector<ScreenVertex>* pStrip, const ScreenVertex* pQuad)
{
    if (!pStrip->empty()) {
        pStrip->push_back(pStrip->back());
        pStrip->push_back(pQuad[0]);
    }
    pStrip->insert(pStrip->end(), pQuad, pQuad + 4);
}
