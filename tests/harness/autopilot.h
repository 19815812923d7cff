// A deterministic scripted player for whole-game runs: each frame it reads the world and
// presses keys only through the scripted keyboard. It keeps under the nearest enemy,
// dodges sideways from bullets about to reach the ship, taps shot (so volleys never turn
// into the laser) and bombs when a bullet is too close to dodge.
#pragma once

#include "platform/win32/win32_types.h"

class CGameWorld;
class CScriptedInput;

struct AutopilotOptions {
    bool bSteer = true;
    bool bBomb = true;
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

    CScriptedInput* pInput;
    AutopilotOptions options;
    DWORD nFrame;
};
