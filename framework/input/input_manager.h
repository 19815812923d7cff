// The program's DirectInput: enumerates attached devices one class at a time, creates
// them into numbered slots and polls every slot once per frame into the device's raw
// state buffer. Interpreting the buffers is the readers' business.
#pragma once

#include <string>
#include <vector>

#include "platform/dinput/dinput.h"

class CInputManager;

struct InputManagerParams {
    HWND hWnd;
    HINSTANCE hInstance;
    DWORD nSlots;
};

// A DIDEVICEINSTANCEA with owned strings.
class CInputDeviceInfo {
public:
    CInputDeviceInfo();
    explicit CInputDeviceInfo(const DIDEVICEINSTANCEA& instance);

    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    std::string strInstanceName;
    std::string strProductName;
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};

class CInputDevice {
public:
    explicit CInputDevice(CInputManager* pOwner);
    ~CInputDevice();
    CInputDevice(const CInputDevice&) = delete;
    CInputDevice& operator=(const CInputDevice&) = delete;

    HRESULT SetDataFormat(LPCDIDATAFORMAT pFormat);
    HRESULT SetCooperativeLevel(DWORD dwFlags);
    BYTE* GetState();
    DWORD GetStateSize() const;
    DWORD GetType() const;

    CInputManager* pOwner;
    IDirectInputDevice8A* pDevice;
    DWORD nDevType;
    std::vector<BYTE> state;
};

class CInputManager {
public:
    CInputManager();
    ~CInputManager();
    CInputManager(const CInputManager&) = delete;
    CInputManager& operator=(const CInputManager&) = delete;

    bool Init(const InputManagerParams& params);
    HRESULT EnumDevices(DWORD dwDevClass, DWORD dwFlags);
    DWORD GetDeviceCount() const;
    // The records of the last enumeration.
    const CInputDeviceInfo* GetDeviceInfo(DWORD nIndex) const;
    HRESULT CreateDevice(DWORD nIndex, DWORD nSlot);
    HRESULT CreateDeviceFromGuid(REFGUID guid, DWORD nSlot);
    CInputDevice* GetDevice(DWORD nSlot) const;
    void Update();
    void ReleaseAll();

    HWND GetWindow() const { return hWnd; }
    DWORD GetSlotCount() const { return (DWORD)slots.size(); }

private:
    static BOOL EnumCallback(LPCDIDEVICEINSTANCEA pInstance, LPVOID pvRef);

    BYTE bInitialised;
    IDirectInput8A* pDirectInput;
    std::vector<CInputDevice*> slots;
    std::vector<CInputDeviceInfo> devices;
    HWND hWnd;
    HINSTANCE hInstance;
    DWORD nSlots;
};
