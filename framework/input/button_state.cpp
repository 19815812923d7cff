/*
 * Turns the raw state of a keyboard or joystick into pressed flags and frame counts for a fixed
 * set of buttons. Fetch copies the device's bytes, and Update then reads them through the key or
 * button map and advances each button by one step. Call both once per frame in that order, since
 * the counts are numbers of Update calls. A null device leaves everything as it was.
 */
#include "framework/input/button_state.h"

#include <cstddef>
#include <cstring>

#include "framework/input/input_manager.h"

// Indexed by button number, so the order of the entries matters; the first four are the
// directions.
DWORD KeyboardButtonMap[BUTTON_COUNT] = {
    DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_X,  DIK_C,  DIK_Z,  DIK_RETURN,
    DIK_F1,   DIK_F2,    DIK_F3, DIK_F4,   DIK_F5, DIK_F6, DIK_F7, DIK_F8,
};

// Entries 0 to 3 count only when directions come from buttons; 12 to 15 are free there.
JoystickButtonMapping JoystickButtonMap = {
    {12, 13, 14, 15, 2, 1, 0, 3, 6, 4, 11, 7, 5, 10, 9, 8},
    0,
    1,
};

namespace {

constexpr DWORD POV_CENTRED = 0xFFFFFFFF;

} // namespace

CButtonState::CButtonState() : abPressed(), anHoldFrames() {}

void CButtonState::Fetch(CInputDevice* pDevice)
{
    if (pDevice == nullptr) {
        return;
    }
    current.assign(pDevice->GetState(), pDevice->GetState() + pDevice->GetStateSize());
}

void CButtonState::Update(CInputDevice* pDevice, const JoystickButtonMapping* pMap)
{
    if (pDevice == nullptr) {
        return;
    }
    // Starts with everything up, so a joystick state too short to read releases all buttons.
    bool abDown[BUTTON_COUNT] = {};
    if (GET_DIDEVICE_TYPE(pDevice->GetType()) == DI8DEVTYPE_KEYBOARD) {
        ReadKeyboard(abDown);
    } else {
        ReadJoystick(pMap != nullptr ? *pMap : JoystickButtonMap, abDown);
    }
    for (DWORD i = 0; i < BUTTON_COUNT; ++i) {
        Step(i, abDown[i]);
    }
}

// A key code beyond the fetched state (the settings file can hold any number) reads as up.
void CButtonState::ReadKeyboard(bool* abDown) const
{
    for (DWORD i = 0; i < BUTTON_COUNT; ++i) {
        DWORD nKey = KeyboardButtonMap[i];
        abDown[i] = nKey < current.size() && current[nKey] != 0;
    }
}

// A button number past DIJOYSTATE's 32 names no button and reads as up.
bool CButtonState::IsJoystickButtonDown(DWORD nButton) const
{
    if (nButton >= 32) {
        return false;
    }
    // Does not check the size of current; ReadJoystick has done so before calling.
    return current[offsetof(DIJOYSTATE, rgbButtons) + nButton] != 0;
}

void CButtonState::ReadJoystick(const JoystickButtonMapping& map, bool* abDown) const
{
    if (current.size() < sizeof(DIJOYSTATE)) {
        return;
    }
    DIJOYSTATE joy;
    std::memcpy(&joy, current.data(), sizeof(joy));
    if (map.bUsePov) {
        DWORD p = joy.rgdwPOV[0];
        // The angle is in hundredths of a degree, clockwise from up. Neighbouring ranges overlap
        // so that diagonals press two buttons: 4500 is within right's 2250 to 15750 and below up's
        // 6750.
        abDown[BUTTON_LEFT] = 20250 <= p && p <= 33750;
        abDown[BUTTON_RIGHT] = 2250 <= p && p <= 15750;
        // Up spans the wrap past 36000, so it needs two ranges, and its open upper end has to
        // leave out the centred value.
        abDown[BUTTON_UP] = p < 6750 || (p > 29250 && p != POV_CENTRED);
        abDown[BUTTON_DOWN] = 11250 <= p && p <= 24750;
    } else if (!map.bUseAxes) {
        for (DWORD i = BUTTON_LEFT; i <= BUTTON_DOWN; ++i) {
            abDown[i] = IsJoystickButtonDown(map.anButton[i]);
        }
    } else {
        // The limits lie 12288 either side of 32767; a value of exactly 20479 or 45055 presses
        // nothing.
        abDown[BUTTON_LEFT] = joy.lX < 20479;
        abDown[BUTTON_RIGHT] = joy.lX > 45055;
        abDown[BUTTON_UP] = joy.lY < 20479;
        abDown[BUTTON_DOWN] = joy.lY > 45055;
    }
    // The remaining buttons come from the map whichever source gave the directions.
    for (DWORD i = BUTTON_BARRIER; i < BUTTON_COUNT; ++i) {
        abDown[i] = IsJoystickButtonDown(map.anButton[i]);
    }
}

// Counts the steps since the last change, for released buttons too. A button held for three
// updates reads 0, 1, 2, and goes back to 0 on release.
void CButtonState::Step(DWORD nIndex, bool bDown)
{
    if ((abPressed[nIndex] != 0) == bDown) {
        ++anHoldFrames[nIndex];
    } else {
        abPressed[nIndex] = bDown ? 1 : 0;
        anHoldFrames[nIndex] = 0;
    }
}

bool CButtonState::IsPressed(DWORD nIndex) const { return nIndex < BUTTON_COUNT && abPressed[nIndex] != 0; }

// True only for the update in which the button went down, because the next step raises the count
// to 1.
bool CButtonState::IsTriggered(DWORD nIndex) const { return IsPressed(nIndex) && anHoldFrames[nIndex] == 0; }

DWORD CButtonState::GetHoldFrames(DWORD nIndex) const { return nIndex < BUTTON_COUNT ? anHoldFrames[nIndex] : 0; }
