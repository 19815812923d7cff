// Deferred drawing: a task's Draw builds small commands and queues copies of them on the
// device's command list, which runs them once per drawn frame in ascending sort key.
#pragma once

#include <vector>

#include "framework/screen_vertex.h"
#include "platform/d3d9/d3d9.h"

class CGraphicsDevice;

// Primitives that a draw of nCount vertices (or indices) makes; 0 or less when there are
// too few for one.
LONG GetPrimitiveCount(D3DPRIMITIVETYPE nPrimType, DWORD nCount);

class CRenderCommand {
public:
    CRenderCommand() : nSortKey(0) {}
    virtual ~CRenderCommand() {}
    virtual HRESULT Execute(CGraphicsDevice* pDevice) = 0;
    // A heap copy of the same class, key and contents.
    virtual CRenderCommand* Clone() const = 0;

    DWORD nSortKey;
};

class CSetVertexShaderCommand : public CRenderCommand {
public:
    CSetVertexShaderCommand() : pShader(nullptr) {}
    HRESULT Execute(CGraphicsDevice* pDevice) override;
    CRenderCommand* Clone() const override { return new CSetVertexShaderCommand(*this); }

    // NULL selects the fixed-function pipeline.
    IDirect3DVertexShader9* pShader;
};

class CSetFvfCommand : public CRenderCommand {
public:
    CSetFvfCommand() : nFVF(0) {}
    HRESULT Execute(CGraphicsDevice* pDevice) override;
    CRenderCommand* Clone() const override { return new CSetFvfCommand(*this); }

    DWORD nFVF;
};

struct TextureBinding {
    DWORD nStage;
    LONG nSlot; // -1 unbinds
};

class CTextureListCommand : public CRenderCommand {
public:
    // Stops at the first failing binding and returns its result.
    HRESULT Execute(CGraphicsDevice* pDevice) override;
    CRenderCommand* Clone() const override { return new CTextureListCommand(*this); }

    std::vector<TextureBinding> vecTextures;
};

struct RenderStateValue {
    DWORD nState;
    DWORD nValue;
};

struct SamplerStateValue {
    DWORD nSampler;
    DWORD nType;
    DWORD nValue;
};

struct StageStateValue {
    DWORD nStage;
    DWORD nType;
    DWORD nValue;
};

class CStateBlockCommand : public CRenderCommand {
public:
    // Through the state cache: render states, then stage states, then sampler states;
    // stops at the first failure and returns it.
    HRESULT Execute(CGraphicsDevice* pDevice) override;
    CRenderCommand* Clone() const override { return new CStateBlockCommand(*this); }

    std::vector<RenderStateValue> vecRenderStates;
    std::vector<SamplerStateValue> vecSamplerStates;
    std::vector<StageStateValue> vecStageStates;
};

class CDrawCommand : public CRenderCommand {
public:
    CDrawCommand() : nPrimType(D3DPT_TRIANGLELIST) {}
    // A draw too short for one primitive is skipped.
    HRESULT Execute(CGraphicsDevice* pDevice) override;
    CRenderCommand* Clone() const override { return new CDrawCommand(*this); }

    static LONG GetPrimitiveCount(D3DPRIMITIVETYPE nType, DWORD nCount) { return ::GetPrimitiveCount(nType, nCount); }

    std::vector<ScreenVertex> vecVertices;
    D3DPRIMITIVETYPE nPrimType;
};

class CIndexedDrawCommand : public CRenderCommand {
public:
    CIndexedDrawCommand() : nPrimType(D3DPT_TRIANGLELIST) {}
    // Skipped when too short for one primitive; refused when an index that the draw reads
    // lies past the vertices, or when the device was never created.
    HRESULT Execute(CGraphicsDevice* pDevice) override;
    CRenderCommand* Clone() const override { return new CIndexedDrawCommand(*this); }

    std::vector<ScreenVertex> vecVertices;
    std::vector<WORD> vecIndices;
    D3DPRIMITIVETYPE nPrimType;
};
