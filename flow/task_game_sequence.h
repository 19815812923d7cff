// The game after start-up: the loader, the title, six stages on one world, the end
// screens, and the high score, read from the save file at the start and written at the end.
#pragma once

#include "framework/task.h"

class CGameWorld;

enum {
    SEQ_BOOT = 0,
    SEQ_TITLE = 1,
    SEQ_STAGE = 2,
    SEQ_GAMEOVER = 3,
    SEQ_ENDING = 4,
};

class Task_GameSequence : public CTask {
public:
    explicit Task_GameSequence(CTaskList* pTaskList);
    ~Task_GameSequence() override;
    bool Exec() override;
    bool Draw() override;
    void Terminate() override;

    CGameWorld* pWorld;
    DWORD nState;
    CTaskRef pChild;
    DWORD nHighScore;

private:
    void SetChild(CTask* pTask);
    void OnChildEnded();
    void StartGame();
    void NextStage();
};
