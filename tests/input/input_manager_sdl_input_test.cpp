/*
 * Runs keyboard events and a virtual joystick through SDL, the DirectInput layer and
 * CInputManager, then checks the device states and the logical buttons made from them. Input is
 * first queued or set on the virtual joystick, PumpEvents hands the events to the input layer, and
 * manager.Update copies the result into the device states, so each check needs both calls before
 * it. The last part moves the focus away and back to compare a foreground keyboard with a
 * background controller.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/input/button_state.h"
#include "framework/input/input_manager.h"
#include "platform/dinput/dinput_backend.h"
#include "platform/dinput/dinput_events.h"
#include "platform/dinput/dinput_sdl.h"
#include "platform/win32/debug_output.h"

namespace {

void PushKey(Uint32 nType, SDL_Scancode nScancode)
{
    SDL_Event event = {};
    event.type = nType;
    event.key.state = nType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = nScancode;
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

void PushFocus(Uint8 nWindowEvent)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = nWindowEvent;
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

// What the window layer's pump does with every event.
void PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        DInput_HandleSdlEvent(event);
    }
}

TEST(SdlInput, KeyEventsAndVirtualJoystickReachTheDeviceStates)
{
    DebugOutput_SetEcho(false);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK)) << SDL_GetError();
    DInput_SetBackend(nullptr);
    // Focus and held keys are set to a known start, since they live outside the test.
    DInput_SetFocus(true);
    DInput_ClearKeys();
    // Two axes, eight buttons and one hat. The result is a device index, which is also used for
    // CreateDevice below.
    int nVirtual = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 1);
    ASSERT_GE(nVirtual, 0) << SDL_GetError();
    SDL_Joystick* pVirtual = SDL_JoystickOpen(nVirtual);
    ASSERT_NE(nullptr, pVirtual) << SDL_GetError();

    {
        // The inner scope destroys the manager and its devices before the joystick is closed and
        // SDL shuts down.
        CInputManager manager;
        ASSERT_TRUE(manager.Init({nullptr, nullptr, 2}));
        manager.EnumDevices(DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY);
        ASSERT_EQ(1u, manager.GetDeviceCount());
        ASSERT_EQ(DI_OK, manager.CreateDevice(0, 0));
        manager.GetDevice(0)->SetDataFormat(&c_dfDIKeyboard);
        manager.GetDevice(0)->SetCooperativeLevel(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        manager.EnumDevices(DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY);
        // The second enumeration replaces the first list, so the keyboard is not counted, yet the
        // device already created in slot 0 stays usable.
        ASSERT_EQ((DWORD)SDL_NumJoysticks(), manager.GetDeviceCount());
        ASSERT_EQ(DI_OK, manager.CreateDevice((DWORD)nVirtual, 1));
        manager.GetDevice(1)->SetDataFormat(&c_dfDIJoystick);
        manager.GetDevice(1)->SetCooperativeLevel(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);

        PushKey(SDL_KEYDOWN, SDL_SCANCODE_PAGEUP);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
        PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
        // SDL's signed values are shifted by 32768: -12290 becomes 20478, just far enough for
        // left, and 12287 becomes 45055, just short of down.
        SDL_JoystickSetVirtualAxis(pVirtual, 0, -12290);
        SDL_JoystickSetVirtualAxis(pVirtual, 1, 12287);
        SDL_JoystickSetVirtualButton(pVirtual, 3, SDL_PRESSED);
        SDL_JoystickSetVirtualHat(pVirtual, 0, SDL_HAT_RIGHTUP);
        PumpEvents();
        manager.Update();

        const BYTE* pKeys = manager.GetDevice(0)->GetState();
        EXPECT_EQ(0x80, pKeys[DIK_PRIOR]);
        // Z went down and up before the update, so the state shows only the final position.
        EXPECT_EQ(0, pKeys[DIK_Z]);
        const DIJOYSTATE* pJoy = reinterpret_cast<const DIJOYSTATE*>(manager.GetDevice(1)->GetState());
        EXPECT_EQ(20478, pJoy->lX);
        EXPECT_EQ(45055, pJoy->lY);
        EXPECT_EQ(0x80, pJoy->rgbButtons[3]);
        EXPECT_EQ(0, pJoy->rgbButtons[0]);
        EXPECT_EQ(4500u, pJoy->rgdwPOV[0]);
        EXPECT_EQ(0xFFFFFFFFu, pJoy->rgdwPOV[1]);

        CButtonState buttons;
        buttons.Fetch(manager.GetDevice(1));
        buttons.Update(manager.GetDevice(1), &JoystickButtonMap);
        EXPECT_TRUE(buttons.IsPressed(BUTTON_LEFT));
        EXPECT_FALSE(buttons.IsPressed(BUTTON_DOWN));
        EXPECT_TRUE(buttons.IsPressed(BUTTON_ENTER));

        // Focus lost: the keyboard keeps what it read last, the controller reads on.
        PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
        SDL_JoystickSetVirtualButton(pVirtual, 3, SDL_RELEASED);
        PumpEvents();
        manager.Update();
        EXPECT_EQ(0x80, manager.GetDevice(0)->GetState()[DIK_PRIOR]);
        // pJoy still points at the controller's state, so it shows the new reading without being
        // fetched again.
        EXPECT_EQ(0, pJoy->rgbButtons[3]);

        // Back in focus, the key released meanwhile reads as up.
        PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
        PumpEvents();
        manager.Update();
        // No key-up event was pushed for Page Up; the focus change alone clears it.
        EXPECT_EQ(0, manager.GetDevice(0)->GetState()[DIK_PRIOR]);
    }

    SDL_JoystickClose(pVirtual);
    SDL_JoystickDetachVirtual(nVirtual);
    SDL_Quit();
    DebugOutput_SetEcho(true);
}

} // namespace
