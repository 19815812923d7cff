/*
 * Turns Direct3D 9 calls into OpenGL 3.3 drawing. Create makes the context and Init the back
 * buffer, stream buffers and samplers; a draw then checks its arguments, works out the vertex
 * layout, updates the GL state, streams the caller's vertices and draws into nFramebuffer. That
 * framebuffer stays bound between calls and keeps its top row at y = 0, so Present flips it while
 * Clear and ReadBackBuffer do not. The base class holds the true Direct3D state, from which
 * changed write masks are restored. GL work must follow MakeCurrent, as each device owns a
 * context.
 */
#include "platform/d3d9/d3d9_gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/d3d9/d3d9_backbuffer.h"
#include "platform/d3d9/d3d9_internal.h"
#include "platform/win32/debug_output.h"

namespace {

// The device whose context is current, shared by all devices to avoid needless switches. NULL
// means unknown and makes the next MakeCurrent switch for certain.
CD3D9GLDevice* g_pCurrent = nullptr;

void Report(const std::string& strText) { OutputDebugStringA(("D3D9 over GL: " + strText + "\n").c_str()); }

GLenum MapPrimitive(D3DPRIMITIVETYPE eType)
{
    switch (eType) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    // D3DPT_TRIANGLELIST lands here. An unknown value would too, so both draw methods validate the
    // type first.
    default:
        return GL_TRIANGLES;
    }
}

// Floats per texture coordinate set, from the FVF's size bits.
UINT TexCoordFloats(DWORD nFVF, UINT nSet)
{
    // Direct3D codes the sizes out of order: 0 is two floats, 1 is three, 2 is four and 3 is one.
    // Set 1 uses bits 18 and 19, so 0x00040000 in the FVF gives it three floats.
    static const UINT aSize[] = {2, 3, 4, 1};
    return aSize[(nFVF >> (16 + 2 * nSet)) & 3];
}

} // namespace

// Makes no GL calls. The names start at 0, which GL's delete functions ignore, so the destructor
// can also run after an Init that stopped halfway. The dirty flags start set because a new context
// has none of the device's state yet.
CD3D9GLDevice::CD3D9GLDevice(SDL_Window* pWindow, const D3DCAPS9& caps)
    : CD3D9DeviceBase(caps), pWindow(pWindow), pContext(nullptr), nWidth(0), nHeight(0), bFullScreen(false),
      nFramebuffer(0), nColorBuffer(0), nDepthBuffer(0), nVertexArray(0), nVertexBuffer(0), nIndexBuffer(0),
      anSamplers(), nCurrentProgram(-1), bUniformsDirty(true), nLastBoundMask(-1), bRenderDirty(true),
      bStageDirty(true), bSamplerDirty(true), bTexturesDirty(true), anBoundNames()
{
}

CD3D9GLDevice* CD3D9GLDevice::Create(SDL_Window* pWindow, D3DPRESENT_PARAMETERS* pp, const D3DCAPS9& caps)
{
    // SDL reads these attributes when it creates the context, so they must be set before that
    // call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext pContext = SDL_GL_CreateContext(pWindow);
    if (!pContext) {
        Report(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    // Creating a context also makes it current, so the old entry is no longer true. If this
    // function fails further down, an older device switches back to its own context at its next
    // MakeCurrent.
    g_pCurrent = nullptr;
    SDL_GL_MakeCurrent(pWindow, pContext);
    // epoxy codes a version as ten times the major number plus the minor, so 3.3 is 33.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        Report("the driver offers OpenGL " + std::to_string(epoxy_gl_version()) + ", 33 core is needed");
        SDL_GL_DeleteContext(pContext);
        return nullptr;
    }
    CD3D9GLDevice* pDevice = new CD3D9GLDevice(pWindow, caps);
    pDevice->pContext = pContext;
    g_pCurrent = pDevice;
    // Init makes GL calls without MakeCurrent and relies on the context made current above.
    if (!pDevice->Init(pp)) {
        pDevice->Release();
        return nullptr;
    }
    return pDevice;
}

bool CD3D9GLDevice::Init(D3DPRESENT_PARAMETERS* pp)
{
    int nWindowWidth = 0;
    int nWindowHeight = 0;
    SDL_GetWindowSize(pWindow, &nWindowWidth, &nWindowHeight);
    bFullScreen = !pp->Windowed;
    // A size of 0 takes the window's own, each side by itself: 0x480 in an 800x600 window gives
    // 800x480. The range test comes afterwards, so it covers sizes from either source.
    nWidth = pp->BackBufferWidth ? pp->BackBufferWidth : (UINT)nWindowWidth;
    nHeight = pp->BackBufferHeight ? pp->BackBufferHeight : (UINT)nWindowHeight;
    if (nWidth == 0 || nHeight == 0 || nWidth > 8192 || nHeight > 8192) {
        Report("no back buffer size");
        return false;
    }
    // As Direct3D does, the parameters come back with the sizes the device chose.
    pp->BackBufferWidth = nWidth;
    pp->BackBufferHeight = nHeight;

    glGenFramebuffers(1, &nFramebuffer);
    glGenRenderbuffers(1, &nColorBuffer);
    glGenRenderbuffers(1, &nDepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, nColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, (GLsizei)nWidth, (GLsizei)nHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, nDepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, (GLsizei)nWidth, (GLsizei)nHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, nFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, nColorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, nDepthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Report("the back buffer cannot be made");
        return false;
    }
    // The program for the state a device starts in shows at once whether the driver
    // takes the shader at all.
    if (!SelectProgram(MakeProgramKey(0))) {
        return false;
    }

    // A core profile draws only with a vertex array bound, and the index buffer binding is stored
    // in that array, so the array is bound first. Both buffers must stay bound, because Stream
    // names only a target and not a buffer.
    glGenVertexArrays(1, &nVertexArray);
    glBindVertexArray(nVertexArray);
    glGenBuffers(1, &nVertexBuffer);
    glGenBuffers(1, &nIndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, nVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, nIndexBuffer);
    // Stream maps ranges up to nCapacity without allocating first, so the storage needs its full
    // size from the start.
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)vertexStream.nCapacity, nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)indexStream.nCapacity, nullptr, GL_STREAM_DRAW);
    // Every layout the device accepts has a position, so this array is enabled once.
    // SetVertexPointers switches the optional ones.
    glEnableVertexAttribArray(D3D9GL_ATTRIB_POSITION);
    glGenSamplers(D3D9_STAGE_COUNT, anSamplers);
    // A sampler object overrides the filter and address settings of whatever texture is on its
    // unit. This matches Direct3D, which keeps them per sampler and not per texture.
    for (GLuint i = 0; i < D3D9_STAGE_COUNT; ++i) {
        glBindSampler(i, anSamplers[i]);
    }
    glViewport(0, 0, (GLsizei)nWidth, (GLsizei)nHeight);
    glFrontFace(GL_CCW);
    // Rows of four-byte pixels are multiples of 4 at any width, so these alignments add no
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A refusal is only reported and the device carries on in the window.
    // SDL_WINDOW_FULLSCREEN_DESKTOP keeps the desktop's display mode, so the refresh rate read
    // below holds in full screen too.
    if (bFullScreen && SDL_SetWindowFullscreen(pWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Report(std::string("full screen refused: ") + SDL_GetError());
    }

    // Vertical sync paces the game only when the swap really waits for a 60 Hz display;
    // otherwise the parameters come back IMMEDIATE so the caller paces with the timer.
    bool bSync =
        pp->PresentationInterval == D3DPRESENT_INTERVAL_ONE || pp->PresentationInterval == D3DPRESENT_INTERVAL_DEFAULT;
    if (bSync) {
        SDL_DisplayMode mode = {};
        // The index is negative on error, and display 0 is asked instead. A reported rate of 59,
        // or an unknown 0, does not count as 60 Hz.
        int nDisplay = std::max(SDL_GetWindowDisplayIndex(pWindow), 0);
        bool bSixty = SDL_GetDesktopDisplayMode(nDisplay, &mode) == 0 && mode.refresh_rate == 60;
        // A driver can accept the request without applying it, so the interval is read back as
        // well.
        if (SDL_GL_SetSwapInterval(1) != 0 || SDL_GL_GetSwapInterval() != 1 || !bSixty) {
            Report("vertical sync is not available at 60 Hz; presenting immediately");
            SDL_GL_SetSwapInterval(0);
            pp->PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return true;
}

CD3D9GLDevice::~CD3D9GLDevice()
{
    // The deletes below act on the current context, which may belong to another device at this
    // point.
    MakeCurrent();
    // Dropping these references can destroy textures, and OnTextureDestroyed then erases from
    // setTextures. It has to happen before the loop walks that set.
    UnbindAllTextures();
    // Textures that outlive the device keep their pixels and lose only the GL copy.
    for (CD3D9Texture* pTexture : setTextures) {
        if (pTexture->nGLName) {
            glDeleteTextures(1, &pTexture->nGLName);
        }
        pTexture->nGLName = 0;
        pTexture->bDirty = true;
        // The texture may live on, so it must not keep a pointer to the dead device.
        pTexture->pHost = nullptr;
    }
    setTextures.clear();
    for (D3D9GLProgram& program : vecPrograms) {
        D3D9GL_DeleteProgram(&program);
    }
    glDeleteSamplers(D3D9_STAGE_COUNT, anSamplers);
    glDeleteBuffers(1, &nVertexBuffer);
    glDeleteBuffers(1, &nIndexBuffer);
    glDeleteVertexArrays(1, &nVertexArray);
    glDeleteFramebuffers(1, &nFramebuffer);
    glDeleteRenderbuffers(1, &nColorBuffer);
    glDeleteRenderbuffers(1, &nDepthBuffer);
    if (bFullScreen) {
        SDL_SetWindowFullscreen(pWindow, 0);
    }
    SDL_GL_MakeCurrent(pWindow, nullptr);
    SDL_GL_DeleteContext(pContext);
    // Left in place, the entry would point to a destroyed device, and a new one might get the same
    // address.
    if (g_pCurrent == this) {
        g_pCurrent = nullptr;
    }
}

// Switches only when another device, or none, is recorded. Code that changes the context without
// updating g_pCurrent would make this skip a needed switch.
void CD3D9GLDevice::MakeCurrent()
{
    if (g_pCurrent != this) {
        SDL_GL_MakeCurrent(pWindow, pContext);
        g_pCurrent = this;
    }
}

HRESULT CD3D9GLDevice::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                     IDirect3DTexture9** ppTexture, void** pSharedHandle)
{
    (void)Usage;
    (void)pSharedHandle;
    if (!ppTexture) {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = nullptr;
    HRESULT hr = CheckCreateTexture(Width, Height, Levels, Format);
    if (FAILED(hr)) {
        return hr;
    }
    CD3D9Texture* pTexture = new CD3D9Texture(Width, Height, Pool, this);
    // The set holds plain pointers, not references, so it does not keep textures alive.
    // OnTextureDestroyed must remove each one, or the destructor would touch freed memory.
    setTextures.insert(pTexture);
    *ppTexture = pTexture;
    return D3D_OK;
}

void CD3D9GLDevice::OnTextureDestroyed(CD3D9Texture* pTexture)
{
    setTextures.erase(pTexture);
    if (pTexture->nGLName) {
        MakeCurrent();
        // GL may give a deleted name to a new texture. A stale entry here would then match it,
        // although deleting the old texture had already unbound it.
        for (GLuint& nName : anBoundNames) {
            if (nName == pTexture->nGLName) {
                nName = 0;
            }
        }
        glDeleteTextures(1, &pTexture->nGLName);
        pTexture->nGLName = 0;
    }
}

void CD3D9GLDevice::RestoreMasks()
{
    DWORD nMask = state.anRender[D3DRS_COLORWRITEENABLE];
    // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha, so a value of 7 leaves alpha
    // unwritten.
    glColorMask((nMask & 1) != 0, (nMask & 2) != 0, (nMask & 4) != 0, (nMask & 8) != 0);
    glDepthMask(state.anRender[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
}

HRESULT CD3D9GLDevice::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil)
{
    (void)Stencil;
    HRESULT hr = CheckClear(Count, pRects, Flags, Z);
    if (FAILED(hr)) {
        return hr;
    }
    MakeCurrent();
    // Direct3D clears whatever the write masks say.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the masks, so without this a depth clear would do nothing while ZWRITEENABLE
    // is off.
    glDepthMask(GL_TRUE);
    GLfloat afColor[4];
    D3D9GL_ColorToFloats(Color, afColor);
    glClearColor(afColor[0], afColor[1], afColor[2], afColor[3]);
    glClearDepth(Z);
    GLbitfield nBits =
        ((Flags & D3DCLEAR_TARGET) ? GL_COLOR_BUFFER_BIT : 0) | ((Flags & D3DCLEAR_ZBUFFER) ? GL_DEPTH_BUFFER_BIT : 0);
    if (nBits) {
        if (Count == 0) {
            glClear(nBits);
        } else {
            // glClear ignores the viewport but obeys the scissor box, which is how a clear is
            // limited to a rectangle.
            glEnable(GL_SCISSOR_TEST);
            for (DWORD i = 0; i < Count; ++i) {
                // Clamping trims a rectangle to the buffer: x from -10 to 700 at a width of 640
                // becomes 0 to 640. One that lies wholly outside collapses to no width or height
                // and is skipped, so glScissor never gets a negative size.
                LONG x1 = std::clamp<LONG>(pRects[i].x1, 0, (LONG)nWidth);
                LONG y1 = std::clamp<LONG>(pRects[i].y1, 0, (LONG)nHeight);
                LONG x2 = std::clamp<LONG>(pRects[i].x2, 0, (LONG)nWidth);
                LONG y2 = std::clamp<LONG>(pRects[i].y2, 0, (LONG)nHeight);
                if (x2 > x1 && y2 > y1) {
                    // Framebuffer rows are the game's rows, so no flip here.
                    glScissor(x1, y1, x2 - x1, y2 - y1);
                    glClear(nBits);
                }
            }
            // Left on, the last rectangle would clip later draws, whole-buffer clears and the blit
            // to the window.
            glDisable(GL_SCISSOR_TEST);
        }
    }
    RestoreMasks();
    return D3D_OK;
}

void CD3D9GLDevice::BlitToWindowTarget(GLuint nTarget, int nTargetWidth, int nTargetHeight)
{
    // The smaller ratio makes the whole picture fit. 640x480 in a 1920x1080 target has ratios 3
    // and 2.25, so it becomes 1440x1080 with nX = 240 and nY = 0.
    float fScale = std::min((float)nTargetWidth / nWidth, (float)nTargetHeight / nHeight);
    int nOutWidth = (int)std::lround(nWidth * fScale);
    int nOutHeight = (int)std::lround(nHeight * fScale);
    int nX = (nTargetWidth - nOutWidth) / 2;
    int nY = (nTargetHeight - nOutHeight) / 2;
    // At exactly the original size each pixel maps to one pixel and needs no filtering; otherwise
    // linear filtering smooths the scaling.
    bool bExact = nOutWidth == (int)nWidth && nOutHeight == (int)nHeight;

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, nTarget);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, nFramebuffer);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Clearing the whole target first makes the bars beside the picture black and removes what an
    // earlier frame left there.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The destination rows run downwards: the game's top row goes to the window's top.
    glBlitFramebuffer(0, 0, (GLint)nWidth, (GLint)nHeight, nX, nY + nOutHeight, nX + nOutWidth, nY, GL_COLOR_BUFFER_BIT,
                      bExact ? GL_NEAREST : GL_LINEAR);
    // Later draws and clears go to whatever is bound, so the back buffer is bound again for both
    // reading and drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, nFramebuffer);
    RestoreMasks();
}

// Shows the whole back buffer in the device's own window, whatever rectangles or window are
// passed. The picture is copied, so the back buffer keeps its contents after the swap.
HRESULT CD3D9GLDevice::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                               const RGNDATA* pDirtyRegion)
{
    (void)pSourceRect;
    (void)pDestRect;
    (void)hDestWindowOverride;
    (void)pDirtyRegion;
    MakeCurrent();
    int nDrawWidth = 0;
    int nDrawHeight = 0;
    // Asked for at each Present because the window can change size. The answer is in pixels, which
    // can exceed the window size SDL reports on high-density displays.
    SDL_GL_GetDrawableSize(pWindow, &nDrawWidth, &nDrawHeight);
    BlitToWindowTarget(0, nDrawWidth, nDrawHeight);
    // The blit ends with nFramebuffer bound. The window's own framebuffer is bound for the swap,
    // as some platforms need, and the back buffer again straight after.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(pWindow);
    glBindFramebuffer(GL_FRAMEBUFFER, nFramebuffer);
    return D3D9_TakePresentResult();
}

void CD3D9GLDevice::ReadWindowImage(std::vector<DWORD>* pPixels, UINT* pnWidth, UINT* pnHeight)
{
    MakeCurrent();
    int nDrawWidth = 0;
    int nDrawHeight = 0;
    SDL_GL_GetDrawableSize(pWindow, &nDrawWidth, &nDrawHeight);
    GLuint nTarget = 0;
    GLuint nColor = 0;
    // The picture is made again in a temporary target because the window's own buffer has
    // undefined contents after a swap.
    glGenFramebuffers(1, &nTarget);
    glGenRenderbuffers(1, &nColor);
    glBindRenderbuffer(GL_RENDERBUFFER, nColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, nDrawWidth, nDrawHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, nTarget);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, nColor);
    BlitToWindowTarget(nTarget, nDrawWidth, nDrawHeight);
    // A window's rows count from the bottom in GL: read them back top row first.
    std::vector<DWORD> vecRows((size_t)nDrawWidth * nDrawHeight);
    // BlitToWindowTarget leaves the back buffer bound for reading, so the temporary target has to
    // be bound again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, nTarget);
    glReadPixels(0, 0, nDrawWidth, nDrawHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, vecRows.data());
    pPixels->resize(vecRows.size());
    // Row 0 of the result comes from the last row read: at a height of 480, rows 0 and 479 change
    // places.
    for (int y = 0; y < nDrawHeight; ++y) {
        std::memcpy(&(*pPixels)[(size_t)y * nDrawWidth], &vecRows[(size_t)(nDrawHeight - 1 - y) * nDrawWidth],
                    (size_t)nDrawWidth * 4);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, nFramebuffer);
    glDeleteFramebuffers(1, &nTarget);
    glDeleteRenderbuffers(1, &nColor);
    *pnWidth = (UINT)nDrawWidth;
    *pnHeight = (UINT)nDrawHeight;
}

// Works out byte offsets from the FVF in the base class's state. Only vertices already in screen
// space (XYZRHW) are accepted.
bool CD3D9GLDevice::GetVertexLayout(UINT nStride, VertexLayout* pLayout) const
{
    DWORD nFVF = state.nFVF;
    if ((nFVF & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW) {
        return false;
    }
    // XYZRHW takes four floats, 16 bytes. The other fields follow in a fixed order, each present
    // one moving the next: diffuse plus one set of two floats puts diffuse at 16, the coordinates
    // at 20 and the end at 28.
    UINT nOffset = 16;
    if (nFVF & 0x020) {
        nOffset += 4; // point size, unused
    }
    pLayout->nDiffuse = -1;
    pLayout->nSpecular = -1;
    pLayout->nTexCoord = -1;
    if (nFVF & D3DFVF_DIFFUSE) {
        pLayout->nDiffuse = (int)nOffset;
        nOffset += 4;
    }
    if (nFVF & D3DFVF_SPECULAR) {
        pLayout->nSpecular = (int)nOffset;
        nOffset += 4;
    }
    UINT nSets = (nFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field has room for values up to 15, but Direct3D 9 defines at most eight sets.
    if (nSets > 8) {
        return false;
    }
    if (nSets > 0) {
        pLayout->nTexCoord = (int)nOffset;
        // Only the first set is drawn with, and at most two of its floats. The loop below still
        // counts every set in full, because the stride check needs the whole vertex size.
        pLayout->nTexCoordFloats = (int)std::min(TexCoordFloats(nFVF, 0), 2u);
    }
    for (UINT i = 0; i < nSets; ++i) {
        nOffset += 4 * TexCoordFloats(nFVF, i);
    }
    pLayout->nStride = nStride;
    // A stride shorter than the format would read past the caller's last vertex.
    return nOffset <= nStride;
}

namespace {

// An attribute that the vertex format lacks reads as a constant instead.
void SetOptionalAttribute(GLuint nLocation, int nOffset, GLint nSize, GLenum eType, GLboolean bNormalized,
                          GLsizei nStride, GLintptr nBase, float fX, float fY, float fZ, float fW)
{
    // The vertex array remembers which attributes are enabled, so both branches set this afresh;
    // the draw before may have used another format.
    if (nOffset >= 0) {
        glEnableVertexAttribArray(nLocation);
        glVertexAttribPointer(nLocation, nSize, eType, bNormalized, nStride, (const void*)(nBase + nOffset));
    } else {
        glDisableVertexAttribArray(nLocation);
        glVertexAttrib4f(nLocation, fX, fY, fZ, fW);
    }
}

} // namespace

// glVertexAttribPointer records the bound vertex buffer and a byte offset. It therefore runs after
// Stream has returned the offset, and again for each draw.
void CD3D9GLDevice::SetVertexPointers(const VertexLayout& layout, GLintptr nBase)
{
    GLsizei nStride = (GLsizei)layout.nStride;
    glVertexAttribPointer(D3D9GL_ATTRIB_POSITION, 4, GL_FLOAT, GL_FALSE, nStride, (const void*)nBase);
    // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA in place of a component count
    // puts red first again, and GL requires normalised values with it. Without colours in the
    // format, diffuse reads as opaque white and specular as zero.
    SetOptionalAttribute(D3D9GL_ATTRIB_DIFFUSE, layout.nDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, nStride, nBase,
                         1.0f, 1.0f, 1.0f, 1.0f);
    SetOptionalAttribute(D3D9GL_ATTRIB_SPECULAR, layout.nSpecular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, nStride, nBase,
                         0.0f, 0.0f, 0.0f, 0.0f);
    SetOptionalAttribute(D3D9GL_ATTRIB_TEXCOORD, layout.nTexCoord, layout.nTexCoordFloats, GL_FLOAT, GL_FALSE, nStride,
                         nBase, 0.0f, 0.0f, 0.0f, 1.0f);
}

GLintptr CD3D9GLDevice::Stream(StreamBuffer* pStream, GLenum eTarget, const void* pData, size_t nBytes)
{
    // Each draw takes the next free stretch of one buffer written without waiting; a full
    // buffer is orphaned, so the driver keeps the old storage for draws still queued.
    if (nBytes > pStream->nCapacity) {
        // Data of 5 MB in a 4 MB buffer raises the capacity to 8 MB. Moving nOffset to the end
        // makes the next test succeed, and that branch allocates the new size.
        while (pStream->nCapacity < nBytes) {
            pStream->nCapacity *= 2;
        }
        pStream->nOffset = pStream->nCapacity;
    }
    if (pStream->nOffset + nBytes > pStream->nCapacity) {
        glBufferData(eTarget, (GLsizeiptr)pStream->nCapacity, nullptr, GL_STREAM_DRAW);
        pStream->nOffset = 0;
    }
    GLintptr nOffset = (GLintptr)pStream->nOffset;
    // An unsynchronised map does not wait for draws still reading the buffer. That works only
    // because no stretch is written twice before the storage is orphaned.
    void* pDest = glMapBufferRange(eTarget, nOffset, (GLsizeiptr)nBytes,
                                   GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (pDest) {
        std::memcpy(pDest, pData, nBytes);
        glUnmapBuffer(eTarget);
    }
    // The next start is rounded up to a multiple of 64, so 100 bytes written at 0 move it to 128.
    // Both capacities are multiples of 64 as well, so rounding cannot carry it past the end.
    pStream->nOffset = (pStream->nOffset + nBytes + 63) & ~(size_t)63;
    return nOffset;
}

// Must succeed before Stream is called, since it makes this device's context current. An unusable
// layout is refused before any GL call.
bool CD3D9GLDevice::PrepareDraw(UINT nStride, VertexLayout* pLayout)
{
    if (!GetVertexLayout(nStride, pLayout)) {
        return false;
    }
    MakeCurrent();
    return ApplyState();
}

HRESULT CD3D9GLDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                       const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    HRESULT hr =
        D3D9_ValidateDrawUP(caps, PrimitiveType, PrimitiveCount, pVertexStreamZeroData, VertexStreamZeroStride);
    if (FAILED(hr)) {
        return hr;
    }
    VertexLayout layout;
    if (!PrepareDraw(VertexStreamZeroStride, &layout)) {
        return D3DERR_INVALIDCALL;
    }
    UINT nVertices = D3D9_GetDrawVertexCount(PrimitiveType, PrimitiveCount);
    // The vertices are copied during the call, so the caller may reuse its memory on return. The
    // size is multiplied as size_t, which on 64-bit builds keeps a large product from wrapping at
    // 32 bits.
    GLintptr nBase =
        Stream(&vertexStream, GL_ARRAY_BUFFER, pVertexStreamZeroData, (size_t)nVertices * VertexStreamZeroStride);
    SetVertexPointers(layout, nBase);
    glDrawArrays(MapPrimitive(PrimitiveType), 0, (GLsizei)nVertices);
    return D3D_OK;
}

HRESULT CD3D9GLDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                              UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                              const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    HRESULT hr = D3D9_ValidateDrawIndexedUP(caps, PrimitiveType, MinVertexIndex, NumVertices, PrimitiveCount,
                                            pIndexData, IndexDataFormat, pVertexStreamZeroData, VertexStreamZeroStride);
    if (FAILED(hr)) {
        return hr;
    }
    VertexLayout layout;
    if (!PrepareDraw(VertexStreamZeroStride, &layout)) {
        return D3DERR_INVALIDCALL;
    }
    // For an indexed draw, the number of vertices the primitives use is the number of indices to
    // read.
    UINT nIndices = D3D9_GetDrawVertexCount(PrimitiveType, PrimitiveCount);
    // Only the vertices the indices may reach are uploaded; the base vertex puts index
    // MinVertexIndex at the start of the stretch.
    const BYTE* pFirst = (const BYTE*)pVertexStreamZeroData + (size_t)MinVertexIndex * VertexStreamZeroStride;
    GLintptr nBase = Stream(&vertexStream, GL_ARRAY_BUFFER, pFirst, (size_t)NumVertices * VertexStreamZeroStride);
    GLintptr nIndexBase = Stream(&indexStream, GL_ELEMENT_ARRAY_BUFFER, pIndexData, (size_t)nIndices * sizeof(WORD));
    SetVertexPointers(layout, nBase);
    // With MinVertexIndex 100, vertex 100 is the first one uploaded. Index 100 plus the base of
    // -100 then fetches vertex 0 of the stretch, so the indices need no rewriting.
    glDrawElementsBaseVertex(MapPrimitive(PrimitiveType), (GLsizei)nIndices, GL_UNSIGNED_SHORT, (const void*)nIndexBase,
                             -(GLint)MinVertexIndex);
    return D3D_OK;
}

void CD3D9GLDevice::ReadBackBuffer(std::vector<DWORD>* pPixels, UINT* pnWidth, UINT* pnHeight)
{
    MakeCurrent();
    pPixels->assign((size_t)nWidth * nHeight, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, nFramebuffer);
    // Rows already run from the top, so unlike ReadWindowImage nothing is reversed. This format
    // and type pack each pixel into a DWORD with alpha in the top byte.
    glReadPixels(0, 0, (GLsizei)nWidth, (GLsizei)nHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pPixels->data());
    *pnWidth = nWidth;
    *pnHeight = nHeight;
}

void CD3D9GLDevice::Finish()
{
    MakeCurrent();
    // Draw calls may return while their work is still queued; glFinish returns only once it has
    // been carried out.
    glFinish();
}

bool D3D9_ReadBackBuffer(IDirect3DDevice9* pDevice, std::vector<DWORD>* pPixels, UINT* pnWidth, UINT* pnHeight)
{
    // The cast gives NULL both for a NULL device and for one of another class. The function then
    // returns false and leaves the outputs untouched.
    CD3D9GLDevice* pGL = dynamic_cast<CD3D9GLDevice*>(pDevice);
    if (!pGL || !pPixels || !pnWidth || !pnHeight) {
        return false;
    }
    pGL->ReadBackBuffer(pPixels, pnWidth, pnHeight);
    return true;
}

bool D3D9_ReadWindowImage(IDirect3DDevice9* pDevice, std::vector<DWORD>* pPixels, UINT* pnWidth, UINT* pnHeight)
{
    CD3D9GLDevice* pGL = dynamic_cast<CD3D9GLDevice*>(pDevice);
    if (!pGL || !pPixels || !pnWidth || !pnHeight) {
        return false;
    }
    pGL->ReadWindowImage(pPixels, pnWidth, pnHeight);
    return true;
}

void D3D9_Finish(IDirect3DDevice9* pDevice)
{
    CD3D9GLDevice* pGL = dynamic_cast<CD3D9GLDevice*>(pDevice);
    // A NULL device, or one that is not the OpenGL device, is passed over without a report.
    if (pGL) {
        pGL->Finish();
    }
}
