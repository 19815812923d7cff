/*
 * Keeps window classes and windows in two lists and backs each window with an SDL window. An HWND
 * is the address of a Win32Window, and FromHandle accepts it only while it is in the list. A class
 * has to be registered before CreateWindowExA can use it; creation starts SDL video if needed,
 * sends WM_CREATE and takes the window down again if the procedure returns -1. GetFrame serves
 * both AdjustWindowRect, which adds the frame, and CreateWindowExA, which subtracts it, so a size
 * passed through both comes back unchanged.
 */
#include "platform/win32/window.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/cursor_icon.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/messages.h"
#include "platform/win32/win32_sdl.h"

namespace {

// strName owns a copy of the name. The name pointers inside wc are cleared at registration, since
// the caller's strings may not outlive the call.
struct WindowClass {
    std::string strName;
    WNDCLASSA wc;
};

// The procedure is copied from the class, so a window keeps working after
// Win32_ResetWindowClasses.
struct Win32Window {
    SDL_Window* pSdlWindow;
    WNDPROC pfnProc;
    DWORD dwStyle;
    bool bDestroying;
};

std::vector<WindowClass> g_vecClasses;
// Never destroyed: a window the program leaves to the process at exit stays reachable,
// so that the leak check does not count it.
std::vector<Win32Window*>& g_vecWindows = *new std::vector<Win32Window*>;
// Set only after a successful start, so a failed one is tried again at the next call.
bool g_bVideoStarted = false;

// The frame of a fixed dialog frame and caption, as a classic Windows desktop draws it.
const LONG FIXED_FRAME = 3;
const LONG SIZING_FRAME = 4;
const LONG THIN_BORDER = 1;
const LONG CAPTION_HEIGHT = 19;

// The thicker frame wins when several style bits are set. A captioned window without WS_THICKFRAME
// gets 3 at the sides and bottom and 3 + 19 = 22 at the top.
RECT GetFrame(DWORD dwStyle)
{
    LONG nBorder = 0;
    if (dwStyle & WS_THICKFRAME) {
        nBorder = SIZING_FRAME;
    } else if (dwStyle & WS_DLGFRAME) {
        nBorder = FIXED_FRAME;
    } else if (dwStyle & WS_BORDER) {
        nBorder = THIN_BORDER;
    }
    // WS_CAPTION combines WS_BORDER and WS_DLGFRAME, so both bits must be there; testing for
    // either would give a merely bordered window a caption.
    LONG nCaption = (dwStyle & WS_CAPTION) == WS_CAPTION ? CAPTION_HEIGHT : 0;
    return RECT{nBorder, nBorder + nCaption, nBorder, nBorder};
}

Win32Window* FromHandle(HWND hWnd)
{
    Win32Window* p = reinterpret_cast<Win32Window*>(hWnd);
    // The pointer is compared and not followed, so a handle of a destroyed window can be passed
    // in.
    if (!p || std::find(g_vecWindows.begin(), g_vecWindows.end(), p) == g_vecWindows.end()) {
        return nullptr;
    }
    return p;
}

// Names match exactly, case included. The result points into g_vecClasses and holds only until
// that list changes.
const WindowClass* FindClass(LPCSTR lpszName)
{
    if (!lpszName) {
        return nullptr;
    }
    for (const WindowClass& cls : g_vecClasses) {
        if (cls.strName == lpszName) {
            return &cls;
        }
    }
    return nullptr;
}

void DiscardWindow(Win32Window* p)
{
    // The window leaves the list first, so no lookup can reach it while it is being freed.
    g_vecWindows.erase(std::remove(g_vecWindows.begin(), g_vecWindows.end(), p), g_vecWindows.end());
    if (p->pSdlWindow) {
        SDL_DestroyWindow(p->pSdlWindow);
    }
    delete p;
}

} // namespace

BOOL Win32_InitVideo()
{
    if (g_bVideoStarted) {
        return TRUE;
    }
    // Boxes about a failed start are real ones too where a display can show them.
    Win32_InstallSdlMessageBoxes();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        OutputDebugStringA((std::string("SDL video: ") + SDL_GetError() + "\n").c_str());
        return FALSE;
    }
    g_bVideoStarted = true;
    return TRUE;
}

ATOM RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpszClassName || !lpWndClass->lpfnWndProc || FindClass(lpWndClass->lpszClassName)) {
        return 0;
    }
    WindowClass cls;
    cls.strName = lpWndClass->lpszClassName;
    cls.wc = *lpWndClass;
    cls.wc.lpszClassName = nullptr;
    cls.wc.lpszMenuName = nullptr;
    // The size is read after this push, so the first class gets 0xC000 and the second 0xC001.
    g_vecClasses.push_back(cls);
    // Atoms of registered classes start where the system's own end.
    return (ATOM)(0xC000 + g_vecClasses.size() - 1);
}

void Win32_ResetWindowClasses() { g_vecClasses.clear(); }

BOOL AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu)
{
    if (!lpRect || bMenu) {
        // Windows with menus are not made here.
        return FALSE;
    }
    RECT frame = GetFrame(dwStyle);
    // A client area of 0, 0, 640, 480 with a caption and fixed frame becomes -3, -22, 643, 483,
    // which is 646 by 505 outside.
    lpRect->left -= frame.left;
    lpRect->top -= frame.top;
    lpRect->right += frame.right;
    lpRect->bottom += frame.bottom;
    return TRUE;
}

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    const WindowClass* pClass = FindClass(lpClassName);
    if (!pClass) {
        OutputDebugStringA("CreateWindowExA: unknown window class\n");
        return nullptr;
    }
    // Taken out of the class now, because the window procedure may register classes during
    // WM_CREATE and so move the entry pClass points to.
    WNDPROC pfnProc = pClass->wc.lpfnWndProc;
    HICON hIcon = pClass->wc.hIcon;
    if (!Win32_InitVideo()) {
        return nullptr;
    }

    RECT frame = GetFrame(dwStyle);
    // A given size is the outer one: 646 less 3 + 3 leaves 640. A default size is already the
    // client's and loses no frame.
    int nClientWidth = nWidth == CW_USEDEFAULT ? 640 : nWidth - (int)(frame.left + frame.right);
    int nClientHeight = nHeight == CW_USEDEFAULT ? 480 : nHeight - (int)(frame.top + frame.bottom);
    // An outer size smaller than the frame would come out zero or negative.
    nClientWidth = std::max(nClientWidth, 1);
    nClientHeight = std::max(nClientHeight, 1);
    // SDL positions the client area, so a given corner moves in by the frame.
    int nX = X == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_CENTERED : X + (int)frame.left;
    int nY = Y == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_CENTERED : Y + (int)frame.top;

    // The drawing goes to a framebuffer object, so the window's own surface needs
    // neither depth nor alpha (alpha would make a composited window see-through).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // SDL reads these attributes when it creates the window, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 nFlags = SDL_WINDOW_OPENGL | ((dwStyle & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Window* pSdlWindow =
        SDL_CreateWindow(lpWindowName ? lpWindowName : "", nX, nY, nClientWidth, nClientHeight, nFlags);
    if (!pSdlWindow) {
        OutputDebugStringA((std::string("CreateWindowExA: ") + SDL_GetError() + "\n").c_str());
        return nullptr;
    }

    Win32Window* p = new Win32Window{pSdlWindow, pfnProc, dwStyle, false};
    // Listed before WM_CREATE is sent, so that the procedure can already use the handle in calls
    // such as GetClientRect.
    g_vecWindows.push_back(p);
    HWND hWnd = reinterpret_cast<HWND>(p);
    // The window system shows no class icon by itself.
    Win32_ApplyWindowIcon(hWnd, hIcon);

    // Position and size go in as the caller gave them, CW_USEDEFAULT included. The structure lives
    // on the stack, so the procedure must not keep its address.
    CREATESTRUCTA cs = {lpParam, hInstance, hMenu,         hWndParent,   nHeight,     nWidth,
                        Y,       X,         (LONG)dwStyle, lpWindowName, lpClassName, dwExStyle};
    if (pfnProc(hWnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        // The procedure refused the window: it is destroyed as Windows does.
        DestroyWindow(hWnd);
        return nullptr;
    }
    return hWnd;
}

BOOL DestroyWindow(HWND hWnd)
{
    Win32Window* p = FromHandle(hWnd);
    // A second call from inside the WM_DESTROY handler ends here; it would otherwise send the
    // message again and free the window twice.
    if (!p || p->bDestroying) {
        return FALSE;
    }
    p->bDestroying = true;
    // The window is still listed and its SDL window still exists, so the handler can use both for
    // the last time.
    p->pfnProc(hWnd, WM_DESTROY, 0, 0);
    DiscardWindow(p);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) { return FromHandle(hWnd) != nullptr; }

BOOL GetClientRect(HWND hWnd, RECT* lpRect)
{
    Win32Window* p = FromHandle(hWnd);
    if (!p || !lpRect) {
        return FALSE;
    }
    int nWidth = 0;
    int nHeight = 0;
    // SDL's size leaves out the frame, so it is the client size as it stands.
    SDL_GetWindowSize(p->pSdlWindow, &nWidth, &nHeight);
    *lpRect = RECT{0, 0, nWidth, nHeight};
    return TRUE;
}

// The window stays owned here; the pointer is good only until DestroyWindow.
SDL_Window* Win32_GetSdlWindow(HWND hWnd)
{
    Win32Window* p = FromHandle(hWnd);
    return p ? p->pSdlWindow : nullptr;
}

WNDPROC Win32_GetWindowProc(HWND hWnd)
{
    Win32Window* p = FromHandle(hWnd);
    return p ? p->pfnProc : nullptr;
}

// Leads from the window id in an SDL event back to the handle; null when no listed window has that
// id, as after its destruction.
HWND Win32_FindWindowBySdlId(uint32_t nWindowId)
{
    for (Win32Window* p : g_vecWindows) {
        if (SDL_GetWindowID(p->pSdlWindow) == nWindowId) {
            return reinterpret_cast<HWND>(p);
        }
    }
    return nullptr;
}
