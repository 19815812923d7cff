/*
 * Runs modal Win32 dialogs on GTK: a template becomes a window of GTK widgets, and a nested loop
 * pumps events until the dialog procedure ends it. Widget signals, keys and timers turn into
 * WM_COMMAND and WM_TIMER messages for that procedure, which answers through Win32 calls such as
 * SetDlgItemTextA. A handle is the address of a live DialogWindow, checked against a shared set
 * before use. EndDialog only marks the dialog; DialogBoxParamA frees it after its loop stops, so
 * callbacks still on the stack keep valid pointers. Keys and window focus are also passed on to
 * the DInput state.
 */
#include "platform/gtk/dialog.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dinput/dinput_events.h"
#include "platform/dinput/dinput_linux.h"
#include "platform/gtk/dialog_gtk.h"
#include "platform/win32/debug_output.h"

struct CDialogBox;

// What a handle points at: a control, or a dialog's own window (nId 0, bDialog).
struct DialogWindow {
    CDialogBox* pDialog = nullptr;
    bool bDialog = false;
    int nId = 0;
    // A dialog's own entry keeps this default, so SendMessageA on a dialog handle fails the radio
    // button test and returns 0.
    DIALOG_CONTROL_KIND eKind = DIALOG_STATIC;
    int nGroup = -1; // index of the control that starts its radio group
    const DialogControlTemplate* pTemplate = nullptr;
    GtkWidget* pWidget = nullptr;
};

// One running timer. The GLib source owns it and frees it through FreeTimer, so the dialog's map
// only borrows the pointer.
struct DialogTimer {
    CDialogBox* pDialog;
    UINT_PTR nId;
    TIMERPROC pfnProc;
    guint nSource;
};

// One open dialog, from DialogBoxParamA until Destroy deletes it. It must not move: signal
// handlers, timers and its own DialogWindow entries hold its address.
struct CDialogBox {
    DialogWindow self;
    const DialogTemplate* pTemplate = nullptr;
    DLGPROC pProc = nullptr;
    GtkWidget* pWindow = nullptr;
    GtkWidget* pFixed = nullptr;
    GtkCssProvider* pCss = nullptr;
    // Held by pointer so that a control's address, which is its handle, stays put as the vector
    // grows. The order is the template's, and nGroup indexes into it.
    std::vector<std::unique_ptr<DialogWindow>> controls;
    std::map<UINT_PTR, DialogTimer*> timers;
    bool bEnded = false;
    INT_PTR nResult = 0;
    // True only while BM_SETCHECK changes a button, because GTK emits the clicked signal for that
    // too.
    bool bSettingCheck = false;
    double fUnitX = 1;
    double fUnitY = 1;
};

namespace {

const DialogTemplate* g_pTemplates = nullptr;
int g_nTemplates = 0;
std::set<const DialogWindow*> g_setHandles;
// Dialogs open now, the innermost last.
std::vector<CDialogBox*> g_vecDialogs;
DialogShownHook g_shownHook;
const char* const HANDLE_KEY = "vantor-dialog-handle";

HWND ToHandle(DialogWindow* pWindow) { return reinterpret_cast<HWND>(pWindow); }

// Compares the address with the live set without following it, so NULL or a handle no longer in
// the set gives NULL.
DialogWindow* FromHandle(HWND hWnd)
{
    DialogWindow* pWindow = reinterpret_cast<DialogWindow*>(hWnd);
    return g_setHandles.count(pWindow) != 0 ? pWindow : nullptr;
}

CDialogBox* DialogOf(HWND hDlg)
{
    DialogWindow* pWindow = FromHandle(hDlg);
    return pWindow != nullptr ? pWindow->pDialog : nullptr;
}

// Searches in template order, so of two controls with the same id the first is found. -1, the
// usual Win32 id for labels nobody addresses, matches nothing.
DialogWindow* ControlOf(HWND hDlg, int nId)
{
    CDialogBox* pDialog = DialogOf(hDlg);
    if (pDialog == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<DialogWindow>& pControl : pDialog->controls) {
        if (pControl->nId == nId && nId != -1) {
            return pControl.get();
        }
    }
    return nullptr;
}

DialogWindow* ControlOfWidget(GtkWidget* pWidget)
{
    return pWidget != nullptr ? static_cast<DialogWindow*>(g_object_get_data(G_OBJECT(pWidget), HANDLE_KEY)) : nullptr;
}

// Calls the dialog procedure directly, so its work is done when this returns. After EndDialog it
// returns FALSE without a call, as signals can still arrive before the loop stops.
INT_PTR Dispatch(CDialogBox* pDialog, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (pDialog->bEnded) {
        return FALSE;
    }
    return pDialog->pProc(ToHandle(&pDialog->self), nMsg, wParam, lParam);
}

// The id need not exist: Escape and the window's close button send IDCANCEL even in a dialog
// without such a button, with a NULL control handle in lParam.
void SendCommand(CDialogBox* pDialog, int nId)
{
    DialogWindow* pControl = ControlOf(ToHandle(&pDialog->self), nId);
    Dispatch(pDialog, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)(pControl ? ToHandle(pControl) : nullptr));
}

bool CanFocus(const DialogWindow* pControl)
{
    return pControl->eKind == DIALOG_PUSHBUTTON || pControl->eKind == DIALOG_DEFPUSHBUTTON ||
           pControl->eKind == DIALOG_AUTORADIOBUTTON || pControl->eKind == DIALOG_READONLY_EDIT;
}

bool IsChecked(const DialogWindow* pControl)
{
    return pControl->eKind == DIALOG_AUTORADIOBUTTON &&
           gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(pControl->pWidget));
}

// The controls Tab stops at, in template order: one per radio group (its checked
// button, else its first), every other control that takes the focus.
std::vector<DialogWindow*> TabStops(CDialogBox* pDialog)
{
    std::vector<DialogWindow*> vecStops;
    for (size_t i = 0; i < pDialog->controls.size(); ++i) {
        DialogWindow* pControl = pDialog->controls[i].get();
        if (!CanFocus(pControl)) {
            continue;
        }
        if (pControl->eKind != DIALOG_AUTORADIOBUTTON) {
            vecStops.push_back(pControl);
            continue;
        }
        // Only the button that starts the group goes on, so the group adds one stop. Its members
        // are adjacent because Build ends a group at the next control of another kind, which lets
        // the scan below stop at the first outsider.
        if (pControl->nGroup != (int)i) {
            continue;
        }
        DialogWindow* pStop = pControl;
        for (size_t j = i; j < pDialog->controls.size() && pDialog->controls[j]->nGroup == (int)i; ++j) {
            if (IsChecked(pDialog->controls[j].get())) {
                pStop = pDialog->controls[j].get();
                break;
            }
        }
        vecStops.push_back(pStop);
    }
    return vecStops;
}

// Steps through the tab stops with wrap-around. With four stops, going back from stop 0 gives (-1
// % 4 + 4) % 4 = 3; the count is added because C++ leaves the remainder negative. With the focus
// on no stop, forward starts at the first and backward at the last.
void MoveTab(CDialogBox* pDialog, DialogWindow* pFocus, int nStep)
{
    std::vector<DialogWindow*> vecStops = TabStops(pDialog);
    if (vecStops.empty()) {
        return;
    }
    int nAt = -1;
    for (size_t i = 0; i < vecStops.size(); ++i) {
        // The focused radio button may not be its group's stop, for instance when SetFocus chose
        // an unchecked one, so a match on the group is enough.
        if (vecStops[i] == pFocus ||
            (pFocus != nullptr && pFocus->eKind == DIALOG_AUTORADIOBUTTON && vecStops[i]->nGroup == pFocus->nGroup)) {
            nAt = (int)i;
        }
    }
    const int nCount = (int)vecStops.size();
    const int nNext = nAt < 0 ? (nStep > 0 ? 0 : nCount - 1) : ((nAt + nStep) % nCount + nCount) % nCount;
    gtk_widget_grab_focus(vecStops[nNext]->pWidget);
}

// The arrows move and check within a radio group, wrapping at its ends.
void MoveInGroup(CDialogBox* pDialog, DialogWindow* pFocus, int nStep)
{
    // pFocus must be a radio button of this dialog: it is then in the list, so the count is at
    // least 1 and the remainder below is defined. In a group of three, stepping on from index 2
    // gives 3 % 3 = 0.
    std::vector<DialogWindow*> vecGroup;
    int nAt = 0;
    for (const std::unique_ptr<DialogWindow>& pControl : pDialog->controls) {
        if (pControl->eKind == DIALOG_AUTORADIOBUTTON && pControl->nGroup == pFocus->nGroup) {
            if (pControl.get() == pFocus) {
                nAt = (int)vecGroup.size();
            }
            vecGroup.push_back(pControl.get());
        }
    }
    const int nCount = (int)vecGroup.size();
    DialogWindow* pNext = vecGroup[((nAt + nStep) % nCount + nCount) % nCount];
    gtk_widget_grab_focus(pNext->pWidget);
    // The click both checks the button and reports it: OnClicked sends its BN_CLICKED and drops
    // the signal from the button that lost the check.
    gtk_button_clicked(GTK_BUTTON(pNext->pWidget));
}

DialogWindow* DefaultButton(CDialogBox* pDialog)
{
    for (const std::unique_ptr<DialogWindow>& pControl : pDialog->controls) {
        if (pControl->eKind == DIALOG_DEFPUSHBUTTON) {
            return pControl.get();
        }
    }
    return nullptr;
}

// Connected to the window, so it runs before the focused widget sees the key. TRUE swallows the
// key, FALSE lets GTK go on with it.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* pEvent, gpointer pData)
{
    CDialogBox* pDialog = static_cast<CDialogBox*>(pData);
    // Recorded before the branches below, so that keys the dialog swallows still reach the DInput
    // state. X11 key codes lie 8 above the Linux ones: Escape comes as 9 and becomes 1.
    DInput_SetKeyState(DInput_DikFromLinuxKeyCode((int)pEvent->hardware_keycode - 8), true);
    DialogWindow* pFocus = ControlOfWidget(gtk_window_get_focus(GTK_WINDOW(pDialog->pWindow)));
    const guint nKey = pEvent->keyval;
    const bool bShift = (pEvent->state & GDK_SHIFT_MASK) != 0;
    // Escape and Tab come ahead of the read-only field's test, so they still cancel and move on
    // while that field has the focus.
    if (nKey == GDK_KEY_Escape) {
        SendCommand(pDialog, IDCANCEL);
        return TRUE;
    }
    if (nKey == GDK_KEY_Tab || nKey == GDK_KEY_ISO_Left_Tab || nKey == GDK_KEY_KP_Tab) {
        MoveTab(pDialog, pFocus, bShift || nKey == GDK_KEY_ISO_Left_Tab ? -1 : 1);
        return TRUE;
    }
    // A key pressed to be bound must neither move the focus nor press a button.
    if (pFocus != nullptr && pFocus->eKind == DIALOG_READONLY_EDIT) {
        return TRUE;
    }
    const bool bPushButton =
        pFocus != nullptr && (pFocus->eKind == DIALOG_PUSHBUTTON || pFocus->eKind == DIALOG_DEFPUSHBUTTON);
    switch (nKey) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
        // A focused push button takes Enter for itself; otherwise it goes to the template's
        // default button, or as a bare IDOK when there is none.
        DialogWindow* pDefault = bPushButton ? pFocus : DefaultButton(pDialog);
        if (pDefault != nullptr) {
            gtk_button_clicked(GTK_BUTTON(pDefault->pWidget));
        } else {
            SendCommand(pDialog, IDOK);
        }
        return TRUE;
    }
    case GDK_KEY_Up:
    case GDK_KEY_Left:
    case GDK_KEY_Down:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Down:
    case GDK_KEY_KP_Right:
        // Away from a radio button the arrows do nothing, but they are still swallowed, or GTK
        // would use them to move the focus.
        if (pFocus != nullptr && pFocus->eKind == DIALOG_AUTORADIOBUTTON) {
            const bool bBack =
                nKey == GDK_KEY_Up || nKey == GDK_KEY_Left || nKey == GDK_KEY_KP_Up || nKey == GDK_KEY_KP_Left;
            MoveInGroup(pDialog, pFocus, bBack ? -1 : 1);
        }
        return TRUE;
    default:
        // Space and the rest: the focused widget's own handling.
        return FALSE;
    }
}

gboolean OnKeyRelease(GtkWidget*, GdkEventKey* pEvent, gpointer)
{
    DInput_SetKeyState(DInput_DikFromLinuxKeyCode((int)pEvent->hardware_keycode - 8), false);
    return FALSE;
}

// FALSE lets GTK's own handler run as well, which marks the window active; GetFocus depends on
// that mark.
gboolean OnFocusIn(GtkWidget*, GdkEvent*, gpointer)
{
    DInput_SetFocus(true);
    return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer)
{
    DInput_SetFocus(false);
    return FALSE;
}

// TRUE keeps GTK from destroying the window. The dialog procedure decides, and a dialog it does
// not end stays open.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer pData)
{
    SendCommand(static_cast<CDialogBox*>(pData), IDCANCEL);
    return TRUE;
}

// Runs after GTK has switched a radio button's state, so the test below sees the new check.
void OnClicked(GtkButton*, gpointer pData)
{
    DialogWindow* pControl = static_cast<DialogWindow*>(pData);
    CDialogBox* pDialog = pControl->pDialog;
    // Setting a check is not a click; a radio losing its check is not clicked either.
    if (pDialog->bSettingCheck || (pControl->eKind == DIALOG_AUTORADIOBUTTON &&
                                   !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(pControl->pWidget)))) {
        return;
    }
    Dispatch(pDialog, WM_COMMAND, MAKEWPARAM(pControl->nId, BN_CLICKED), (LPARAM)ToHandle(pControl));
}

// A timer with its own procedure bypasses Dispatch and with it the bEnded test, which is why
// EndDialog removes the timers at once.
gboolean OnTimer(gpointer pData)
{
    DialogTimer* pTimer = static_cast<DialogTimer*>(pData);
    CDialogBox* pDialog = pTimer->pDialog;
    if (pTimer->pfnProc != nullptr) {
        // Milliseconds from a monotonic clock, cut to 32 bits, so the value wraps after about 49.7
        // days.
        pTimer->pfnProc(ToHandle(&pDialog->self), WM_TIMER, pTimer->nId, (DWORD)(g_get_monotonic_time() / 1000));
    } else {
        Dispatch(pDialog, WM_TIMER, pTimer->nId, 0);
    }
    return G_SOURCE_CONTINUE;
}

void FreeTimer(gpointer pData) { delete static_cast<DialogTimer*>(pData); }

// The map is emptied first, and nSource is read before the removal frees the timer. Destroy calls
// this again after EndDialog and then finds nothing left.
void RemoveTimers(CDialogBox* pDialog)
{
    std::map<UINT_PTR, DialogTimer*> timers;
    timers.swap(pDialog->timers);
    for (const auto& entry : timers) {
        g_source_remove(entry.second->nSource);
    }
}

// Templates are found by number only: a name given as a real string pointer fails the
// IS_INTRESOURCE test. The number is the low 16 bits of the pointer value.
const DialogTemplate* FindTemplate(LPCSTR lpName)
{
    if (!IS_INTRESOURCE(lpName)) {
        return nullptr;
    }
    const WORD nId = (WORD)(UINT_PTR)lpName;
    for (int i = 0; i < g_nTemplates; ++i) {
        if (g_pTemplates[i].nId == nId) {
            return &g_pTemplates[i];
        }
    }
    return nullptr;
}

GtkWidget* CreateWidget(DialogWindow* pControl, GtkWidget* pGroupLeader)
{
    const char* pszText = pControl->pTemplate->pszText != nullptr ? pControl->pTemplate->pszText : "";
    switch (pControl->eKind) {
    case DIALOG_PUSHBUTTON:
    case DIALOG_DEFPUSHBUTTON:
        return gtk_button_new_with_label(pszText);
    case DIALOG_GROUPBOX:
        return gtk_frame_new(pszText);
    case DIALOG_AUTORADIOBUTTON:
        // Joining the leader's GTK group makes the buttons exclude one another. A button without a
        // leader starts a new group, and GTK creates it checked.
        return pGroupLeader != nullptr
                   ? gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(pGroupLeader), pszText)
                   : gtk_radio_button_new_with_label(nullptr, pszText);
    case DIALOG_READONLY_EDIT: {
        GtkWidget* pEntry = gtk_entry_new();
        gtk_editable_set_editable(GTK_EDITABLE(pEntry), FALSE);
        gtk_entry_set_has_frame(GTK_ENTRY(pEntry), TRUE);
        // The template's rectangle sets the width, not a count of characters.
        gtk_entry_set_width_chars(GTK_ENTRY(pEntry), 1);
        gtk_entry_set_text(GTK_ENTRY(pEntry), pszText);
        return pEntry;
    }
    case DIALOG_STATIC:
    default: {
        GtkWidget* pLabel = gtk_label_new(pszText);
        gtk_label_set_xalign(GTK_LABEL(pLabel), 0.0f);
        gtk_label_set_yalign(GTK_LABEL(pLabel), 0.0f);
        return pLabel;
    }
    }
}

// Classic dialog metrics: the template's font, and controls no taller than its rows.
GtkCssProvider* InstallStyle(const DialogTemplate* pTemplate)
{
    std::string strCss = std::string(".vantor-dialog, .vantor-dialog * { font-family: \"") +
                         (pTemplate->pszFont != nullptr ? pTemplate->pszFont : "Sans") +
                         "\"; font-size: " + std::to_string(pTemplate->nPointSize > 0 ? pTemplate->nPointSize : 8) +
                         "pt; }\n"
                         ".vantor-dialog entry { min-height: 0; padding: 1px 3px; }\n"
                         ".vantor-dialog button { min-height: 0; padding: 1px 4px; }\n"
                         ".vantor-dialog radiobutton { min-height: 0; padding: 0; }\n"
                         ".vantor-dialog radio { min-height: 10px; min-width: 10px; margin: 0 4px 0 0; }\n";
    GtkCssProvider* pCss = gtk_css_provider_new();
    gtk_css_provider_load_from_data(pCss, strCss.c_str(), -1, nullptr);
    // The provider covers the whole screen, so the class in the selectors confines it to dialogs.
    // The screen takes its own reference; the one returned here is dropped in Destroy.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(pCss),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return pCss;
}

// Dialog units from the font: a quarter of the average letter width across, an eighth of
// the line height down; both grow together until every control's natural size fits.
void LayOut(CDialogBox* pDialog)
{
    PangoLayout* pLayout =
        gtk_widget_create_pango_layout(pDialog->pWindow, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int nWidth = 0;
    int nHeight = 0;
    pango_layout_get_pixel_size(pLayout, &nWidth, &nHeight);
    g_object_unref(pLayout);
    // If the 52 letters measure 364 pixels across and 16 high, the units are 364 / 52 / 4 = 1.75
    // and 16 / 8 = 2. The max calls keep an empty measurement from making a unit zero.
    const double fBaseX = std::max(1.0, nWidth / 52.0) / 4.0;
    const double fBaseY = std::max(1, nHeight) / 8.0;
    double fScale = 1.0;
    for (const std::unique_ptr<DialogWindow>& pControl : pDialog->controls) {
        GtkRequisition natural;
        gtk_widget_get_preferred_size(pControl->pWidget, nullptr, &natural);
        const DialogControlTemplate* pT = pControl->pTemplate;
        if (pT->cx > 0 && pT->cy > 0) {
            // A control 50 units wide covers floor(50 * 1.75) = 87 pixels. If its widget wants
            // 100, the scale becomes 100 / 87 = 1.149, the unit about 2.0117 and the width 100.6
            // pixels.
            fScale = std::max(fScale, natural.width / std::floor(pT->cx * fBaseX));
            fScale = std::max(fScale, natural.height / std::floor(pT->cy * fBaseY));
        }
    }
    // Rounding the rectangles down must not undo the fit.
    pDialog->fUnitX = fBaseX * fScale * 1.0001;
    pDialog->fUnitY = fBaseY * fScale * 1.0001;
    for (const std::unique_ptr<DialogWindow>& pControl : pDialog->controls) {
        const DialogControlTemplate* pT = pControl->pTemplate;
        // The edges are rounded outward, not the size, so a control covers its whole scaled
        // rectangle and neighbours sharing an edge leave no gap.
        const int nLeft = (int)std::floor(pT->x * pDialog->fUnitX);
        const int nTop = (int)std::floor(pT->y * pDialog->fUnitY);
        const int nRight = (int)std::ceil((pT->x + pT->cx) * pDialog->fUnitX);
        const int nBottom = (int)std::ceil((pT->y + pT->cy) * pDialog->fUnitY);
        gtk_widget_set_size_request(pControl->pWidget, nRight - nLeft, nBottom - nTop);
        gtk_fixed_move(GTK_FIXED(pDialog->pFixed), pControl->pWidget, nLeft, nTop);
    }
    gtk_widget_set_size_request(pDialog->pFixed, (int)std::ceil(pDialog->pTemplate->cx * pDialog->fUnitX),
                                (int)std::ceil(pDialog->pTemplate->cy * pDialog->fUnitY));
}

// The order matters: the style and the window's class come first because LayOut measures with that
// font, and the widgets must be in the fixed container before LayOut can move them. Nothing is
// shown here; DialogBoxParamA does that after WM_INITDIALOG.
void Build(CDialogBox* pDialog)
{
    const DialogTemplate* pTemplate = pDialog->pTemplate;
    pDialog->pCss = InstallStyle(pTemplate);
    pDialog->pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* pWindow = GTK_WINDOW(pDialog->pWindow);
    gtk_style_context_add_class(gtk_widget_get_style_context(pDialog->pWindow), "vantor-dialog");
    gtk_window_set_title(pWindow, pTemplate->pszTitle != nullptr ? pTemplate->pszTitle : "");
    gtk_window_set_type_hint(pWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_modal(pWindow, TRUE);
    gtk_window_set_resizable(pWindow, FALSE);
    gtk_window_set_position(pWindow, GTK_WIN_POS_CENTER);
    pDialog->pFixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(pDialog->pWindow), pDialog->pFixed);
    g_object_set_data(G_OBJECT(pDialog->pWindow), HANDLE_KEY, &pDialog->self);

    int nGroup = -1;
    GtkWidget* pGroupLeader = nullptr;
    for (int i = 0; i < pTemplate->nControls; ++i) {
        const DialogControlTemplate* pT = &pTemplate->pControls[i];
        auto pControl = std::make_unique<DialogWindow>();
        pControl->pDialog = pDialog;
        pControl->nId = pT->nId;
        pControl->eKind = pT->eKind;
        pControl->pTemplate = pT;
        if (pT->eKind == DIALOG_AUTORADIOBUTTON) {
            // WS_GROUP, or a preceding control of another kind, starts a new group. A label, two
            // radio buttons and a third with WS_GROUP get nGroup -1, 1, 1 and 3. The loop counter
            // serves as the index because each template control adds exactly one entry.
            if ((pT->dwStyle & WS_GROUP) != 0 || nGroup < 0) {
                nGroup = i;
                pGroupLeader = nullptr;
            }
            pControl->nGroup = nGroup;
        } else {
            nGroup = -1;
        }
        pControl->pWidget = CreateWidget(pControl.get(), pGroupLeader);
        if (pT->eKind == DIALOG_AUTORADIOBUTTON && pGroupLeader == nullptr) {
            pGroupLeader = pControl->pWidget;
        }
        g_object_set_data(G_OBJECT(pControl->pWidget), HANDLE_KEY, pControl.get());
        if (pT->eKind == DIALOG_PUSHBUTTON || pT->eKind == DIALOG_DEFPUSHBUTTON ||
            pT->eKind == DIALOG_AUTORADIOBUTTON) {
            g_signal_connect(pControl->pWidget, "clicked", G_CALLBACK(OnClicked), pControl.get());
        }
        g_setHandles.insert(pControl.get());
        pDialog->controls.push_back(std::move(pControl));
    }
    // Group boxes first, so that they draw under the controls they frame.
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (const std::unique_ptr<DialogWindow>& pControl : pDialog->controls) {
            if ((pControl->eKind == DIALOG_GROUPBOX) == (nPass == 0)) {
                gtk_fixed_put(GTK_FIXED(pDialog->pFixed), pControl->pWidget, 0, 0);
            }
        }
    }
    DialogWindow* pDefault = DefaultButton(pDialog);
    // GTK accepts a widget as the window's default only after can-default is set on it.
    if (pDefault != nullptr) {
        gtk_widget_set_can_default(pDefault->pWidget, TRUE);
        gtk_window_set_default(pWindow, pDefault->pWidget);
    }
    LayOut(pDialog);
    g_signal_connect(pDialog->pWindow, "key-press-event", G_CALLBACK(OnKeyPress), pDialog);
    g_signal_connect(pDialog->pWindow, "key-release-event", G_CALLBACK(OnKeyRelease), pDialog);
    g_signal_connect(pDialog->pWindow, "focus-in-event", G_CALLBACK(OnFocusIn), pDialog);
    g_signal_connect(pDialog->pWindow, "focus-out-event", G_CALLBACK(OnFocusOut), pDialog);
    g_signal_connect(pDialog->pWindow, "delete-event", G_CALLBACK(OnDelete), pDialog);
}

// The handles leave the set before the widgets go, so a lookup during the teardown finds nothing.
// The object itself goes last because the widgets' signal data points into it.
void Destroy(CDialogBox* pDialog)
{
    RemoveTimers(pDialog);
    for (const std::unique_ptr<DialogWindow>& pControl : pDialog->controls) {
        g_setHandles.erase(pControl.get());
    }
    g_setHandles.erase(&pDialog->self);
    g_vecDialogs.erase(std::remove(g_vecDialogs.begin(), g_vecDialogs.end(), pDialog), g_vecDialogs.end());
    if (pDialog->pWindow != nullptr) {
        gtk_widget_destroy(pDialog->pWindow);
    }
    gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(pDialog->pCss));
    g_object_unref(pDialog->pCss);
    // The keys held in the dialog are nobody's once it is gone.
    DInput_SetFocus(false);
    delete pDialog;
}

// Tries GTK once and keeps the answer, so a failed start is not tried again. gtk_init_check
// reports a missing display where gtk_init would end the process.
bool StartGtk()
{
    static int s_nStarted = -1;
    if (s_nStarted < 0) {
        s_nStarted = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    }
    return s_nStarted == 1;
}

// Only the icon bits of uType are read; the box has a single OK button and the result is IDOK
// however it closes. Timers of open dialogs keep firing in its nested loop.
int PresentMessageBox(HWND, const char* pszText, const char* pszCaption, UINT uType)
{
    GtkMessageType eType = GTK_MESSAGE_INFO;
    if ((uType & 0xF0) == MB_ICONERROR) {
        eType = GTK_MESSAGE_ERROR;
    } else if ((uType & 0xF0) == MB_ICONWARNING) {
        eType = GTK_MESSAGE_WARNING;
    }
    GtkWindow* pParent = g_vecDialogs.empty() ? nullptr : GTK_WINDOW(g_vecDialogs.back()->pWindow);
    // The text goes through %s so that a percent sign in it is not taken as a format.
    GtkWidget* pBox = gtk_message_dialog_new(pParent, GTK_DIALOG_MODAL, eType, GTK_BUTTONS_OK, "%s",
                                             pszText != nullptr ? pszText : "");
    gtk_window_set_title(GTK_WINDOW(pBox), pszCaption != nullptr ? pszCaption : "");
    gtk_window_set_position(GTK_WINDOW(pBox), GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(pBox));
    gtk_widget_destroy(pBox);
    return IDOK;
}

} // namespace

// Keeps the pointer, not a copy: the table must outlive the dialogs made from it. NULL empties the
// table whatever the count says.
void Dialog_SetTemplates(const DialogTemplate* pTemplates, int nCount)
{
    g_pTemplates = pTemplates;
    g_nTemplates = pTemplates != nullptr ? nCount : 0;
}

// Blocks until EndDialog, and a dialog procedure may call it again for a nested dialog. Returns -1
// without calling the procedure when the template, the procedure or the display is missing.
INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR lpTemplateName, HWND, DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    const DialogTemplate* pTemplate = FindTemplate(lpTemplateName);
    if (pTemplate == nullptr || lpDialogFunc == nullptr) {
        OutputDebugStringA("DialogBoxParamA: no such dialog template\n");
        return -1;
    }
    if (!StartGtk()) {
        return -1;
    }
    CDialogBox* pDialog = new CDialogBox();
    pDialog->self.pDialog = pDialog;
    pDialog->self.bDialog = true;
    pDialog->pTemplate = pTemplate;
    pDialog->pProc = lpDialogFunc;
    // Must come before WM_INITDIALOG, whose handler looks up controls through this handle and may
    // already call EndDialog with it.
    g_setHandles.insert(&pDialog->self);
    g_vecDialogs.push_back(pDialog);
    Build(pDialog);
    pDialog->self.pWidget = pDialog->pWindow;

    std::vector<DialogWindow*> vecStops = TabStops(pDialog);
    DialogWindow* pFirst = vecStops.empty() ? nullptr : vecStops.front();
    // The procedure can fill the controls before the window is seen. TRUE asks for the focus on
    // the first tab stop; FALSE leaves it where the procedure put it.
    if (Dispatch(pDialog, WM_INITDIALOG, (WPARAM)(pFirst ? ToHandle(pFirst) : nullptr), dwInitParam) && pFirst) {
        gtk_widget_grab_focus(pFirst->pWidget);
    }
    // After an EndDialog during WM_INITDIALOG the window never appears and the loop below is
    // skipped.
    if (!pDialog->bEnded) {
        gtk_widget_show_all(pDialog->pWindow);
        gtk_window_present(GTK_WINDOW(pDialog->pWindow));
        if (g_shownHook) {
            // Runs a copy, as the hook may replace or clear g_shownHook while it runs.
            DialogShownHook hook = g_shownHook;
            hook(ToHandle(&pDialog->self));
        }
    }
    while (!pDialog->bEnded) {
        gtk_main_iteration();
    }
    const INT_PTR nResult = pDialog->nResult;
    Destroy(pDialog);
    return nResult;
}

// Only the first call counts: later ones return FALSE and keep its result. Nothing is freed here
// because the call may come from inside the dialog procedure, whose controls are still in use.
BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    CDialogBox* pDialog = DialogOf(hDlg);
    if (pDialog == nullptr || pDialog->bEnded) {
        return FALSE;
    }
    pDialog->nResult = nResult;
    pDialog->bEnded = true;
    RemoveTimers(pDialog);
    // Wakes the loop so that it sees the end even with nothing else to do.
    g_main_context_wakeup(nullptr);
    return TRUE;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    DialogWindow* pControl = ControlOf(hDlg, nIDDlgItem);
    return pControl != nullptr ? ToHandle(pControl) : nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    DialogWindow* pWindow = FromHandle(hWnd);
    return pWindow != nullptr ? pWindow->nId : 0;
}

// Only a dialog whose window is active counts, the innermost tried first. With another program in
// front the result is NULL.
HWND GetFocus()
{
    for (auto it = g_vecDialogs.rbegin(); it != g_vecDialogs.rend(); ++it) {
        GtkWindow* pWindow = GTK_WINDOW((*it)->pWindow);
        if (gtk_window_is_active(pWindow)) {
            DialogWindow* pControl = ControlOfWidget(gtk_window_get_focus(pWindow));
            return pControl != nullptr ? ToHandle(pControl) : nullptr;
        }
    }
    return nullptr;
}

// Reads the old focus before moving it. An unknown or NULL handle moves nothing.
HWND SetFocus(HWND hWnd)
{
    HWND hPrevious = GetFocus();
    DialogWindow* pWindow = FromHandle(hWnd);
    if (pWindow != nullptr && pWindow->pWidget != nullptr) {
        gtk_widget_grab_focus(pWindow->pWidget);
    }
    return hPrevious;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM)
{
    DialogWindow* pControl = FromHandle(hWnd);
    if (pControl == nullptr || pControl->eKind != DIALOG_AUTORADIOBUTTON) {
        return 0;
    }
    GtkToggleButton* pButton = GTK_TOGGLE_BUTTON(pControl->pWidget);
    switch (Msg) {
    case BM_GETCHECK:
        return gtk_toggle_button_get_active(pButton) ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // Checking one button makes GTK signal both it and the one losing its check; the flag
        // keeps OnClicked from passing either on as a user's click.
        pControl->pDialog->bSettingCheck = true;
        gtk_toggle_button_set_active(pButton, wParam == BST_CHECKED);
        pControl->pDialog->bSettingCheck = false;
        return 0;
    default:
        return 0;
    }
}

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(GetDlgItem(hDlg, nIDDlgItem), Msg, wParam, lParam);
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    if (GetDlgItem(hDlg, nIDButton) == nullptr) {
        return FALSE;
    }
    SendDlgItemMessageA(hDlg, nIDButton, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    return (UINT)SendDlgItemMessageA(hDlg, nIDButton, BM_GETCHECK, 0, 0);
}

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    DialogWindow* pControl = ControlOf(hDlg, nIDDlgItem);
    if (pControl == nullptr) {
        return FALSE;
    }
    const char* pszText = lpString != nullptr ? lpString : "";
    switch (pControl->eKind) {
    case DIALOG_READONLY_EDIT:
        gtk_entry_set_text(GTK_ENTRY(pControl->pWidget), pszText);
        break;
    case DIALOG_STATIC:
        gtk_label_set_text(GTK_LABEL(pControl->pWidget), pszText);
        break;
    case DIALOG_GROUPBOX:
        gtk_frame_set_label(GTK_FRAME(pControl->pWidget), pszText);
        break;
    default:
        gtk_button_set_label(GTK_BUTTON(pControl->pWidget), pszText);
        break;
    }
    return TRUE;
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount)
{
    DialogWindow* pControl = ControlOf(hDlg, nIDDlgItem);
    if (lpString == nullptr || nMaxCount <= 0) {
        return 0;
    }
    // Emptied before the control is tested, so that a missing id still leaves a terminated string.
    lpString[0] = '\0';
    if (pControl == nullptr) {
        return 0;
    }
    const char* pszText = nullptr;
    switch (pControl->eKind) {
    case DIALOG_READONLY_EDIT:
        pszText = gtk_entry_get_text(GTK_ENTRY(pControl->pWidget));
        break;
    case DIALOG_STATIC:
        pszText = gtk_label_get_text(GTK_LABEL(pControl->pWidget));
        break;
    case DIALOG_GROUPBOX:
        pszText = gtk_frame_get_label(GTK_FRAME(pControl->pWidget));
        break;
    default:
        pszText = gtk_button_get_label(GTK_BUTTON(pControl->pWidget));
        break;
    }
    // nMaxCount includes the terminator: with 4, "Hello" is cut to "Hel" and 3 is returned.
    const size_t nLength = std::min(strlen(pszText != nullptr ? pszText : ""), (size_t)nMaxCount - 1);
    memcpy(lpString, pszText, nLength);
    lpString[nLength] = '\0';
    return (UINT)nLength;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    CDialogBox* pDialog = DialogOf(hWnd);
    if (pDialog == nullptr || pDialog->bEnded) {
        return 0;
    }
    // Setting an id that is already running replaces its timer; without this the old source would
    // run on with no map entry to stop it by.
    KillTimer(hWnd, nIDEvent);
    DialogTimer* pTimer = new DialogTimer{pDialog, nIDEvent, lpTimerFunc, 0};
    // Periods under 10 ms are raised to 10. Passing FreeTimer makes the source the owner of
    // pTimer.
    pTimer->nSource = g_timeout_add_full(G_PRIORITY_DEFAULT, std::max<UINT>(uElapse, 10), OnTimer, pTimer, FreeTimer);
    pDialog->timers[nIDEvent] = pTimer;
    return nIDEvent != 0 ? nIDEvent : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    CDialogBox* pDialog = DialogOf(hWnd);
    if (pDialog == nullptr) {
        return FALSE;
    }
    auto it = pDialog->timers.find(uIDEvent);
    if (it == pDialog->timers.end()) {
        return FALSE;
    }
    // Copied first, since removing the source can free the timer. When a timer kills itself, GLib
    // holds the data until its callback returns.
    const guint nSource = it->second->nSource;
    pDialog->timers.erase(it);
    g_source_remove(nSource);
    return TRUE;
}

// Without a display it returns false and leaves the current presenter in place.
bool Dialog_InstallMessageBoxes()
{
    if (!StartGtk()) {
        return false;
    }
    MessageBox_SetPresenter(PresentMessageBox);
    return true;
}

GtkWidget* Dialog_GetWidget(HWND hWnd)
{
    DialogWindow* pWindow = FromHandle(hWnd);
    return pWindow != nullptr ? pWindow->pWidget : nullptr;
}

DialogShownHook Dialog_SetShownHook(DialogShownHook hook)
{
    DialogShownHook previous = g_shownHook;
    g_shownHook = hook;
    return previous;
}

// Zero units mean the handle is not live. Both pointers are written either way, so neither may be
// NULL.
void Dialog_GetUnits(HWND hDlg, double* pfUnitX, double* pfUnitY)
{
    CDialogBox* pDialog = DialogOf(hDlg);
    *pfUnitX = pDialog != nullptr ? pDialog->fUnitX : 0;
    *pfUnitY = pDialog != nullptr ? pDialog->fUnitY : 0;
}

bool Dialog_OpenDisplay() { return StartGtk(); }

void Dialog_RunUntil(const std::function<bool()>& condition)
{
    // A tick each millisecond ends the blocking iteration below, so the condition is tested again
    // even when no other event comes. There is no time limit.
    const guint nWake = g_timeout_add(
        1, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    while (!condition()) {
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(nWake);
}

bool Dialog_IsMapped(HWND hWnd)
{
    GtkWidget* pWidget = Dialog_GetWidget(hWnd);
    return pWidget != nullptr && gtk_widget_get_mapped(pWidget);
}

// A control's handle gives false through the GTK_IS_WINDOW test, as only a window can be active.
bool Dialog_IsActive(HWND hDlg)
{
    GtkWidget* pWidget = Dialog_GetWidget(hDlg);
    return pWidget != nullptr && GTK_IS_WINDOW(pWidget) && gtk_window_is_active(GTK_WINDOW(pWidget));
}

// Takes the same path as a user's click, through OnClicked, and returns after the dialog procedure
// has handled it. A missing id or a control that is no button does nothing.
void Dialog_ClickButton(HWND hDlg, int nIDDlgItem)
{
    GtkWidget* pWidget = Dialog_GetWidget(GetDlgItem(hDlg, nIDDlgItem));
    if (pWidget != nullptr && GTK_IS_BUTTON(pWidget)) {
        gtk_button_clicked(GTK_BUTTON(pWidget));
    }
}
