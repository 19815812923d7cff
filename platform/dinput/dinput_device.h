// The device objects behind IDirectInputDevice8A (internal to the stand-in).
#pragma once

#include <cstring>
#include <memory>

#include "platform/dinput/dinput_backend.h"

// A bytewise comparison is enough because a GUID's 16 bytes have no padding between the fields.
inline bool DInput_GuidEquals(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

class CDInputDevice : public IDirectInputDevice8A {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) override;
    HRESULT SetDataFormat(LPCDIDATAFORMAT lpdf) override;
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags) override;
    HRESULT GetDeviceInfo(LPDIDEVICEINSTANCEA pdidi) override;
    HRESULT Poll() override;

    // Both factories return a device with a reference count of 1, which belongs to the caller.
    static CDInputDevice* CreateKeyboard(IDInputBackend* pBackend);
    static CDInputDevice* CreateJoystick(IDInputBackend* pBackend, const DInputJoystickInfo& info,
                                         CJoystickSource* pSource);
    // The instance GUID of an enumerated controller, and back.
    static GUID MakeJoystickGuid(DWORD dwId);
    static bool ParseJoystickGuid(REFGUID guid, DWORD* pdwId);
    static void FillKeyboardInstance(DIDEVICEINSTANCEA* pInstance);
    static void FillJoystickInstance(const DInputJoystickInfo& info, DIDEVICEINSTANCEA* pInstance);

private:
    CDInputDevice(IDInputBackend* pBackend, const DIDATAFORMAT* pNativeFormat);
    // Private, so that a device is destroyed through Release and cannot live on the stack.
    virtual ~CDInputDevice();
    // Reads the device into a buffer of the native format's size.
    bool Fetch(BYTE* pData);
    bool IsForegroundLost();

    ULONG nRefCount;
    // Borrowed: the destructor does not touch it, so the backend must outlive the device.
    IDInputBackend* pBackend;
    const DIDATAFORMAT* pNativeFormat;
    // NULL until SetDataFormat succeeds, then equal to pNativeFormat.
    const DIDATAFORMAT* pFormat;
    DWORD dwCoopFlags;
    // Set by Acquire; cleared by Unacquire and by a GetDeviceState that finds the focus or the
    // controller gone.
    bool bAcquired;
    DIDEVICEINSTANCEA instance;
    // Empty for a keyboard; Fetch and Poll tell the two kinds apart by it.
    std::unique_ptr<CJoystickSource> pSource;
};
