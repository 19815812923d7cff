// The recording backend: a device that draws nothing, keeps every call and the full
// state at each draw, and answers reads as Direct3D 9 does after creation. Tests and
// the headless harness select it with D3D9_SetBackend(D3D9_BACKEND_RECORDING).
#pragma once

#include <cstring>
#include <vector>

#include "platform/d3d9/d3d9_device_base.h"

enum D3D9_CALL {
    D3D9_CALL_GETDEVICECAPS,
    D3D9_CALL_SHOWCURSOR,
    D3D9_CALL_CREATETEXTURE,
    D3D9_CALL_BEGINSCENE,
    D3D9_CALL_ENDSCENE,
    D3D9_CALL_CLEAR,
    D3D9_CALL_PRESENT,
    D3D9_CALL_SETRENDERSTATE,
    D3D9_CALL_SETTEXTURESTAGESTATE,
    D3D9_CALL_SETSAMPLERSTATE,
    D3D9_CALL_SETTEXTURE,
    D3D9_CALL_SETVERTEXSHADER,
    D3D9_CALL_SETFVF,
    D3D9_CALL_DRAWPRIMITIVEUP,
    D3D9_CALL_DRAWINDEXEDPRIMITIVEUP,
    D3D9_CALL_COUNT
};

// One call, with its arguments in the interface's order: SetRenderState {state, value},
// SetTextureStageState and SetSamplerState {stage, type, value}, SetTexture {stage} and
// pObject, SetVertexShader pObject, SetFVF {fvf}, Clear {count, flags, colour} with fZ,
// ShowCursor {show}, draws {type, primitive count} and nDraw. Reads (Get*) are only counted.
struct D3D9Call {
    D3D9_CALL eCall;
    DWORD anArg[3];
    const void* pObject;
    float fZ;
    HRESULT hr;
    int nDraw;
};

// A draw that reached the device, with the vertices and indices it could read copied.
struct D3D9Draw {
    BOOL bIndexed;
    D3DPRIMITIVETYPE ePrimitiveType;
    UINT nPrimitiveCount;
    UINT nMinVertexIndex;
    UINT nNumVertices;
    UINT nStride;
    std::vector<BYTE> vecVertexData;
    std::vector<WORD> vecIndices;
    D3D9DeviceState state;

    UINT GetVertexCount() const { return nStride ? (UINT)(vecVertexData.size() / nStride) : 0; }
    // Reads vertex i as T (T no larger than the stride).
    template <class T>
    T GetVertex(UINT i) const
    {
        T v;
        static_assert(sizeof(T) >= 4);
        std::memcpy(&v, &vecVertexData.at((size_t)i * nStride), sizeof(T) < nStride ? sizeof(T) : nStride);
        return v;
    }
};

struct D3D9CreateDeviceRecord {
    UINT nAdapter;
    D3DDEVTYPE eDeviceType;
    HWND hFocusWindow;
    DWORD nBehaviorFlags;
    D3DPRESENT_PARAMETERS pp;
    HRESULT hr;
};

class CD3D9RecordingDevice : public CD3D9DeviceBase {
public:
    explicit CD3D9RecordingDevice(const D3DCAPS9& caps);

    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    BOOL ShowCursor(BOOL bShow) override;
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture, void** pSharedHandle) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override;
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                   UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                   const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;

    // The log, for tests.
    const std::vector<D3D9Call>& GetCalls() const { return vecCalls; }
    const std::vector<D3D9Draw>& GetDraws() const { return vecDraws; }
    UINT CountCalls(D3D9_CALL eCall) const;
    void ClearLog();
    // How CreateDevice made this device (zeroed for a device made directly).
    D3D9CreateDeviceRecord creation;

    // Every later call of this kind returns hr and changes nothing; 0 ends it.
    void SetCallResult(D3D9_CALL eCall, HRESULT hr);
    // Long headless runs can stop keeping calls and draws; the state machine still runs.
    void SetLogEnabled(bool bEnabled) { bLogEnabled = bEnabled; }

protected:
    ~CD3D9RecordingDevice() override;

private:
    HRESULT Record(D3D9_CALL eCall, DWORD a0, DWORD a1, DWORD a2, const void* pObject, HRESULT hr);
    HRESULT RecordDraw(D3D9Draw&& draw, D3D9_CALL eCall);

    HRESULT ahrForced[D3D9_CALL_COUNT];
    std::vector<D3D9Call> vecCalls;
    std::vector<D3D9Draw> vecDraws;
    bool bLogEnabled;
};

// What the recording backend's IDirect3D9 reports and how it fails.
struct D3D9RecordingOptions {
    D3DCAPS9 caps;
    D3DDISPLAYMODE displayMode;
    BOOL bFailDirect3DCreate;
    // The next this many CreateDevice calls fail with D3DERR_NOTAVAILABLE.
    UINT nFailCreateDevice;
};

D3D9RecordingOptions& D3D9Recording_GetOptions();
// Options back to their defaults (caps as above, a 1920x1080 X8R8G8B8 60 Hz desktop)
// and the CreateDevice log emptied.
void D3D9Recording_Reset();
// Every CreateDevice attempt on the recording backend, failed ones included.
const std::vector<D3D9CreateDeviceRecord>& D3D9Recording_GetCreateDeviceLog();
// The most recently created recording device that is still alive, or NULL.
CD3D9RecordingDevice* D3D9Recording_GetDevice();
