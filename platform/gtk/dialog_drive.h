// Driving the dialog from a program of our own (the launcher's benchmark, the tests) without
// naming the toolkit: open the display, run its loop, read and press the controls.
#pragma once

#include <functional>

#include "platform/gtk/dialog.h"

// False when there is no display to show the dialog on.
bool Dialog_OpenDisplay();
// Called once the dialog's window is shown, before its message loop runs; a driver works
// the dialog from here and ends it. Returns the hook it replaced.
typedef std::function<void(HWND hDlg)> DialogShownHook;
DialogShownHook Dialog_SetShownHook(DialogShownHook hook);
// Runs the toolkit's loop until the condition holds; the loop wakes every millisecond, so
// a condition that no event announces is still seen.
void Dialog_RunUntil(const std::function<bool()>& condition);
bool Dialog_IsMapped(HWND hWnd);
bool Dialog_IsActive(HWND hDlg);
// A click on a button, as the user's would reach the dialog procedure.
void Dialog_ClickButton(HWND hDlg, int nIDDlgItem);
