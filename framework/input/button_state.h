// Sixteen logical buttons read from the keyboard or the game controller through a button
// map; each carries a pressed flag and the updates since it last changed.
#pragma once

#include <vector>

#include "platform/win32/win32_types.h"

class CInputDevice;

enum {
    BUTTON_LEFT = 0,
    BUTTON_RIGHT = 1,
    BUTTON_UP = 2,
    BUTTON_DOWN = 3,
    BUTTON_BARRIER = 4,
    BUTTON_BOMB = 5,
    BUTTON_SHOT = 6,
    BUTTON_ENTER = 7,
    BUTTON_F1 = 8,
    BUTTON_F2 = 9,
    BUTTON_F3 = 10,
    BUTTON_F4 = 11,
    BUTTON_F5 = 12,
    BUTTON_F6 = 13,
    BUTTON_F7 = 14,
    BUTTON_F8 = 15,
    BUTTON_COUNT = 16,
};

struct JoystickButtonMapping {
    DWORD anButton[BUTTON_COUNT]; // DIJOYSTATE button numbers
    BYTE bUsePov;                 // directions from the first POV hat
    BYTE bUseAxes;                // else from X and Y; with both clear, from anButton[0..3]
};

// The DirectInput key code of each logical button.
extern DWORD KeyboardButtonMap[BUTTON_COUNT];
extern JoystickButtonMapping JoystickButtonMap;

class CButtonState {
public:
    CButtonState();

    void Fetch(CInputDevice* pDevice);
    // A keyboard reads KeyboardButtonMap whatever map is given; NULL means JoystickButtonMap.
    void Update(CInputDevice* pDevice, const JoystickButtonMapping* pMap);
    bool IsPressed(DWORD nIndex) const;
    // Went down in the last update.
    bool IsTriggered(DWORD nIndex) const;
    DWORD GetHoldFrames(DWORD nIndex) const;

    BYTE abPressed[BUTTON_COUNT];
    DWORD anHoldFrames[BUTTON_COUNT];
    std::vector<BYTE> current;

private:
    void Step(DWORD nIndex, bool bDown);
    void ReadKeyboard(bool* abDown) const;
    void ReadJoystick(const JoystickButtonMapping& map, bool* abDown) const;
    bool IsJoystickButtonDown(DWORD nButton) const;
};
