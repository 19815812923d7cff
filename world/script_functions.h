// The C functions that boss scripts call. They act on one world, set by the running
// stage, and on that world's current boss and its options.
#pragma once

#include "framework/lua50_compat.h"

class CGameWorld;

extern CGameWorld* g_pScriptWorld;

void SetScriptWorld(CGameWorld* pWorld);

struct ScriptFunction {
    const char* pszName;
    lua_CFunction pfnFunction;
};

// In the order the start-up task registers them.
extern const ScriptFunction SCRIPT_FUNCTIONS[17];

// What "SetDebugLineString" stored last; nothing shows it.
const char* GetScriptDebugLine();
