// The dialog's own keyboard: Linux key codes to DirectInput codes for every key the
// launcher can bind, and key events of the dialog window reaching the input manager
// through the system backend's feed.
#include "launcher/dialog_fixture.h"

#include "platform/dinput/dinput_events.h"
#include "platform/dinput/dinput_linux.h"

namespace {

// The Linux key code of each row that differs from its DIK code.
int LinuxKeyCode(int nDik)
{
    switch (nDik) {
    case 201:
        return 104; // Page Up
    case 208:
        return 108;
    case 203:
        return 105;
    case 205:
        return 106;
    case 200:
        return 103;
    case 157:
        return 97;
    case 179:
        return 121;
    case 156:
        return 96;
    case 141:
        return 117;
    default:
        return nDik;
    }
}

TEST(LinuxKeyCodeTest, EveryBindableKeyMapsToItsTableCode)
{
    for (const KeyName& key : KEY_NAME_TABLE) {
        EXPECT_EQ(DInput_DikFromLinuxKeyCode(LinuxKeyCode(key.nCode)), key.nCode) << key.pszName;
    }
    // The rest of the keyboard, and codes DirectInput has no key for.
    EXPECT_EQ(DInput_DikFromLinuxKeyCode(1), 1);      // Esc
    EXPECT_EQ(DInput_DikFromLinuxKeyCode(100), 0xB8); // right Alt
    EXPECT_EQ(DInput_DikFromLinuxKeyCode(111), 0xD3); // Delete
    EXPECT_EQ(DInput_DikFromLinuxKeyCode(125), 0xDB); // left Windows key
    EXPECT_EQ(DInput_DikFromLinuxKeyCode(0), 0);
    EXPECT_EQ(DInput_DikFromLinuxKeyCode(-8), 0);
    EXPECT_EQ(DInput_DikFromLinuxKeyCode(101), 0);
    EXPECT_EQ(DInput_DikFromLinuxKeyCode(600), 0);
}

class SystemKeyboardTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The system keyboard, read from the dialog's own key events; boxes stay recorded.
        DInput_SetBackend(nullptr);
        DInput_ClearKeys();
    }
    static int Key(int nDik)
    {
        unsigned char abKeys[256];
        DInput_GetKeyTable(abKeys);
        return abKeys[nDik];
    }
};

TEST_F(SystemKeyboardTest, AKeyEventOfTheDialogIsCapturedAndLosingTheFocusReleasesIt)
{
    Run([&](HWND hDlg) {
        Focus(hDlg, IDC_KEY_SHOT);
        SendKey(hDlg, GDK_KEY_x, 45, true);
        EXPECT_EQ(Key(45), 0x80);
        EXPECT_TRUE(DInput_HasFocus());
        EXPECT_TRUE(WaitUntil([&] { return EntryText(hDlg, IDC_KEY_SHOT) == "X"; }));
        SendKey(hDlg, GDK_KEY_x, 45, false);
        EXPECT_EQ(Key(45), 0);

        SendKey(hDlg, GDK_KEY_Control_R, 97, true);
        EXPECT_EQ(Key(157), 0x80);
        GtkWidget* pOther = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_show(pOther);
        gtk_window_present(GTK_WINDOW(pOther));
        EXPECT_TRUE(WaitUntil([&] { return !DInput_HasFocus(); }));
        EXPECT_EQ(Key(157), 0);
        gtk_widget_destroy(pOther);
    });
    EXPECT_EQ(g_LauncherSettings.anKeyboardTrigger[0], 45u);
}

} // namespace
