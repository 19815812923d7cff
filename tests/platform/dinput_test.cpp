/*
 * Tests the DirectInput 8 interfaces over a scripted backend, where the test sets keys,
 * controllers, focus and failures in place of hardware. A test alters scripted, enumerates or
 * creates a device, takes it through data format, cooperative level, Acquire and GetDeviceState,
 * and compares the buffer. Devices have to be released within the test, since TearDown checks that
 * nothing stays open. The KeyTableFeed tests do without the fixture and work on the shared key
 * table and the SDL mapping directly.
 */
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "input/input_fixture.h"
#include "platform/dinput/dinput.h"
#include "platform/dinput/dinput_events.h"
#include "platform/dinput/dinput_sdl.h"

namespace {

// pvRef carries the caller's vector through the callback. The instance is copied, so the list does
// not depend on the pointer once the callback has returned.
BOOL CollectDevice(LPCDIDEVICEINSTANCEA pInstance, LPVOID pvRef)
{
    static_cast<std::vector<DIDEVICEINSTANCEA>*>(pvRef)->push_back(*pInstance);
    return DIENUM_CONTINUE;
}

// Stores the device before stopping, so the list holds 1 entry even with two controllers attached.
BOOL StopAtFirst(LPCDIDEVICEINSTANCEA pInstance, LPVOID pvRef)
{
    CollectDevice(pInstance, pvRef);
    return DIENUM_STOP;
}

class DirectInputTest : public ScriptedInputTest {
protected:
    void SetUp() override
    {
        ScriptedInputTest::SetUp();
        void* pv = nullptr;
        ASSERT_EQ(DI_OK, DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &pv, nullptr));
        pDI = static_cast<IDirectInput8A*>(pv);
    }
    void TearDown() override
    {
        // The open counts are read after the last Release, so a device that a test forgot shows up
        // as non-zero. The base TearDown comes last because scripted is still needed for those
        // checks.
        if (pDI != nullptr) {
            pDI->Release();
        }
        EXPECT_EQ(0, scripted.GetOpenCount());
        EXPECT_EQ(0, scripted.GetOpenJoystickCount());
        ScriptedInputTest::TearDown();
    }

    std::vector<DIDEVICEINSTANCEA> Enum(DWORD dwClass)
    {
        std::vector<DIDEVICEINSTANCEA> list;
        EXPECT_EQ(DI_OK, pDI->EnumDevices(dwClass, CollectDevice, &list, DIEDFL_ATTACHEDONLY));
        return list;
    }

    // Returns a keyboard with its format and the foreground level set but not yet acquired, so the
    // test decides when to call Acquire. The caller owns the reference and has to check for null
    // after a failed creation.
    IDirectInputDevice8A* CreateKeyboard()
    {
        IDirectInputDevice8A* pDev = nullptr;
        EXPECT_EQ(DI_OK, pDI->CreateDevice(GUID_SysKeyboard, &pDev, nullptr));
        if (pDev != nullptr) {
            pDev->SetDataFormat(&c_dfDIKeyboard);
            pDev->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        }
        return pDev;
    }

    // Picks the controller by its instance GUID. Unlike the keyboard helper it sets the background
    // level, so reads do not hinge on focus.
    IDirectInputDevice8A* CreateJoystick(const DIDEVICEINSTANCEA& instance)
    {
        IDirectInputDevice8A* pDev = nullptr;
        EXPECT_EQ(DI_OK, pDI->CreateDevice(instance.guidInstance, &pDev, nullptr));
        if (pDev != nullptr) {
            pDev->SetDataFormat(&c_dfDIJoystick);
            pDev->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
        }
        return pDev;
    }

    IDirectInput8A* pDI = nullptr;
};

// The data formats describe these layouts by byte offset, so a shifted member would be filled with
// the wrong input. In DIJOYSTATE eight 4-byte axes and sliders put rgdwPOV at 32, four 4-byte hats
// put rgbButtons at 48, and 32 button bytes end it at 80.
TEST(DirectInputLayout, StructuresHaveTheInterfaceSizesAndOffsets)
{
    EXPECT_EQ(580u, sizeof(DIDEVICEINSTANCEA));
    EXPECT_EQ(80u, sizeof(DIJOYSTATE));
    EXPECT_EQ(32u, offsetof(DIJOYSTATE, rgdwPOV));
    EXPECT_EQ(48u, offsetof(DIJOYSTATE, rgbButtons));
    EXPECT_EQ(256u, c_dfDIKeyboard.dwDataSize);
    EXPECT_EQ(80u, c_dfDIJoystick.dwDataSize);
}

// Uses the base fixture because DirectInputTest needs creation to succeed. One thing is wrong in
// each row: a version too low, a version too high, the wrong interface, or a backend that refuses.
TEST_F(ScriptedInputTest, CreateFailsWithBadArgumentsOrWhenTheBackendRefuses)
{
    struct Case {
        DWORD dwVersion;
        const GUID* pIid;
        bool bBackendFails;
    } cases[] = {
        {0x0700, &IID_IDirectInput8A, false},
        {0x0900, &IID_IDirectInput8A, false},
        {DIRECTINPUT_VERSION, &IID_IDirectInputDevice8A, false},
        {DIRECTINPUT_VERSION, &IID_IDirectInput8A, true},
    };
    for (const Case& c : cases) {
        scripted.bCreateFails = c.bBackendFails;
        // A non-null start proves that a failed creation clears the output pointer.
        void* pv = reinterpret_cast<void*>(1);
        EXPECT_TRUE(FAILED(DirectInput8Create(nullptr, c.dwVersion, *c.pIid, &pv, nullptr)));
        EXPECT_EQ(nullptr, pv);
    }
    EXPECT_EQ(0, scripted.GetOpenCount());
}

TEST_F(DirectInputTest, EnumeratesOneKeyboardAndTheControllersInOrder)
{
    scripted.AddJoystick("Pad A");
    scripted.AddJoystick("Pad B");

    std::vector<DIDEVICEINSTANCEA> keyboards = Enum(DI8DEVCLASS_KEYBOARD);
    ASSERT_EQ(1u, keyboards.size());
    EXPECT_EQ(580u, keyboards[0].dwSize);
    EXPECT_EQ(DI8DEVTYPE_KEYBOARD, GET_DIDEVICE_TYPE(keyboards[0].dwDevType));
    EXPECT_EQ(0, std::memcmp(&GUID_SysKeyboard, &keyboards[0].guidInstance, sizeof(GUID)));

    std::vector<DIDEVICEINSTANCEA> pads = Enum(DI8DEVCLASS_GAMECTRL);
    ASSERT_EQ(2u, pads.size());
    EXPECT_STREQ("Pad A", pads[0].tszInstanceName);
    EXPECT_STREQ("Pad B", pads[1].tszProductName);
    EXPECT_NE(DI8DEVTYPE_KEYBOARD, GET_DIDEVICE_TYPE(pads[0].dwDevType));
    // Controllers are opened by instance GUID, so two pads must not share one.
    EXPECT_NE(0, std::memcmp(&pads[0].guidInstance, &pads[1].guidInstance, sizeof(GUID)));

    // One keyboard and two pads make 3. A class without devices gives an empty list and still
    // returns DI_OK.
    EXPECT_EQ(3u, Enum(DI8DEVCLASS_ALL).size());
    EXPECT_EQ(0u, Enum(DI8DEVCLASS_POINTER).size());

    std::vector<DIDEVICEINSTANCEA> first;
    // Stopping from the callback counts as success, whereas a missing callback is an error.
    EXPECT_EQ(DI_OK, pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, StopAtFirst, &first, DIEDFL_ATTACHEDONLY));
    EXPECT_EQ(1u, first.size());
    EXPECT_TRUE(FAILED(pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, nullptr, nullptr, 0)));
}

TEST_F(DirectInputTest, SwitchesHideKeyboardAndControllers)
{
    scripted.AddJoystick("Pad");
    // The GUID is fetched while the pad is still visible, to show later that knowing it is not
    // enough to open a hidden device.
    DIDEVICEINSTANCEA pad = Enum(DI8DEVCLASS_GAMECTRL).at(0);
    scripted.bNoKeyboard = true;
    scripted.bNoController = true;
    EXPECT_EQ(0u, Enum(DI8DEVCLASS_KEYBOARD).size());
    EXPECT_EQ(0u, Enum(DI8DEVCLASS_GAMECTRL).size());

    IDirectInputDevice8A* pDev = reinterpret_cast<IDirectInputDevice8A*>(1);
    EXPECT_TRUE(FAILED(pDI->CreateDevice(GUID_SysKeyboard, &pDev, nullptr)));
    EXPECT_EQ(nullptr, pDev);
    EXPECT_TRUE(FAILED(pDI->CreateDevice(pad.guidInstance, &pDev, nullptr)));
    EXPECT_EQ(nullptr, pDev);
}

TEST_F(DirectInputTest, ForegroundKeyboardFailsWithoutFocusAndLeavesTheBuffer)
{
    IDirectInputDevice8A* pKeyboard = CreateKeyboard();
    ASSERT_NE(nullptr, pKeyboard);
    BYTE abKeys[256] = {};
    scripted.SetKey(DIK_Z, true);
    EXPECT_EQ(DI_OK, pKeyboard->Acquire());
    EXPECT_EQ(DI_OK, pKeyboard->GetDeviceState(sizeof(abKeys), abKeys));
    EXPECT_EQ(0x80, abKeys[DIK_Z]);

    // Focus goes while Z is held; its release is never seen.
    scripted.bFocused = false;
    scripted.SetKey(DIK_Z, false);
    EXPECT_TRUE(FAILED(pKeyboard->GetDeviceState(sizeof(abKeys), abKeys)));
    EXPECT_TRUE(FAILED(pKeyboard->Acquire()));
    // Failed reads leave the caller's buffer alone, so Z still shows the 0x80 from the last good
    // read.
    EXPECT_TRUE(FAILED(pKeyboard->GetDeviceState(sizeof(abKeys), abKeys)));
    EXPECT_EQ(0x80, abKeys[DIK_Z]);

    scripted.bFocused = true;
    // After the device is acquired again, a read gives the present key state, so the release that
    // went unseen now shows as 0.
    EXPECT_EQ(DI_OK, pKeyboard->Acquire());
    EXPECT_EQ(DI_OK, pKeyboard->GetDeviceState(sizeof(abKeys), abKeys));
    EXPECT_EQ(0, abKeys[DIK_Z]);
    pKeyboard->Release();
}

// Focus matters only to the foreground level.
TEST_F(DirectInputTest, BackgroundKeyboardReadsWithoutFocus)
{
    IDirectInputDevice8A* pKeyboard = CreateKeyboard();
    ASSERT_NE(nullptr, pKeyboard);
    // Replaces the foreground level that CreateKeyboard has set.
    ASSERT_EQ(DI_OK, pKeyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
    scripted.bFocused = false;
    scripted.SetKey(DIK_Z, true);
    BYTE abKeys[256] = {};
    EXPECT_EQ(DI_OK, pKeyboard->Acquire());
    EXPECT_EQ(DI_OK, pKeyboard->GetDeviceState(sizeof(abKeys), abKeys));
    EXPECT_EQ(0x80, abKeys[DIK_Z]);
    pKeyboard->Release();
}

TEST_F(DirectInputTest, StateReadsNeedTheFormatsSizeAndAnAcquiredDevice)
{
    // Created without CreateKeyboard, which would already set the format. Steps are tried too
    // early on purpose: Acquire before there is a format, then a read before Acquire.
    IDirectInputDevice8A* pKeyboard = nullptr;
    ASSERT_EQ(DI_OK, pDI->CreateDevice(GUID_SysKeyboard, &pKeyboard, nullptr));
    scripted.SetKey(DIK_RETURN, true);
    BYTE abKeys[256] = {};
    EXPECT_TRUE(FAILED(pKeyboard->Acquire())); // no data format yet
    EXPECT_TRUE(FAILED(pKeyboard->SetDataFormat(&c_dfDIJoystick)));
    EXPECT_EQ(DI_OK, pKeyboard->SetDataFormat(&c_dfDIKeyboard));
    EXPECT_EQ(DIERR_NOTACQUIRED, pKeyboard->GetDeviceState(sizeof(abKeys), abKeys));
    EXPECT_EQ(DI_OK, pKeyboard->Acquire());
    // 80 is the size of the joystick state. The size has to match the data format even though the
    // buffer is larger, and the zero checked next shows that nothing was written.
    EXPECT_EQ(DIERR_INVALIDPARAM, pKeyboard->GetDeviceState(80, abKeys));
    EXPECT_EQ(0, abKeys[DIK_RETURN]);
    EXPECT_EQ(DI_OK, pKeyboard->GetDeviceState(sizeof(abKeys), abKeys));
    EXPECT_EQ(0x80, abKeys[DIK_RETURN]);
    pKeyboard->Release();
}

TEST_F(DirectInputTest, BackgroundControllerReadsWithoutFocusUntilUnplugged)
{
    scripted.AddJoystick("Pad");
    IDirectInputDevice8A* pPad = CreateJoystick(Enum(DI8DEVCLASS_GAMECTRL).at(0));
    ASSERT_NE(nullptr, pPad);
    DIJOYSTATE held = DInput_CentredJoyState();
    held.lX = 0;
    held.rgbButtons[5] = 0x80;
    scripted.SetJoystickState(0, held);
    scripted.bFocused = false;

    DIJOYSTATE joy = {};
    pPad->Acquire();
    pPad->Poll();
    EXPECT_EQ(DI_OK, pPad->GetDeviceState(sizeof(joy), &joy));
    EXPECT_EQ(0, joy.lX);
    EXPECT_EQ(0x80, joy.rgbButtons[5]);

    scripted.UnplugJoystick(0);
    // The script goes back to the centred state, so a read that still got through would clear
    // button 5. Instead it fails and joy keeps the last good state.
    scripted.SetJoystickState(0, DInput_CentredJoyState());
    EXPECT_TRUE(FAILED(pPad->GetDeviceState(sizeof(joy), &joy)));
    EXPECT_EQ(0x80, joy.rgbButtons[5]);
    pPad->Release();
}

TEST_F(DirectInputTest, QueuedChangesTakeEffectAtTheirRead)
{
    IDirectInputDevice8A* pKeyboard = CreateKeyboard();
    ASSERT_NE(nullptr, pKeyboard);
    // The first number is the read, counted from 0, at which a change arrives, and it holds until
    // the next one. Z goes down at read 2, stays down for read 3 and comes up at read 4. The table
    // with all keys down arrives at read 5, which gives the six expected values.
    scripted.QueueKey(2, DIK_Z, true);
    scripted.QueueKey(4, DIK_Z, false);
    BYTE abAll[256];
    std::memset(abAll, 0x80, sizeof(abAll));
    scripted.QueueKeyTable(5, abAll);
    pKeyboard->Acquire();

    const BYTE anExpected[] = {0, 0, 0x80, 0x80, 0, 0x80};
    for (BYTE nExpected : anExpected) {
        // A fresh buffer for each read keeps the previous result out of the comparison.
        BYTE abKeys[256] = {};
        EXPECT_EQ(DI_OK, pKeyboard->GetDeviceState(sizeof(abKeys), abKeys));
        // The counter has already moved past the read being reported, hence the - 1.
        EXPECT_EQ(nExpected, abKeys[DIK_Z]) << "read " << scripted.GetKeyboardReads() - 1;
    }
    pKeyboard->Release();
}

TEST(KeyTableFeed, FocusLossReleasesKeysAndBadCodesAreIgnored)
{
    // The key table and the focus flag are shared state, so both are brought to a known start
    // here, and focus is given back at the end.
    DInput_SetFocus(true);
    DInput_ClearKeys();
    DInput_SetKeyState(DIK_X, true);
    // Valid codes run from 0 to 255. Cut to a byte, 256 would become 0 and -1 would become 255,
    // and the count of 1 below shows that neither landed on another key.
    DInput_SetKeyState(256, true);
    DInput_SetKeyState(-1, true);
    BYTE abKeys[256];
    DInput_GetKeyTable(abKeys);
    EXPECT_EQ(0x80, abKeys[DIK_X]);
    EXPECT_EQ(1, std::count(abKeys, abKeys + 256, 0x80));

    DInput_SetFocus(false);
    EXPECT_FALSE(DInput_HasFocus());
    DInput_GetKeyTable(abKeys);
    EXPECT_EQ(0, abKeys[DIK_X]);
    DInput_SetFocus(true);
}

// The number row runs from 1 to 0, so 1 maps to 2 and 0 to 11. Extended keys lie 128 above their
// partners: keypad Enter is 28 + 128 = 156 and Up is 72 + 128 = 200. A result of 0 means no key,
// as for F20, for -1 and for SDL_NUM_SCANCODES, which is one past the last scancode.
TEST(KeyTableFeed, ScancodesMapToTheKeysCodeNotItsLabel)
{
    struct Case {
        int nScancode;
        int nDik;
    } cases[] = {
        {SDL_SCANCODE_PAGEUP, 201},
        {SDL_SCANCODE_KP_MULTIPLY, 55},
        {SDL_SCANCODE_KP_COMMA, 179},
        {SDL_SCANCODE_KP_EQUALS, 141},
        {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_RCTRL, 157},
        {SDL_SCANCODE_RSHIFT, 54},
        {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_1, 2},
        {SDL_SCANCODE_SLASH, 53},
        {SDL_SCANCODE_F11, 87},
        {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_ESCAPE, 1},
        {SDL_SCANCODE_F20, 0},
        {-1, 0},
        {SDL_NUM_SCANCODES, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.nDik, DInput_DikFromSdlScancode(c.nScancode)) << "scancode " << c.nScancode;
    }
}

} // namespace
