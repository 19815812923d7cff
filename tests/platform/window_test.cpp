/*
 * Checks window classes, window creation and destruction, and the messages that a window procedure
 * gets, with SDL windows underneath. The fixture registers one class whose procedure writes each
 * message to g_vecSeen, and the tests read that list after the calls. g_nCreateResult is what the
 * procedure answers to the create message, so a test sets it before it creates a window. SetUp
 * resets the class table and both globals, which keeps the tests independent of their order.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/win32_sdl.h"
#include "platform/win32/window.h"

namespace {

struct SeenMessage {
    HWND hWnd;
    UINT uMsg;
    int nCreateWidth;
};

std::vector<SeenMessage> g_vecSeen;
LRESULT g_nCreateResult = 0;

LRESULT RecordingProc(HWND hWnd, UINT uMsg, WPARAM, LPARAM lParam)
{
    // lParam points to a CREATESTRUCTA only for message 0x0001, the create message, so it is not
    // followed for others.
    int nWidth = uMsg == 0x0001 ? reinterpret_cast<CREATESTRUCTA*>(lParam)->cx : 0;
    g_vecSeen.push_back({hWnd, uMsg, nWidth});
    // An answer of -1 to the create message refuses the window.
    return uMsg == 0x0001 ? g_nCreateResult : 0;
}

const DWORD GAME_STYLE = WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A class name can be registered only once, so without this reset the registration below
        // would fail from the second test on.
        Win32_ResetWindowClasses();
        g_vecSeen.clear();
        g_nCreateResult = 0;
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "__cls_test";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }

    // Creates a window of the game's style around a 640x480 client area.
    HWND CreateGameWindow()
    {
        RECT rc = {0, 0, 640, 480};
        EXPECT_TRUE(AdjustWindowRect(&rc, GAME_STYLE, FALSE));
        // The adjusted rectangle may start at negative coordinates, so the outer size is taken as
        // differences.
        return CreateWindowExA(0, "__cls_test", "VantorMain", GAME_STYLE, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                               nullptr, nullptr, nullptr, nullptr);
    }
};

TEST_F(WindowTest, ClientAreaSurvivesTheFrameRoundTrip)
{
    RECT rc = {0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRect(&rc, GAME_STYLE, FALSE));
    EXPECT_GT(rc.right - rc.left, 640);
    EXPECT_GT(rc.bottom - rc.top, 480);

    HWND hWnd = CreateGameWindow();
    ASSERT_NE(hWnd, nullptr);
    int nWidth = 0;
    int nHeight = 0;
    // The outer size went in with the frame added, and SDL must report the client area of 640x480
    // without it.
    SDL_GetWindowSize(Win32_GetSdlWindow(hWnd), &nWidth, &nHeight);
    EXPECT_EQ(nWidth, 640);
    EXPECT_EQ(nHeight, 480);
    EXPECT_TRUE(SDL_GetWindowFlags(Win32_GetSdlWindow(hWnd)) & SDL_WINDOW_OPENGL);
    EXPECT_STREQ(SDL_GetWindowTitle(Win32_GetSdlWindow(hWnd)), "VantorMain");
    EXPECT_TRUE(DestroyWindow(hWnd));
}

TEST_F(WindowTest, ProcedureSeesCreateBeforeReturnAndDestroyAtTheEnd)
{
    HWND hWnd = CreateGameWindow();
    ASSERT_NE(hWnd, nullptr);
    // The create message has to arrive before CreateWindowExA returns, and with the handle that it
    // then returns.
    ASSERT_EQ(g_vecSeen.size(), 1u);
    EXPECT_EQ(g_vecSeen[0].uMsg, 0x0001u);
    EXPECT_EQ(g_vecSeen[0].hWnd, hWnd);
    EXPECT_EQ(Win32_GetWindowProc(hWnd), &RecordingProc);
    EXPECT_EQ(Win32_FindWindowBySdlId(SDL_GetWindowID(Win32_GetSdlWindow(hWnd))), hWnd);

    EXPECT_TRUE(DestroyWindow(hWnd));
    ASSERT_EQ(g_vecSeen.size(), 2u);
    EXPECT_EQ(g_vecSeen[1].uMsg, 0x0002u);
    // After destruction the old handle is no longer a window: lookups give null and a second
    // destroy fails.
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(Win32_GetSdlWindow(hWnd), nullptr);
    EXPECT_FALSE(DestroyWindow(hWnd));
}

TEST_F(WindowTest, RefusedCreateGivesNoWindow)
{
    g_nCreateResult = -1;
    EXPECT_EQ(CreateGameWindow(), nullptr);
    // The procedure refused the create message but still gets 0x0002, the destroy message, so it
    // can free what it had set up.
    ASSERT_EQ(g_vecSeen.size(), 2u);
    EXPECT_EQ(g_vecSeen[1].uMsg, 0x0002u);
}

TEST_F(WindowTest, ClassRules)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "__cls_test";
    EXPECT_EQ(RegisterClassA(&wc), 0) << "a name can be registered once";
    wc.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClassA(&wc), 0);
    // An unregistered class gives no window, and none of these failures may reach the procedure.
    EXPECT_EQ(CreateWindowExA(0, "__cls_missing", "", GAME_STYLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_TRUE(g_vecSeen.empty());
}

TEST_F(WindowTest, VideoStartsOnce)
{
    EXPECT_TRUE(Win32_InitVideo());
    // A repeated start has to report success too, so callers need not know whether video is
    // already running.
    EXPECT_TRUE(Win32_InitVideo());
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));
}

} // namespace
