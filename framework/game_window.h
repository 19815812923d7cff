// The game's main window: a fixed-size 640x480 client area, no mouse cursor over it,
// and a procedure that ends the program on closing or Escape.
#pragma once

#include <string>

#include "platform/win32/messages.h"
#include "platform/win32/window.h"

class CGameWindow {
public:
    CGameWindow();
    ~CGameWindow();

    // Registers the class and creates the window; false when no window came of it.
    bool Create(HINSTANCE hInstance, const char* pszTitle, int nClientWidth, int nClientHeight, WORD nIconId);

    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND hWnd;
    WNDCLASSA wc;
    DWORD dwExStyle;
    std::string strClassName;
    std::string strTitle;
    DWORD dwStyle;
    int nX;
    int nY;
    int nWidth;
    int nHeight;
    HWND hWndParent;
    HMENU hMenu;
    HINSTANCE hInstance;
    LPVOID pParam;

    static CGameWindow* s_pWindow;

private:
    CGameWindow(const CGameWindow&) = delete;
    CGameWindow& operator=(const CGameWindow&) = delete;
};
