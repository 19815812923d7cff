// Fades started by stage events and by the game-over check: from or to a colour over
// the play field (Task_GameSub_Fade) or the whole screen (Task_GameSub_Fade2).
#pragma once

#include "framework/task.h"

struct FadeParams {
    DWORD bFadeOut; // 0 fades in, from the colour to clear; anything else fades out
    DWORD nFrames;
    DWORD nColor; // RGB in the low 24 bits
};

#define FADE_SORT_KEY 0x40000FE

class Task_GameSub_Fade : public CTask {
public:
    Task_GameSub_Fade(CTaskList* pTaskList, const FadeParams& params);
    ~Task_GameSub_Fade() override;
    bool Exec() override;
    bool Draw() override;
    void Terminate() override;

    FadeParams m_Params;
};

class Task_GameSub_Fade2 : public CTask {
public:
    Task_GameSub_Fade2(CTaskList* pTaskList, const FadeParams& params);
    ~Task_GameSub_Fade2() override;
    bool Exec() override;
    bool Draw() override;
    void Terminate() override;

    FadeParams m_Params;
};
