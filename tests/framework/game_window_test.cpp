/*
 * Drives one CGameWindow through the platform's Win32 layer. Scripted events enter the message
 * queue, Drain dispatches them to the window's procedure, and the tests look at the messages
 * themselves or at their effect on quitting, the key table and the cursor. The fixture resets the
 * queue, window classes and keys before it creates the window, because that state is shared by the
 * whole process.
 */
#include "framework/game_window.h"

#include <gtest/gtest.h>

#include "platform/dinput/dinput.h"
#include "platform/dinput/dinput_events.h"
#include "platform/dinput/dinput_keys.h"
#include "platform/win32/cursor_icon.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"

namespace {

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32_ResetMessageQueue();
        Win32_ResetWindowClasses();
        DInput_ClearKeys();
        ASSERT_TRUE(window.Create(nullptr, "VantorMain", 640, 480, IDI_VANTOR_MAIN));
        // Creation may leave messages of its own; emptying the queue here lets a test treat the
        // first message it peeks as the one it injected.
        Drain();
    }
    void TearDown() override
    {
        // Destroying comes before the reset: WM_DESTROY makes this window ask for quit, and that
        // request must not stay in the shared queue.
        DestroyWindow(window.hWnd);
        Win32_ResetMessageQueue();
    }

    // Dispatches everything waiting; true when WM_QUIT came out at the end.
    bool Drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT belongs to no window, so it ends the loop instead of being dispatched.
            if (msg.message == WM_QUIT) {
                return true;
            }
            DispatchMessageA(&msg);
        }
        return false;
    }

    CGameWindow window;
};

TEST_F(GameWindowTest, CreatesTheFixedSizeMainWindow)
{
    EXPECT_EQ(CGameWindow::s_pWindow, &window);
    EXPECT_EQ(window.dwStyle, 0x12CA0000u);
    EXPECT_EQ(window.strClassName, "__cls_main");
    EXPECT_EQ(window.wc.style, 3u);
    EXPECT_EQ(window.wc.cbWndExtra, 4);
    EXPECT_EQ((UINT_PTR)window.wc.hbrBackground, 16u);
    EXPECT_NE(window.wc.hIcon, nullptr);
    EXPECT_TRUE(Win32_GetIconImage(window.wc.hIcon, nullptr, nullptr, nullptr));
    EXPECT_GT(window.nWidth, 640); // the outer size, frame included
    EXPECT_GT(window.nHeight, 480);
    RECT rc;
    // The 640x480 passed to Create is the client area; nWidth and nHeight are enlarged by the
    // frame.
    ASSERT_TRUE(GetClientRect(window.hWnd, &rc));
    EXPECT_EQ(rc.right - rc.left, 640);
    EXPECT_EQ(rc.bottom - rc.top, 480);
    EXPECT_EQ(Win32_GetWindowProc(window.hWnd), &CGameWindow::StaticWndProc);
}

TEST_F(GameWindowTest, DestructionClearsTheWindowObject)
{
    {
        // The new object takes s_pWindow over from the fixture's window, and deleting it sets null
        // rather than putting the earlier pointer back. TearDown therefore destroys the fixture's
        // window with no object registered.
        CGameWindow* pSecond = new CGameWindow();
        EXPECT_EQ(CGameWindow::s_pWindow, pSecond);
        delete pSecond;
    }
    EXPECT_EQ(CGameWindow::s_pWindow, nullptr);
}

// Each window event goes through the queue and the procedure; only closing and Escape
// end the program.
TEST_F(GameWindowTest, WindowEventsBecomeMessages)
{
    struct Case {
        const char* pszName;
        void (*pInject)(HWND);
        UINT nMessage;
        WPARAM wParam;
        bool bQuits;
    };
    const Case cases[] = {
        {"close", [](HWND h) { Win32_ScriptCloseWindow(h); }, WM_DESTROY, 0, true},
        {"escape", [](HWND h) { Win32_ScriptKey(h, VK_ESCAPE, TRUE); }, WM_KEYDOWN, VK_ESCAPE, true},
        {"other key", [](HWND h) { Win32_ScriptKey(h, 'Z', TRUE); }, WM_KEYDOWN, 'Z', false},
        {"escape up", [](HWND h) { Win32_ScriptKey(h, VK_ESCAPE, FALSE); }, WM_KEYUP, VK_ESCAPE, false},
        {"focus in", [](HWND h) { Win32_ScriptFocus(h, TRUE); }, WM_ACTIVATE, WA_ACTIVE, false},
        {"focus out", [](HWND h) { Win32_ScriptFocus(h, FALSE); }, WM_ACTIVATE, WA_INACTIVE, false},
    };
    for (const Case& c : cases) {
        Win32_ResetMessageQueue();
        c.pInject(window.hWnd);
        MSG msg;
        // Peeking without removal leaves the message queued, so Drain below dispatches the same
        // one.
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << c.pszName;
        EXPECT_EQ(msg.hwnd, window.hWnd) << c.pszName;
        EXPECT_EQ(msg.message, c.nMessage) << c.pszName;
        EXPECT_EQ(msg.wParam, c.wParam) << c.pszName;
        EXPECT_EQ(Drain(), c.bQuits) << c.pszName;
    }
}

TEST_F(GameWindowTest, QuitComesOnlyAfterEveryOtherMessage)
{
    // Quit is requested first but comes out second, after the activation message queued behind it.
    PostQuitMessage(0);
    Win32_ScriptFocus(window.hWnd, TRUE);
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, (UINT)WM_ACTIVATE);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    // Retrieved once; nothing is left to wake a wait.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(GameWindowTest, KeysReachTheInputLayerToo)
{
    // The system backend takes the window's events once DirectInput is made over it.
    void* pv = nullptr;
    ASSERT_EQ(DI_OK, DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &pv, nullptr));
    DInput_SetFocus(true);
    // Clearing before the key press means the 0x80 found below comes from this press.
    DInput_ClearKeys();
    Win32_ScriptKey(window.hWnd, 'Z', TRUE);
    Drain();
    unsigned char abKeys[256];
    DInput_GetKeyTable(abKeys);
    // The table is indexed by DIK code, not by the virtual key 'Z' that was injected.
    EXPECT_EQ(abKeys[DIK_Z], 0x80);
    static_cast<LPDIRECTINPUT8>(pv)->Release();
}

TEST_F(GameWindowTest, CursorIsHiddenOverTheWindow)
{
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(window.WndProc(window.hWnd, WM_SETCURSOR, (WPARAM)window.hWnd, HTCLIENT), 0);
    // SetCursor returns the cursor it replaces, so null shows that WM_SETCURSOR removed the arrow
    // set above.
    EXPECT_EQ(SetCursor(LoadCursorA(nullptr, IDC_ARROW)), nullptr);
}

// Headless, boxes are recorded and answered at once, as an accepting user would.
TEST_F(GameWindowTest, MessageBoxesDoNotBlockWithoutADisplay)
{
    // The backend is shared by the process, so the previous one is kept and put back at the end.
    MESSAGEBOX_BACKEND ePrevious = MessageBox_SetBackend(MESSAGEBOX_BACKEND_RECORDED);
    MessageBox_ClearRecords();
    EXPECT_EQ(MessageBoxA(window.hWnd, "text", "caption", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "描画", "強制終了", MB_ICONERROR), IDOK);
    EXPECT_EQ(MessageBox_GetRecords().size(), 2u);
    MessageBox_SetBackend(ePrevious);
}

} // namespace
