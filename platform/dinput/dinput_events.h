// The feed of the DirectInput keyboard: whatever window system owns the keyboard (SDL in
// the game, GTK in the launcher) reports key changes and focus here. The keyboard device
// reads this table, indexed by DIK code, 0x80 while a key is down.
#pragma once

union SDL_Event;

// Called by the window layer's event pump for every SDL event it takes: key events feed
// the table, window focus events drive the foreground rule.
void DInput_HandleSdlEvent(const union SDL_Event* pEvent);

// Window-system neutral feed. Codes outside 0..255 are ignored.
void DInput_SetKeyState(int nDik, bool bDown);
// Losing focus releases every key: releases that happen elsewhere never reach us.
void DInput_SetFocus(bool bFocused);
bool DInput_HasFocus();
void DInput_ClearKeys();
// Copies the 256-byte table.
void DInput_GetKeyTable(unsigned char* pKeys);

// The DIK code of an SDL scancode (its physical key), 0 for keys DirectInput lacks.
unsigned char DInput_DikFromSdlScancode(int nScancode);
