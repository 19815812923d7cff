/*
 * Records each message box, prints it to stderr and then gets an answer, either from an installed
 * presenter or from DefaultAnswer. One mutex guards the records, the presenter and the backend
 * choice. The recorded backend bypasses the presenter without removing it, so switching back to
 * the system backend restores real boxes.
 */
#include "platform/win32/message_box.h"

#include <cstdio>
#include <mutex>

namespace {

struct MessageBoxState {
    std::mutex mutex;
    std::vector<MessageBoxRecord> vecRecords;
    MessageBoxPresenter pPresenter = nullptr;
    MESSAGEBOX_BACKEND eBackend = MESSAGEBOX_BACKEND_SYSTEM;
};

MessageBoxState& State()
{
    static MessageBoxState state;
    return state;
}

// With no presenter the box is answered at once as a user who accepts it would.
int DefaultAnswer(UINT uType)
{
    // The low four bits hold the button set: MB_YESNO with MB_ICONERROR is 0x14, which masks to 4
    // and gives IDYES.
    switch (uType & 0x0F) {
    case MB_YESNO:
        return IDYES;
    default:
        return IDOK;
    }
}

} // namespace

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    // Both strings go into std::string records, which cannot be built from null.
    const char* pszText = lpText ? lpText : "";
    const char* pszCaption = lpCaption ? lpCaption : "Error";
    // The presenter is picked under the lock but called after it is released: a box may stay open
    // for long, and a presenter that came back into these functions would otherwise deadlock.
    MessageBoxPresenter pPresenter;
    {
        MessageBoxState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.vecRecords.push_back({hWnd, pszText, pszCaption, uType});
        pPresenter = state.eBackend == MESSAGEBOX_BACKEND_SYSTEM ? state.pPresenter : nullptr;
    }
    std::fprintf(stderr, "[%s] %s\n", pszCaption, pszText);
    if (pPresenter != nullptr) {
        return pPresenter(hWnd, pszText, pszCaption, uType);
    }
    return DefaultAnswer(uType);
}

void MessageBox_SetPresenter(MessageBoxPresenter pPresenter)
{
    MessageBoxState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pPresenter = pPresenter;
}

MessageBoxPresenter MessageBox_GetPresenter()
{
    MessageBoxState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.pPresenter;
}

MESSAGEBOX_BACKEND MessageBox_SetBackend(MESSAGEBOX_BACKEND eBackend)
{
    MessageBoxState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    MESSAGEBOX_BACKEND ePrevious = state.eBackend;
    state.eBackend = eBackend;
    return ePrevious;
}

MESSAGEBOX_BACKEND MessageBox_GetBackend()
{
    MessageBoxState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.eBackend;
}

std::vector<MessageBoxRecord> MessageBox_GetRecords()
{
    MessageBoxState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.vecRecords;
}

void MessageBox_ClearRecords()
{
    MessageBoxState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.vecRecords.clear();
}
