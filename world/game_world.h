// The state of one game, from the title screen's start to game over or the last stage:
// every object on the field, the player and the boss, the typed lists, the frame's sound
// requests and controls, the view scroll and the scores. Held by CRefPtr; the stage tasks
// share it and it dies with the last of them.
#pragma once

#include "framework/ref_ptr.h"
#include "framework/task.h"
#include "world/entity_handlers.h"
#include "world/game_object.h"
#include "world/player_input_state.h"
#include "world/sound_requests.h"

class CGameBG;
class CGameEntityPlayer;
class CGameEntityBoss;

// Shot power level of a new game.
#define INITIAL_POWER_LEVEL 2

class CGameWorld {
public:
    CGameWorld();
    // Members go in reverse order: child task, the handlers from the last, boss, player,
    // and the master list last, which deletes what nobody else holds.
    ~CGameWorld();

    CGameObjectList objectList;
    CRefPtr<CGameEntityPlayer> pPlayer;
    CRefPtr<CGameEntityBoss> pBoss;
    CEntityHandlerPlayerBullet ehPlayerBullet;
    CEntityHandlerPlayerBomb ehPlayerBomb;
    CEntityHandlerEnemy ehEnemy;
    CEntityHandlerEnemyBullet ehEnemyBullet;
    CEntityHandlerItem ehItem;
    CEntityHandlerEffectSpawner ehEffectSpawner;
    CEntityHandlerEffectParticle ehEffectParticle;
    CGameBG* pBG; // the running stage's four layers
    CSoundRequests soundRequests;
    CPlayerInputState inputState;
    float fScrollX;
    BYTE bClockRunning;
    CTaskRef pChildTask;
    DWORD nPowerLevel;
    DWORD nScore;
    DWORD nChain;
    DWORD nHighScore;
    DWORD nStage;
    DWORD nRefCount;

private:
    CGameWorld(const CGameWorld&) = delete;
    CGameWorld& operator=(const CGameWorld&) = delete;
};

typedef CRefPtr<CGameWorld> CGameWorldRef;
