/*
 * Scrolls a background layer and turns it into commands on the graphics command list. Scroll
 * lowers fScroll and wraps it at one tile; Draw uses that value as the texture row at the top of
 * the view, which moves the picture down. When the view spans two tiles, Draw emits two
 * rectangles, the front of the queue below and the next tile above. Draw also drops the front tile
 * once it has left at the bottom, so the queue advances only through drawn frames. A hidden layer
 * neither scrolls nor draws.
 */
#include "world/game_bg.h"

#include "framework/command_list.h"
#include "framework/framework.h"
#include "framework/graphics_device.h"
#include "framework/int_math.h"
#include "framework/render_command.h"
#include "framework/task.h"
#include "world/game_world.h"

namespace {

// The play-field view: 360 x 480 pixels from screen x 140.
const float LAYER_LEFT = 139.5f;
const float LAYER_RIGHT = 499.5f;
// The edges sit half a pixel up and left of whole pixels because Direct3D 9 then lines texel
// centres up with pixel centres, and point sampling copies tiles one to one.
const float LAYER_TOP = -0.5f;
const float LAYER_BOTTOM = 479.5f;
const float LAYER_WIDTH = 360.0f;
const float LAYER_HEIGHT = 480.0f;

// The values that all vertices of a layer share within a frame.
struct LayerVertexStyle {
    float fZ;
    DWORD nDiffuse;
    DWORD nSpecular;
};

ScreenVertex MakeVertex(const LayerVertexStyle& style, float fX, float fY, float fU, float fV)
{
    return ScreenVertex{fX, fY, style.fZ, 1.0f, style.nDiffuse, style.nSpecular, fU, fV};
}

// Top-left, top-right, bottom-left, bottom-left, top-right, bottom-right.
void AddRect(std::vector<ScreenVertex>& vec, const LayerVertexStyle& style, float fTop, float fBottom, float fU0,
             float fU1, float fV0, float fV1)
{
    // Both triangles run clockwise, the winding that Direct3D's default culling keeps.
    vec.push_back(MakeVertex(style, LAYER_LEFT, fTop, fU0, fV0));
    vec.push_back(MakeVertex(style, LAYER_RIGHT, fTop, fU1, fV0));
    vec.push_back(MakeVertex(style, LAYER_LEFT, fBottom, fU0, fV1));
    vec.push_back(MakeVertex(style, LAYER_LEFT, fBottom, fU0, fV1));
    vec.push_back(MakeVertex(style, LAYER_RIGHT, fTop, fU1, fV0));
    vec.push_back(MakeVertex(style, LAYER_RIGHT, fBottom, fU1, fV1));
}

void QueueTexture(CCommandList* pList, DWORD nKey, LONG nSlot)
{
    CTextureListCommand cmd;
    cmd.nSortKey = nKey;
    cmd.vecTextures.push_back(TextureBinding{0, nSlot});
    pList->Add(cmd);
}

// The kind fills the top byte, so it outweighs the order: order 17 gives 0x01000011 when opaque
// and 0x040000EE when blended, since 255 - 17 is 238. For a blended layer nOrder must not exceed
// 255, or the subtraction wraps into the kind byte.
DWORD GetLayerSortKey(DWORD nBlendMode, DWORD nOrder)
{
    DWORD nKind = 0;
    if (nBlendMode == 0) {
        nKind = 1;
    } else if (nBlendMode == 1 || nBlendMode == 2) {
        nKind = 4;
    }
    // Blended layers sort back to front: a higher order is drawn earlier.
    if (nKind == 3 || nKind == 4) {
        return (nKind << 24) | (255 - nOrder);
    }
    return (nKind << 24) | nOrder;
}

} // namespace

void AddStageSamplerStates(CStateBlockCommand* pBlock, DWORD nStage0Op)
{
    // At stage 0, D3DTA_CURRENT means the diffuse colour. Stage 1 adds specular to the colour only
    // and passes stage 0's alpha through, so the specular colour does not affect blending or the
    // alpha test. The states are appended, and those already in the block stay.
    pBlock->vecStageStates.insert(pBlock->vecStageStates.end(), {
                                                                    {0, D3DTSS_COLOROP, nStage0Op},
                                                                    {0, D3DTSS_COLORARG1, D3DTA_CURRENT},
                                                                    {0, D3DTSS_COLORARG2, D3DTA_TEXTURE},
                                                                    {0, D3DTSS_ALPHAOP, nStage0Op},
                                                                    {0, D3DTSS_ALPHAARG1, D3DTA_CURRENT},
                                                                    {0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
                                                                    {1, D3DTSS_COLOROP, D3DTOP_ADD},
                                                                    {1, D3DTSS_COLORARG1, D3DTA_CURRENT},
                                                                    {1, D3DTSS_COLORARG2, D3DTA_SPECULAR},
                                                                    {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                                                                    {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT},
                                                                    {1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
                                                                    {2, D3DTSS_COLOROP, D3DTOP_DISABLE},
                                                                    {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
                                                                });
    for (DWORD nSampler = 0; nSampler < 3; ++nSampler) {
        pBlock->vecSamplerStates.push_back({nSampler, D3DSAMP_MINFILTER, D3DTEXF_NONE});
        pBlock->vecSamplerStates.push_back({nSampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT});
    }
}

void QueueScreenVertexFormat(CCommandList* pList, DWORD nSortKey)
{
    CSetVertexShaderCommand shader;
    shader.nSortKey = nSortKey;
    pList->Add(shader);
    CSetFvfCommand fvf;
    fvf.nSortKey = nSortKey;
    fvf.nFVF = FVF_SCREENVERTEX;
    pList->Add(fvf);
}

// A new layer is hidden and, once shown, draws slot 255 until it gets a fixed texture or is
// switched to its queue. The black specular adds nothing. nColor keeps its top byte zero because
// Draw ORs nAlpha into it.
CGameBG::CGameBG()
    : fScroll(0.0f), bVisible(0), fSpeed(1.0f), nFixedTexture(BG_EMPTY_TEXTURE), nOrder(17), nBlendMode(0), nAlpha(255),
      nColor(0x00FFFFFF), nSpecular(0xFF000000), bFixedTexture(1), bTwoTilesBefore(0), bTwoTiles(0)
{
}

CGameBG::~CGameBG() {}

void CGameBG::Scroll()
{
    if (!bVisible) {
        return;
    }
    fScroll -= fSpeed;
    // From 0.5 at speed 1 the scroll goes to -0.5 and then 511.5. A single add is enough for
    // speeds from 0 to 512.
    if (fScroll < 0.0f) {
        fScroll += (float)BG_TILE_SIZE;
    }
}

DWORD CGameBG::GetFrontTexture() const
{
    if (bFixedTexture) {
        return nFixedTexture;
    }
    return dqTiles.empty() ? BG_EMPTY_TEXTURE : dqTiles.front();
}

// The tile above the front one. With one tile left it returns that same tile, so the last tile
// repeats until another is pushed.
DWORD CGameBG::GetUpperTexture() const
{
    if (bFixedTexture) {
        return nFixedTexture;
    }
    if (dqTiles.size() >= 2) {
        return dqTiles[1];
    }
    return dqTiles.empty() ? BG_EMPTY_TEXTURE : dqTiles.front();
}

void CGameBG::Draw(CGameWorld* pWorld, CTaskList* pTasks)
{
    if (!bVisible) {
        return;
    }
    CCommandList* pList = pTasks->pFramework->pGraphics->GetCommandList();

    // The whole part iS decides the tile count and the seam, so the seam falls between pixels; the
    // texture rows keep the fraction.
    const float S = fScroll;
    const LONG iS = TruncToInt32(S);
    const float X = (float)TruncToInt32(pWorld->fScrollX);
    // A higher order lies deeper: order 17 gives a depth of 17 / 1024.
    const LayerVertexStyle style = {(float)nOrder / 1024.0f, ((DWORD)nAlpha << 24) | nColor, nSpecular};
    const DWORD nKey = GetLayerSortKey(nBlendMode, nOrder);

    CStateBlockCommand block;
    block.nSortKey = nKey;
    AddStageSamplerStates(&block, D3DTOP_MODULATE);
    // Opaque layers write depth and blended ones do not, so a blended layer cannot hide what is
    // drawn after it. Mode 2 adds to the picture by keeping the destination at full strength. Any
    // other mode sets none of these four states.
    if (nBlendMode == 0) {
        block.vecRenderStates.insert(block.vecRenderStates.end(), {{D3DRS_ALPHABLENDENABLE, FALSE},
                                                                   {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                                                   {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                                                                   {D3DRS_ZWRITEENABLE, TRUE}});
    } else if (nBlendMode == 1 || nBlendMode == 2) {
        block.vecRenderStates.insert(
            block.vecRenderStates.end(),
            {{D3DRS_ALPHABLENDENABLE, TRUE},
             {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
             {D3DRS_DESTBLEND, nBlendMode == 1 ? (DWORD)D3DBLEND_INVSRCALPHA : (DWORD)D3DBLEND_ONE},
             {D3DRS_ZWRITEENABLE, FALSE}});
    }
    // Pixels with alpha 8 or less are dropped in every mode, so even an opaque layer can have
    // holes that show what is behind.
    block.vecRenderStates.insert(block.vecRenderStates.end(), {{D3DRS_ALPHATESTENABLE, TRUE},
                                                               {D3DRS_ALPHAREF, 8},
                                                               {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                                                               {D3DRS_ZENABLE, D3DZB_TRUE},
                                                               {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}});
    pList->Add(block);

    QueueScreenVertexFormat(pList, nKey);

    // Tiles are let go only in drawn frames, so undrawn frames never skip a tile.
    bTwoTilesBefore = bTwoTiles;
    // Wraps as the integer add of the original does, for a scroll a wild speed has driven far.
    bTwoTiles = (WrapAdd32(iS, 480) > BG_TILE_SIZE) ? 1 : 0;
    // Scroll 33 needs two tiles (513 > 512) and 32 needs one, so this change means the lower tile
    // has just left the view. Removing it makes the former upper tile the front, which is the one
    // drawn below. The size test keeps the last tile in the queue.
    if (!bFixedTexture && bTwoTilesBefore && !bTwoTiles && dqTiles.size() > 1) {
        dqTiles.pop_front();
    }

    // One texel per pixel: at a sideways scroll of 60 the view covers columns 60 to 420 of the
    // tile.
    const float fU0 = X / (float)BG_TILE_SIZE;
    const float fU1 = (X + LAYER_WIDTH) / (float)BG_TILE_SIZE;
    CDrawCommand draw;
    draw.nSortKey = nKey;
    if (!bTwoTiles) {
        QueueTexture(pList, nKey, (LONG)GetFrontTexture());
        const float fV0 = S / (float)BG_TILE_SIZE;
        const float fV1 = (S + LAYER_HEIGHT) / (float)BG_TILE_SIZE;
        draw.nPrimType = D3DPT_TRIANGLESTRIP;
        draw.vecVertices = {MakeVertex(style, LAYER_LEFT, LAYER_TOP, fU0, fV0),
                            MakeVertex(style, LAYER_RIGHT, LAYER_TOP, fU1, fV0),
                            MakeVertex(style, LAYER_LEFT, LAYER_BOTTOM, fU0, fV1),
                            MakeVertex(style, LAYER_RIGHT, LAYER_BOTTOM, fU1, fV1)};
        pList->Add(draw);
    } else {
        // At scroll 100 the seam is at 411.5: the upper part shows rows 100 to 512 in 412 pixels,
        // and the lower part rows 0 to 68 in the other 68.
        const float fBoundary = 511.5f - (float)iS;
        draw.nPrimType = D3DPT_TRIANGLELIST;
        QueueTexture(pList, nKey, (LONG)GetUpperTexture());
        AddRect(draw.vecVertices, style, LAYER_TOP, fBoundary, fU0, fU1, S / (float)BG_TILE_SIZE, 1.0f);
        pList->Add(draw);

        draw.vecVertices.clear();
        // Shares its key with the commands before it, so only the order of adding ties each
        // texture to its draw.
        QueueTexture(pList, nKey, (LONG)GetFrontTexture());
        // S - 32 is S + 480 - 512, the bottom row of the view counted from the top of the lower
        // tile.
        AddRect(draw.vecVertices, style, fBoundary, LAYER_BOTTOM, fU0, fU1, 0.0f, (S - 32.0f) / (float)BG_TILE_SIZE);
        pList->Add(draw);
    }

    QueueTexture(pList, nKey, -1);
}
