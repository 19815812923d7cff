// The first task of the game: the font, the boss scripts' functions and files, then the
// game sequence.
#pragma once

#include "framework/task.h"

class Task_Initialize : public CTask {
public:
    explicit Task_Initialize(CTaskList* pTaskList);
    ~Task_Initialize() override;
    bool Exec() override;
    bool Draw() override;
    void Terminate() override;
};
