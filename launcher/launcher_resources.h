// The launcher's resources: the settings dialog's template and its control ids.
#pragma once

#include "platform/gtk/dialog.h"

#define IDD_SETTINGS 129

#define IDC_SCREEN_WINDOW_SYNC 1000
#define IDC_SCREEN_WINDOW 1001
#define IDC_SCREEN_FULL_SYNC 1002
#define IDC_SCREEN_FULL 1003
#define IDC_USE_KEYBOARD 1004
#define IDC_USE_CONTROLLER 1005
// The key ids are not consecutive (1007, 1012, 1013), so they cannot be computed from an index as
// the pad ids 1014 to 1016 could.
#define IDC_KEY_SHOT 1007
#define IDC_KEY_BOMB 1012
#define IDC_KEY_BARRIER 1013
#define IDC_PAD_SHOT 1014
#define IDC_PAD_BOMB 1015
#define IDC_PAD_BARRIER 1016

// A namespace-scope const has internal linkage, so several sources can include this.
const int SETTINGS_CONTROL_COUNT = 19;
extern const DialogControlTemplate SETTINGS_CONTROLS[SETTINGS_CONTROL_COUNT];
extern const DialogTemplate LAUNCHER_DIALOGS[1];
