#include "platform/dinput/dinput.h"
#include "platform/dinput/dinput_linux.h"

namespace {

struct KeyCodeDik {
    int nKeyCode;
    BYTE nDik;
};

// Codes 1 to 88 are the PC keyboard's scan codes, as DIK codes are; past them the two
// numberings part.
const int LAST_SCAN_CODE = 88;

constexpr KeyCodeDik KEYCODE_DIK[] = {
    {89, DIK_ABNT_C1},       // KEY_RO
    {90, DIK_KANA},          // KEY_KATAKANA
    {91, DIK_KANA},          // KEY_HIRAGANA
    {92, DIK_CONVERT},       // KEY_HENKAN
    {93, DIK_KANA},          // KEY_KATAKANAHIRAGANA
    {94, DIK_NOCONVERT},     // KEY_MUHENKAN
    {95, DIK_NUMPADCOMMA},   // KEY_KPJPCOMMA
    {96, DIK_NUMPADENTER},   // KEY_KPENTER
    {97, DIK_RCONTROL},      // KEY_RIGHTCTRL
    {98, DIK_DIVIDE},        // KEY_KPSLASH
    {99, DIK_SYSRQ},         // KEY_SYSRQ
    {100, DIK_RMENU},        // KEY_RIGHTALT
    {102, DIK_HOME},         // KEY_HOME
    {103, DIK_UP},           // KEY_UP
    {104, DIK_PRIOR},        // KEY_PAGEUP
    {105, DIK_LEFT},         // KEY_LEFT
    {106, DIK_RIGHT},        // KEY_RIGHT
    {107, DIK_END},          // KEY_END
    {108, DIK_DOWN},         // KEY_DOWN
    {109, DIK_NEXT},         // KEY_PAGEDOWN
    {110, DIK_INSERT},       // KEY_INSERT
    {111, DIK_DELETE},       // KEY_DELETE
    {113, DIK_MUTE},         // KEY_MUTE
    {114, DIK_VOLUMEDOWN},   // KEY_VOLUMEDOWN
    {115, DIK_VOLUMEUP},     // KEY_VOLUMEUP
    {116, DIK_POWER},        // KEY_POWER
    {117, DIK_NUMPADEQUALS}, // KEY_KPEQUAL
    {119, DIK_PAUSE},        // KEY_PAUSE
    {121, DIK_NUMPADCOMMA},  // KEY_KPCOMMA
    {124, DIK_YEN},          // KEY_YEN
    {125, DIK_LWIN},         // KEY_LEFTMETA
    {126, DIK_RWIN},         // KEY_RIGHTMETA
    {127, DIK_APPS},         // KEY_COMPOSE
    {128, DIK_WEBSTOP},      // KEY_STOP
    {140, DIK_CALCULATOR},   // KEY_CALC
    {142, DIK_SLEEP},        // KEY_SLEEP
    {143, DIK_WAKE},         // KEY_WAKEUP
    {150, DIK_WEBHOME},      // KEY_WWW
    {155, DIK_MAIL},         // KEY_MAIL
    {156, DIK_WEBFAVORITES}, // KEY_BOOKMARKS
    {157, DIK_MYCOMPUTER},   // KEY_COMPUTER
    {158, DIK_WEBBACK},      // KEY_BACK
    {159, DIK_WEBFORWARD},   // KEY_FORWARD
    {163, DIK_NEXTTRACK},    // KEY_NEXTSONG
    {164, DIK_PLAYPAUSE},    // KEY_PLAYPAUSE
    {165, DIK_PREVTRACK},    // KEY_PREVIOUSSONG
    {166, DIK_MEDIASTOP},    // KEY_STOPCD
    {173, DIK_WEBREFRESH},   // KEY_REFRESH
    {183, DIK_F13},          // KEY_F13
    {184, DIK_F14},          // KEY_F14
    {185, DIK_F15},          // KEY_F15
    {217, DIK_WEBSEARCH},    // KEY_SEARCH
    {226, DIK_MEDIASELECT},  // KEY_MEDIA
};

} // namespace

unsigned char DInput_DikFromLinuxKeyCode(int nKeyCode)
{
    if (nKeyCode >= 1 && nKeyCode <= LAST_SCAN_CODE) {
        return (unsigned char)nKeyCode;
    }
    for (const KeyCodeDik& entry : KEYCODE_DIK) {
        if (entry.nKeyCode == nKeyCode) {
            return entry.nDik;
        }
    }
    return 0;
}
