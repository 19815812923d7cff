// The OpenGL 3.3 core device: draws into a framebuffer object of the back buffer's size
// and shows it in the window at Present, flipped and scaled with its aspect kept.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <unordered_set>
#include <vector>

#include "platform/d3d9/d3d9_device_base.h"
#include "platform/d3d9/d3d9_gl_shader.h"
#include "platform/d3d9/d3d9_texture.h"

// 0xAARRGGBB as four floats in GL's order, red first.
void D3D9GL_ColorToFloats(D3DCOLOR c, GLfloat* pOut);

class CD3D9GLDevice : public CD3D9DeviceBase, public CD3D9TextureHost {
public:
    // Makes the GL context in the window and everything the device draws with; NULL (with
    // the reason on the diagnostics output) when GL 3.3 core is not to be had.
    static CD3D9GLDevice* Create(SDL_Window* pWindow, D3DPRESENT_PARAMETERS* pp, const D3DCAPS9& caps);

    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture, void** pSharedHandle) override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                   UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                   const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;

    void OnTextureDestroyed(CD3D9Texture* pTexture) override;

    // The back buffer as 0xAARRGGBB, top row first.
    void ReadBackBuffer(std::vector<DWORD>* pPixels, UINT* pnWidth, UINT* pnHeight);
    // What Present would show in the window now, top row first, at the window's size.
    void ReadWindowImage(std::vector<DWORD>* pPixels, UINT* pnWidth, UINT* pnHeight);
    // Waits for the rasteriser, for benchmarks that time submission apart from drawing.
    void Finish();

protected:
    ~CD3D9GLDevice() override;

private:
    CD3D9GLDevice(SDL_Window* pWindow, const D3DCAPS9& caps);
    bool Init(D3DPRESENT_PARAMETERS* pp);
    void MakeCurrent();
    bool ApplyState();
    void ApplyRenderState();
    void ApplySamplerState();
    // Binds (and uploads when changed) the stages' textures; returns the bound stages.
    GLint ApplyTextures();
    D3D9GLProgramKey MakeProgramKey(GLint nBoundMask) const;
    // false when the driver cannot compile the program this state needs.
    bool SelectProgram(const D3D9GLProgramKey& key);
    void ApplyUniforms();
    // Where the current FVF puts each attribute (-1: absent).
    struct VertexLayout {
        UINT nStride;
        int nDiffuse;
        int nSpecular;
        int nTexCoord;
        int nTexCoordFloats;
    };
    struct StreamBuffer {
        size_t nCapacity;
        size_t nOffset;
    };
    // false for a layout the device cannot draw.
    bool GetVertexLayout(UINT nStride, VertexLayout* pLayout) const;
    // The layout and the GL state for a draw; false when either cannot be had.
    bool PrepareDraw(UINT nStride, VertexLayout* pLayout);
    void SetVertexPointers(const VertexLayout& layout, GLintptr nBase);
    // Copies the data into the bound buffer of eTarget; returns its offset there.
    GLintptr Stream(StreamBuffer* pStream, GLenum eTarget, const void* pData, size_t nBytes);
    void RestoreMasks();
    // The back buffer into a target of the given size: flipped, scaled with its aspect
    // kept and centred on black.
    void BlitToWindowTarget(GLuint nTarget, int nTargetWidth, int nTargetHeight);

    SDL_Window* pWindow;
    SDL_GLContext pContext;
    UINT nWidth;
    UINT nHeight;
    bool bFullScreen;
    GLuint nFramebuffer;
    GLuint nColorBuffer;
    GLuint nDepthBuffer;
    GLuint nVertexArray;
    GLuint nVertexBuffer;
    GLuint nIndexBuffer;
    StreamBuffer vertexStream = {4 << 20, 0};
    StreamBuffer indexStream = {1 << 20, 0};
    GLuint anSamplers[D3D9_STAGE_COUNT];
    // One program per pipeline shape met so far.
    std::vector<D3D9GLProgram> vecPrograms;
    int nCurrentProgram;
    bool bUniformsDirty;
    GLint nLastBoundMask;

    bool bRenderDirty;
    bool bStageDirty;
    bool bSamplerDirty;
    bool bTexturesDirty;
    GLuint anBoundNames[D3D9_STAGE_COUNT];
    std::unordered_set<CD3D9Texture*> setTextures;
};
