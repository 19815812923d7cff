// The batching draw passes of the typed lists. Each walks its list in order, merges
// consecutive quads into one indexed triangle list and queues it as one draw for as long
// as nothing forces a new one; the sort keys place the passes in the frame.
#include <cstddef>
#include <utility>

#include "framework/command_list.h"
#include "framework/framework.h"
#include "framework/graphics_device.h"
#include "framework/render_command.h"
#include "framework/task.h"
#include "world/entity_handlers.h"
#include "world/game_world.h"
#include "world/sprite_states.h"

namespace {

// Texture slots of the passes that draw every quad from one texture.
const LONG TEXTURE_PLAYER_SHOT = 33;
const LONG TEXTURE_ENEMY_BULLET = 48;

// Sort keys, in the order the command list runs them.
const DWORD KEY_ENEMY_BULLET = 0x1000005;
const DWORD KEY_ENEMY_OPAQUE = 0x1000008;
const DWORD KEY_ITEM = 0x1000009;
const DWORD KEY_PLAYER_SHOT = 0x100000b;
const DWORD KEY_ENEMY_SHADOW = 0x40000f0;
const DWORD KEY_PLAYER_BOMB = 0x40000f2;
const DWORD KEY_ENEMY_BLENDED = 0x40000f7;
const DWORD KEY_PARTICLE = 0x40000f9;

// The passes' labels for the render commands' debug-name hook, which does nothing.
const char* const LABEL_PLAYER_SHOT = "EH_PB";
const char* const LABEL_PLAYER_BOMB = "EH_PBomb";
const char* const LABEL_ENEMY = "EH_E";
const char* const LABEL_ENEMY_SHADOW = "EH_E Shadow";
const char* const LABEL_ENEMY_BULLET = "EH_EB";
const char* const LABEL_ITEM = "EH_I";
const char* const LABEL_PARTICLE = "EPH";

// What differs between the passes' opening state blocks.
struct OpeningBlock {
    const char* pszLabel;
    DWORD nKey;
    DWORD bAlphaBlend;
    DWORD nAlphaRef;
    DWORD bZWrite;
    DWORD nStage0ColorOp;
};

const OpeningBlock OPEN_PLAYER_SHOT = {LABEL_PLAYER_SHOT, KEY_PLAYER_SHOT, FALSE, 128, TRUE, D3DTOP_MODULATE};
const OpeningBlock OPEN_PLAYER_BOMB = {LABEL_PLAYER_BOMB, KEY_PLAYER_BOMB, TRUE, 8, FALSE, D3DTOP_MODULATE};
const OpeningBlock OPEN_ENEMY = {LABEL_ENEMY, KEY_ENEMY_OPAQUE, FALSE, 8, TRUE, D3DTOP_MODULATE};
// Shadows take the vertex colour alone, the texture only for its alpha.
const OpeningBlock OPEN_ENEMY_SHADOW = {LABEL_ENEMY_SHADOW, KEY_ENEMY_SHADOW, TRUE, 8, FALSE, D3DTOP_SELECTARG1};
const OpeningBlock OPEN_ENEMY_BULLET = {LABEL_ENEMY_BULLET, KEY_ENEMY_BULLET, FALSE, 8, TRUE, D3DTOP_MODULATE};
const OpeningBlock OPEN_PARTICLE = {LABEL_PARTICLE, KEY_PARTICLE, TRUE, 8, FALSE, D3DTOP_MODULATE};

// Shadow: black at alpha 96, offset up and right, just behind anything nearer.
const DWORD SHADOW_OPAQUE_COLOR = 0x60000000;
const DWORD SHADOW_ALPHA = 96;
const DWORD NO_SPECULAR = 0xFF000000;
const float SHADOW_OFFSET_AIR = 32.0f;
const float SHADOW_OFFSET_GROUND = 8.0f;
const float SHADOW_Z = 15.0f / 1024.0f;

CGraphicsDevice* GetGraphics(CTaskList* pTaskList)
{
    CFramework* pFramework = pTaskList != nullptr ? pTaskList->pFramework : nullptr;
    return pFramework != nullptr ? pFramework->pGraphics : nullptr;
}

void QueueOpeningBlock(CCommandList* pCommands, const OpeningBlock& block)
{
    CStateBlockCommand command;
    command.nSortKey = block.nKey;
    SetSpriteRenderStates(&command, block.bAlphaBlend, D3DBLEND_INVSRCALPHA, block.nAlphaRef, block.bZWrite);
    // Stage 1 adds each vertex's specular colour: the hit flash.
    SetSpriteStageStates(&command, block.nStage0ColorOp, 3);
    pCommands->Add(command);
}

void QueueTexture(CCommandList* pCommands, CTextureListCommand* pTextures, LONG nSlot, DWORD nKey)
{
    pTextures->vecTextures.clear();
    pTextures->vecTextures.push_back({0, nSlot});
    pTextures->nSortKey = nKey;
    pCommands->Add(*pTextures);
}

// One pass's growing triangle list and the device limits it splits at. The list's
// buffers are the pass's own and are emptied, not freed, between batches.
class CQuadBatch {
public:
    CQuadBatch(CGraphicsDevice* pGraphics, CIndexedDrawCommand* pScratch)
        : pCommands(pGraphics->GetCommandList()), draw(*pScratch), nQuads(0), bHandOver(false)
    {
        const D3DCAPS9& caps = pGraphics->GetCaps();
        nMaxQuads = caps.MaxVertexIndex / 6;
        nMaxPrimitives = caps.MaxPrimitiveCount;
        draw.nPrimType = D3DPT_TRIANGLELIST;
        Empty();
    }

    void Reserve(size_t nElements)
    {
        draw.vecVertices.reserve(nElements * 4);
        draw.vecIndices.reserve(nElements * 6);
    }

    // 2n primitives for n quads; 64 bits so that no count wraps the test.
    bool IsFull() const { return nQuads >= nMaxQuads || 2 * (uint64_t)nQuads >= nMaxPrimitives; }
    DWORD GetCount() const { return nQuads; }

    // The next draw is the pass's last: the list takes over the buffers instead of a copy.
    void HandOverNext() { bHandOver = true; }

    void Append(const ScreenVertex* aVertex)
    {
        WORD nBase = (WORD)(4 * nQuads);
        draw.vecVertices.insert(draw.vecVertices.end(), aVertex, aVertex + 4);
        const WORD anIndex[6] = {
            nBase, (WORD)(nBase + 1), (WORD)(nBase + 2), (WORD)(nBase + 2), (WORD)(nBase + 1), (WORD)(nBase + 3)};
        draw.vecIndices.insert(draw.vecIndices.end(), anIndex, anIndex + 6);
        ++nQuads;
    }

    void QueueDraw(DWORD nKey)
    {
        draw.nSortKey = nKey;
        if (bHandOver) {
            pCommands->Add(std::move(draw));
        } else {
            pCommands->Add(draw);
        }
        Empty();
    }

    void Empty()
    {
        draw.vecVertices.clear();
        draw.vecIndices.clear();
        nQuads = 0;
    }

    CCommandList* pCommands;
    CIndexedDrawCommand& draw;
    CTextureListCommand textures;
    CStateBlockCommand blend;

private:
    DWORD nQuads;
    DWORD nMaxQuads;
    DWORD nMaxPrimitives;
    bool bHandOver;
};

// The passes drawn from one texture: append first, split afterwards.
template <class T, class FillFn>
void DrawFixedTexturePass(const std::deque<T*>& deqElements, CGraphicsDevice* pGraphics, const OpeningBlock* pOpening,
                          LONG nTexture, DWORD nKey, FillFn fill)
{
    CCommandList* pCommands = pGraphics->GetCommandList();
    if (pOpening != nullptr) {
        QueueOpeningBlock(pCommands, *pOpening);
    }
    // Mostly one batch of the whole list, whose buffers the command list takes over; so
    // they are sized for the list each frame rather than kept.
    CIndexedDrawCommand draw;
    CQuadBatch batch(pGraphics, &draw);
    batch.Reserve(deqElements.size());
    QueueTexture(pCommands, &batch.textures, nTexture, nKey);
    EntityQuad quad = {};
    for (T* pElement : deqElements) {
        fill(pElement, &quad);
        batch.Append(quad.aVertex);
        if (batch.IsFull()) {
            batch.QueueDraw(nKey);
        }
    }
    if (batch.GetCount() >= 1) {
        batch.HandOverNext();
        batch.QueueDraw(nKey);
    }
}

// The passes whose quads choose their texture (and, unless bTextureOnly, their blend):
// the split is tested before appending; a batch whose texture or blend is still -1 is
// dropped. emit queues a finished batch; adjust changes a quad after the test. Their
// many small batches are copied from pScratch, which the pass keeps across frames so
// that its capacity is not made again every frame.
template <class T, class FillFn, class EmitFn, class AdjustFn>
void DrawVariablePass(const std::deque<T*>& deqElements, CGraphicsDevice* pGraphics, CIndexedDrawCommand* pScratch,
                      const OpeningBlock& opening, bool bTextureOnly, FillFn fill, EmitFn emit, AdjustFn adjust)
{
    QueueOpeningBlock(pGraphics->GetCommandList(), opening);
    CQuadBatch batch(pGraphics, pScratch);
    LONG nTexture = -1;
    LONG nBlend = -1;
    auto IsDrawable = [&]() { return batch.GetCount() >= 1 && nTexture != -1 && (bTextureOnly || nBlend != -1); };
    EntityQuad quad = {};
    for (T* pElement : deqElements) {
        quad.nTexture = -1;
        if (!bTextureOnly) {
            quad.nBlend = -1;
        }
        fill(pElement, &quad);
        bool bChanged = quad.nTexture != nTexture || (!bTextureOnly && quad.nBlend != nBlend);
        if (batch.IsFull() || bChanged) {
            if (IsDrawable()) {
                emit(&batch, nTexture, nBlend);
            }
            batch.Empty();
            nTexture = quad.nTexture;
            nBlend = quad.nBlend;
        }
        adjust(pElement, &quad);
        batch.Append(quad.aVertex);
    }
    if (IsDrawable()) {
        emit(&batch, nTexture, nBlend);
    }
}

// Opaque enemies draw among the opaque passes, blended ones after shadows and bomb.
DWORD QueueBlendStates(CQuadBatch* pBatch, LONG nBlend, DWORD nFixedKey)
{
    bool bOpaque = nBlend == BLEND_OPAQUE;
    DWORD nKey = nFixedKey != 0 ? nFixedKey : (bOpaque ? KEY_ENEMY_OPAQUE : KEY_ENEMY_BLENDED);
    pBatch->blend.nSortKey = nKey;
    pBatch->blend.vecRenderStates = {
        {D3DRS_ALPHABLENDENABLE, bOpaque ? (DWORD)FALSE : (DWORD)TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, nBlend == BLEND_ADD ? (DWORD)D3DBLEND_ONE : (DWORD)D3DBLEND_INVSRCALPHA},
    };
    pBatch->pCommands->Add(pBatch->blend);
    return nKey;
}

void EmitBlendedBatch(CQuadBatch* pBatch, LONG nTexture, LONG nBlend, DWORD nFixedKey)
{
    DWORD nKey = QueueBlendStates(pBatch, nBlend, nFixedKey);
    QueueTexture(pBatch->pCommands, &pBatch->textures, nTexture, nKey);
    pBatch->QueueDraw(nKey);
}

void EmitTextureBatch(CQuadBatch* pBatch, LONG nTexture, DWORD nKey)
{
    QueueTexture(pBatch->pCommands, &pBatch->textures, nTexture, nKey);
    pBatch->QueueDraw(nKey);
}

void MakeShadow(const CGameEntity* pEntity, EntityQuad* pQuad)
{
    DWORD nDiffuse = pQuad->aVertex[0].nDiffuse;
    DWORD nAlpha = nDiffuse >> 24;
    DWORD nShadow = nAlpha == 255 ? SHADOW_OPAQUE_COLOR : (nAlpha * SHADOW_ALPHA / 255) << 24 | (nDiffuse & 0xFFFFFF);
    float fOffset = pEntity->IsGround() ? SHADOW_OFFSET_GROUND : SHADOW_OFFSET_AIR;
    for (ScreenVertex& vertex : pQuad->aVertex) {
        vertex.nDiffuse = nShadow;
        vertex.nSpecular = NO_SPECULAR;
        vertex.fX += fOffset;
        vertex.fY -= fOffset;
        vertex.fZ = SHADOW_Z;
    }
}

template <class T>
void NoAdjust(T*, EntityQuad*)
{
}

} // namespace

void CEntityHandlerPlayerBullet::Draw(CGameWorld* pWorld, CTaskList* pTaskList)
{
    CGraphicsDevice* pGraphics = GetGraphics(pTaskList);
    if (pGraphics == nullptr) {
        return;
    }
    DrawFixedTexturePass(deqElements, pGraphics, &OPEN_PLAYER_SHOT, TEXTURE_PLAYER_SHOT, KEY_PLAYER_SHOT,
                         [pWorld](CGameEntityPlayerBullet* p, EntityQuad* pQuad) { p->Draw(pWorld, pQuad); });
}

void CEntityHandlerPlayerBomb::Draw(CGameWorld* pWorld, CTaskList* pTaskList)
{
    CGraphicsDevice* pGraphics = GetGraphics(pTaskList);
    if (pGraphics == nullptr) {
        return;
    }
    static CIndexedDrawCommand s_scratch;
    DrawVariablePass(
        deqElements, pGraphics, &s_scratch, OPEN_PLAYER_BOMB, true,
        [pWorld](CGameEntityPlayerWeapon* p, EntityQuad* pQuad) { p->Draw(pWorld, pQuad); },
        [](CQuadBatch* pBatch, LONG nTexture, LONG) { EmitTextureBatch(pBatch, nTexture, KEY_PLAYER_BOMB); },
        NoAdjust<CGameEntityPlayerWeapon>);
}

void CEntityHandlerEnemy::Draw(CGameWorld* pWorld, CTaskList* pTaskList)
{
    CGraphicsDevice* pGraphics = GetGraphics(pTaskList);
    if (pGraphics == nullptr) {
        return;
    }
    static CIndexedDrawCommand s_scratch;
    DrawVariablePass(
        deqElements, pGraphics, &s_scratch, OPEN_ENEMY, false,
        [pWorld](CGameEntity* p, EntityQuad* pQuad) { p->Draw(pWorld, pQuad); },
        [](CQuadBatch* pBatch, LONG nTexture, LONG nBlend) { EmitBlendedBatch(pBatch, nTexture, nBlend, 0); },
        NoAdjust<CGameEntity>);
}

void CEntityHandlerEnemy::DrawShadow(CGameWorld* pWorld, CTaskList* pTaskList)
{
    CGraphicsDevice* pGraphics = GetGraphics(pTaskList);
    if (pGraphics == nullptr) {
        return;
    }
    static CIndexedDrawCommand s_scratch;
    DrawVariablePass(
        deqElements, pGraphics, &s_scratch, OPEN_ENEMY_SHADOW, false,
        [pWorld](CGameEntity* p, EntityQuad* pQuad) { p->Draw(pWorld, pQuad); },
        [](CQuadBatch* pBatch, LONG nTexture, LONG) { EmitTextureBatch(pBatch, nTexture, KEY_ENEMY_SHADOW); },
        MakeShadow);
}

void CEntityHandlerEnemyBullet::Draw(CGameWorld* pWorld, CTaskList* pTaskList)
{
    CGraphicsDevice* pGraphics = GetGraphics(pTaskList);
    if (pGraphics == nullptr) {
        return;
    }
    DrawFixedTexturePass(deqElements, pGraphics, &OPEN_ENEMY_BULLET, TEXTURE_ENEMY_BULLET, KEY_ENEMY_BULLET,
                         [pWorld](CGameEntityEnemyBullet* p, EntityQuad* pQuad) { p->Draw(pWorld, pQuad->aVertex); });
}

// No state block of its own: it draws with the enemy pass's opaque states, whose key
// directly precedes its own.
void CEntityHandlerItem::Draw(CGameWorld* pWorld, CTaskList* pTaskList)
{
    CGraphicsDevice* pGraphics = GetGraphics(pTaskList);
    if (pGraphics == nullptr) {
        return;
    }
    DrawFixedTexturePass(deqElements, pGraphics, nullptr, TEXTURE_PLAYER_SHOT, KEY_ITEM,
                         [pWorld](CGameEntityItem* p, EntityQuad* pQuad) { p->Draw(pWorld, pQuad); });
}

void CEntityHandlerEffectParticle::Draw(CGameWorld* pWorld, CTaskList* pTaskList)
{
    CGraphicsDevice* pGraphics = GetGraphics(pTaskList);
    if (pGraphics == nullptr) {
        return;
    }
    static CIndexedDrawCommand s_scratch;
    DrawVariablePass(
        deqElements, pGraphics, &s_scratch, OPEN_PARTICLE, false,
        [pWorld](CEffectParticle* p, EntityQuad* pQuad) { p->Draw(pWorld, pQuad); },
        [](CQuadBatch* pBatch, LONG nTexture, LONG nBlend) {
            EmitBlendedBatch(pBatch, nTexture, nBlend, KEY_PARTICLE);
        },
        NoAdjust<CEffectParticle>);
}
