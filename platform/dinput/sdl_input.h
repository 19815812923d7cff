// The system backend: the keyboard of whatever window system feeds dinput_events.h, and
// game controllers through SDL's raw joystick API, so that button numbers stay the
// device's own as in DirectInput.
#pragma once

#include "platform/dinput/dinput_backend.h"

class CSdlInput : public IDInputBackend {
public:
    bool Open() override;
    void Close() override;
    bool HasKeyboard() override;
    bool ReadKeyboard(BYTE* pKeys) override;
    bool HasFocus() override;
    std::vector<DInputJoystickInfo> ListJoysticks() override;
    CJoystickSource* OpenJoystick(DWORD dwId) override;

private:
    int nOpenCount = 0;
    bool bJoystickReady = false;
};

CSdlInput* DInput_GetSystemBackend();
