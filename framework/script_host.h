// The game's one Lua state: the start-up task registers C functions and runs the boss
// script files, bosses call script functions through it, and the frame loop collects
// its garbage every frame.
#pragma once

#include "framework/lua50_compat.h"
#include "platform/win32/win32_types.h"

class CScriptHost {
public:
    CScriptHost();
    ~CScriptHost();

    bool Init();
    lua_State* GetState();
    void Register(const char* pszName, lua_CFunction pFunction);
    // 0 when the chunk loaded and ran; non-zero when it failed to load or to run.
    int RunFile(const char* pszPath);
    void Collect();
    void Close();

    BYTE bInitialised;
    lua_State* L;

private:
    CScriptHost(const CScriptHost&) = delete;
    CScriptHost& operator=(const CScriptHost&) = delete;
};
