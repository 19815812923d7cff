/*
 * Implements one device class for both keyboards and joysticks, reading through the backend or
 * through an owned CJoystickSource. The two factories choose the native data format and fill in
 * the description that GetDeviceInfo later copies out. A device starts without a format and
 * unacquired; SetDataFormat and then Acquire make it readable. GetDeviceState fetches into a local
 * buffer, checks acquisition, focus and the read result in that order, and copies to the caller
 * when all hold. Lost focus or a failed read ends the acquisition, and the program must acquire
 * again.
 */
#include "platform/dinput/dinput_device.h"

#include <cstdio>
#include <cstring>

namespace {

// Data1 carries the backend's controller id.
constexpr GUID JOYSTICK_GUID_TEMPLATE = {0, 0x564A, 0x4A53, {'V', 'A', 'N', 'T', 'O', 'R', 'J', 'S'}};

// Names longer than 259 characters are cut and still end in a NUL. The fixed "%s" keeps a percent
// sign in a controller's name from being read as a format.
void CopyName(CHAR* pszDest, const std::string& strName) { std::snprintf(pszDest, MAX_PATH, "%s", strName.c_str()); }

} // namespace

// pFormat stays NULL until SetDataFormat, which is what Acquire and GetDeviceState test. The
// default level is valid, so SetCooperativeLevel may be skipped.
CDInputDevice::CDInputDevice(IDInputBackend* pBackend, const DIDATAFORMAT* pNativeFormat)
    : nRefCount(1), pBackend(pBackend), pNativeFormat(pNativeFormat), pFormat(nullptr),
      dwCoopFlags(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), bAcquired(false), instance()
{
}

CDInputDevice::~CDInputDevice() {}

CDInputDevice* CDInputDevice::CreateKeyboard(IDInputBackend* pBackend)
{
    CDInputDevice* pDevice = new CDInputDevice(pBackend, &c_dfDIKeyboard);
    FillKeyboardInstance(&pDevice->instance);
    return pDevice;
}

CDInputDevice* CDInputDevice::CreateJoystick(IDInputBackend* pBackend, const DInputJoystickInfo& info,
                                             CJoystickSource* pSource)
{
    CDInputDevice* pDevice = new CDInputDevice(pBackend, &c_dfDIJoystick);
    FillJoystickInstance(info, &pDevice->instance);
    // The device owns the source from here on and deletes it in its own destructor.
    pDevice->pSource.reset(pSource);
    return pDevice;
}

GUID CDInputDevice::MakeJoystickGuid(DWORD dwId)
{
    GUID guid = JOYSTICK_GUID_TEMPLATE;
    guid.Data1 = dwId;
    return guid;
}

bool CDInputDevice::ParseJoystickGuid(REFGUID guid, DWORD* pdwId)
{
    // Clearing Data1 in a copy leaves the fixed part to compare, so any id matches as long as the
    // other 12 bytes do. *pdwId is left alone when they do not.
    GUID probe = guid;
    probe.Data1 = 0;
    if (!DInput_GuidEquals(probe, JOYSTICK_GUID_TEMPLATE)) {
        return false;
    }
    *pdwId = guid.Data1;
    return true;
}

void CDInputDevice::FillKeyboardInstance(DIDEVICEINSTANCEA* pInstance)
{
    // Zeroing first leaves guidFFDriver null and no stale bytes behind the names when EnumDevices
    // reuses one structure.
    std::memset(pInstance, 0, sizeof(*pInstance));
    pInstance->dwSize = sizeof(DIDEVICEINSTANCEA);
    pInstance->guidInstance = GUID_SysKeyboard;
    pInstance->guidProduct = GUID_SysKeyboard;
    // 0x13 with subtype 4 in the next byte gives 0x0413.
    pInstance->dwDevType = DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8);
    CopyName(pInstance->tszInstanceName, "Keyboard");
    CopyName(pInstance->tszProductName, "Keyboard");
    pInstance->wUsagePage = 0x01; // HID generic desktop: keyboard
    pInstance->wUsage = 0x06;
}

void CDInputDevice::FillJoystickInstance(const DInputJoystickInfo& info, DIDEVICEINSTANCEA* pInstance)
{
    std::memset(pInstance, 0, sizeof(*pInstance));
    pInstance->dwSize = sizeof(DIDEVICEINSTANCEA);
    pInstance->guidInstance = MakeJoystickGuid(info.dwId);
    pInstance->guidProduct = info.guidProduct;
    pInstance->dwDevType = DIDEVTYPE_HID | DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8);
    CopyName(pInstance->tszInstanceName, info.strName);
    CopyName(pInstance->tszProductName, info.strName);
    pInstance->wUsagePage = 0x01; // HID generic desktop: joystick
    pInstance->wUsage = 0x04;
}

HRESULT CDInputDevice::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (DInput_GuidEquals(riid, IID_IUnknown) || DInput_GuidEquals(riid, IID_IDirectInputDevice8A)) {
        AddRef();
        *ppvObject = static_cast<IDirectInputDevice8A*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CDInputDevice::AddRef() { return ++nRefCount; }

ULONG CDInputDevice::Release()
{
    ULONG nLeft = --nRefCount;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

// A background device returns false without asking the backend for focus.
bool CDInputDevice::IsForegroundLost() { return (dwCoopFlags & DISCL_FOREGROUND) != 0 && !pBackend->HasFocus(); }

HRESULT CDInputDevice::Acquire()
{
    if (pFormat == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    // Tested before bAcquired, so a foreground device without focus gets DIERR_OTHERAPPHASPRIO
    // even when it is still marked as acquired.
    if (IsForegroundLost()) {
        return DIERR_OTHERAPPHASPRIO;
    }
    if (bAcquired) {
        return S_FALSE;
    }
    bAcquired = true;
    return DI_OK;
}

HRESULT CDInputDevice::Unacquire()
{
    if (!bAcquired) {
        return DI_NOEFFECT;
    }
    bAcquired = false;
    return DI_OK;
}

bool CDInputDevice::Fetch(BYTE* pData)
{
    // A source marks the device as a joystick; without one it is the keyboard.
    if (pSource) {
        return pSource->Read(reinterpret_cast<DIJOYSTATE*>(pData));
    }
    return pBackend->ReadKeyboard(pData);
}

HRESULT CDInputDevice::GetDeviceState(DWORD cbData, LPVOID lpvData)
{
    // The size must match exactly: 256 for the keyboard, 80 for a joystick.
    if (lpvData == nullptr || pFormat == nullptr || cbData != pFormat->dwDataSize) {
        return DIERR_INVALIDPARAM;
    }
    // The read always happens, so a scripted backend counts one read per call.
    alignas(DIJOYSTATE) BYTE abData[256];
    // The alignment matters as well as the size, because Fetch hands the bytes to a joystick
    // source as a DIJOYSTATE.
    static_assert(sizeof(abData) >= sizeof(DIJOYSTATE), "room for either format");
    bool bRead = Fetch(abData);
    if (!bAcquired) {
        return DIERR_NOTACQUIRED;
    }
    if (IsForegroundLost()) {
        bAcquired = false;
        return DIERR_INPUTLOST;
    }
    if (!bRead) {
        // The controller has gone.
        bAcquired = false;
        return DIERR_INPUTLOST;
    }
    // Reached on full success alone, so the caller's buffer keeps its old contents after an error.
    std::memcpy(lpvData, abData, cbData);
    return DI_OK;
}

HRESULT CDInputDevice::SetDataFormat(LPCDIDATAFORMAT lpdf)
{
    if (bAcquired) {
        return DIERR_ACQUIRED;
    }
    // Only the standard format of the device's own kind is understood.
    if (lpdf != pNativeFormat) {
        return DIERR_INVALIDPARAM;
    }
    // Both factories pass a non-NULL native format, so a NULL lpdf has been refused above and a
    // set format cannot be cleared.
    pFormat = lpdf;
    return DI_OK;
}

HRESULT CDInputDevice::SetCooperativeLevel(HWND hwnd, DWORD dwFlags)
{
    (void)hwnd;
    bool bExclusive = (dwFlags & DISCL_EXCLUSIVE) != 0;
    bool bNonExclusive = (dwFlags & DISCL_NONEXCLUSIVE) != 0;
    bool bForeground = (dwFlags & DISCL_FOREGROUND) != 0;
    bool bBackground = (dwFlags & DISCL_BACKGROUND) != 0;
    // Equal flags mean both or neither of a pair was given. NONEXCLUSIVE with FOREGROUND, 0x6,
    // passes; FOREGROUND alone, 0x4, fails.
    if (bExclusive == bNonExclusive || bForeground == bBackground) {
        return DIERR_INVALIDPARAM;
    }
    if (bAcquired) {
        return DIERR_ACQUIRED;
    }
    dwCoopFlags = dwFlags;
    return DI_OK;
}

HRESULT CDInputDevice::GetDeviceInfo(LPDIDEVICEINSTANCEA pdidi)
{
    if (pdidi == nullptr || pdidi->dwSize != sizeof(DIDEVICEINSTANCEA)) {
        return DIERR_INVALIDPARAM;
    }
    *pdidi = instance;
    return DI_OK;
}

HRESULT CDInputDevice::Poll()
{
    if (!bAcquired) {
        return DIERR_NOTACQUIRED;
    }
    if (!pSource) {
        // Keyboards are not polled devices.
        return DI_NOEFFECT;
    }
    pSource->Poll();
    return DI_OK;
}
