/*
 * Registers the main window's class, creates the window and answers its messages. Windows calls
 * the static procedure, which hands each message to the object in s_pWindow, or to the default
 * handling when there is none. Closing the window and pressing Escape both post a quit message,
 * which the thread's message loop has to retrieve.
 */
#include "framework/game_window.h"

#include "platform/win32/cursor_icon.h"

namespace {

const char* const MAIN_CLASS_NAME = "__cls_main";
// Visible, caption, system menu and minimise box: no sizing frame, no maximise box.
const DWORD MAIN_WINDOW_STYLE = WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

} // namespace

CGameWindow* CGameWindow::s_pWindow = nullptr;

CGameWindow::CGameWindow()
    : hWnd(nullptr), wc(), dwExStyle(0), dwStyle(0), nX(0), nY(0), nWidth(0), nHeight(0), hWndParent(nullptr),
      hMenu(nullptr), hInstance(nullptr), pParam(nullptr)
{
    // Set before the window exists, so that its first messages already find us.
    s_pWindow = this;
}

CGameWindow::~CGameWindow()
{
    // The window itself goes with the process.
    if (s_pWindow == this) {
        // From here on StaticWndProc falls back to DefWindowProcA, so late messages do not reach a
        // deleted object.
        s_pWindow = nullptr;
    }
}

bool CGameWindow::Create(HINSTANCE hInst, const char* pszTitle, int nClientWidth, int nClientHeight, WORD nIconId)
{
    hInstance = hInst;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StaticWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 4;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(nIconId));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Win32 takes a system colour index plus one in place of a brush handle.
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(COLOR_BTNFACE + 1);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = MAIN_CLASS_NAME;
    // The result is not checked here: without a registered class CreateWindowExA fails, and Create
    // returns false.
    RegisterClassA(&wc);

    strTitle = pszTitle != nullptr ? pszTitle : "";
    dwStyle = MAIN_WINDOW_STYLE;
    nX = 0;
    nY = 0;
    nWidth = nClientWidth;
    nHeight = nClientHeight;
    strClassName = MAIN_CLASS_NAME;

    // Grows the client size by the caption and borders; from here on nWidth and nHeight hold the
    // outer size.
    RECT rc = {nX, nY, nWidth, nHeight};
    if (AdjustWindowRect(&rc, dwStyle, FALSE)) {
        nWidth = rc.right - rc.left;
        nHeight = rc.bottom - rc.top;
    }
    hWnd = CreateWindowExA(dwExStyle, strClassName.c_str(), strTitle.c_str(), dwStyle, nX, nY, nWidth, nHeight,
                           hWndParent, hMenu, hInstance, pParam);
    return hWnd != nullptr;
}

LRESULT CALLBACK CGameWindow::StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (s_pWindow == nullptr) {
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    return s_pWindow->WndProc(hWnd, uMsg, wParam, lParam);
}

LRESULT CGameWindow::WndProc(HWND hWindow, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        // The default handling of WM_CLOSE destroys the window, so closing it arrives here.
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE:
        return InvalidateRect(hWnd, nullptr, TRUE);
    case WM_SETCURSOR:
        // Answered here because DefWindowProcA would put the class's arrow back over the client
        // area.
        SetCursor(nullptr);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return 0;
    // Passes on hWindow, not the member hWnd, which is still null while CreateWindowExA sends its
    // first messages.
    default:
        // WM_PAINT and WM_CHAR among them.
        return DefWindowProcA(hWindow, uMsg, wParam, lParam);
    }
}
