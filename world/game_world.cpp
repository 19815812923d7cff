#include "world/game_world.h"

#include "world/boss.h"
#include "world/player.h"

// Fields the game sets later (the scroll, the layers, the stage) start at zero, so a
// world made outside the game sequence reads nothing indeterminate.
CGameWorld::CGameWorld()
    : pBG(nullptr), fScrollX(0.0f), bClockRunning(1), nPowerLevel(INITIAL_POWER_LEVEL), nScore(0), nChain(0),
      nHighScore(0), nStage(0), nRefCount(0)
{
    inputState.bUp = 0;
    inputState.bRight = 0;
    inputState.bDown = 0;
    inputState.bLeft = 0;
    inputState.Init();
}

CGameWorld::~CGameWorld() {}
