// The feed of the DirectInput keyboard: whatever window system owns the keyboard (SDL in
// the game, GTK in the launcher) reports key changes and focus here. The keyboard device
// reads this table, indexed by DIK code, 0x80 while a key is down.
#pragma once

// Window-system neutral feed. Codes outside 0..255 are ignored.
void DInput_SetKeyState(int nDik, bool bDown);
// Losing focus releases every key: releases that happen elsewhere never reach us.
void DInput_SetFocus(bool bFocused);
bool DInput_HasFocus();
void DInput_ClearKeys();
// Copies the 256-byte table.
void DInput_GetKeyTable(unsigned char* pKeys);
