// The player's controls for the frame, made from the logical buttons once per frame of
// play: steering, the horizontal hold count, auto-fire with its timer, slow mode, and
// the bomb and barrier buttons.
#pragma once

#include "platform/win32/win32_types.h"

class CButtonState;

// Frames of auto-fire after a press of the shot button.
#define AUTO_FIRE_FRAMES 30
// Updates that the shot button is held before it turns into slow mode.
#define SLOW_MODE_HOLD_FRAMES 16

class CPlayerInputState {
public:
    // Leaves the directions alone: the first Update sets them.
    void Init();
    void Update(const CButtonState* pButtons);

    BYTE bUp;
    BYTE bRight;
    BYTE bDown;
    BYTE bLeft;
    BYTE bShot;
    BYTE bSlow;
    BYTE bBarrier;
    BYTE bBomb;
    DWORD nHoldX;
    DWORD nAutoFire;
    DWORD nSlowFrames;
};
