/*
 * Turns held and newly pressed buttons into the player's control flags and counters. Update has to
 * run once per frame, because the hold count, the auto-fire timer and slow mode advance by calls
 * and carry over from one to the next. Init first puts the shot button's state at rest.
 */
#include "world/player_input_state.h"

#include "framework/input/button_state.h"

void CPlayerInputState::Init()
{
    bShot = 0;
    bSlow = 0;
    bBarrier = 0;
    bBomb = 0;
    nHoldX = 0;
    nAutoFire = 0;
    nSlowFrames = 0;
}

// Holding both directions counts the hold twice per frame, as the game always did.
static void UpdateHorizontal(const CButtonState* pButtons, DWORD nButton, BYTE* pbFlag, DWORD* pnHoldX)
{
    if (pButtons->IsPressed(nButton)) {
        *pnHoldX = *pbFlag ? *pnHoldX + 1 : 0;
        *pbFlag = 1;
    } else {
        *pbFlag = 0;
    }
}

void CPlayerInputState::Update(const CButtonState* pButtons)
{
    bUp = pButtons->IsPressed(BUTTON_UP);
    UpdateHorizontal(pButtons, BUTTON_RIGHT, &bRight, &nHoldX);
    bDown = pButtons->IsPressed(BUTTON_DOWN);
    UpdateHorizontal(pButtons, BUTTON_LEFT, &bLeft, &nHoldX);
    if (!bRight && !bLeft) {
        nHoldX = 0;
    }

    bool bShotDown = pButtons->IsPressed(BUTTON_SHOT);
    // Update never turns on bShot and bSlow together: a press starts auto-fire, 16 updates of
    // holding trade it for slow mode, and release ends slow mode.
    if (!bShot && !bSlow) {
        if (pButtons->IsTriggered(BUTTON_SHOT)) {
            bShot = 1;
            nAutoFire = AUTO_FIRE_FRAMES;
        }
    } else if (!bShot) {
        if (bShotDown) {
            ++nSlowFrames;
        } else {
            bSlow = 0;
            nSlowFrames = 0;
            bShot = 0;
        }
    } else if (bShotDown) {
        if (pButtons->GetHoldFrames(BUTTON_SHOT) >= SLOW_MODE_HOLD_FRAMES) {
            nAutoFire = 0;
            bSlow = 1;
            nSlowFrames = 0;
            bShot = 0;
        } else if (pButtons->IsTriggered(BUTTON_SHOT)) {
            // A new press while the last one's fire still runs refills the timer to 30, so tapping
            // keeps the fire unbroken.
            nAutoFire = AUTO_FIRE_FRAMES;
        } else if (--nAutoFire == 0) {
            nAutoFire = AUTO_FIRE_FRAMES;
        }
    } else if (--nAutoFire == 0) {
        // Auto-fire runs on after the release until its timer ends.
        bShot = 0;
    }

    bBomb = pButtons->IsPressed(BUTTON_BOMB);
    bBarrier = pButtons->IsPressed(BUTTON_BARRIER);
}
