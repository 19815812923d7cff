#include "flow/task_game_sequence.h"

#include "flow/save_data.h"
#include "flow/task_game_end.h"
#include "flow/task_game_initialize.h"
#include "flow/task_game_title.h"
#include "flow/task_results.h"
#include "platform/win32/debug_output.h"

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
    SaveData(nHighScore).Write(SAVE_FILE_NAME);
    OutputDebugStringA("Task_GameSequence destructed\n");
}

void Task_GameSequence::SetChild(CTask* pTask)
{
    CTaskRef task(pTask);
    pChild = task;
    pTaskList->Add(task);
}

bool Task_GameSequence::Exec()
{
    if (pChild && pChild->bDead) {
        OnChildEnded();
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
    // TODO(world): the new world, its player and the first stage join here once the
    // play field lands; until then start ends like quit.
    Terminate();
}

void Task_GameSequence::NextStage() {}

bool Task_GameSequence::Draw() { return true; }

void Task_GameSequence::Terminate() { bDead = 1; }
