// The settings dialog: shows the settings, captures keys and controller buttons into the
// focused binding field by polling DirectInput, and on OK saves them and starts the game.
#pragma once

#include "framework/input/input_manager.h"
#include "platform/gtk/dialog.h"

#define CAPTURE_TIMER_ID 0x7FFF
#define CAPTURE_TIMER_PERIOD 50

extern HINSTANCE g_hInstance;
// The dialog's input manager, NULL outside the dialog's life.
extern CInputManager* g_pInputManager;
// A game controller was set up when the dialog opened.
extern BYTE g_bPadPresent;

INT_PTR SettingsDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Starts the program without waiting for it.
BOOL StartProgram(LPCSTR lpApplicationName, LPSTR lpCommandLine);
