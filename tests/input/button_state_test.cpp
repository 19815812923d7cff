/*
 * Checks how CButtonState turns the raw bytes of a keyboard or controller into logical buttons,
 * triggers and hold counts. No input backend is involved: a test writes a device's state, Poll
 * runs Fetch and then Update, and the assertions read the buttons. The two default button maps are
 * globals that some tests change, so the fixture saves them before each test and puts them back
 * afterwards. Besides normal presses, the tests pin down the exact axis limits and what happens
 * when a binding or a state is too short or absent.
 */
#include "framework/input/button_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/input/input_manager.h"
#include "platform/dinput/dinput_backend.h"

namespace {

// Devices whose raw state the test writes directly, as a poll would.
class ButtonStateTest : public ::testing::Test {
protected:
    ButtonStateTest() : keyboard(nullptr), pad(nullptr)
    {
        // DirectInput keeps the device type in the low byte and the subtype in the next one, hence
        // the shift by 8.
        keyboard.nDevType = DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8);
        // One byte for each DIK code, with 0x80 meaning down.
        keyboard.state.assign(256, 0);
        pad.nDevType = DIDEVTYPE_HID | DI8DEVTYPE_JOYSTICK;
        SetJoy(DInput_CentredJoyState());
        std::memcpy(savedKeys, KeyboardButtonMap, sizeof(savedKeys));
        savedPad = JoystickButtonMap;
    }
    ~ButtonStateTest() override
    {
        // The destructor also runs after a failed assertion, so a changed map cannot leak into the
        // next test.
        std::memcpy(KeyboardButtonMap, savedKeys, sizeof(savedKeys));
        JoystickButtonMap = savedPad;
    }

    void SetJoy(const DIJOYSTATE& joy)
    {
        // Sets the full size again, in case a test has shortened the state.
        pad.state.resize(sizeof(DIJOYSTATE));
        std::memcpy(pad.state.data(), &joy, sizeof(joy));
    }

    // The default argument is the address of the global map, so changes a test makes to it take
    // effect at the next poll.
    void Poll(CInputDevice& device, const JoystickButtonMapping* pMap = &JoystickButtonMap)
    {
        buttons.Fetch(&device);
        buttons.Update(&device, pMap);
    }

    CInputDevice keyboard;
    CInputDevice pad;
    CButtonState buttons;
    DWORD savedKeys[BUTTON_COUNT];
    JoystickButtonMapping savedPad;
};

TEST_F(ButtonStateTest, HeldButtonTriggersOnceThenCountsUp)
{
    keyboard.state[DIK_Z] = 0x80;
    // The update that sees the press gives 0 and is the only one to trigger; the two after it give
    // 1 and 2.
    const DWORD anHold[] = {0, 1, 2};
    for (DWORD nHold : anHold) {
        Poll(keyboard);
        EXPECT_TRUE(buttons.IsPressed(BUTTON_SHOT));
        EXPECT_EQ(nHold, buttons.GetHoldFrames(BUTTON_SHOT));
        EXPECT_EQ(nHold == 0, buttons.IsTriggered(BUTTON_SHOT));
    }
    // An idle button counts its updates too.
    EXPECT_FALSE(buttons.IsPressed(BUTTON_BOMB));
    // The bomb was up from the start, so all three updates counted and gave 3. The shot changed
    // state in the first one, which restarted its count at 0 and left it at 2.
    EXPECT_EQ(3u, buttons.GetHoldFrames(BUTTON_BOMB));

    keyboard.state[DIK_Z] = 0;
    Poll(keyboard);
    EXPECT_FALSE(buttons.IsPressed(BUTTON_SHOT));
    // A release restarts the count as a press does, so a count of 0 alone does not mean a trigger.
    EXPECT_EQ(0u, buttons.GetHoldFrames(BUTTON_SHOT));
    EXPECT_FALSE(buttons.IsTriggered(BUTTON_SHOT));
}

TEST_F(ButtonStateTest, SecondUpdateFromOneFetchHidesAHeldButton)
{
    keyboard.state[DIK_RETURN] = 0x80;
    keyboard.state[DIK_F8] = 0x80;
    buttons.Fetch(&keyboard);
    buttons.Update(&keyboard, &JoystickButtonMap);
    // The same fetched state is counted again: the hold goes from 0 to 1, so the trigger is lost
    // although the key is still down.
    buttons.Update(&keyboard, &JoystickButtonMap);
    EXPECT_TRUE(buttons.IsPressed(BUTTON_ENTER));
    EXPECT_FALSE(buttons.IsTriggered(BUTTON_ENTER));
    EXPECT_FALSE(buttons.IsTriggered(BUTTON_F8));
    EXPECT_EQ(1u, buttons.GetHoldFrames(BUTTON_F8));
}

TEST_F(ButtonStateTest, KeyboardReadsTheGlobalKeyMapWhateverMapIsPassed)
{
    const DWORD anDefaultKeys[BUTTON_COUNT] = {203, 205, 200, 208, 45, 46, 44, 28, 59, 60, 61, 62, 63, 64, 65, 66};
    for (DWORD i = 0; i < BUTTON_COUNT; ++i) {
        EXPECT_EQ(anDefaultKeys[i], KeyboardButtonMap[i]) << "button " << i;
    }
    KeyboardButtonMap[BUTTON_SHOT] = DIK_SPACE;
    keyboard.state[DIK_SPACE] = 0x80;
    keyboard.state[DIK_Z] = 0x80;
    JoystickButtonMapping other = JoystickButtonMap;
    // A decoy: Z is held during both polls, so the shot would read as pressed in the second one if
    // the passed map were used for a keyboard.
    other.anButton[BUTTON_SHOT] = DIK_Z;
    Poll(keyboard, &other);
    EXPECT_TRUE(buttons.IsPressed(BUTTON_SHOT));
    KeyboardButtonMap[BUTTON_SHOT] = DIK_C;
    Poll(keyboard, &other);
    EXPECT_FALSE(buttons.IsPressed(BUTTON_SHOT));
}

TEST_F(ButtonStateTest, AxisThresholds)
{
    // Both limits are exclusive: 20479 and 45055 are still neutral, while 20478 is left or up and
    // 45056 is right or down. The last row shows that the two axes are judged independently.
    struct Case {
        LONG lX, lY;
        bool bLeft, bRight, bUp, bDown;
    } cases[] = {
        {20479, 45055, false, false, false, false}, {20478, 32768, true, false, false, false},
        {45056, 32768, false, true, false, false},  {32768, 20478, false, false, true, false},
        {32768, 45056, false, false, false, true},  {0, 65535, true, false, false, true},
    };
    for (const Case& c : cases) {
        DIJOYSTATE joy = DInput_CentredJoyState();
        joy.lX = c.lX;
        joy.lY = c.lY;
        SetJoy(joy);
        Poll(pad);
        EXPECT_EQ(c.bLeft, buttons.IsPressed(BUTTON_LEFT)) << c.lX << "," << c.lY;
        EXPECT_EQ(c.bRight, buttons.IsPressed(BUTTON_RIGHT)) << c.lX << "," << c.lY;
        EXPECT_EQ(c.bUp, buttons.IsPressed(BUTTON_UP)) << c.lX << "," << c.lY;
        EXPECT_EQ(c.bDown, buttons.IsPressed(BUTTON_DOWN)) << c.lX << "," << c.lY;
    }
}

TEST_F(ButtonStateTest, PovDirectionsOverlapOnDiagonals)
{
    JoystickButtonMapping map = JoystickButtonMap;
    map.bUsePov = 1;
    // Angles are in hundredths of a degree clockwise from up, and 0xFFFFFFFF means centred. At
    // 4500 both right and up are on, but at 6750 up has already ended and only right remains.
    struct Case {
        DWORD dwPov;
        bool bLeft, bRight, bUp, bDown;
    } cases[] = {
        {0xFFFFFFFF, false, false, false, false}, {0, false, false, true, false},
        {4500, false, true, true, false},         {31500, true, false, true, false},
        {18000, false, false, false, true},       {27000, true, false, false, false},
        {6750, false, true, false, false},        {29250, true, false, false, false},
    };
    for (const Case& c : cases) {
        DIJOYSTATE joy = DInput_CentredJoyState();
        joy.rgdwPOV[0] = c.dwPov;
        // In axis mode 0 would read as left, so a mistaken read would show up in most rows.
        joy.lX = 0; // axes are not read in this mode
        SetJoy(joy);
        Poll(pad, &map);
        EXPECT_EQ(c.bLeft, buttons.IsPressed(BUTTON_LEFT)) << c.dwPov;
        EXPECT_EQ(c.bRight, buttons.IsPressed(BUTTON_RIGHT)) << c.dwPov;
        EXPECT_EQ(c.bUp, buttons.IsPressed(BUTTON_UP)) << c.dwPov;
        EXPECT_EQ(c.bDown, buttons.IsPressed(BUTTON_DOWN)) << c.dwPov;
    }
}

TEST_F(ButtonStateTest, ControllerButtonsFollowTheMap)
{
    // The list starts at BUTTON_BARRIER, so entry 2 is the shot on controller button 0 and entry 6
    // is F3 on button 11. Those are the two pressed below.
    const DWORD anDefault[] = {2, 1, 0, 3, 6, 4, 11, 7, 5, 10, 9, 8};
    for (DWORD i = BUTTON_BARRIER; i < BUTTON_COUNT; ++i) {
        EXPECT_EQ(anDefault[i - BUTTON_BARRIER], JoystickButtonMap.anButton[i]) << "button " << i;
    }
    DIJOYSTATE joy = DInput_CentredJoyState();
    joy.rgbButtons[0] = 0x80;
    joy.rgbButtons[11] = 0x80;
    SetJoy(joy);
    Poll(pad);
    for (DWORD i = 0; i < BUTTON_COUNT; ++i) {
        EXPECT_EQ(i == BUTTON_SHOT || i == BUTTON_F3, buttons.IsPressed(i)) << "button " << i;
    }

    // Directions from buttons when both flags are clear.
    JoystickButtonMapping map = JoystickButtonMap;
    map.bUseAxes = 0;
    map.anButton[BUTTON_LEFT] = 11;
    // Button 11 is still down from above and now means left. The axis is pushed fully right to
    // show that it is ignored.
    joy.lX = 65535;
    SetJoy(joy);
    Poll(pad, &map);
    EXPECT_TRUE(buttons.IsPressed(BUTTON_LEFT));
    EXPECT_FALSE(buttons.IsPressed(BUTTON_RIGHT));
}

TEST_F(ButtonStateTest, BindingsPastTheStateReadAsUp)
{
    // 256 is the first index past the 256-byte state. Every byte is set to down, so a read inside
    // the state would show as pressed, as the barrier does.
    KeyboardButtonMap[BUTTON_SHOT] = 256;
    KeyboardButtonMap[BUTTON_BOMB] = 0xFFFFFFFF;
    std::memset(keyboard.state.data(), 0x80, keyboard.state.size());
    Poll(keyboard);
    EXPECT_FALSE(buttons.IsPressed(BUTTON_SHOT));
    EXPECT_FALSE(buttons.IsPressed(BUTTON_BOMB));
    EXPECT_TRUE(buttons.IsPressed(BUTTON_BARRIER));

    // A DIJOYSTATE has 32 buttons, so 32 is the first index past them. These changes must come
    // before the copy below, which is the map Poll receives.
    JoystickButtonMap.anButton[BUTTON_SHOT] = 32;
    JoystickButtonMap.anButton[BUTTON_BOMB] = 1000000;
    JoystickButtonMapping map = JoystickButtonMap;
    map.bUseAxes = 0;
    map.anButton[BUTTON_UP] = 40;
    DIJOYSTATE joy = DInput_CentredJoyState();
    std::memset(joy.rgbButtons, 0x80, sizeof(joy.rgbButtons));
    SetJoy(joy);
    Poll(pad, &map);
    EXPECT_FALSE(buttons.IsPressed(BUTTON_SHOT));
    EXPECT_FALSE(buttons.IsPressed(BUTTON_BOMB));
    EXPECT_FALSE(buttons.IsPressed(BUTTON_UP));
    EXPECT_TRUE(buttons.IsPressed(BUTTON_BARRIER));
}

TEST_F(ButtonStateTest, ShortOrMissingStatesReadAsUp)
{
    // Left is bound to key 203, far beyond these 10 bytes.
    keyboard.state.assign(10, 0x80); // a keyboard state cut short
    Poll(keyboard);
    EXPECT_FALSE(buttons.IsPressed(BUTTON_LEFT));
    // The button bytes of a DIJOYSTATE start at offset 48, so 40 bytes hold none of them.
    pad.state.assign(40, 0x80);
    Poll(pad);
    EXPECT_FALSE(buttons.IsPressed(BUTTON_SHOT));
    buttons.Fetch(nullptr);
    buttons.Update(nullptr, nullptr);
    // Two polls and a null update leave the count at 2, where three counted idle updates would
    // give 3.
    EXPECT_EQ(2u, buttons.GetHoldFrames(BUTTON_SHOT));
    // BUTTON_COUNT is one past the last button and reads as up.
    EXPECT_FALSE(buttons.IsPressed(BUTTON_COUNT));
}

} // namespace
