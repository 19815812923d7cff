// A backend for tests and the headless harness: keyboard and controllers are whatever
// the test says, optionally changing at given reads. Read n of a device is its n-th
// GetDeviceState call (counting from 0), which is frame n in the game, since the frame
// loop reads every device once per frame.
#pragma once

#include <map>

#include "platform/dinput/dinput_backend.h"

class CScriptedInput : public IDInputBackend {
public:
    CScriptedInput();

    // Switches.
    bool bCreateFails = false;         // DirectInput8Create fails
    bool bNoKeyboard = false;          // no keyboard is enumerated or created
    bool bKeyboardCreateFails = false; // the keyboard is enumerated but cannot be created
    bool bNoController = false;        // controllers are hidden from enumeration
    bool bFocused = true;              // the program's window has the input focus

    // The keyboard state from now on.
    void SetKey(int nDik, bool bDown);
    void SetKeyTable(const BYTE* pKeys);
    // Changes that take effect at a keyboard read and stay until changed again.
    void QueueKey(DWORD nRead, int nDik, bool bDown);
    void QueueKeyTable(DWORD nRead, const BYTE* pKeys);
    DWORD GetKeyboardReads() const { return nKeyboardReads; }

    // Controllers, in the order they are enumerated; AddJoystick returns the index.
    int AddJoystick(const char* pszName);
    // An unplugged controller stays in its index but is no longer listed or read.
    void UnplugJoystick(int nIndex);
    void SetJoystickState(int nIndex, const DIJOYSTATE& state);
    void QueueJoystickState(int nIndex, DWORD nRead, const DIJOYSTATE& state);
    DWORD GetJoystickReads(int nIndex) const;

    // Open DirectInput objects and open controllers, to check that all were released.
    int GetOpenCount() const { return nOpenCount; }
    int GetOpenJoystickCount() const { return nOpenJoysticks; }

    bool Open() override;
    void Close() override;
    bool HasKeyboard() override;
    bool CanCreateKeyboard() override;
    bool ReadKeyboard(BYTE* pKeys) override;
    bool HasFocus() override;
    std::vector<DInputJoystickInfo> ListJoysticks() override;
    CJoystickSource* OpenJoystick(DWORD dwId) override;

private:
    struct KeyTable {
        BYTE abKeys[256];
    };
    struct Joystick {
        std::string strName;
        bool bAttached = true;
        DIJOYSTATE state;
        std::multimap<DWORD, DIJOYSTATE> mapQueued;
        DWORD nReads = 0;
    };
    class CSource;

    Joystick* FindJoystick(int nIndex);
    bool ReadJoystick(int nIndex, DIJOYSTATE* pState);

    struct KeyChange {
        bool bWholeTable;
        int nDik;
        bool bDown;
        KeyTable table;
    };

    KeyTable keys;
    // Changes queued for the same read apply in the order they were queued.
    std::multimap<DWORD, KeyChange> mapQueuedKeys;
    DWORD nKeyboardReads = 0;
    std::vector<Joystick> vecJoysticks;
    int nOpenCount = 0;
    int nOpenJoysticks = 0;
};
