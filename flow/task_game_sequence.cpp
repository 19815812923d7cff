/*
 * Runs the game as a state machine with one child task at a time. Exec watches the child's bDead,
 * and OnChildEnded uses nState and the child's nResult to choose what follows. The world pointer
 * is a plain one: the stage task's counted reference keeps the world alive, so a new stage task
 * must take its reference before the old one is let go. The high score is copied out of the world
 * while a stage runs, and so outlives it.
 */
#include "flow/task_game_sequence.h"

#include <algorithm>
#include <cstring>

#include "flow/save_data.h"
#include "flow/stage_desc.h"
#include "flow/task_game_end.h"
#include "flow/task_game_initialize.h"
#include "flow/task_game_main.h"
#include "flow/task_game_title.h"
#include "flow/task_results.h"
#include "platform/win32/debug_output.h"
#include "world/game_world.h"
#include "world/player.h"

Task_GameSequence::Task_GameSequence(CTaskList* pTaskList)
    : CTask(pTaskList), pWorld(nullptr), nState(SEQ_BOOT), nHighScore(0)
{
    pszName = "Task_GameSequence";
    SetChild(new Task_GameInitialize(pTaskList));
    nHighScore = SaveData(SAVE_FILE_NAME).nHighScore;
    OutputDebugStringA("Task_GameSequence constructed\n");
}

Task_GameSequence::~Task_GameSequence()
{
    // The save is written here, when the sequence is destroyed, and not at the end of each game.
    SaveData(nHighScore).Write(SAVE_FILE_NAME);
    OutputDebugStringA("Task_GameSequence destructed\n");
}

void Task_GameSequence::SetChild(CTask* pTask)
{
    CTaskRef task(pTask);
    // Replaces the reference to the previous child. Holding one here keeps bDead and nResult
    // readable whatever the task list does with its own.
    pChild = task;
    pTaskList->Add(task);
}

bool Task_GameSequence::Exec()
{
    if (pChild && pChild->bDead) {
        OnChildEnded();
    } else if (nState == SEQ_STAGE && pWorld != nullptr) {
        nHighScore = pWorld->nHighScore;
    }
    ++nFrame;
    return true;
}

void Task_GameSequence::OnChildEnded()
{
    switch (nState) {
    case SEQ_BOOT:
        SetChild(new Task_GameTitle(pTaskList));
        nState = SEQ_TITLE;
        break;
    case SEQ_TITLE:
        if (pChild->nResult == TASK_RESULT_NEXT) {
            StartGame();
        } else {
            // A title that ends without NEXT, by quitting or by F8, ends the sequence too.
            Terminate();
        }
        break;
    case SEQ_STAGE:
        // A high score gained in the stage's last frame would otherwise be lost.
        nHighScore = std::max({nHighScore, pWorld->nHighScore, pWorld->nScore});
        if (pChild->nResult == TASK_RESULT_GAMEOVER) {
            SetChild(new Task_GameOver(pTaskList));
            nState = SEQ_GAMEOVER;
        } else if (pChild->nResult == TASK_RESULT_NEXT) {
            NextStage();
        } else {
            Terminate();
        }
        break;
    case SEQ_GAMEOVER:
        pWorld = nullptr;
        SetChild(new Task_GameTitle(pTaskList));
        nState = SEQ_TITLE;
        break;
    case SEQ_ENDING:
        SetChild(new Task_GameOver(pTaskList));
        nState = SEQ_GAMEOVER;
        break;
    default:
        break;
    }
}

void Task_GameSequence::StartGame()
{
    const StageDesc desc = STAGE_TABLE(1);
    pWorld = new CGameWorld();
    // The task takes the first counted reference to the world. Its constructor runs before the
    // stage number, the high score and the player are set below.
    SetChild(new Task_GameMain(pTaskList, GetStageEventTablePath(1).c_str(), desc, CGameWorldRef(pWorld)));
    nState = SEQ_STAGE;
    pWorld->nStage = 1;
    memset(&pWorld->inputState, 0, sizeof(pWorld->inputState));
    pWorld->nHighScore = nHighScore;
    CGameEntityPlayer* pPlayer = new CGameEntityPlayer(D3DXVECTOR2(240.0f, 400.0f));
    pWorld->pPlayer = pPlayer;
    pWorld->objectList.Add(CRefPtr<CGameObject>(pPlayer));
}

void Task_GameSequence::NextStage()
{
    const DWORD nStage = pWorld->nStage;
    if (nStage >= 1 && nStage < STAGE_COUNT) {
        const StageDesc desc = STAGE_TABLE(nStage + 1);
        // The new task is built, with its own reference to the world, before SetChild drops the
        // old one. nStage is raised afterwards, so the constructor still sees the finished stage's
        // number, and nState stays SEQ_STAGE.
        SetChild(new Task_GameMain(pTaskList, GetStageEventTablePath(nStage + 1).c_str(), desc, CGameWorldRef(pWorld)));
        pWorld->nStage = nStage + 1;
    } else if (nStage == STAGE_COUNT) {
        // The last stage task goes first, and the world with it.
        pChild = nullptr;
        pWorld = nullptr;
        SetChild(new Task_GameClear(pTaskList));
        nState = SEQ_ENDING;
    }
}

bool Task_GameSequence::Draw() { return true; }

void Task_GameSequence::Terminate() { bDead = 1; }
