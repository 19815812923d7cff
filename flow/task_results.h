// What a finished task leaves in CTask::nResult for the task that started it.
#pragma once

enum {
    TASK_RESULT_NONE = 0,
    TASK_RESULT_GAMEOVER = 1,
    TASK_RESULT_NEXT = 2,
    TASK_RESULT_QUIT = 3,
};
