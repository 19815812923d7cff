// A stage caption ("STAGE 1", "WARNING" ...): its letters start one after the other,
// grow in, hold, then grow to twice their size while they dissolve.
#pragma once

#include <string>

#include "framework/task.h"

struct CaptionParams {
    std::string strText;
    LONG nOffsetX; // from the screen centre
    LONG nOffsetY;
    DWORD nColor;     // RGB
    DWORD nCharDelay; // frames between the starts of neighbouring letters
    float fScale;     // a letter is fScale x 8 pixels square
    DWORD nAppearFrames;
    DWORD nHoldFrames;
    DWORD nVanishFrames;
};

#define CAPTION_SORT_KEY 0x1000004
#define CAPTION_FONT_TEXTURE 255

class Task_GameSub_Title : public CTask {
public:
    Task_GameSub_Title(CTaskList* pTaskList, const CaptionParams& params);
    ~Task_GameSub_Title() override;
    bool Exec() override;
    bool Draw() override;
    void Terminate() override;

    CaptionParams m_Params;
    LONG nCenterX;
    LONG nCenterY;
};
