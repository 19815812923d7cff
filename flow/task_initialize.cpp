/*
 * Does all its work in a single Exec: it loads the debug font, registers the script functions,
 * runs the boss scripts, then marks itself dead and adds the game sequence. Registration comes
 * before the scripts run, so that the functions exist for anything a script calls while loading.
 */
#include "flow/task_initialize.h"

#include <string>

#include "flow/task_game_sequence.h"
#include "flow/task_services.h"
#include "framework/debug_text_screen.h"
#include "framework/framework.h"
#include "framework/script_host.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/message_box.h"
#include "world/script_functions.h"

namespace {

// In the order the scripts expect them; each file defines the functions its boss calls.
const char* const BOSS_SCRIPTS[] = {
    "script_bosspirrow",        "script_bosssmallpirrow", "script_bosssmallbreska", "script_bossbreska",
    "script_bosssmallcorvelle", "script_bosscorvelle",    "script_bossellowin",     "script_bossdawsel",
};

void RegisterScriptFunctions(CScriptHost* pScript)
{
    for (const ScriptFunction& fn : SCRIPT_FUNCTIONS) {
        pScript->Register(fn.pszName, fn.pfnFunction);
    }
}

} // namespace

Task_Initialize::Task_Initialize(CTaskList* pTaskList) : CTask(pTaskList)
{
    pszName = "Task_Initialize";
    OutputDebugStringA("Task_Initialize constructed\n");
}

Task_Initialize::~Task_Initialize() { OutputDebugStringA("Task_Initialize destructed\n"); }

bool Task_Initialize::Exec()
{
    Task_LoadTexture(this, "data/font.dds", DEBUG_TEXT_FONT_SLOT, D3DPOOL_MANAGED);
    CScriptHost* pScript = pTaskList->pFramework->pScript;
    for (const ScriptFunction& function : SCRIPT_FUNCTIONS) {
        pScript->Register(function.pszName, function.pfnFunction);
    }
    for (const char* pszBase : BOSS_SCRIPTS) {
        // The first entry gives "data/script_bosspirrow.lub".
        const std::string strPath = std::string("data/") + pszBase + ".lub";
        // A nonzero result means failure. The box names the script in its caption and holds the
        // loop until it is closed; the remaining scripts and the game still start.
        if (pScript->RunFile(strPath.c_str()) != 0) {
            MessageBoxA(nullptr, "スクリプトのロードに失敗", pszBase, MB_OK);
        }
    }
    // Sets just a flag, so pTaskList can still be used on the next line.
    Terminate();
    pTaskList->Add(CTaskRef(new Task_GameSequence(pTaskList)));
    return true;
}

bool Task_Initialize::Draw() { return true; }

void Task_Initialize::Terminate() { bDead = 1; }
