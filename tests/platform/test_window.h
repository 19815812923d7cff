// A borderless window of exactly the asked client size for tests and benchmarks that draw
// through the real devices; its procedure answers nothing.
#pragma once

#include "platform/win32/window.h"

inline LRESULT TestWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

inline HWND CreateTestWindow(const char* pszClass, int nWidth, int nHeight, DWORD dwStyle = WS_POPUP | WS_VISIBLE)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TestWindowProc;
    wc.lpszClassName = pszClass;
    RegisterClassA(&wc);
    return CreateWindowExA(0, pszClass, pszClass, dwStyle, 0, 0, nWidth, nHeight, nullptr, nullptr, nullptr, nullptr);
}
