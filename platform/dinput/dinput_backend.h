// Where the DirectInput stand-in gets its devices. The system backend (the window
// system's keyboard feed and SDL joysticks) is the default; tests and the headless
// harness install a CScriptedInput. Install a backend before DirectInput8Create and keep
// it until every DirectInput object made over it is released.
#pragma once

#include <string>
#include <vector>

#include "platform/dinput/dinput.h"

// One opened game controller.
class CJoystickSource {
public:
    virtual ~CJoystickSource() = default;
    virtual void Poll() = 0;
    // False when the controller has gone; pState is left alone then.
    virtual bool Read(DIJOYSTATE* pState) = 0;
};

struct DInputJoystickInfo {
    DWORD dwId; // stable while the controller stays attached
    GUID guidProduct;
    std::string strName;
};

class IDInputBackend {
public:
    virtual ~IDInputBackend() = default;
    // One call per DirectInput object: false means DirectInput cannot be created.
    virtual bool Open() = 0;
    virtual void Close() = 0;

    virtual bool HasKeyboard() = 0;
    // A keyboard can be listed and still fail to open.
    virtual bool CanCreateKeyboard() { return HasKeyboard(); }
    // Fills 256 bytes. Focus is not its concern: a device set to the foreground level
    // asks HasFocus and fails its reads on its own.
    virtual bool ReadKeyboard(BYTE* pKeys) = 0;
    virtual bool HasFocus() = 0;

    // Attached controllers in the order DirectInput reports them.
    virtual std::vector<DInputJoystickInfo> ListJoysticks() = 0;
    // NULL when the controller is no longer there. The caller deletes the source.
    virtual CJoystickSource* OpenJoystick(DWORD dwId) = 0;
};

// NULL restores the system backend. Returns the backend in use before, for putting back.
IDInputBackend* DInput_SetBackend(IDInputBackend* pBackend);
IDInputBackend* DInput_GetBackend();

// A joystick state at rest: axes centred, POVs centred, no buttons.
DIJOYSTATE DInput_CentredJoyState();
