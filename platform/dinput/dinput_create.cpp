/*
 * Creates the root DirectInput object and lets callers list, check and open devices through it.
 * DirectInput8Create validates its arguments, opens the current backend and hands it to a
 * CDirectInput8, which closes it again on the last Release. Enumeration turns the backend's
 * controller ids into instance GUIDs; CreateDevice and GetDeviceStatus turn such a GUID back into
 * an id and look it up in a fresh list. The current backend is shared through one static pointer,
 * which each root object copies when it is made.
 */
#include <cstring>

#include "platform/dinput/dinput_device.h"
#include "platform/dinput/sdl_input.h"

namespace {

// Borrowed, not owned. Changing it affects later DirectInput8Create calls; root objects already
// made keep the backend they were given.
IDInputBackend* s_pBackend = nullptr;

class CDirectInput8 final : public IDirectInput8A {
public:
    // The count starts at 1 for the reference DirectInput8Create hands out. It is a plain integer,
    // so references must not be changed from several threads at once.
    explicit CDirectInput8(IDInputBackend* pBackend) : nRefCount(1), pBackend(pBackend) {}

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (ppvObject == nullptr) {
            return E_POINTER;
        }
        if (DInput_GuidEquals(riid, IID_IUnknown) || DInput_GuidEquals(riid, IID_IDirectInput8A)) {
            AddRef();
            *ppvObject = static_cast<IDirectInput8A*>(this);
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return ++nRefCount; }

    ULONG Release() override
    {
        ULONG nLeft = --nRefCount;
        if (nLeft == 0) {
            // Balances the Open in DirectInput8Create. It has to come before the delete, since
            // pBackend is a member.
            pBackend->Close();
            delete this;
        }
        return nLeft;
    }

    HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice, LPUNKNOWN pUnkOuter) override
    {
        if (lplpDirectInputDevice == nullptr) {
            return DIERR_INVALIDPARAM;
        }
        *lplpDirectInputDevice = nullptr;
        if (pUnkOuter != nullptr) {
            return DIERR_NOAGGREGATION;
        }
        if (DInput_GuidEquals(rguid, GUID_SysKeyboard)) {
            if (!pBackend->CanCreateKeyboard()) {
                return DIERR_DEVICENOTREG;
            }
            *lplpDirectInputDevice = CDInputDevice::CreateKeyboard(pBackend);
            return DI_OK;
        }
        DWORD dwId = 0;
        if (!CDInputDevice::ParseJoystickGuid(rguid, &dwId)) {
            return DIERR_DEVICENOTREG;
        }
        // The GUID may come from an earlier enumeration, so the id is looked up among the
        // controllers attached now.
        for (const DInputJoystickInfo& info : pBackend->ListJoysticks()) {
            if (info.dwId != dwId) {
                continue;
            }
            CJoystickSource* pSource = pBackend->OpenJoystick(dwId);
            if (pSource == nullptr) {
                // Listed, but gone before it could be opened: leaves the loop for the same
                // DIERR_DEVICENOTREG as an unknown id.
                break;
            }
            *lplpDirectInputDevice = CDInputDevice::CreateJoystick(pBackend, info, pSource);
            return DI_OK;
        }
        return DIERR_DEVICENOTREG;
    }

    HRESULT EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef, DWORD dwFlags) override
    {
        (void)dwFlags; // every device the backend lists is attached
        if (lpCallback == nullptr || dwDevType > DI8DEVCLASS_GAMECTRL) {
            return DIERR_INVALIDPARAM;
        }
        DIDEVICEINSTANCEA instance;
        bool bKeyboards = dwDevType == DI8DEVCLASS_ALL || dwDevType == DI8DEVCLASS_KEYBOARD;
        bool bControllers = dwDevType == DI8DEVCLASS_ALL || dwDevType == DI8DEVCLASS_GAMECTRL;
        if (bKeyboards && pBackend->HasKeyboard()) {
            CDInputDevice::FillKeyboardInstance(&instance);
            if (lpCallback(&instance, pvRef) == DIENUM_STOP) {
                return DI_OK;
            }
        }
        if (bControllers) {
            // One snapshot, so that the instance GUIDs hold for the whole enumeration.
            for (const DInputJoystickInfo& info : pBackend->ListJoysticks()) {
                CDInputDevice::FillJoystickInstance(info, &instance);
                if (lpCallback(&instance, pvRef) == DIENUM_STOP) {
                    return DI_OK;
                }
            }
        }
        return DI_OK;
    }

    HRESULT GetDeviceStatus(REFGUID rguidInstance) override
    {
        // A keyboard or a well-formed controller GUID that is absent gives DI_NOTATTACHED, a
        // success code; a GUID of neither kind gives DIERR_DEVICENOTREG.
        if (DInput_GuidEquals(rguidInstance, GUID_SysKeyboard)) {
            return pBackend->HasKeyboard() ? DI_OK : DI_NOTATTACHED;
        }
        DWORD dwId = 0;
        if (!CDInputDevice::ParseJoystickGuid(rguidInstance, &dwId)) {
            return DIERR_DEVICENOTREG;
        }
        for (const DInputJoystickInfo& info : pBackend->ListJoysticks()) {
            if (info.dwId == dwId) {
                return DI_OK;
            }
        }
        return DI_NOTATTACHED;
    }

private:
    ~CDirectInput8() = default;

    ULONG nRefCount;
    IDInputBackend* pBackend;
};

} // namespace

IDInputBackend* DInput_SetBackend(IDInputBackend* pBackend)
{
    // Read through the getter, so the first caller receives the system backend and not NULL, and
    // can pass the result straight back later.
    IDInputBackend* pPrevious = DInput_GetBackend();
    s_pBackend = pBackend;
    return pPrevious;
}

IDInputBackend* DInput_GetBackend() { return s_pBackend != nullptr ? s_pBackend : DInput_GetSystemBackend(); }

HRESULT DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut, LPUNKNOWN punkOuter)
{
    (void)hinst;
    if (ppvOut == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    *ppvOut = nullptr;
    if (dwVersion < DIRECTINPUT_VERSION) {
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    if (dwVersion > DIRECTINPUT_VERSION) {
        return DIERR_BETADIRECTINPUTVERSION;
    }
    if (!DInput_GuidEquals(riidltf, IID_IDirectInput8A)) {
        return DIERR_NOINTERFACE;
    }
    if (punkOuter != nullptr) {
        return DIERR_NOAGGREGATION;
    }
    // Opened after every argument check, so a refused call leaves no Open without its Close.
    IDInputBackend* pBackend = DInput_GetBackend();
    if (!pBackend->Open()) {
        return DIERR_GENERIC;
    }
    *ppvOut = static_cast<IDirectInput8A*>(new CDirectInput8(pBackend));
    return DI_OK;
}
