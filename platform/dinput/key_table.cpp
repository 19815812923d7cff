#include <cstring>

#include "platform/dinput/dinput_events.h"

namespace {

unsigned char s_abKeys[256];
// A new window has the focus; the window system says when it loses it.
bool s_bFocused = true;

} // namespace

void DInput_SetKeyState(int nDik, bool bDown)
{
    if (nDik < 0 || nDik > 255) {
        return;
    }
    s_abKeys[nDik] = bDown ? 0x80 : 0;
}

void DInput_SetFocus(bool bFocused)
{
    if (!bFocused) {
        DInput_ClearKeys();
    }
    s_bFocused = bFocused;
}

bool DInput_HasFocus() { return s_bFocused; }

void DInput_ClearKeys() { std::memset(s_abKeys, 0, sizeof(s_abKeys)); }

void DInput_GetKeyTable(unsigned char* pKeys) { std::memcpy(pKeys, s_abKeys, sizeof(s_abKeys)); }
