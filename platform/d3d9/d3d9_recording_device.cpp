/*
 * Implements a device that draws nothing and instead logs calls with their arguments and results.
 * Most methods follow one path: a result forced through SetCallResult is taken if there is one,
 * otherwise the base class or a validator does the real work, and Record appends the outcome.
 * Draws that pass also store a D3D9Draw holding their geometry and a copy of the device state,
 * linked from the call entry by index. Turning bLogEnabled off stops the logging but not the state
 * changes or the results.
 */
#include "platform/d3d9/d3d9_internal.h"
#include "platform/d3d9/d3d9_recording.h"
#include "platform/d3d9/d3d9_texture.h"

namespace {

// The device constructed last. It is a plain pointer that holds no reference.
CD3D9RecordingDevice* g_pLastDevice = nullptr;

} // namespace

CD3D9RecordingDevice* D3D9Recording_GetDevice() { return g_pLastDevice; }

// Value-initialising ahrForced fills it with 0, which is D3D_OK, and the methods read that as
// "nothing forced".
CD3D9RecordingDevice::CD3D9RecordingDevice(const D3DCAPS9& caps)
    : CD3D9DeviceBase(caps), creation(), ahrForced(), bLogEnabled(true)
{
    g_pLastDevice = this;
}

CD3D9RecordingDevice::~CD3D9RecordingDevice()
{
    // Only the latest device clears the pointer. If A and then B are built, destroying A leaves B
    // reachable, while destroying B leaves null even if A still lives.
    if (g_pLastDevice == this) {
        g_pLastDevice = nullptr;
    }
}

UINT CD3D9RecordingDevice::CountCalls(D3D9_CALL eCall) const
{
    UINT n = 0;
    for (const D3D9Call& call : vecCalls) {
        // The comparison adds 1 for a match and 0 otherwise.
        n += call.eCall == eCall;
    }
    return n;
}

void CD3D9RecordingDevice::ClearLog()
{
    // Calls and draws are emptied together because nDraw in a call entry is an index into
    // vecDraws. Forced results and device state are left as they are.
    vecCalls.clear();
    vecDraws.clear();
    nReads = 0;
}

void CD3D9RecordingDevice::SetCallResult(D3D9_CALL eCall, HRESULT hr)
{
    // Numbers outside the array are ignored. A forced result stays in force for later calls until
    // it is set back to D3D_OK.
    if (eCall >= 0 && eCall < D3D9_CALL_COUNT) {
        ahrForced[eCall] = hr;
    }
}

// Hands hr back unchanged so that a method can log and return in one statement. The 0.0f and -1
// are fillers that Clear and RecordDraw overwrite in the newest entry; an nDraw of -1 therefore
// means that no draw was stored.
HRESULT CD3D9RecordingDevice::Record(D3D9_CALL eCall, DWORD a0, DWORD a1, DWORD a2, const void* pObject, HRESULT hr)
{
    if (bLogEnabled) {
        vecCalls.push_back(D3D9Call{eCall, {a0, a1, a2}, pObject, 0.0f, hr, -1});
    }
    return hr;
}

HRESULT CD3D9RecordingDevice::GetDeviceCaps(D3DCAPS9* pCaps)
{
    return Record(D3D9_CALL_GETDEVICECAPS, 0, 0, 0, nullptr, CD3D9DeviceBase::GetDeviceCaps(pCaps));
}

BOOL CD3D9RecordingDevice::ShowCursor(BOOL bShow)
{
    // The base call returns a BOOL rather than an HRESULT, so it is kept aside for the caller
    // while the entry is logged as D3D_OK.
    BOOL bWas = CD3D9DeviceBase::ShowCursor(bShow);
    Record(D3D9_CALL_SHOWCURSOR, (DWORD)bShow, 0, 0, nullptr, D3D_OK);
    return bWas;
}

HRESULT CD3D9RecordingDevice::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, IDirect3DTexture9** ppTexture, void** pSharedHandle)
{
    (void)Usage;
    (void)pSharedHandle;
    HRESULT hr = ahrForced[D3D9_CALL_CREATETEXTURE];
    if (!ppTexture) {
        // A null ppTexture overrides even a forced result, as there is nowhere to store a texture.
        hr = D3DERR_INVALIDCALL;
    } else if (hr == D3D_OK) {
        *ppTexture = nullptr;
        // Size and format are checked before the texture is built. It gets no host, so its
        // destructor has nobody to notify.
        hr = CheckCreateTexture(Width, Height, Levels, Format);
        if (SUCCEEDED(hr)) {
            *ppTexture = new CD3D9Texture(Width, Height, Pool, nullptr);
        }
    }
    return Record(D3D9_CALL_CREATETEXTURE, Width, Height, (DWORD)Format, ppTexture ? *ppTexture : nullptr, hr);
}

HRESULT CD3D9RecordingDevice::BeginScene()
{
    HRESULT hr = ahrForced[D3D9_CALL_BEGINSCENE];
    // A forced result replaces the base call altogether, so the base class does not see the call
    // and its state stays as it was. The setters below work the same way.
    if (hr == D3D_OK) {
        hr = CD3D9DeviceBase::BeginScene();
    }
    return Record(D3D9_CALL_BEGINSCENE, 0, 0, 0, nullptr, hr);
}

HRESULT CD3D9RecordingDevice::EndScene()
{
    HRESULT hr = ahrForced[D3D9_CALL_ENDSCENE];
    if (hr == D3D_OK) {
        hr = CD3D9DeviceBase::EndScene();
    }
    return Record(D3D9_CALL_ENDSCENE, 0, 0, 0, nullptr, hr);
}

HRESULT CD3D9RecordingDevice::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                                    DWORD Stencil)
{
    (void)Stencil;
    HRESULT hr = ahrForced[D3D9_CALL_CLEAR];
    if (hr == D3D_OK) {
        hr = CheckClear(Count, pRects, Flags, Z);
    }
    Record(D3D9_CALL_CLEAR, Count, Flags, Color, nullptr, hr);
    // back() is this call's entry only while logging is on; otherwise the vector may be empty or
    // end with an older call.
    if (bLogEnabled) {
        vecCalls.back().fZ = Z;
    }
    return hr;
}

HRESULT CD3D9RecordingDevice::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                                      const RGNDATA* pDirtyRegion)
{
    (void)pSourceRect;
    (void)pDestRect;
    (void)hDestWindowOverride;
    (void)pDirtyRegion;
    HRESULT hr = ahrForced[D3D9_CALL_PRESENT];
    if (hr == D3D_OK) {
        // The staged present result is taken only when nothing is forced, so a forced one does not
        // consume it.
        hr = D3D9_TakePresentResult();
    }
    return Record(D3D9_CALL_PRESENT, 0, 0, 0, nullptr, hr);
}

HRESULT CD3D9RecordingDevice::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    HRESULT hr = ahrForced[D3D9_CALL_SETRENDERSTATE];
    if (hr == D3D_OK) {
        hr = CD3D9DeviceBase::SetRenderState(State, Value);
    }
    return Record(D3D9_CALL_SETRENDERSTATE, (DWORD)State, Value, 0, nullptr, hr);
}

HRESULT CD3D9RecordingDevice::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    HRESULT hr = ahrForced[D3D9_CALL_SETTEXTURESTAGESTATE];
    if (hr == D3D_OK) {
        hr = CD3D9DeviceBase::SetTextureStageState(Stage, Type, Value);
    }
    return Record(D3D9_CALL_SETTEXTURESTAGESTATE, Stage, (DWORD)Type, Value, nullptr, hr);
}

HRESULT CD3D9RecordingDevice::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    HRESULT hr = ahrForced[D3D9_CALL_SETSAMPLERSTATE];
    if (hr == D3D_OK) {
        hr = CD3D9DeviceBase::SetSamplerState(Sampler, Type, Value);
    }
    return Record(D3D9_CALL_SETSAMPLERSTATE, Sampler, (DWORD)Type, Value, nullptr, hr);
}

HRESULT CD3D9RecordingDevice::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    HRESULT hr = ahrForced[D3D9_CALL_SETTEXTURE];
    if (hr == D3D_OK) {
        hr = CD3D9DeviceBase::SetTexture(Stage, pTexture);
    }
    // The pointer is logged even when the call failed, which shows what the caller tried to bind.
    return Record(D3D9_CALL_SETTEXTURE, Stage, 0, 0, pTexture, hr);
}

HRESULT CD3D9RecordingDevice::SetVertexShader(IDirect3DVertexShader9* pShader)
{
    HRESULT hr = ahrForced[D3D9_CALL_SETVERTEXSHADER];
    if (hr == D3D_OK) {
        hr = CD3D9DeviceBase::SetVertexShader(pShader);
    }
    return Record(D3D9_CALL_SETVERTEXSHADER, 0, 0, 0, pShader, hr);
}

HRESULT CD3D9RecordingDevice::SetFVF(DWORD FVF)
{
    HRESULT hr = ahrForced[D3D9_CALL_SETFVF];
    if (hr == D3D_OK) {
        hr = CD3D9DeviceBase::SetFVF(FVF);
    }
    return Record(D3D9_CALL_SETFVF, FVF, 0, 0, nullptr, hr);
}

// Expects a draw that has already passed validation. The call entry must be appended first,
// because the link is then written into the last element of vecCalls.
HRESULT CD3D9RecordingDevice::RecordDraw(D3D9Draw&& draw, D3D9_CALL eCall)
{
    Record(eCall, (DWORD)draw.ePrimitiveType, draw.nPrimitiveCount, 0, nullptr, D3D_OK);
    if (bLogEnabled) {
        // The whole state is copied, so later Set calls do not alter what this draw is seen to
        // have used.
        draw.state = state;
        // The size before the push is the index the draw is about to get: the third stored draw
        // gets 2.
        vecCalls.back().nDraw = (int)vecDraws.size();
        vecDraws.push_back(std::move(draw));
    }
    return D3D_OK;
}

HRESULT CD3D9RecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                              const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    HRESULT hr = ahrForced[D3D9_CALL_DRAWPRIMITIVEUP];
    if (hr == D3D_OK) {
        hr = D3D9_ValidateDrawUP(caps, PrimitiveType, PrimitiveCount, pVertexStreamZeroData, VertexStreamZeroStride);
    }
    // A refused draw leaves a call entry but no D3D9Draw, so the two lists can differ in length.
    if (FAILED(hr)) {
        return Record(D3D9_CALL_DRAWPRIMITIVEUP, (DWORD)PrimitiveType, PrimitiveCount, 0, nullptr, hr);
    }
    D3D9Draw draw{};
    draw.bIndexed = FALSE;
    draw.ePrimitiveType = PrimitiveType;
    draw.nPrimitiveCount = PrimitiveCount;
    draw.nNumVertices = D3D9_GetDrawVertexCount(PrimitiveType, PrimitiveCount);
    draw.nStride = VertexStreamZeroStride;
    // The caller's array need only stay valid during the call, so its bytes are copied. Widening
    // to size_t first keeps the product from wrapping at 32 bits.
    if (bLogEnabled) {
        const BYTE* p = (const BYTE*)pVertexStreamZeroData;
        draw.vecVertexData.assign(p, p + (size_t)draw.nNumVertices * VertexStreamZeroStride);
    }
    return RecordDraw(std::move(draw), D3D9_CALL_DRAWPRIMITIVEUP);
}

HRESULT CD3D9RecordingDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                                     UINT NumVertices, UINT PrimitiveCount, const void* pIndexData,
                                                     D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData,
                                                     UINT VertexStreamZeroStride)
{
    HRESULT hr = ahrForced[D3D9_CALL_DRAWINDEXEDPRIMITIVEUP];
    if (hr == D3D_OK) {
        hr = D3D9_ValidateDrawIndexedUP(caps, PrimitiveType, MinVertexIndex, NumVertices, PrimitiveCount, pIndexData,
                                        IndexDataFormat, pVertexStreamZeroData, VertexStreamZeroStride);
    }
    if (FAILED(hr)) {
        return Record(D3D9_CALL_DRAWINDEXEDPRIMITIVEUP, (DWORD)PrimitiveType, PrimitiveCount, 0, nullptr, hr);
    }
    D3D9Draw draw{};
    draw.bIndexed = TRUE;
    draw.ePrimitiveType = PrimitiveType;
    draw.nPrimitiveCount = PrimitiveCount;
    draw.nMinVertexIndex = MinVertexIndex;
    draw.nNumVertices = NumVertices;
    draw.nStride = VertexStreamZeroStride;
    if (bLogEnabled) {
        // Indices address the array from its start, so everything up to the last
        // reachable vertex is kept.
        const BYTE* p = (const BYTE*)pVertexStreamZeroData;
        // With MinVertexIndex 4, NumVertices 8 and a stride of 20, this keeps 12 * 20 = 240 bytes,
        // not just the 160 of the named range.
        draw.vecVertexData.assign(p, p + (size_t)(MinVertexIndex + NumVertices) * VertexStreamZeroStride);
        const WORD* pIdx = (const WORD*)pIndexData;
        // One index is used per drawn vertex, so a list of two triangles copies six.
        draw.vecIndices.assign(pIdx, pIdx + D3D9_GetDrawVertexCount(PrimitiveType, PrimitiveCount));
    }
    return RecordDraw(std::move(draw), D3D9_CALL_DRAWINDEXEDPRIMITIVEUP);
}
