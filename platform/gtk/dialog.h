// Modal dialogs built from templates, and the messages their dialog procedure receives:
// the dialog manager's part of the window system, for the launcher. A template is the
// program's resource, registered by its id before the dialog is opened.
#pragma once

#include "platform/win32/cursor_icon.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/win32_types.h"
#include "platform/win32/window.h"

typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113

#define BN_CLICKED 0
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BST_UNCHECKED 0
#define BST_CHECKED 1

#define MAKELONG(l, h) ((LONG)(((WORD)(l)) | (((DWORD)(WORD)(h)) << 16)))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

// Control styles a template uses.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

enum DIALOG_CONTROL_KIND {
    DIALOG_PUSHBUTTON,
    DIALOG_DEFPUSHBUTTON,
    DIALOG_GROUPBOX,
    DIALOG_AUTORADIOBUTTON,
    DIALOG_STATIC,
    DIALOG_READONLY_EDIT,
};

// One control of a template, its rectangle in dialog units. Static texts and group boxes
// take the id -1.
struct DialogControlTemplate {
    int nId;
    DIALOG_CONTROL_KIND eKind;
    DWORD dwStyle;
    const char* pszText;
    short x, y, cx, cy;
};

struct DialogTemplate {
    WORD nId;
    const char* pszTitle;
    const char* pszFont;
    int nPointSize;
    short cx, cy;
    const DialogControlTemplate* pControls;
    int nControls;
};

// The program's dialog resources; the array stays the caller's.
void Dialog_SetTemplates(const DialogTemplate* pTemplates, int nCount);

// Builds and shows the dialog, runs its messages until EndDialog and returns the value
// given to EndDialog; -1 when the dialog cannot be shown (no display, no such template).
INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);
BOOL EndDialog(HWND hDlg, INT_PTR nResult);

HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
// The focused control while the dialog is the active window, NULL otherwise.
HWND GetFocus();
HWND SetFocus(HWND hWnd);

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
// At most nMaxCount - 1 bytes and a NUL; returns the bytes copied.
UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// Installs the GTK message-box presenter (MessageBoxA shows a GtkMessageDialog); false
// when there is no display.
bool Dialog_InstallMessageBoxes();
