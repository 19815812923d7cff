// The game's entry: the settings file and the command line, the framework, the keyboard
// and the controller, the first task and the frame loop, then the teardown.
#pragma once

#include "platform/win32/win32_types.h"

class CFramework;
class CRootTask;

struct GameProgram {
    CFramework* pFramework;
    CRootTask* pRoot;
};

// Everything up to the frame loop. False after a failure box, with nothing left to end.
bool Program_StartUp(LPCSTR lpCmdLine, GameProgram* pProgram);
// The root task (the game sequence still running writes the save file), then the framework
// and its window.
void Program_TearDown(GameProgram* pProgram);

// 0 on every path.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);
