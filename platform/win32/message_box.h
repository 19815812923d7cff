// MessageBoxA. Every box is recorded and printed to stderr; a window system that can
// show a real box installs a presenter. Without one, or with the recorded backend
// (headless, tests), nothing blocks.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_YESNO 0x00000004L
#define MB_ICONERROR 0x00000010L
#define MB_ICONWARNING 0x00000030L
#define MB_ICONINFORMATION 0x00000040L

#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

struct MessageBoxRecord {
    HWND hWnd;
    std::string strText;
    std::string strCaption;
    UINT uType;
};

// Shows a real box and returns the button chosen. The window system in use installs its
// own (SDL's when video starts).
typedef int (*MessageBoxPresenter)(HWND hWnd, const char* pszText, const char* pszCaption, UINT uType);
void MessageBox_SetPresenter(MessageBoxPresenter pPresenter);
MessageBoxPresenter MessageBox_GetPresenter();

enum MESSAGEBOX_BACKEND {
    // Through the presenter, where a display can show the box.
    MESSAGEBOX_BACKEND_SYSTEM = 0,
    // Recorded and answered at once, even with a display: test runs must never block.
    MESSAGEBOX_BACKEND_RECORDED = 1,
};
// Returns the choice before, for putting back.
MESSAGEBOX_BACKEND MessageBox_SetBackend(MESSAGEBOX_BACKEND eBackend);
MESSAGEBOX_BACKEND MessageBox_GetBackend();

std::vector<MessageBoxRecord> MessageBox_GetRecords();
void MessageBox_ClearRecords();
