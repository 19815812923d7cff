/*
 * Creates the Direct3D object for the backend held in one global. The choice is consulted at
 * creation, so switching later does not convert an existing object.
 */
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_gl.h"
#include "platform/d3d9/d3d9_recording_d3d.h"

namespace {

D3D9_BACKEND g_eBackend = D3D9_BACKEND_OPENGL;

} // namespace

D3D9_BACKEND D3D9_SetBackend(D3D9_BACKEND eBackend)
{
    D3D9_BACKEND ePrevious = g_eBackend;
    g_eBackend = eBackend;
    return ePrevious;
}

D3D9_BACKEND D3D9_GetBackend() { return g_eBackend; }

IDirect3D9* Direct3DCreate9(UINT SDKVersion)
{
    if (SDKVersion != D3D_SDK_VERSION) {
        return nullptr;
    }
    if (g_eBackend == D3D9_BACKEND_RECORDING) {
        return CD3D9Recording::Create();
    }
    // Any choice other than recording ends up here.
    return CD3D9GL::Create();
}
