/*
 * Hands out the addresses of static objects as icon and cursor handles and draws the one icon in
 * code on first use. LoadIconA returns the handle, Win32_GetIconImage recognises it by comparing
 * addresses and lends the pixels, and Win32_ApplyWindowIcon passes those to SDL. The handles need
 * no release, since the objects live as long as the program.
 */
#include "platform/win32/cursor_icon.h"

#include <SDL.h>

#include "platform/win32/win32_sdl.h"
#include "platform/win32/window.h"

namespace {

const int ICON_SIZE = 32;

struct IconImage {
    DWORD anPixels[ICON_SIZE * ICON_SIZE];
};

struct CursorObject {
    int nId;
};

CursorObject g_arrowCursor = {32512};
HCURSOR g_hCurrentCursor = reinterpret_cast<HCURSOR>(&g_arrowCursor);

// A ship seen from above: a white hull with a blue cockpit over a dark disc, so that it
// reads on light and dark title bars alike.
IconImage BuildShipIcon()
{
    IconImage image = {};
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            // Doubled coordinates put the centre between pixels 15 and 16 without fractions: x = 0
            // gives -31 and x = 31 gives 31.
            int dx = 2 * x - (ICON_SIZE - 1);
            int dy = 2 * y - (ICON_SIZE - 1);
            DWORD nColor = 0x00000000;
            if (dx * dx + dy * dy <= (ICON_SIZE - 1) * (ICON_SIZE - 1)) {
                nColor = 0xFF182040;
            }
            // At y = 4 and 5 the half width is 0 and the span from 16 to 15 is empty; y = 6 paints
            // x 15 to 16, and y = 27 paints 5 to 26.
            int nHalfWidth = (y - 4) / 2; // the hull widens toward the tail
            if (y >= 4 && y <= 27 && x >= 16 - nHalfWidth && x <= 15 + nHalfWidth) {
                nColor = 0xFFF0F0F0;
            }
            // Tested last, so the cockpit paints over the hull, as the hull does over the disc.
            if (y >= 12 && y <= 18 && x >= 14 && x <= 17) {
                nColor = 0xFF3080FF;
            }
            image.anPixels[y * ICON_SIZE + x] = nColor;
        }
    }
    return image;
}

IconImage& ShipIcon()
{
    static IconImage image = BuildShipIcon();
    return image;
}

} // namespace

HICON LoadIconA(HINSTANCE, LPCSTR lpIconName)
{
    // The ship stands for the stock application icon too.
    if (IS_INTRESOURCE(lpIconName)) {
        UINT_PTR nId = (UINT_PTR)lpIconName;
        if (nId == IDI_VANTOR_MAIN || nId == 32512) {
            return reinterpret_cast<HICON>(&ShipIcon());
        }
    }
    return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR lpCursorName)
{
    if (IS_INTRESOURCE(lpCursorName) && (UINT_PTR)lpCursorName == 32512) {
        return reinterpret_cast<HCURSOR>(&g_arrowCursor);
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR hPrevious = g_hCurrentCursor;
    g_hCurrentCursor = hCursor;
    // Before video starts the handle is merely recorded. SDL is told whether to show a cursor, not
    // which one.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(hCursor != nullptr ? SDL_ENABLE : SDL_DISABLE);
    }
    return hPrevious;
}

BOOL Win32_GetIconImage(HICON hIcon, const DWORD** ppPixels, int* pnWidth, int* pnHeight)
{
    if (hIcon != reinterpret_cast<HICON>(&ShipIcon())) {
        return FALSE;
    }
    if (ppPixels != nullptr) {
        *ppPixels = ShipIcon().anPixels;
    }
    if (pnWidth != nullptr) {
        *pnWidth = ICON_SIZE;
    }
    if (pnHeight != nullptr) {
        *pnHeight = ICON_SIZE;
    }
    return TRUE;
}

void Win32_ApplyWindowIcon(HWND hWnd, HICON hIcon)
{
    const DWORD* pPixels = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    SDL_Window* pWindow = Win32_GetSdlWindow(hWnd);
    if (pWindow == nullptr || !Win32_GetIconImage(hIcon, &pPixels, &nWidth, &nHeight)) {
        return;
    }
    // The surface borrows the static pixels, 128 bytes a row, and the masks match ARGB. SDL keeps
    // its own copy of the icon, so the surface can be freed at once.
    SDL_Surface* pSurface = SDL_CreateRGBSurfaceFrom(const_cast<DWORD*>(pPixels), nWidth, nHeight, 32, nWidth * 4,
                                                     0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (pSurface != nullptr) {
        SDL_SetWindowIcon(pWindow, pSurface);
        SDL_FreeSurface(pSurface);
    }
}
