// Access to the OpenGL device's back buffer, for pixel tests and benchmarks.
#pragma once

#include <vector>

#include "platform/d3d9/d3d9.h"

// The back buffer as 0xAARRGGBB, top row first; false for a device of another backend.
bool D3D9_ReadBackBuffer(IDirect3DDevice9* pDevice, std::vector<DWORD>* pPixels, UINT* pnWidth, UINT* pnHeight);
// What Present shows in the window: the back buffer flipped into place, scaled with its
// aspect kept; top row first, at the window's drawable size. false on other backends.
bool D3D9_ReadWindowImage(IDirect3DDevice9* pDevice, std::vector<DWORD>* pPixels, UINT* pnWidth, UINT* pnHeight);
// Waits until the GL device has drawn everything submitted (nothing on other backends).
void D3D9_Finish(IDirect3DDevice9* pDevice);
