// Window classes and window creation. A window handle stands for an SDL window made for
// OpenGL drawing; messages and the pump live in platform/win32/messages.h.
#pragma once

#include "platform/win32/win32_types.h"

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef WORD ATOM;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define CW_USEDEFAULT ((int)0x80000000)

#define COLOR_BTNFACE 15

// 0 when the class has no name or procedure, or its name is taken.
ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
// Grows a client rectangle to the outer rectangle of a window of that style. The frame
// sizes are fixed, so that CreateWindowExA can take them off again.
BOOL AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu);
// The window's procedure receives WM_CREATE before this returns; a result of -1 from it
// destroys the window and gives NULL. NULL too for an unknown class or when SDL cannot
// make the window.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// Sends WM_DESTROY to the window's procedure, then closes the SDL window.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL GetClientRect(HWND hWnd, RECT* lpRect);

// Our own helpers for the platform layer.
// Starts SDL's video subsystem once for the process; safe to call any number of times.
BOOL Win32_InitVideo();
WNDPROC Win32_GetWindowProc(HWND hWnd);
// Forgets every registered class (windows still open keep their procedures), so one
// process can run many start-ups.
void Win32_ResetWindowClasses();
