/*
 * Fills and queues the render commands for flat screen drawing: a state block for sprites, a
 * complete full-screen fader, and vertex strips made of joined quads. The Build functions only
 * fill a block, while the Queue functions give it a sort key and add it to the list.
 */
#include "flow/screen_state.h"

#include "flow/task_services.h"
#include "framework/command_list.h"
#include "world/game_bg.h"

namespace {

// Very near the front, at about 0.00195. Whatever has written a smaller depth stays visible over
// the fader.
const float FADER_Z = 2.0f / 1024.0f;

} // namespace

// The alpha test lets through only values above nAlphaRef: with 8, alpha 8 is dropped and 9 is
// drawn. Dropped pixels write no depth either, so a sprite's empty parts do not hide what is drawn
// behind it later.
void BuildSpriteState(CStateBlockCommand* pBlock, BOOL bAlphaBlend, DWORD nAlphaRef)
{
    AddStageSamplerStates(pBlock, D3DTOP_MODULATE);
    // The title's background scrolls by moving its texture coordinates.
    pBlock->vecSamplerStates.push_back({0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP});
    pBlock->vecSamplerStates.push_back({0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP});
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
    // Depth is tested but not written, so the overlay leaves the depth buffer as it was. A fader
    // with alpha 8 or less draws nothing.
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
    QueueScreenVertexFormat(pList, 0);
}

// State, texture and quad share one sort key and are added in the order in which they have to take
// effect.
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
    // The quad is written through a raw pointer, so the four vertices must exist beforehand.
    draw.vecVertices.resize(4);
    MakeFullScreenQuad(FADER_Z, nDiffuse, nullptr, draw.vecVertices.data());
    pList->Add(draw);
}

// Quads A and B become A0 A1 A2 A3 A3 B0 B0 B1 B2 B3; the four triangles across the seam have no
// area and draw nothing. Each quad after the first therefore adds six vertices. pQuad must not
// point into the strip, which may be reallocated here.
void AppendJoinedQuad(std::vector<ScreenVertex>* pStrip, const ScreenVertex* pQuad)
{
    if (!pStrip->empty()) {
        pStrip->push_back(pStrip->back());
        pStrip->push_back(pQuad[0]);
    }
    pStrip->insert(pStrip->end(), pQuad, pQuad + 4);
}
