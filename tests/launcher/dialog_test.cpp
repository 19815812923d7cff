// The settings dialog under an X server of its own: what it shows when it opens, what
// the capture timer binds, the keys that move, press and cancel, OK and Cancel, and the
// failures it reports.
#include "launcher/dialog_fixture.h"

#include "platform/dinput/dinput_keys.h"

namespace {

// Ordered by the stored Screen value, 0 to 3, which is also the order in which the arrow keys walk
// the group.
const int SCREEN_RADIOS[] = {IDC_SCREEN_WINDOW_SYNC, IDC_SCREEN_WINDOW, IDC_SCREEN_FULL_SYNC, IDC_SCREEN_FULL};

// Builds a centred controller state with the given buttons held. Each index must fit the 32
// buttons of DIJOYSTATE, and the high bit, 0x80, marks a button as down.
DIJOYSTATE Buttons(std::initializer_list<int> down)
{
    DIJOYSTATE state = DInput_CentredJoyState();
    for (int nButton : down) {
        state.rgbButtons[nButton] = 0x80;
    }
    return state;
}

TEST_F(DialogTest, OpensWithTheStoredScreenAndDevice)
{
    // The last case stores Screen=7, which matches no radio, and expects the dialog to fall back
    // to the first one.
    const struct {
        int nScreen, nControler;
        int nRadio, nDevice;
    } CASES[] = {
        {0, 0, IDC_SCREEN_WINDOW_SYNC, IDC_USE_KEYBOARD}, {1, 1, IDC_SCREEN_WINDOW, IDC_USE_CONTROLLER},
        {2, 0, IDC_SCREEN_FULL_SYNC, IDC_USE_KEYBOARD},   {3, 1, IDC_SCREEN_FULL, IDC_USE_CONTROLLER},
        {3, 0, IDC_SCREEN_FULL, IDC_USE_KEYBOARD},        {7, 1, IDC_SCREEN_WINDOW_SYNC, IDC_USE_CONTROLLER},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE("Screen " + std::to_string(test.nScreen) + ", Controler " + std::to_string(test.nControler));
        // The settings are written and loaded again before the dialog opens, since it takes its
        // first state from the loaded settings.
        WriteSettings("[Config]\nScreen=" + std::to_string(test.nScreen) +
                      "\nControler=" + std::to_string(test.nControler) + "\n");
        Run([&](HWND hDlg) {
            for (int nRadio : SCREEN_RADIOS) {
                // The check state is read from the GTK widget and then through the dialog call, so
                // the two views must agree. Exactly one radio of the four may be on.
                EXPECT_EQ(Checked(hDlg, nRadio), nRadio == test.nRadio) << nRadio;
                EXPECT_EQ(IsDlgButtonChecked(hDlg, nRadio), nRadio == test.nRadio ? 1u : 0u) << nRadio;
            }
            EXPECT_EQ(Checked(hDlg, IDC_USE_KEYBOARD), test.nDevice == IDC_USE_KEYBOARD);
            EXPECT_EQ(Checked(hDlg, IDC_USE_CONTROLLER), test.nDevice == IDC_USE_CONTROLLER);
            // The first control in template order, OK.
            EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDOK));
        });
    }
}

TEST_F(DialogTest, OpensWithTheBindingsAndReplacesKeysItCannotShow)
{
    // Code 1 is not a bindable key and gives way to 44, shown as Z. Code 201 is bindable but has
    // no name to show, so the field reads "?", and 157 is the right Ctrl key.
    WriteSettings("[Config]\nKeyboardTrigger0=1\nKeyboardTrigger1=201\nKeyboardTrigger2=157\n"
                  "GameControlerTrigger0=5\nGameControlerTrigger1=0\nGameControlerTrigger2=3\n");
    Run([&](HWND hDlg) {
        EXPECT_EQ(EntryText(hDlg, IDC_KEY_SHOT), "Z");
        EXPECT_EQ(EntryText(hDlg, IDC_KEY_BOMB), "?");
        EXPECT_EQ(EntryText(hDlg, IDC_KEY_BARRIER), "CTRL(右)");
        EXPECT_EQ(EntryText(hDlg, IDC_PAD_SHOT), "5");
        EXPECT_EQ(EntryText(hDlg, IDC_PAD_BOMB), "0");
        EXPECT_EQ(EntryText(hDlg, IDC_PAD_BARRIER), "3");
    });
    // The replacement reaches the settings themselves, not just the text, so a later save would
    // write 44.
    EXPECT_EQ(g_LauncherSettings.anKeyboardTrigger[0], 44u);
    EXPECT_NE(DebugOutput_GetText().find("KeyboardTrigger0=1 is not a key, using 44\n"), std::string::npos);
}

TEST_F(DialogTest, TheFocusedKeyFieldTakesTheLastPressedKeyInTableOrder)
{
    // When several keys are held, the one latest in the key table wins, whatever order they are
    // listed in here: Z beats X, and Enter beats 1. Esc is not in the table and an empty set
    // presses nothing, so both leave the starting Z, code 44.
    const struct {
        std::vector<int> vecDown;
        const char* pszShown;
        UINT nCode;
    } CASES[] = {
        {{DIK_X}, "X", 45},
        {{DIK_Z, DIK_X}, "Z", 44},
        {{DIK_RETURN, DIK_1}, "ENTER", 28},
        {{DIK_ESCAPE}, "Z", 44}, // not in the table
        {{DIK_PRIOR}, "?", 201},
        {{}, "Z", 44},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.pszShown);
        // Assigning a fresh object clears the keys held by the previous case. The address stays
        // the same, so the backend installed by the fixture still points at it.
        input = CScriptedInput();
        Run([&](HWND hDlg) {
            Focus(hDlg, IDC_KEY_SHOT);
            for (int nDik : test.vecDown) {
                input.SetKey(nDik, true);
            }
            // The key is set before the wait, so both of the ticks counted here see it held.
            WaitTicks(2);
            EXPECT_EQ(EntryText(hDlg, IDC_KEY_SHOT), test.pszShown);
            // The neighbouring field keeps its default, which shows that only the focused one is
            // written.
            EXPECT_EQ(EntryText(hDlg, IDC_KEY_BOMB), "X");
        });
        // The script leaves the dialog open and nothing is saved, yet the code is here: a capture
        // writes straight into the global settings.
        EXPECT_EQ(g_LauncherSettings.anKeyboardTrigger[0], test.nCode);
        // Undoes the capture, because the next case opens with whatever the settings hold. Without
        // it, the Esc case would start from Enter, left by the case before, instead of Z.
        g_LauncherSettings.anKeyboardTrigger[0] = 44;
    }
}

TEST_F(DialogTest, NothingIsCapturedWithoutAFocusedFieldOrWhileTheDialogIsInTheBackground)
{
    Run([&](HWND hDlg) {
        // Q stays held for the whole script, so each later check shows a tick that saw the key and
        // had no field to put it in.
        input.SetKey(DIK_Q, true);
        WaitTicks(2); // the focus is on OK
        EXPECT_EQ(EntryText(hDlg, IDC_KEY_SHOT), "Z");

        Focus(hDlg, IDC_KEY_SHOT);
        GtkWidget* pOther = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_show(pOther);
        gtk_window_present(GTK_WINDOW(pOther));
        ASSERT_TRUE(WaitUntil([&] { return !gtk_window_is_active(WindowOf(hDlg)); }));
        // The dialog call reports no focus while another window is active, although the field is
        // still the one that GTK would focus on return.
        EXPECT_EQ(GetFocus(), nullptr);
        // The wait only succeeds if the timer goes on reading the keyboard in the background, so
        // the unchanged text below is not due to a stopped timer.
        WaitTicks(2);
        EXPECT_EQ(EntryText(hDlg, IDC_KEY_SHOT), "Z");
        gtk_widget_destroy(pOther);
    });
    EXPECT_EQ(g_LauncherSettings.anKeyboardTrigger[0], 44u);
}

TEST_F(DialogTest, AHeldKeyFollowsTheFocusToTheNextField)
{
    Run([&](HWND hDlg) {
        Focus(hDlg, IDC_KEY_SHOT);
        input.SetKey(DIK_A, true);
        WaitTicks(2);
        // The scripted keyboard and the GTK events are separate channels. This Tab moves the focus
        // but is not seen as held by the capture, where only A is down.
        PressKey(hDlg, GDK_KEY_Tab, 15);
        EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_KEY_BOMB));
        WaitTicks(2);
        // The first field keeps its A after losing the focus, and the second takes the same key
        // because it is still held. One key may therefore be bound twice.
        EXPECT_EQ(EntryText(hDlg, IDC_KEY_SHOT), "A");
        EXPECT_EQ(EntryText(hDlg, IDC_KEY_BOMB), "A");
    });
    EXPECT_EQ(g_LauncherSettings.anKeyboardTrigger[0], (UINT)DIK_A);
    EXPECT_EQ(g_LauncherSettings.anKeyboardTrigger[1], (UINT)DIK_A);
}

TEST_F(DialogTest, TheFocusedControllerFieldTakesTheLastOfButtonsZeroToFive)
{
    const int nPad = input.AddJoystick("Pad");
    // Only buttons 0 to 5 count, and the highest one held wins. Buttons 1 and 3 give 3, and 5, 6
    // and 9 give 5. Button 7 alone is ignored, so the field keeps the 1 it started with.
    const struct {
        std::initializer_list<int> down;
        const char* pszShown;
        UINT nButton;
    } CASES[] = {
        {{1, 3}, "3", 3},
        {{7}, "1", 1},
        {{0}, "0", 0},
        {{5, 6, 9}, "5", 5},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.pszShown);
        // Captures change the global settings, so each case starts again from 1. The case with
        // button 7 needs this to tell "unchanged" from a leftover value.
        g_LauncherSettings.anGameControlerTrigger[1] = 1;
        input.SetJoystickState(nPad, Buttons(test.down));
        Run([&](HWND hDlg) {
            EXPECT_EQ(g_bPadPresent, 1);
            Focus(hDlg, IDC_PAD_BOMB);
            // Ticks are counted by reads of the controller here, since the keyboard count used by
            // WaitTicks would not prove that the pad was read.
            const DWORD nReads = input.GetJoystickReads(nPad);
            EXPECT_TRUE(WaitUntil([&] { return input.GetJoystickReads(nPad) >= nReads + 2; }));
            EXPECT_EQ(EntryText(hDlg, IDC_PAD_BOMB), test.pszShown);
        });
        EXPECT_EQ(g_LauncherSettings.anGameControlerTrigger[1], test.nButton);
    }
}

TEST_F(DialogTest, WithoutAControllerTheControllerFieldsKeepTheirText)
{
    input.bNoController = true;
    Run([&](HWND hDlg) {
        EXPECT_EQ(g_bPadPresent, 0);
        Focus(hDlg, IDC_PAD_SHOT);
        // The keyboard is still present, so its reads can count the ticks while the controller
        // field has the focus.
        WaitTicks(3);
        EXPECT_EQ(EntryText(hDlg, IDC_PAD_SHOT), "0");
    });
    EXPECT_NE(DebugOutput_GetText().find("main:pad isnot found or GameControler disabled\n"), std::string::npos);
}

// Keys pressed to be bound neither press a button nor move the focus.
TEST_F(DialogTest, EnterAndTheArrowsAreBoundInAKeyField)
{
    // Each key needs two codes, one for the GTK event and one for the scripted keyboard. They are
    // equal for Enter (28) and Space (57) but differ for the keypad Enter (96 and 156) and Down
    // (108 and 208).
    const struct {
        guint nKeyval;
        int nLinuxCode;
        int nDik;
        const char* pszShown;
    } CASES[] = {
        {GDK_KEY_Return, 28, DIK_RETURN, "ENTER"},
        {GDK_KEY_KP_Enter, 96, DIK_NUMPADENTER, "NUMPADENTER"},
        {GDK_KEY_Down, 108, DIK_DOWN, "↓"},
        {GDK_KEY_space, 57, DIK_SPACE, "SPACE"},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.pszShown);
        input = CScriptedInput();
        g_vecSpawns.clear();
        const INT_PTR nResult = Run([&](HWND hDlg) {
            Focus(hDlg, IDC_KEY_BARRIER);
            // The key is held in the script before the GTK press arrives, and the release waits
            // for two ticks, so the capture and the dialog's own key handling both see the same
            // press.
            input.SetKey(test.nDik, true);
            SendKey(hDlg, test.nKeyval, test.nLinuxCode, true);
            WaitTicks(2);
            SendKey(hDlg, test.nKeyval, test.nLinuxCode, false);
            EXPECT_EQ(EntryText(hDlg, IDC_KEY_BARRIER), test.pszShown);
            EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_KEY_BARRIER));
        });
        // Run adds 99 only if the script leaves the dialog open. Had Enter pressed OK, the result
        // would be 0 and the game would have been started.
        EXPECT_EQ(nResult, 99) << "the dialog was closed by the key";
        EXPECT_TRUE(g_vecSpawns.empty());
        EXPECT_EQ(g_LauncherSettings.anKeyboardTrigger[2], (UINT)test.nDik);
    }
}

TEST_F(DialogTest, KeysMoveTheFocusPressButtonsAndCancel)
{
    // Enter on a radio presses OK.
    EXPECT_EQ(Run([&](HWND hDlg) {
                  Focus(hDlg, IDC_SCREEN_WINDOW_SYNC);
                  PressKey(hDlg, GDK_KEY_Return, 28);
              }),
              0);
    // OK ends with 0 and records one start. The closings by Cancel, Esc and the close box end with
    // 1, and the same count is checked again after them.
    EXPECT_EQ(g_vecSpawns.size(), 1u);
    // Enter on Cancel presses Cancel; Esc cancels; so does the close box.
    EXPECT_EQ(Run([&](HWND hDlg) {
                  Focus(hDlg, IDCANCEL);
                  PressKey(hDlg, GDK_KEY_Return, 28);
              }),
              1);
    EXPECT_EQ(Run([&](HWND hDlg) { PressKey(hDlg, GDK_KEY_Escape, 1); }), 1);
    EXPECT_EQ(Run([&](HWND hDlg) {
                  // A focused key field claims Enter and the arrows for binding but not Esc, so
                  // the dialog can still be cancelled from there.
                  Focus(hDlg, IDC_KEY_SHOT);
                  PressKey(hDlg, GDK_KEY_Escape, 1);
              }),
              1);
    EXPECT_EQ(Run([&](HWND hDlg) {
                  // What the window manager sends for the close box.
                  GdkEvent* pEvent = gdk_event_new(GDK_DELETE);
                  // The event takes over this reference and gdk_event_free drops it. Without the
                  // extra reference, freeing the event would release one that the window still
                  // needs.
                  pEvent->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Dialog_GetWidget(hDlg))));
                  gtk_main_do_event(pEvent);
                  gdk_event_free(pEvent);
                  // The close box has to act as Cancel and leave the window alive, since the
                  // script and the rest of the dialog call still use it.
                  EXPECT_NE(Dialog_GetWidget(hDlg), nullptr) << "the close box destroyed the window";
              }),
              1);
    EXPECT_EQ(g_vecSpawns.size(), 1u);

    // Tab walks the template's order, one stop per radio group; the arrows move and check
    // within a group, wrapping.
    Run([&](HWND hDlg) {
        // Each radio group appears once, through its checked button: the default screen and the
        // default device.
        const int STOPS[] = {IDOK,         IDCANCEL,        IDC_SCREEN_WINDOW_SYNC, IDC_USE_KEYBOARD, IDC_KEY_SHOT,
                             IDC_KEY_BOMB, IDC_KEY_BARRIER, IDC_PAD_SHOT,           IDC_PAD_BOMB,     IDC_PAD_BARRIER};
        // The stop is checked before Tab is pressed, so the tenth Tab leaves the last field and
        // must wrap round to OK, as tested after the loop.
        for (int nStop : STOPS) {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), nStop);
            PressKey(hDlg, GDK_KEY_Tab, 15);
        }
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
        // X reports Shift+Tab as its own key value, ISO_Left_Tab, with the same key code 15. From
        // OK it wraps backwards to the last field.
        PressKey(hDlg, GDK_KEY_ISO_Left_Tab, 15, GDK_SHIFT_MASK);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PAD_BARRIER);

        Focus(hDlg, IDC_SCREEN_WINDOW_SYNC);
        PressKey(hDlg, GDK_KEY_Down, 108);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_SCREEN_WINDOW);
        EXPECT_TRUE(Checked(hDlg, IDC_SCREEN_WINDOW));
        // The first Up returns from the second radio to the first, and the second Up wraps to the
        // last one, full screen.
        PressKey(hDlg, GDK_KEY_Up, 103);
        PressKey(hDlg, GDK_KEY_Up, 103);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_SCREEN_FULL);
        EXPECT_TRUE(Checked(hDlg, IDC_SCREEN_FULL));
        // The arrows have moved only within the screen group, so the device group keeps its
        // choice.
        EXPECT_TRUE(Checked(hDlg, IDC_USE_KEYBOARD));
        // Tab leaves the group from its checked radio and comes back to it.
        PressKey(hDlg, GDK_KEY_Tab, 15);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_USE_KEYBOARD);
        PressKey(hDlg, GDK_KEY_ISO_Left_Tab, 15, GDK_SHIFT_MASK);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_SCREEN_FULL);
    });
}

TEST_F(DialogTest, OkSavesWhatTheDialogShowsAndStartsTheGame)
{
    // Each case gives two controller texts and the exact file expected. A number from 0 to 5 is
    // stored, and "4x" counts as 4. An empty text, "9" and "-1" are not taken, so the file keeps
    // the values from before: 0 for the first field and 1 for the second. KeyboardTrigger0=16 is
    // the Q captured in the script.
    const struct {
        int nRadio, nDevice;
        const char *pszPadShot, *pszPadBomb;
        const char* pszFile;
    } CASES[] = {
        {IDC_SCREEN_WINDOW_SYNC, IDC_USE_KEYBOARD, "", "3",
         "[Config]\nScreen=0\nControler=0\nKeyboardTrigger0=16\nGameControlerTrigger0=0\nKeyboardTrigger1=45\n"
         "GameControlerTrigger1=3\nKeyboardTrigger2=46\nGameControlerTrigger2=2\n"},
        {IDC_SCREEN_WINDOW, IDC_USE_CONTROLLER, "9", "-1",
         "[Config]\nScreen=1\nControler=1\nKeyboardTrigger0=16\nGameControlerTrigger0=0\nKeyboardTrigger1=45\n"
         "GameControlerTrigger1=1\nKeyboardTrigger2=46\nGameControlerTrigger2=2\n"},
        {IDC_SCREEN_FULL_SYNC, IDC_USE_KEYBOARD, "5", "0",
         "[Config]\nScreen=2\nControler=0\nKeyboardTrigger0=16\nGameControlerTrigger0=5\nKeyboardTrigger1=45\n"
         "GameControlerTrigger1=0\nKeyboardTrigger2=46\nGameControlerTrigger2=2\n"},
        {IDC_SCREEN_FULL, IDC_USE_CONTROLLER, "4x", "",
         "[Config]\nScreen=3\nControler=1\nKeyboardTrigger0=16\nGameControlerTrigger0=4\nKeyboardTrigger1=45\n"
         "GameControlerTrigger1=1\nKeyboardTrigger2=46\nGameControlerTrigger2=2\n"},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.pszFile);
        // The file has to go before the settings are loaded again. Otherwise the case would start
        // from what the last one saved, and the values kept for refused texts would no longer be
        // the defaults.
        std::filesystem::remove(folder / "VantorMain.ini");
        UseFolder(folder.path.string());
        input = CScriptedInput();
        g_vecSpawns.clear();
        const INT_PTR nResult = Run([&](HWND hDlg) {
            Focus(hDlg, IDC_KEY_SHOT);
            input.SetKey(DIK_Q, true);
            WaitTicks(2);
            CheckDlgButton(hDlg, test.nRadio, BST_CHECKED);
            CheckDlgButton(hDlg, test.nDevice, BST_CHECKED);
            // These fields are not focused, so the capture timer leaves the typed text alone until
            // OK reads it.
            gtk_entry_set_text(GTK_ENTRY(Widget(hDlg, IDC_PAD_SHOT)), test.pszPadShot);
            gtk_entry_set_text(GTK_ENTRY(Widget(hDlg, IDC_PAD_BOMB)), test.pszPadBomb);
            // The click runs the OK handler at once and ends the dialog with 0. Run still asks for
            // 99 after the script, and the result below shows that the first answer stands.
            gtk_button_clicked(GTK_BUTTON(Widget(hDlg, IDOK)));
        });
        EXPECT_EQ(nResult, 0);
        EXPECT_EQ(folder.Read("VantorMain.ini"), test.pszFile);
        // Run cleans up the manager only for a result of 99, so a null pointer here proves that
        // the OK path released it.
        EXPECT_EQ(g_pInputManager, nullptr);
        EXPECT_EQ(input.GetOpenCount(), 0);
        // The game is looked for in the launcher's own folder, and its command line is just that
        // path with no arguments.
        const std::string strGame = folder.path.string() + "/VantorMain";
        ASSERT_EQ(g_vecSpawns.size(), 1u);
        EXPECT_EQ(g_vecSpawns[0].strApplication, strGame);
        EXPECT_EQ(g_vecSpawns[0].strCommandLine, strGame);
    }
    EXPECT_TRUE(MessageBox_GetRecords().empty());
}

TEST_F(DialogTest, CancelAfterChangesLeavesTheFileAndStartsNothing)
{
    // The comment line and the CRLF endings would be easy to lose in a rewrite, so comparing the
    // whole text afterwards shows that the file was not touched.
    const std::string strOld = "; mine\r\n[Config]\r\nScreen=2\r\nKeyboardTrigger1=30\r\n";
    WriteSettings(strOld);
    input.AddJoystick("Pad");
    const INT_PTR nResult = Run([&](HWND hDlg) {
        Focus(hDlg, IDC_KEY_BOMB);
        input.SetKey(DIK_W, true);
        WaitTicks(2);
        // The capture has already changed the field by now, so Cancel has a real change to leave
        // unsaved.
        EXPECT_EQ(EntryText(hDlg, IDC_KEY_BOMB), "W");
        CheckDlgButton(hDlg, IDC_SCREEN_FULL, BST_CHECKED);
        gtk_button_clicked(GTK_BUTTON(Widget(hDlg, IDCANCEL)));
    });
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(folder.Read("VantorMain.ini"), strOld);
    // The settings file is the only entry, so no temporary or backup file was left beside it.
    EXPECT_EQ(folder.CountEntries(), 1u);
    EXPECT_TRUE(g_vecSpawns.empty());
    EXPECT_EQ(g_pInputManager, nullptr);
    EXPECT_EQ(input.GetOpenCount(), 0);
    // The keyboard and the joysticks are counted apart, so both must be zero for the Cancel path
    // to have closed what it opened.
    EXPECT_EQ(input.GetOpenJoystickCount(), 0);
}

TEST_F(DialogTest, WithoutAUsableKeyboardTheBoxComesFirstAndOkStillSaves)
{
    // Each case turns on one switch of the scripted input, through a pointer to member. The first
    // two break only the keyboard, so the controller is still found. The third stops DirectInput
    // itself, so there is no controller either.
    const struct {
        const char* pszName;
        bool CScriptedInput::*pbSwitch;
        bool bPadPresent;
    } CASES[] = {
        {"no keyboard", &CScriptedInput::bNoKeyboard, true},
        {"keyboard cannot be created", &CScriptedInput::bKeyboardCreateFails, true},
        {"no DirectInput", &CScriptedInput::bCreateFails, false},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.pszName);
        std::filesystem::remove(folder / "VantorMain.ini");
        // The reset has to come before the joystick and the switch are set, as it wipes both.
        input = CScriptedInput();
        input.AddJoystick("Pad");
        input.*test.pbSwitch = true;
        MessageBox_ClearRecords();
        g_vecSpawns.clear();
        const INT_PTR nResult = Run([&](HWND hDlg) {
            const std::vector<MessageBoxRecord> vecBoxes = MessageBox_GetRecords();
            // The box is already recorded when the script starts, so it was raised before the
            // dialog was shown. A failed ASSERT leaves only the script, and Run then closes the
            // dialog with 99.
            ASSERT_EQ(vecBoxes.size(), 1u);
            EXPECT_EQ(vecBoxes[0].strText, "キーボードがありません。");
            EXPECT_EQ(vecBoxes[0].strCaption, "Fatal");
            EXPECT_EQ(vecBoxes[0].uType, (UINT)MB_ICONERROR);
            EXPECT_EQ(g_bPadPresent, test.bPadPresent ? 1 : 0);
            Focus(hDlg, IDC_KEY_SHOT);
            input.SetKey(DIK_Q, true);
            // The timer still runs; with no keyboard it captures nothing.
            const DWORD nReads = input.GetJoystickReads(0);
            // Ticks are counted by controller reads, because WaitTicks counts keyboard reads and
            // there is no keyboard to read. Without DirectInput neither device can be read, so
            // there is nothing to wait on.
            if (test.bPadPresent) {
                EXPECT_TRUE(WaitUntil([&] { return input.GetJoystickReads(0) >= nReads + 2; }));
            }
            EXPECT_EQ(EntryText(hDlg, IDC_KEY_SHOT), "Z");
            gtk_button_clicked(GTK_BUTTON(Widget(hDlg, IDOK)));
        });
        EXPECT_EQ(nResult, 0);
        // Q was held but could not be captured, so the default 44 is what OK saves.
        EXPECT_NE(folder.Read("VantorMain.ini").find("KeyboardTrigger0=44\n"), std::string::npos);
        EXPECT_EQ(g_vecSpawns.size(), 1u);
        EXPECT_EQ(input.GetOpenCount(), 0);
    }
}

TEST_F(DialogTest, ASaveOrAStartThatFailsIsReported)
{
    // A folder that is gone: the settings cannot be written, the game is still started.
    UseFolder(folder.path.string() + "/gone");
    // The result is still 0: a failed save is reported in a box but does not turn OK into a cancel
    // or stop the start.
    EXPECT_EQ(Run([&](HWND hDlg) { gtk_button_clicked(GTK_BUTTON(Widget(hDlg, IDOK))); }), 0);
    std::vector<MessageBoxRecord> vecBoxes = MessageBox_GetRecords();
    ASSERT_EQ(vecBoxes.size(), 1u);
    EXPECT_EQ(vecBoxes[0].strText,
              "設定ファイルを保存できませんでした。\n" + folder.path.string() + "/gone/VantorMain.ini");
    EXPECT_EQ(vecBoxes[0].strCaption, "VantorBoot");
    EXPECT_EQ(vecBoxes[0].uType, (UINT)MB_ICONERROR);
    // This start went to the recorder, so the single box above can only be about the settings.
    EXPECT_EQ(g_vecSpawns.size(), 1u);

    // No game to start: the box names it and why, after the settings are saved.
    UseFolder(folder.path.string());
    // Clearing the records keeps the first box out of the count for the second half.
    MessageBox_ClearRecords();
    // Putting back the earlier hook takes the recorder out, so a real start is tried. The folder
    // holds no game, which gives the system's "No such file or directory" in the box.
    Process_SetCreateHook(previousSpawn);
    EXPECT_EQ(Run([&](HWND hDlg) { gtk_button_clicked(GTK_BUTTON(Widget(hDlg, IDOK))); }), 0);
    vecBoxes = MessageBox_GetRecords();
    ASSERT_EQ(vecBoxes.size(), 1u);
    EXPECT_EQ(vecBoxes[0].strText,
              "ゲームを起動できませんでした。\n" + folder.path.string() + "/VantorMain\nNo such file or directory");
    EXPECT_EQ(vecBoxes[0].strCaption, "VantorBoot");
    EXPECT_EQ(vecBoxes[0].uType, (UINT)MB_ICONERROR);
    // The settings file exists although the start failed, so the choices are kept for the next
    // run.
    EXPECT_NE(folder.Read("VantorMain.ini").find("Screen=0\n"), std::string::npos);
}

TEST_F(DialogTest, ARealBoxIsShownAndClosedThroughGtk)
{
    MessageBox_SetBackend(MESSAGEBOX_BACKEND_SYSTEM);
    // The presenter is saved here and put back by hand below, as the GTK one is installed by this
    // test and not by the fixture.
    MessageBoxPresenter pPrevious = MessageBox_GetPresenter();
    ASSERT_TRUE(Dialog_InstallMessageBoxes());
    input.bNoKeyboard = true;
    std::string strShown;
    // Answers the box from inside its own loop.
    const guint nSource = g_timeout_add(
        10,
        [](gpointer pData) -> gboolean {
            GList* pWindows = gtk_window_list_toplevels();
            for (GList* p = pWindows; p != nullptr; p = p->next) {
                // A message dialog can exist before it is on screen. Waiting until it is mapped
                // proves that it was really shown.
                if (GTK_IS_MESSAGE_DIALOG(p->data) && gtk_widget_get_mapped(GTK_WIDGET(p->data))) {
                    gchar* pszText = nullptr;
                    // The property comes back as a new string owned by the caller, hence the
                    // g_free below.
                    g_object_get(p->data, "text", &pszText, nullptr);
                    *static_cast<std::string*>(pData) =
                        std::string(gtk_window_get_title(GTK_WINDOW(p->data))) + "|" + pszText;
                    g_free(pszText);
                    gtk_dialog_response(GTK_DIALOG(p->data), GTK_RESPONSE_OK);
                }
            }
            // Only the list belongs to the caller, not the windows in it, so just the list is
            // freed.
            g_list_free(pWindows);
            // The timer has to keep firing, since the first calls may come before the box is up.
            return G_SOURCE_CONTINUE;
        },
        &strShown);
    // Once the box is answered the dialog still opens, and Cancel ends it with 1.
    EXPECT_EQ(Run([&](HWND hDlg) { gtk_button_clicked(GTK_BUTTON(Widget(hDlg, IDCANCEL))); }), 1);
    g_source_remove(nSource);
    MessageBox_SetPresenter(pPrevious);
    EXPECT_EQ(strShown, "Fatal|キーボードがありません。");
    // A box that is shown is recorded as well, and only the missing keyboard raised one.
    EXPECT_EQ(MessageBox_GetRecords().size(), 1u);
}

// Japanese labels in the dialog font, and controls whose rectangles hold them.
TEST_F(DialogTest, EveryControlShowsItsTextWholeInItsRectangle)
{
    Run([&](HWND hDlg) {
        bool bFailed = false;
        for (const DialogControlTemplate& control : SETTINGS_CONTROLS) {
            SCOPED_TRACE(control.pszText);
            GtkWidget* pWidget = nullptr;
            // An id of -1 means that the control cannot be looked up by number.
            if (control.nId != -1) {
                pWidget = Widget(hDlg, control.nId);
            } else {
                // Statics and group boxes have no id: find them by their text.
                GList* pChildren =
                    gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(WindowOf(hDlg)))));
                for (GList* p = pChildren; p != nullptr; p = p->next) {
                    GtkWidget* pChild = GTK_WIDGET(p->data);
                    // Labels and group frames keep their text in different places. Any other child
                    // gives null and is passed over, which also keeps strcmp away from a null
                    // pointer.
                    const char* pszText = GTK_IS_LABEL(pChild)   ? gtk_label_get_text(GTK_LABEL(pChild))
                                          : GTK_IS_FRAME(pChild) ? gtk_frame_get_label(GTK_FRAME(pChild))
                                                                 : nullptr;
                    if (pszText != nullptr && strcmp(pszText, control.pszText) == 0) {
                        pWidget = pChild;
                    }
                }
                g_list_free(pChildren);
            }
            // The GTK calls below need a real widget, so a control that was not found ends the
            // script here.
            ASSERT_NE(pWidget, nullptr);
            // Finds the label that draws the text: the widget itself, the frame's title or the
            // button's child. An entry has none, so it skips the glyph check and only its size is
            // tested.
            GtkWidget* pLabel = GTK_IS_LABEL(pWidget)    ? pWidget
                                : GTK_IS_FRAME(pWidget)  ? gtk_frame_get_label_widget(GTK_FRAME(pWidget))
                                : GTK_IS_BUTTON(pWidget) ? gtk_bin_get_child(GTK_BIN(pWidget))
                                                         : nullptr;
            if (pLabel != nullptr && GTK_IS_LABEL(pLabel)) {
                PangoLayout* pLayout = gtk_label_get_layout(GTK_LABEL(pLabel));
                // Pango counts the characters for which no font has a glyph. One missing Japanese
                // character would be drawn as a box and makes this non-zero.
                EXPECT_EQ(pango_layout_get_unknown_glyphs_count(pLayout), 0);
                bFailed = bFailed || pango_layout_get_unknown_glyphs_count(pLayout) != 0;
            }
            GtkRequisition natural;
            // The natural size is what the widget needs to show its text without cutting it. A
            // rectangle smaller in either direction would clip the text, for instance with a wider
            // font.
            gtk_widget_get_preferred_size(pWidget, nullptr, &natural);
            GtkAllocation allocation;
            gtk_widget_get_allocation(pWidget, &allocation);
            EXPECT_GE(allocation.width, natural.width);
            EXPECT_GE(allocation.height, natural.height);
            bFailed = bFailed || allocation.width < natural.width || allocation.height < natural.height;
        }
        // The picture is taken inside the script, while the window still exists, and only when
        // something has failed.
        if (bFailed || ::testing::Test::HasFailure()) {
            const std::string strPicture = (std::filesystem::temp_directory_path() / "vantor-dialog.png").string();
            SaveDialogPicture(hDlg, strPicture);
            // The test has already failed at this point. This adds the path of the picture to the
            // report.
            ADD_FAILURE() << "the dialog as drawn: " << strPicture;
        }
    });
}

} // namespace
