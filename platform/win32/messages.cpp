/*
 * Turns SDL events into Win32 messages and serves them through PeekMessageA and GetMessageA.
 * PumpEvents drains scripted events first and then SDL's own; both go through TranslateEvent,
 * which posts messages to one shared queue. Quitting is kept apart as a flag with an exit code and
 * is reported once no queued message matches. DispatchMessageA then calls the window's procedure.
 * Nothing here takes a lock, so the queue is to be used from one thread.
 */
#include "platform/win32/messages.h"

#include <SDL.h>

#include <deque>

#include "platform/win32/clock.h"
#include "platform/win32/win32_sdl.h"
#include "platform/win32/window.h"

namespace {

// deqScripted holds raw SDL events waiting for translation, deqMessages the finished messages
// waiting for a reader.
struct MessageQueue {
    std::deque<MSG> deqMessages;
    std::deque<SDL_Event> deqScripted;
    bool bQuitPosted = false;
    int nExitCode = 0;
};

MessageQueue& Queue()
{
    static MessageQueue queue;
    return queue;
}

Win32RawEventHook g_pRawEventHook = nullptr;

struct KeyPair {
    SDL_Keycode nSdlKey;
    SDL_Scancode nScancode;
    UINT nVirtualKey;
};

// Both lookups take the first match, so the order matters where two keys share a virtual key:
// VK_SHIFT maps back to the left shift, since its row comes first.
const KeyPair KEY_TABLE[] = {
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
    {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
    {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
};

// Letters, digits and function keys follow runs in both codes; the rest is the table.
UINT VirtualKeyFromSdl(SDL_Keycode nKey)
{
    if (nKey >= SDLK_a && nKey <= SDLK_z) {
        return 'A' + (UINT)(nKey - SDLK_a);
    }
    if (nKey >= SDLK_0 && nKey <= SDLK_9) {
        return '0' + (UINT)(nKey - SDLK_0);
    }
    if (nKey >= SDLK_F1 && nKey <= SDLK_F12) {
        return VK_F1 + (UINT)(nKey - SDLK_F1);
    }
    for (const KeyPair& pair : KEY_TABLE) {
        if (pair.nSdlKey == nKey) {
            return pair.nVirtualKey;
        }
    }
    return 0;
}

bool SdlKeyFromVirtual(UINT nVirtualKey, SDL_Keycode* pnKey, SDL_Scancode* pnScancode)
{
    if (nVirtualKey >= 'A' && nVirtualKey <= 'Z') {
        *pnKey = SDLK_a + (SDL_Keycode)(nVirtualKey - 'A');
        *pnScancode = (SDL_Scancode)(SDL_SCANCODE_A + (nVirtualKey - 'A'));
        return true;
    }
    if (nVirtualKey >= '1' && nVirtualKey <= '9') {
        *pnKey = SDLK_1 + (SDL_Keycode)(nVirtualKey - '1');
        *pnScancode = (SDL_Scancode)(SDL_SCANCODE_1 + (nVirtualKey - '1'));
        return true;
    }
    // SDL's scancodes run from 1 to 9 and then 0, so zero cannot share the range above.
    if (nVirtualKey == '0') {
        *pnKey = SDLK_0;
        *pnScancode = SDL_SCANCODE_0;
        return true;
    }
    if (nVirtualKey >= VK_F1 && nVirtualKey < VK_F1 + 12) {
        *pnKey = SDLK_F1 + (SDL_Keycode)(nVirtualKey - VK_F1);
        *pnScancode = (SDL_Scancode)(SDL_SCANCODE_F1 + (nVirtualKey - VK_F1));
        return true;
    }
    for (const KeyPair& pair : KEY_TABLE) {
        if (pair.nVirtualKey == nVirtualKey) {
            *pnKey = pair.nSdlKey;
            *pnScancode = pair.nScancode;
            return true;
        }
    }
    return false;
}

void Post(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = nMessage;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    Queue().deqMessages.push_back(msg);
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    HWND hWnd = Win32_FindWindowBySdlId(event.windowID);
    if (hWnd == nullptr) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // Closing goes straight to WM_DESTROY, with no WM_CLOSE before it that a procedure could
        // refuse.
        Post(hWnd, WM_DESTROY, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Post(hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Post(hWnd, WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_ENTER:
        Post(hWnd, WM_SETCURSOR, (WPARAM)hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        break;
    default:
        break;
    }
}

void TranslateKeyEvent(const SDL_KeyboardEvent& event)
{
    // Key events name the window that has the keyboard focus.
    HWND hWnd = Win32_FindWindowBySdlId(event.windowID);
    UINT nVirtualKey = VirtualKeyFromSdl(event.keysym.sym);
    if (hWnd == nullptr || nVirtualKey == 0) {
        return;
    }
    // The low word is the repeat count of 1 and bits 16 to 23 the scancode. That is SDL's number,
    // not the keyboard hardware's: the A key has 4, giving 0x00040001.
    LPARAM lParam = 1 | ((LPARAM)(event.keysym.scancode & 0xFF) << 16);
    if (event.type == SDL_KEYDOWN) {
        if (event.repeat) {
            // Bit 30 says that the key was already down, so a program can tell auto-repeat from a
            // fresh press.
            lParam |= (LPARAM)1 << 30;
        }
        Post(hWnd, WM_KEYDOWN, nVirtualKey, lParam);
    } else {
        // A release sets bits 30 and 31, for a key that was down and is now going up: 0xC0040001
        // for A.
        Post(hWnd, WM_KEYUP, nVirtualKey, lParam | ((LPARAM)3 << 30));
    }
}

void TranslateMouseEvent(const SDL_Event& event)
{
    Uint32 nWindowId = event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID;
    HWND hWnd = Win32_FindWindowBySdlId(nWindowId);
    if (hWnd == nullptr) {
        return;
    }
    if (event.type == SDL_MOUSEMOTION) {
        // WM_SETCURSOR goes first, so the window can choose its cursor before it handles the move.
        Post(hWnd, WM_SETCURSOR, (WPARAM)hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        Post(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(event.motion.x, event.motion.y));
    } else if (event.button.button == SDL_BUTTON_LEFT) {
        // Buttons other than the left one reach no branch and make no message. wParam stays 0,
        // without key or button flags.
        UINT nMessage = event.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        Post(hWnd, nMessage, 0, MAKELPARAM(event.button.x, event.button.y));
    }
}

void TranslateEvent(const SDL_Event& event)
{
    // The hook sees each event before translation, including those that lead to no message.
    if (g_pRawEventHook != nullptr) {
        g_pRawEventHook(event);
    }
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKeyEvent(event.key);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateMouseEvent(event);
        break;
    case SDL_QUIT:
        // The session or a signal asks the program to end, as closing the window does.
        PostQuitMessage(0);
        break;
    default:
        break;
    }
}

void PumpEvents()
{
    MessageQueue& queue = Queue();
    // Each event is copied and removed before it is translated, so a hook may script more events
    // meanwhile; the loop picks them up too.
    while (!queue.deqScripted.empty()) {
        SDL_Event event = queue.deqScripted.front();
        queue.deqScripted.pop_front();
        TranslateEvent(event);
    }
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            TranslateEvent(event);
        }
    }
}

bool Matches(const MSG& msg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    // A null hWnd accepts the messages of all windows, and a filter of 0 to 0 all message numbers.
    if (hWnd != nullptr && msg.hwnd != hWnd) {
        return false;
    }
    if (wMsgFilterMin == 0 && wMsgFilterMax == 0) {
        return true;
    }
    return msg.message >= wMsgFilterMin && msg.message <= wMsgFilterMax;
}

Uint32 SdlWindowId(HWND hWnd)
{
    SDL_Window* pWindow = Win32_GetSdlWindow(hWnd);
    return pWindow != nullptr ? SDL_GetWindowID(pWindow) : 0;
}

void Script(const SDL_Event& event) { Queue().deqScripted.push_back(event); }

} // namespace

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (lpMsg == nullptr) {
        return FALSE;
    }
    PumpEvents();
    MessageQueue& queue = Queue();
    // The oldest match wins; messages skipped by the filter stay in their place for a later call.
    for (auto it = queue.deqMessages.begin(); it != queue.deqMessages.end(); ++it) {
        if (Matches(*it, hWnd, wMsgFilterMin, wMsgFilterMax)) {
            *lpMsg = *it;
            if (wRemoveMsg & PM_REMOVE) {
                queue.deqMessages.erase(it);
            }
            return TRUE;
        }
    }
    // Quit comes after the queued messages: with WM_PAINT still waiting, an unfiltered call
    // returns that first. hWnd plays no part here.
    bool bQuitWanted =
        (wMsgFilterMin == 0 && wMsgFilterMax == 0) || (WM_QUIT >= wMsgFilterMin && WM_QUIT <= wMsgFilterMax);
    if (queue.bQuitPosted && bQuitWanted) {
        *lpMsg = MSG{};
        lpMsg->message = WM_QUIT;
        lpMsg->wParam = (WPARAM)queue.nExitCode;
        lpMsg->time = timeGetTime();
        if (wRemoveMsg & PM_REMOVE) {
            queue.bQuitPosted = false;
        }
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (lpMsg == nullptr) {
        return -1;
    }
    // PeekMessageA pumps first, so the wait below begins when nothing matches. Callers must tell
    // -1 from TRUE, as both count as true in a plain loop condition.
    while (!PeekMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) {
        // Without the window system nothing could ever arrive: waiting would hang.
        if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
            return -1;
        }
        SDL_Event event;
        // SDL_WaitEvent has taken this event off SDL's queue, so it must be translated here or it
        // would be lost.
        if (SDL_WaitEvent(&event) != 0) {
            TranslateEvent(event);
        }
    }
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*)
{
    // Nothing in the programs reads WM_CHAR, so no character messages are made.
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* lpMsg)
{
    if (lpMsg == nullptr || lpMsg->hwnd == nullptr) {
        return 0;
    }
    WNDPROC pProc = Win32_GetWindowProc(lpMsg->hwnd);
    if (pProc == nullptr) {
        return 0;
    }
    return pProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // WM_QUIT becomes the flag, so it is not delivered ahead of messages posted after it but not
    // yet read.
    if (Msg == WM_QUIT) {
        PostQuitMessage((int)wParam);
    } else {
        Post(hWnd, Msg, wParam, lParam);
    }
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    MessageQueue& queue = Queue();
    // A second call before the flag is read leaves one quit with the newer exit code.
    queue.bQuitPosted = true;
    queue.nExitCode = nExitCode;
}

BOOL InvalidateRect(HWND, const RECT*, BOOL)
{
    // Every frame repaints the whole window, so there is nothing to mark.
    return TRUE;
}

// The event takes the same path as a real one at the next PeekMessageA or GetMessageA, which finds
// the window again by its SDL id.
void Win32_ScriptCloseWindow(HWND hWnd)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SdlWindowId(hWnd);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Script(event);
}

void Win32_ScriptKey(HWND hWnd, UINT nVirtualKey, BOOL bDown)
{
    SDL_Event event = {};
    SDL_Keycode nKey;
    SDL_Scancode nScancode;
    if (!SdlKeyFromVirtual(nVirtualKey, &nKey, &nScancode)) {
        return;
    }
    event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SdlWindowId(hWnd);
    event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = nKey;
    event.key.keysym.scancode = nScancode;
    // The repeat field stays 0, so two downs in a row both read as fresh presses, without bit 30.
    Script(event);
}

void Win32_ScriptFocus(HWND hWnd, BOOL bGained)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SdlWindowId(hWnd);
    event.window.event = bGained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Script(event);
}

void Win32_ResetMessageQueue()
{
    // The raw event hook stays installed, and events still waiting inside SDL are not dropped.
    MessageQueue& queue = Queue();
    queue.deqMessages.clear();
    queue.deqScripted.clear();
    queue.bQuitPosted = false;
    queue.nExitCode = 0;
}

Win32RawEventHook Win32_SetRawEventHook(Win32RawEventHook pHook)
{
    Win32RawEventHook pPrevious = g_pRawEventHook;
    // Passing null removes the hook; the returned one lets a caller put it back.
    g_pRawEventHook = pHook;
    return pPrevious;
}
