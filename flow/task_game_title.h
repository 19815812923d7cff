// The title screen: the scrolling background, the logo, and the start / quit menu over
// the title music; start fades to black and ends with NEXT, quit ends with QUIT, F8 ends
// at once.
#pragma once

#include "framework/task.h"

class CButtonState;

class Task_GameTitle : public CTask {
public:
    explicit Task_GameTitle(CTaskList* pTaskList);
    ~Task_GameTitle() override;
    bool Exec() override;
    bool Draw() override;
    void Terminate() override;

    CButtonState* pButtons;
    DWORD nState;
    DWORD nCounter;
    DWORD nCursor;
    DWORD nBgFrame;
};
