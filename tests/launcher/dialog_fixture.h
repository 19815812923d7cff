// Opens the launcher's settings dialog under the test's X server, with scripted input,
// recorded message boxes and a recorder in place of starting the game; the test's script
// runs once the dialog is shown and waits on the main loop, never on the clock alone.
#pragma once

#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/scratch_folder.h"
#include "launcher/launcher_resources.h"
#include "launcher/launcher_settings.h"
#include "launcher/settings_dialog.h"
#include "platform/backends.h"
#include "platform/dinput/scripted_input.h"
#include "platform/gtk/dialog_gtk.h"
#include "platform/win32/clock.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/process.h"

struct SpawnRecord {
    std::string strApplication;
    std::string strCommandLine;
};

inline std::vector<SpawnRecord> g_vecSpawns;
inline BOOL g_bSpawnSucceeds = TRUE;

inline BOOL RecordSpawn(const char* pszApplication, const char* pszCommandLine)
{
    g_vecSpawns.push_back({pszApplication, pszCommandLine});
    return g_bSpawnSucceeds;
}

// Iterates the main loop until the condition holds or 10 seconds pass; a short timer
// keeps the loop from blocking when nothing else is due.
inline bool WaitUntil(const std::function<bool()>& condition, int nTimeoutMs = 10000)
{
    const gint64 nDeadline = g_get_monotonic_time() + (gint64)nTimeoutMs * 1000;
    const guint nWake = g_timeout_add(
        5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool bMet = condition();
    while (!bMet && g_get_monotonic_time() < nDeadline) {
        g_main_context_iteration(nullptr, TRUE);
        bMet = condition();
    }
    g_source_remove(nWake);
    return bMet;
}

inline GtkWidget* Widget(HWND hDlg, int nId) { return Dialog_GetWidget(GetDlgItem(hDlg, nId)); }
inline GtkWindow* WindowOf(HWND hDlg) { return GTK_WINDOW(Dialog_GetWidget(hDlg)); }
inline std::string EntryText(HWND hDlg, int nId) { return gtk_entry_get_text(GTK_ENTRY(Widget(hDlg, nId))); }
inline bool Checked(HWND hDlg, int nId) { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Widget(hDlg, nId))); }

// A key event as the X server delivers it: the Linux key code plus 8.
inline void SendKey(HWND hDlg, guint nKeyval, int nLinuxCode, bool bDown, guint nState = 0)
{
    GtkWidget* pWindow = Dialog_GetWidget(hDlg);
    GdkEvent* pEvent = gdk_event_new(bDown ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    pEvent->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(pWindow)));
    pEvent->key.send_event = TRUE;
    pEvent->key.time = GDK_CURRENT_TIME;
    pEvent->key.state = nState;
    pEvent->key.keyval = nKeyval;
    pEvent->key.hardware_keycode = (guint16)(nLinuxCode + 8);
    GdkSeat* pSeat = gdk_display_get_default_seat(gtk_widget_get_display(pWindow));
    gdk_event_set_device(pEvent, gdk_seat_get_keyboard(pSeat));
    gtk_main_do_event(pEvent);
    gdk_event_free(pEvent);
}

inline void PressKey(HWND hDlg, guint nKeyval, int nLinuxCode, guint nState = 0)
{
    SendKey(hDlg, nKeyval, nLinuxCode, true, nState);
    SendKey(hDlg, nKeyval, nLinuxCode, false, nState);
}

// Saves a picture of the dialog for review when a look test fails.
inline void SaveDialogPicture(HWND hDlg, const std::string& strPath)
{
    GdkWindow* pWindow = gtk_widget_get_window(Dialog_GetWidget(hDlg));
    GdkPixbuf* pPicture =
        gdk_pixbuf_get_from_window(pWindow, 0, 0, gdk_window_get_width(pWindow), gdk_window_get_height(pWindow));
    if (pPicture != nullptr) {
        gdk_pixbuf_save(pPicture, strPath.c_str(), "png", nullptr, nullptr);
        g_object_unref(pPicture);
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gtk_init_check(nullptr, nullptr)) {
            GTEST_SKIP() << "no X server for the dialog";
        }
        previous = Platform_UseHeadlessBackends(&clock, &input);
        Dialog_SetTemplates(LAUNCHER_DIALOGS, 1);
        previousSpawn = Process_SetCreateHook(RecordSpawn);
        g_vecSpawns.clear();
        g_bSpawnSucceeds = TRUE;
        MessageBox_ClearRecords();
        DebugOutput_Clear();
        UseFolder(folder.path.string());
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            Process_SetCreateHook(previousSpawn);
            Platform_RestoreBackends(previous);
            g_LauncherSettings = saved;
        }
    }

    // The launcher as if it ran from the folder; Load as the entry does.
    void UseFolder(const std::string& strFolder)
    {
        g_LauncherSettings = CLauncherSettings((strFolder + "/VantorBoot").c_str());
        g_LauncherSettings.Load();
    }
    void WriteSettings(const std::string& strText)
    {
        folder.Write("VantorMain.ini", strText);
        UseFolder(folder.path.string());
    }

    // Opens the dialog, waits until it is the active window, runs the script; a script
    // that leaves it open ends it with 99.
    INT_PTR Run(const std::function<void(HWND)>& script)
    {
        DialogShownHook previousHook = Dialog_SetShownHook([&](HWND hDlg) {
            bActive = WaitUntil([&] { return gtk_window_is_active(WindowOf(hDlg)) != FALSE; });
            EXPECT_TRUE(bActive) << "the dialog never became the active window";
            // Focus changes the X server still owes for the mapping arrive before the script.
            gdk_display_sync(gtk_widget_get_display(Dialog_GetWidget(hDlg)));
            while (gtk_events_pending()) {
                gtk_main_iteration();
            }
            script(hDlg);
            EndDialog(hDlg, 99);
        });
        const INT_PTR nResult = DialogBoxParamA(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, SettingsDialogProc, 0);
        Dialog_SetShownHook(previousHook);
        // Only OK and Cancel release the input; the test's own end does not pass through them.
        if (nResult == 99 && g_pInputManager != nullptr) {
            g_pInputManager->ReleaseAll();
            delete g_pInputManager;
            g_pInputManager = nullptr;
        }
        return nResult;
    }

    // Waits for n more capture ticks: each tick reads the keyboard once.
    void WaitTicks(DWORD nTicks)
    {
        const DWORD nTarget = input.GetKeyboardReads() + nTicks;
        EXPECT_TRUE(WaitUntil([&] { return input.GetKeyboardReads() >= nTarget; }));
    }
    void Focus(HWND hDlg, int nId)
    {
        gtk_widget_grab_focus(Widget(hDlg, nId));
        ASSERT_EQ(GetFocus(), GetDlgItem(hDlg, nId));
    }

    CScriptedClock clock;
    CScriptedInput input;
    PlatformBackends previous{};
    CreateProcessHook previousSpawn = nullptr;
    CLauncherSettings saved = g_LauncherSettings;
    CScratchFolder folder;
    bool bActive = false;
};
