#include "platform/win32/message_box.h"

#include <cstdio>
#include <mutex>

namespace {

struct MessageBoxState {
    std::mutex mutex;
    std::vector<MessageBoxRecord> vecRecords;
    MessageBoxPresenter pPresenter = nullptr;
};

MessageBoxState& State()
{
    static MessageBoxState state;
    return state;
}

// With no presenter the box is answered at once as a user who accepts it would.
int DefaultAnswer(UINT uType)
{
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
    const char* pszText = lpText ? lpText : "";
    const char* pszCaption = lpCaption ? lpCaption : "Error";
    MessageBoxPresenter pPresenter;
    {
        MessageBoxState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.vecRecords.push_back({hWnd, pszText, pszCaption, uType});
        pPresenter = state.pPresenter;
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
