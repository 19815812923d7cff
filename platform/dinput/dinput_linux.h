// The DIK code of a Linux input key code (KEY_*, the physical key), 0 for keys
// DirectInput lacks; for window systems that report those codes (X11 and Wayland report
// them plus 8).
#pragma once

unsigned char DInput_DikFromLinuxKeyCode(int nKeyCode);
