/*
 * Init opens DirectInput and makes a table of empty slots, EnumDevices fills the device list, and
 * CreateDevice turns an index in that list into a CInputDevice in a slot. The caller then sets the
 * device's data format, which also sizes its state buffer, and its cooperative level, before
 * Update can read into that buffer. The manager owns the devices in its slots; each device owns
 * its DirectInput interface and keeps a plain pointer back to the manager for the window handle.
 */
#include "framework/input/input_manager.h"

#include <cstring>

#include "platform/win32/debug_output.h"

CInputDeviceInfo::CInputDeviceInfo()
    : dwSize(0), guidInstance(), guidProduct(), dwDevType(0), guidFFDriver(), wUsagePage(0), wUsage(0)
{
}

// The names are copied only up to the array's end, in case a driver forgets the NUL.
CInputDeviceInfo::CInputDeviceInfo(const DIDEVICEINSTANCEA& instance)
    : dwSize(instance.dwSize), guidInstance(instance.guidInstance), guidProduct(instance.guidProduct),
      dwDevType(instance.dwDevType),
      strInstanceName(instance.tszInstanceName, strnlen(instance.tszInstanceName, MAX_PATH)),
      strProductName(instance.tszProductName, strnlen(instance.tszProductName, MAX_PATH)),
      guidFFDriver(instance.guidFFDriver), wUsagePage(instance.wUsagePage), wUsage(instance.wUsage)
{
}

CInputDevice::CInputDevice(CInputManager* pOwner) : pOwner(pOwner), pDevice(nullptr), nDevType(0) {}

CInputDevice::~CInputDevice()
{
    // The interface is still null when CreateDeviceFromGuid deletes an object whose creation
    // failed. A live one is unacquired before its release, as DirectInput expects.
    if (pDevice != nullptr) {
        pDevice->Unacquire();
        pDevice->Release();
        pDevice = nullptr;
    }
}

HRESULT CInputDevice::SetDataFormat(LPCDIDATAFORMAT pFormat)
{
    if (pFormat == nullptr || pDevice == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    // GetDeviceState wants a buffer of exactly the format's data size, so it is sized here: 256
    // bytes for the standard keyboard format.
    state.resize(pFormat->dwDataSize, 0);
    return pDevice->SetDataFormat(pFormat);
}

HRESULT CInputDevice::SetCooperativeLevel(DWORD dwFlags)
{
    if (pDevice == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    return pDevice->SetCooperativeLevel(pOwner != nullptr ? pOwner->GetWindow() : nullptr, dwFlags);
}

BYTE* CInputDevice::GetState() { return state.data(); }

DWORD CInputDevice::GetStateSize() const { return (DWORD)state.size(); }

DWORD CInputDevice::GetType() const { return nDevType; }

CInputManager::CInputManager() : bInitialised(0), pDirectInput(nullptr), hWnd(nullptr), hInstance(nullptr), nSlots(0) {}

CInputManager::~CInputManager() { ReleaseAll(); }

bool CInputManager::Init(const InputManagerParams& params)
{
    // A repeated Init releases the earlier devices first, since the assign below would overwrite
    // their pointers without deleting them.
    if (pDirectInput != nullptr) {
        ReleaseAll();
    }
    hWnd = params.hWnd;
    hInstance = params.hInstance;
    nSlots = params.nSlots;
    void* pvDirectInput = nullptr;
    if (FAILED(DirectInput8Create(hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &pvDirectInput, nullptr))) {
        return false;
    }
    pDirectInput = static_cast<IDirectInput8A*>(pvDirectInput);
    slots.assign(nSlots, nullptr);
    bInitialised = 1;
    return true;
}

BOOL CInputManager::EnumCallback(LPCDIDEVICEINSTANCEA pInstance, LPVOID pvRef)
{
    // pvRef is the manager that EnumDevices passed as this. The record is copied because
    // DirectInput's own is only good during the callback.
    static_cast<CInputManager*>(pvRef)->devices.emplace_back(*pInstance);
    return DIENUM_CONTINUE;
}

HRESULT CInputManager::EnumDevices(DWORD dwDevClass, DWORD dwFlags)
{
    // Each enumeration replaces the list, so an index passed to CreateDevice must come from the
    // latest one.
    devices.clear();
    // Without DirectInput there is nothing to enumerate with.
    if (pDirectInput == nullptr) {
        return DIERR_NOTINITIALIZED;
    }
    HRESULT hr = pDirectInput->EnumDevices(dwDevClass, EnumCallback, this, dwFlags);
    for (const CInputDeviceInfo& info : devices) {
        std::string strLine = info.strInstanceName + "," + info.strProductName + "\n";
        OutputDebugStringA(strLine.c_str());
    }
    return hr;
}

DWORD CInputManager::GetDeviceCount() const { return (DWORD)devices.size(); }

const CInputDeviceInfo* CInputManager::GetDeviceInfo(DWORD nIndex) const
{
    return nIndex < devices.size() ? &devices[nIndex] : nullptr;
}

HRESULT CInputManager::CreateDevice(DWORD nIndex, DWORD nSlot)
{
    if (nIndex >= GetDeviceCount()) {
        return E_FAIL;
    }
    const CInputDeviceInfo& info = devices[nIndex];
    HRESULT hr = CreateDeviceFromGuid(info.guidInstance, nSlot);
    if (SUCCEEDED(hr)) {
        // Success means the slot number passed the range check in CreateDeviceFromGuid. The
        // enumerated type is stored even if that function could not query it.
        slots[nSlot]->nDevType = info.dwDevType;
    }
    return hr;
}

HRESULT CInputManager::CreateDeviceFromGuid(REFGUID guid, DWORD nSlot)
{
    // An occupied slot is refused, not replaced; ReleaseAll is what empties it.
    if (nSlot >= slots.size() || slots[nSlot] != nullptr || pDirectInput == nullptr) {
        return E_FAIL;
    }
    CInputDevice* pNew = new CInputDevice(this);
    slots[nSlot] = pNew;
    HRESULT hr = pDirectInput->CreateDevice(guid, &pNew->pDevice, nullptr);
    if (FAILED(hr) || pNew->pDevice == nullptr) {
        // The slot is emptied again so that it does not point at a deleted device and can be used
        // for another attempt.
        slots[nSlot] = nullptr;
        delete pNew;
        return E_FAIL;
    }
    DIDEVICEINSTANCEA instance = {};
    // DirectInput requires dwSize to be set before the call. If the query fails the type stays 0,
    // but the device is kept.
    instance.dwSize = sizeof(DIDEVICEINSTANCEA);
    if (SUCCEEDED(pNew->pDevice->GetDeviceInfo(&instance))) {
        pNew->nDevType = instance.dwDevType;
    }
    return hr;
}

CInputDevice* CInputManager::GetDevice(DWORD nSlot) const { return nSlot < slots.size() ? slots[nSlot] : nullptr; }

void CInputManager::Update()
{
    // Results are ignored: a device that cannot be read keeps its last state.
    for (CInputDevice* pDevice : slots) {
        if (pDevice == nullptr) {
            continue;
        }
        // Acquisition is lost when, for example, a foreground device's window loses focus, so it
        // is asked for again every time; on a device already acquired this does nothing. Poll
        // matters for devices that must be polled for fresh data.
        pDevice->pDevice->Acquire();
        pDevice->pDevice->Poll();
        pDevice->pDevice->GetDeviceState(pDevice->GetStateSize(), pDevice->GetState());
    }
}

void CInputManager::ReleaseAll()
{
    // The loop takes references so that the slots themselves become null. Devices go before the
    // DirectInput object that made them, and the table keeps its length.
    for (CInputDevice*& pDevice : slots) {
        delete pDevice;
        pDevice = nullptr;
    }
    if (pDirectInput != nullptr) {
        pDirectInput->Release();
        pDirectInput = nullptr;
    }
    devices.clear();
    bInitialised = 0;
}
