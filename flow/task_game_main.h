// One stage of play: its textures and music, its event table, and once per frame the
// world driven in a fixed order (events, input, boss script, moves, fire, contacts,
// sounds, sweep, game-over check) and drawn (base state, status display, layers, lists).
#pragma once

#include <vector>

#include "flow/stage_desc.h"
#include "framework/task.h"
#include "world/game_bg.h"
#include "world/game_world.h"
#include "world/stage_event.h"

class CButtonState;
struct ScreenVertex;

#define STAGE_LAYER_COUNT 4
#define STAGE_START_DELAY 30
// Frames of play from the last life to the end of the stage.
#define STAGE_GAMEOVER_WAIT 58

class Task_GameMain : public CTask {
public:
    Task_GameMain(CTaskList* pTaskList, const char* pszEventTable, const StageDesc& desc, CGameWorldRef world);
    ~Task_GameMain() override;
    bool Exec() override;
    bool Draw() override;
    void Terminate() override;

    BYTE bStarting;
    DWORD nStartDelay;
    CButtonState* pButtons;
    CGameWorldRef pWorld;
    CStageEventCursor m_EventCursor;
    CGameBG m_aBG[STAGE_LAYER_COUNT];
    DWORD nScrollTime;
    BYTE bBossPause;
    BYTE bGameOver;
    DWORD nGameOverFrame;
    std::vector<StageEventRecord> vecEvents;
    StageDesc m_Stage;

    void InitStage();
    void UpdateStage();
    void PollInput();
    void UpdateEntities();
    void CollidePlayer();
    void CollideEnemies();
    void CollideEnemyBullets();
    void CollideItems();
    void RemoveDead();
    void CheckGameOver();
    void DrawTickInit();
    void DrawScene();
    void DrawFrame();
    void DrawEntities();
};
