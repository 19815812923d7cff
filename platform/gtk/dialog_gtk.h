// The GTK side of the dialog layer, for platform/ and the tests that drive the widgets.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "platform/gtk/dialog_drive.h"

// The widget of a control or of a dialog's window; NULL for an unknown handle.
GtkWidget* Dialog_GetWidget(HWND hWnd);
// The pixels of one horizontal and one vertical dialog unit of the open dialog.
void Dialog_GetUnits(HWND hDlg, double* pfUnitX, double* pfUnitY);
