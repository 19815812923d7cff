/*
 * Defines the GUIDs and the two standard data formats that devices are matched against, plus the
 * joystick state at rest. Constexpr functions build the object tables, and each format points at
 * its table and takes the object count from it. The joystick offsets are written as numbers and
 * have to agree with the layout of DIJOYSTATE.
 */
#include <array>

#include "platform/dinput/dinput_backend.h"

#define VANTOR_DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                                            \
    extern const GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}
// For the GUIDs that share one tail and differ in the first two fields.
#define VANTOR_DEFINE_DIGUID(name, l, w1)                                                                              \
    VANTOR_DEFINE_GUID(name, l, w1, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00)

VANTOR_DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VANTOR_DEFINE_GUID(IID_IDirectInput8A, 0xBF798030, 0x483A, 0x4DA2, 0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00);
VANTOR_DEFINE_GUID(IID_IDirectInputDevice8A, 0x54D41080, 0xDC15, 0x4833, 0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81,
                   0x79);
VANTOR_DEFINE_GUID(GUID_SysKeyboard, 0x6F1D2B61, 0xD5A0, 0x11CF, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
VANTOR_DEFINE_DIGUID(GUID_XAxis, 0xA36D02E0, 0xC9F3);
VANTOR_DEFINE_DIGUID(GUID_YAxis, 0xA36D02E1, 0xC9F3);
VANTOR_DEFINE_DIGUID(GUID_ZAxis, 0xA36D02E2, 0xC9F3);
VANTOR_DEFINE_DIGUID(GUID_RxAxis, 0xA36D02F4, 0xC9F3);
VANTOR_DEFINE_DIGUID(GUID_RyAxis, 0xA36D02F5, 0xC9F3);
VANTOR_DEFINE_DIGUID(GUID_RzAxis, 0xA36D02E3, 0xC9F3);
VANTOR_DEFINE_DIGUID(GUID_Slider, 0xA36D02E4, 0xC9F3);
VANTOR_DEFINE_DIGUID(GUID_Button, 0xA36D02F0, 0xC9F3);
VANTOR_DEFINE_DIGUID(GUID_Key, 0x55728220, 0xD33C);
VANTOR_DEFINE_DIGUID(GUID_POV, 0xA36D02F2, 0xC9F3);

namespace {

// Works out to 0x80FFFF03: optional, either kind of axis, any instance.
constexpr DWORD AXIS_TYPE = DIDFT_OPTIONAL | DIDFT_AXIS | DIDFT_ANYINSTANCE;
constexpr DWORD POV_TYPE = DIDFT_OPTIONAL | DIDFT_POV | DIDFT_ANYINSTANCE;
constexpr DWORD BUTTON_TYPE = DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE;

constexpr std::array<DIOBJECTDATAFORMAT, 256> MakeKeyboardObjects()
{
    std::array<DIOBJECTDATAFORMAT, 256> objects{};
    for (DWORD i = 0; i < 256; ++i) {
        // Offset and instance are both the key code. Code 30 gives dwOfs 30 and dwType 0x80001E0C.
        objects[i] = {&GUID_Key, i, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_MAKEINSTANCE(i), 0};
    }
    return objects;
}

// 44 is 8 axes and sliders, 4 POVs and 32 buttons; n must end there exactly, so a changed loop
// needs a new array size.
constexpr std::array<DIOBJECTDATAFORMAT, 44> MakeJoystickObjects()
{
    std::array<DIOBJECTDATAFORMAT, 44> objects{};
    const GUID* apAxes[8] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
                             &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};
    size_t n = 0;
    for (DWORD i = 0; i < 8; ++i) {
        // Four bytes per LONG: entries 6 and 7, the sliders, land at 24 and 28, straight after lRz
        // at 20.
        objects[n++] = {apAxes[i], i * 4, AXIS_TYPE, DIDOI_ASPECTPOSITION};
    }
    for (DWORD i = 0; i < 4; ++i) {
        objects[n++] = {&GUID_POV, 32 + i * 4, POV_TYPE, 0};
    }
    for (DWORD i = 0; i < 32; ++i) {
        // A null GUID leaves the object type open. The last button is at 48 + 31 = 79, the final
        // byte of the 80.
        objects[n++] = {nullptr, 48 + i, BUTTON_TYPE, 0};
    }
    return objects;
}

// Built at compile time, so other static initialisers can already use the tables. They are not
// const because rgodf is a pointer to non-const.
constinit std::array<DIOBJECTDATAFORMAT, 256> s_aKeyboardObjects = MakeKeyboardObjects();
constinit std::array<DIOBJECTDATAFORMAT, 44> s_aJoystickObjects = MakeJoystickObjects();

} // namespace

extern const DIDATAFORMAT c_dfDIKeyboard = {
    sizeof(DIDATAFORMAT),     sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 256, (DWORD)s_aKeyboardObjects.size(),
    s_aKeyboardObjects.data()};
extern const DIDATAFORMAT c_dfDIJoystick = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),       DIDF_ABSAXIS,
    sizeof(DIJOYSTATE),   (DWORD)s_aJoystickObjects.size(), s_aJoystickObjects.data()};

DIJOYSTATE DInput_CentredJoyState()
{
    DIJOYSTATE state = {};
    // Axes rest at 32768, so a zeroed DIJOYSTATE does not mean a centred stick.
    state.lX = state.lY = state.lZ = 32768;
    state.lRx = state.lRy = state.lRz = 32768;
    state.rglSlider[0] = state.rglSlider[1] = 32768;
    for (DWORD& dwPov : state.rgdwPOV) {
        // A POV of 0 means up, so the centre needs a value outside the range of angles.
        dwPov = 0xFFFFFFFF;
    }
    return state;
}
