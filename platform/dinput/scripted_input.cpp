#include "platform/dinput/scripted_input.h"

#include <cstring>

class CScriptedInput::CSource final : public CJoystickSource {
public:
    CSource(CScriptedInput* pOwner, int nIndex) : pOwner(pOwner), nIndex(nIndex) { ++pOwner->nOpenJoysticks; }
    ~CSource() override { --pOwner->nOpenJoysticks; }
    void Poll() override {}
    bool Read(DIJOYSTATE* pState) override { return pOwner->ReadJoystick(nIndex, pState); }

private:
    CScriptedInput* pOwner;
    int nIndex;
};

CScriptedInput::CScriptedInput() : keys() {}

void CScriptedInput::SetKey(int nDik, bool bDown)
{
    if (nDik >= 0 && nDik < 256) {
        keys.abKeys[nDik] = bDown ? 0x80 : 0;
    }
}

void CScriptedInput::SetKeyTable(const BYTE* pKeys) { std::memcpy(keys.abKeys, pKeys, sizeof(keys.abKeys)); }

void CScriptedInput::QueueKey(DWORD nRead, int nDik, bool bDown)
{
    KeyChange change = {false, nDik, bDown, {}};
    mapQueuedKeys.emplace(nRead, change);
}

void CScriptedInput::QueueKeyTable(DWORD nRead, const BYTE* pKeys)
{
    KeyChange change = {true, 0, false, {}};
    std::memcpy(change.table.abKeys, pKeys, sizeof(change.table.abKeys));
    mapQueuedKeys.emplace(nRead, change);
}

int CScriptedInput::AddJoystick(const char* pszName)
{
    Joystick joystick;
    joystick.strName = pszName != nullptr ? pszName : "";
    joystick.state = DInput_CentredJoyState();
    vecJoysticks.push_back(joystick);
    return (int)vecJoysticks.size() - 1;
}

CScriptedInput::Joystick* CScriptedInput::FindJoystick(int nIndex)
{
    if (nIndex < 0 || nIndex >= (int)vecJoysticks.size()) {
        return nullptr;
    }
    return &vecJoysticks[nIndex];
}

void CScriptedInput::UnplugJoystick(int nIndex)
{
    if (Joystick* pJoystick = FindJoystick(nIndex)) {
        pJoystick->bAttached = false;
    }
}

void CScriptedInput::SetJoystickState(int nIndex, const DIJOYSTATE& state)
{
    if (Joystick* pJoystick = FindJoystick(nIndex)) {
        pJoystick->state = state;
    }
}

void CScriptedInput::QueueJoystickState(int nIndex, DWORD nRead, const DIJOYSTATE& state)
{
    if (Joystick* pJoystick = FindJoystick(nIndex)) {
        pJoystick->mapQueued.emplace(nRead, state);
    }
}

DWORD CScriptedInput::GetJoystickReads(int nIndex) const
{
    if (nIndex < 0 || nIndex >= (int)vecJoysticks.size()) {
        return 0;
    }
    return vecJoysticks[nIndex].nReads;
}

bool CScriptedInput::Open()
{
    if (bCreateFails) {
        return false;
    }
    ++nOpenCount;
    return true;
}

void CScriptedInput::Close() { --nOpenCount; }

bool CScriptedInput::HasKeyboard() { return !bNoKeyboard; }

bool CScriptedInput::CanCreateKeyboard() { return !bNoKeyboard && !bKeyboardCreateFails; }

bool CScriptedInput::ReadKeyboard(BYTE* pKeys)
{
    DWORD nRead = nKeyboardReads++;
    auto itEnd = mapQueuedKeys.upper_bound(nRead);
    for (auto it = mapQueuedKeys.begin(); it != itEnd; ++it) {
        const KeyChange& change = it->second;
        if (change.bWholeTable) {
            keys = change.table;
        } else {
            SetKey(change.nDik, change.bDown);
        }
    }
    mapQueuedKeys.erase(mapQueuedKeys.begin(), itEnd);
    std::memcpy(pKeys, keys.abKeys, sizeof(keys.abKeys));
    return true;
}

bool CScriptedInput::HasFocus() { return bFocused; }

bool CScriptedInput::ReadJoystick(int nIndex, DIJOYSTATE* pState)
{
    Joystick* pJoystick = FindJoystick(nIndex);
    if (pJoystick == nullptr) {
        return false;
    }
    DWORD nRead = pJoystick->nReads++;
    auto itEnd = pJoystick->mapQueued.upper_bound(nRead);
    for (auto it = pJoystick->mapQueued.begin(); it != itEnd; ++it) {
        pJoystick->state = it->second;
    }
    pJoystick->mapQueued.erase(pJoystick->mapQueued.begin(), itEnd);
    if (!pJoystick->bAttached) {
        return false;
    }
    *pState = pJoystick->state;
    return true;
}

std::vector<DInputJoystickInfo> CScriptedInput::ListJoysticks()
{
    std::vector<DInputJoystickInfo> list;
    if (bNoController) {
        return list;
    }
    for (size_t i = 0; i < vecJoysticks.size(); ++i) {
        if (!vecJoysticks[i].bAttached) {
            continue;
        }
        DInputJoystickInfo info;
        info.dwId = (DWORD)i;
        // A product GUID of our own per index, so that two scripted pads differ.
        info.guidProduct = {0x53435250, 0x4A53, (WORD)i, {'S', 'C', 'R', 'I', 'P', 'T', 'E', 'D'}};
        info.strName = vecJoysticks[i].strName;
        list.push_back(info);
    }
    return list;
}

CJoystickSource* CScriptedInput::OpenJoystick(DWORD dwId)
{
    Joystick* pJoystick = FindJoystick((int)dwId);
    if (pJoystick == nullptr || !pJoystick->bAttached || bNoController) {
        return nullptr;
    }
    return new CSource(this, (int)dwId);
}
