// A deterministic scripted player for whole-game runs: each frame it reads the world and
// presses keys only through the scripted keyboard. It keeps under the nearest enemy,
// dodges sideways from bullets about to reach the ship, taps shot (so volleys never turn
// into the laser) and bombs when a bullet is too close to dodge. With bLookAhead it scores
// the eight moves and standing still instead, by running the bullets' own motion and the
// enemies' last steps 24 frames ahead, takes the safest move that keeps it under its
// target and low on the field, and bombs when every move is hit.
#pragma once

#include "platform/win32/win32_types.h"

class CGameWorld;
class CScriptedInput;

struct AutopilotOptions {
    bool bSteer = true;
    bool bBomb = true;
    bool bLookAhead = false;
};

class CAutopilot {
public:
    CAutopilot(CScriptedInput* pInput, const AutopilotOptions& options = AutopilotOptions());
    // The keys of the next frame, from the world as the last frame left it; NULL (no game
    // running) releases them all.
    void Step(const CGameWorld* pWorld);
    void ReleaseAll();

private:
    void Press(DWORD nButton, bool bDown);
    void StepLookAhead(const CGameWorld* pWorld);

    CScriptedInput* pInput;
    AutopilotOptions options;
    DWORD nFrame;
    DWORD nBombHold = 0;
    bool bShotDown = false;

public:
    DWORD nBombsUsed = 0;
};
