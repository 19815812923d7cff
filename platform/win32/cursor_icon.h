// Cursors and icons. The game's only icon resource (201) is a small picture of our own,
// drawn at start-up; the window system shows it where it can.
#pragma once

#include "platform/win32/win32_types.h"

#define MAKEINTRESOURCEA(i) ((LPSTR)((UINT_PTR)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((UINT_PTR)(r)) >> 16) == 0)
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

#define IDI_VANTOR_MAIN 201

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
// NULL hides the mouse cursor over the program's windows; returns the previous one.
HCURSOR SetCursor(HCURSOR hCursor);

// The icon's 32-bit ARGB pixels, rows top to bottom; FALSE for a handle that is no icon.
BOOL Win32_GetIconImage(HICON hIcon, const DWORD** ppPixels, int* pnWidth, int* pnHeight);
// Puts the icon on the window's frame (nothing where there is no frame); CreateWindowExA
// does so with the class icon.
void Win32_ApplyWindowIcon(HWND hWnd, HICON hIcon);
