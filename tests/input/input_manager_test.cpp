/*
 * Drives the input manager against scripted devices and checks which slots fill, what state is
 * read and what is released. A test scripts the keyboard and joysticks, calls Init, then
 * enumerates and creates devices, because creation takes an index into the latest enumeration. The
 * fixture owns both the manager and the tear-down, which releases the devices and checks that the
 * script counts none open. Enumeration also writes to the debug output, and some tests compare
 * that text exactly.
 */
#include "framework/input/input_manager.h"

#include "input_fixture.h"

namespace {

class InputManagerTest : public ScriptedInputTest {
protected:
    // Releasing first makes the two counts a leak check for each test, even one that stopped at a
    // failed ASSERT. It has to come before the base tear-down, since the manager member itself is
    // destroyed only later.
    void TearDown() override
    {
        manager.ReleaseAll();
        EXPECT_EQ(0, scripted.GetOpenCount());
        EXPECT_EQ(0, scripted.GetOpenJoystickCount());
        ScriptedInputTest::TearDown();
    }

    // The window handle is a made-up non-null value, and the 2 is the number of slots, so slots 0
    // and 1 are valid and 2 is out of range.
    bool Init() { return manager.Init({reinterpret_cast<HWND>(0x10), nullptr, 2}); }

    // The set-up both programs run after Init.
    void SetUpDevices()
    {
        manager.EnumDevices(DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY);
        // With no keyboard the list is empty and slot 0 stays null instead of failing the helper,
        // which the tests without a keyboard or controller depend on.
        if (manager.GetDeviceCount() > 0) {
            ASSERT_EQ(DI_OK, manager.CreateDevice(0, 0));
            manager.GetDevice(0)->SetDataFormat(&c_dfDIKeyboard);
            manager.GetDevice(0)->SetCooperativeLevel(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        }
        // This replaces the keyboard list, so index 0 below means the first controller. Creating
        // the keyboard after this call would pick the wrong device.
        manager.EnumDevices(DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY);
        if (manager.GetDeviceCount() > 0) {
            ASSERT_EQ(DI_OK, manager.CreateDevice(0, 1));
            manager.GetDevice(1)->SetDataFormat(&c_dfDIJoystick);
            // Background access lets the controller be read without focus, while the keyboard
            // above is foreground only.
            manager.GetDevice(1)->SetCooperativeLevel(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
        }
    }

    CInputManager manager;
};

TEST_F(InputManagerTest, SetUpFillsKeyboardAndControllerSlots)
{
    scripted.AddJoystick("Pad");
    ASSERT_TRUE(Init());
    SetUpDevices();

    CInputDevice* pKeyboard = manager.GetDevice(0);
    CInputDevice* pPad = manager.GetDevice(1);
    ASSERT_NE(nullptr, pKeyboard);
    ASSERT_NE(nullptr, pPad);
    EXPECT_EQ(nullptr, manager.GetDevice(2));
    EXPECT_EQ(DI8DEVTYPE_KEYBOARD, GET_DIDEVICE_TYPE(pKeyboard->GetType()));
    EXPECT_NE(DI8DEVTYPE_KEYBOARD, GET_DIDEVICE_TYPE(pPad->GetType()));
    // The keyboard format holds one byte for each of 256 keys. DIJOYSTATE is 80 bytes: 24 for six
    // axes, 8 for two sliders, 16 for four hats and 32 for the buttons.
    EXPECT_EQ(256u, pKeyboard->GetStateSize());
    EXPECT_EQ(80u, pPad->GetStateSize());

    scripted.SetKey(DIK_C, true);
    DIJOYSTATE joy = DInput_CentredJoyState();
    joy.rgbButtons[2] = 0x80;
    scripted.SetJoystickState(0, joy);
    manager.Update();
    EXPECT_EQ(0x80, pKeyboard->GetState()[DIK_C]);
    EXPECT_EQ(0x80, reinterpret_cast<DIJOYSTATE*>(pPad->GetState())->rgbButtons[2]);

    // Without focus the keyboard keeps its last state; the controller still reads.
    scripted.bFocused = false;
    scripted.SetKey(DIK_C, false);
    joy.rgbButtons[2] = 0;
    scripted.SetJoystickState(0, joy);
    manager.Update();
    EXPECT_EQ(0x80, pKeyboard->GetState()[DIK_C]);
    EXPECT_EQ(0, reinterpret_cast<DIJOYSTATE*>(pPad->GetState())->rgbButtons[2]);
}

TEST_F(InputManagerTest, WithoutControllerSlotOneStaysEmpty)
{
    ASSERT_TRUE(Init());
    SetUpDevices();
    EXPECT_NE(nullptr, manager.GetDevice(0));
    EXPECT_EQ(nullptr, manager.GetDevice(1));
    // Slot 1 is null here, so Update must skip it rather than call through it.
    manager.Update();
}

TEST_F(InputManagerTest, EnumeratingAgainReplacesTheListAndLogsEachTime)
{
    scripted.AddJoystick("Pad A");
    scripted.AddJoystick("Pad B");
    ASSERT_TRUE(Init());
    EXPECT_EQ(DI_OK, manager.EnumDevices(DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY));
    EXPECT_EQ(DI_OK, manager.EnumDevices(DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY));
    EXPECT_EQ(1u, manager.GetDeviceCount());
    // Two enumerations log two lines, yet the count above is 1: the list is replaced while the log
    // grows.
    EXPECT_EQ("Keyboard,Keyboard\nKeyboard,Keyboard\n", DebugOutput_GetText());

    DebugOutput_Clear();
    manager.EnumDevices(DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY);
    EXPECT_EQ(2u, manager.GetDeviceCount());
    EXPECT_EQ("Pad A,Pad A\nPad B,Pad B\n", DebugOutput_GetText());
    EXPECT_EQ("Pad B", manager.GetDeviceInfo(1)->strInstanceName);
}

TEST_F(InputManagerTest, BadIndexOrSlotFailsAndChangesNothing)
{
    scripted.AddJoystick("Pad");
    ASSERT_TRUE(Init());
    manager.EnumDevices(DI8DEVCLASS_ALL, DIEDFL_ATTACHEDONLY);
    ASSERT_EQ(2u, manager.GetDeviceCount());
    // The list holds indexes 0 and 1, so 2 is just past its end. The next call has a good index
    // but a slot just past the end.
    EXPECT_EQ(E_FAIL, manager.CreateDevice(2, 0));
    EXPECT_EQ(E_FAIL, manager.CreateDevice(0, 2));
    EXPECT_EQ(DI_OK, manager.CreateDevice(0, 0));
    CInputDevice* pKeyboard = manager.GetDevice(0);
    // Slot 0 is taken, so the call is refused and the first device stays in place. The counts
    // below show that no controller was opened on the way.
    EXPECT_EQ(E_FAIL, manager.CreateDevice(1, 0));
    EXPECT_EQ(pKeyboard, manager.GetDevice(0));
    EXPECT_EQ(nullptr, manager.GetDevice(1));
    EXPECT_EQ(1, scripted.GetOpenCount());
    EXPECT_EQ(0, scripted.GetOpenJoystickCount());
}

TEST_F(InputManagerTest, FailedCreationLeavesTheSlotEmpty)
{
    scripted.AddJoystick("Pad");
    ASSERT_TRUE(Init());
    manager.EnumDevices(DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY);
    // Unplugging after the enumeration leaves a stale entry: index 0 is still in range, so the
    // failure comes from creating the device.
    scripted.UnplugJoystick(0);
    EXPECT_EQ(E_FAIL, manager.CreateDevice(0, 1));
    EXPECT_EQ(nullptr, manager.GetDevice(1));
    // The slot can still take a device.
    manager.EnumDevices(DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY);
    EXPECT_EQ(DI_OK, manager.CreateDevice(0, 1));
}

TEST_F(InputManagerTest, FailedInitLeavesNothingToEnumerateOrCreate)
{
    scripted.bCreateFails = true;
    scripted.AddJoystick("Pad");
    EXPECT_FALSE(Init());
    EXPECT_TRUE(FAILED(manager.EnumDevices(DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY)));
    EXPECT_EQ(0u, manager.GetDeviceCount());
    // The failed enumeration left no entries, so index 0 is out of range. The next call takes a
    // GUID and must fail without help from the list.
    EXPECT_EQ(E_FAIL, manager.CreateDevice(0, 0));
    EXPECT_EQ(E_FAIL, manager.CreateDeviceFromGuid(GUID_SysKeyboard, 0));
    EXPECT_EQ(nullptr, manager.GetDevice(0));
    EXPECT_EQ(nullptr, manager.GetDevice(1));
    manager.Update();
    EXPECT_EQ("", DebugOutput_GetText());
}

TEST_F(InputManagerTest, ReleaseAllEmptiesSlotsButKeepsTheirCount)
{
    scripted.AddJoystick("Pad");
    ASSERT_TRUE(Init());
    SetUpDevices();
    manager.ReleaseAll();
    // The slots survive the release and only their contents go, so later lookups return null.
    EXPECT_EQ(2u, manager.GetSlotCount());
    EXPECT_EQ(nullptr, manager.GetDevice(0));
    EXPECT_EQ(nullptr, manager.GetDevice(1));
    EXPECT_EQ(0u, manager.GetDeviceCount());
    EXPECT_EQ(0, scripted.GetOpenCount());
    EXPECT_EQ(0, scripted.GetOpenJoystickCount());
    manager.Update();
}

TEST_F(InputManagerTest, UpdatePollsEverySlotPastAnEmptyOne)
{
    scripted.bNoKeyboard = true;
    scripted.AddJoystick("Pad");
    ASSERT_TRUE(Init());
    SetUpDevices();
    ASSERT_EQ(nullptr, manager.GetDevice(0));
    ASSERT_NE(nullptr, manager.GetDevice(1));
    DIJOYSTATE joy = DInput_CentredJoyState();
    joy.rgbButtons[1] = 0x80;
    scripted.SetJoystickState(0, joy);
    manager.Update();
    EXPECT_EQ(0x80, reinterpret_cast<DIJOYSTATE*>(manager.GetDevice(1)->GetState())->rgbButtons[1]);
}

// Seen through a reference of the test's own on the DirectInput device.
TEST_F(InputManagerTest, ReleasingADeviceUnacquiresIt)
{
    ASSERT_TRUE(Init());
    SetUpDevices();
    manager.Update();
    IDirectInputDevice8A* pDevice = manager.GetDevice(0)->pDevice;
    // The extra reference keeps the device alive through ReleaseAll, so it can still be asked
    // afterwards.
    pDevice->AddRef();
    manager.ReleaseAll();
    // DirectInput answers DI_NOEFFECT when the device was not acquired, so this shows that the
    // release had already unacquired it.
    EXPECT_EQ(DI_NOEFFECT, pDevice->Unacquire());
    pDevice->Release();
}

TEST_F(InputManagerTest, NoKeyboardLeavesSlotZeroEmpty)
{
    scripted.bNoKeyboard = true;
    ASSERT_TRUE(Init());
    manager.EnumDevices(DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY);
    EXPECT_EQ(0u, manager.GetDeviceCount());
    EXPECT_EQ(E_FAIL, manager.CreateDevice(0, 0));
    EXPECT_EQ(nullptr, manager.GetDevice(0));
}

} // namespace
