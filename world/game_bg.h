// One of a stage's four background layers: a column of 512 x 512 tiles scrolled down
// through the 360 x 480 play-field view, from a queue of tiles or one fixed texture.
#pragma once

#include <deque>

#include "platform/win32/win32_types.h"

class CGameWorld;
class CTaskList;
class CStateBlockCommand;
class CCommandList;

#define BG_TILE_SIZE 512
// The font's slot, which is what an empty tile queue draws.
#define BG_EMPTY_TEXTURE 255

class CGameBG {
public:
    CGameBG();
    ~CGameBG();

    void Show() { bVisible = 1; }
    void Hide() { bVisible = 0; }
    void Scroll();
    void SetScrollSpeed(float fNewSpeed) { fSpeed = fNewSpeed; }
    float GetScrollSpeed() const { return fSpeed; }
    void SetFixedTexture(DWORD nSlot) { nFixedTexture = nSlot; }
    void SetUseFixedTexture(BYTE bFlag) { bFixedTexture = bFlag; }
    void SetDrawOrder(DWORD nNewOrder) { nOrder = nNewOrder; }
    void SetBlend(DWORD nMode, BYTE nNewAlpha)
    {
        nBlendMode = nMode;
        nAlpha = nNewAlpha;
    }
    void SetColor(DWORD nNewColor, DWORD nNewSpecular)
    {
        nColor = nNewColor;
        nSpecular = nNewSpecular;
    }
    void PushTile(DWORD nSlot) { dqTiles.push_back(nSlot); }
    // The last drawn frame was the first to show one tile after frames that showed two.
    bool HasTileChanged() const { return bTwoTilesBefore && !bTwoTiles; }
    void Draw(CGameWorld* pWorld, CTaskList* pTasks);

    float fScroll;
    BYTE bVisible;
    float fSpeed;
    DWORD nFixedTexture;
    DWORD nOrder;
    DWORD nBlendMode;
    BYTE nAlpha;
    DWORD nColor;
    DWORD nSpecular;
    BYTE bFixedTexture;
    std::deque<DWORD> dqTiles;
    BYTE bTwoTilesBefore;
    BYTE bTwoTiles;

private:
    DWORD GetFrontTexture() const;
    DWORD GetUpperTexture() const;
};

// The texture-stage and sampler states that the layers and captions share: stage 0
// combines the vertex colour and the texture with nStage0Op, stage 1 adds the specular
// colour, stage 2 is off; point sampling on samplers 0 to 2.
void AddStageSamplerStates(CStateBlockCommand* pBlock, DWORD nStage0Op);
// The fixed-function pipeline with the game's screen vertex, at the given key.
void QueueScreenVertexFormat(CCommandList* pList, DWORD nSortKey);
