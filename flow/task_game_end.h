// The two screens that end a game: a picture with its music until the shot button, then
// a fade to black and NEXT. The clear also fades in from white; the game over plays a
// voice when it opens.
#pragma once

#include "framework/task.h"

class CButtonState;
struct SpriteRecord;

// What the two screens share; it adds no virtual operation.
class Task_GameEnd : public CTask {
public:
    bool Exec() override;
    void Terminate() override;

    CButtonState* pButtons;
    DWORD nState;
    DWORD nCounter;

protected:
    Task_GameEnd(CTaskList* pTaskList, const char* pszMusic);
    ~Task_GameEnd() override;
    // The base state, the picture and, while leaving, the black fader.
    void DrawScreen(const SpriteRecord* pSprite, bool bFadeIn);
};

class Task_GameClear : public Task_GameEnd {
public:
    explicit Task_GameClear(CTaskList* pTaskList);
    ~Task_GameClear() override;
    bool Draw() override;
};

class Task_GameOver : public Task_GameEnd {
public:
    explicit Task_GameOver(CTaskList* pTaskList);
    ~Task_GameOver() override;
    bool Draw() override;
};
