// The game's one Lua state: the start-up task registers C functions and runs the boss
// script files, bosses call script functions through it, and the frame loop collects
// its garbage every frame.
#pragma once

#include <string>

#include "framework/lua50_compat.h"
#include "platform/win32/win32_types.h"

// Results of CallGlobal besides Lua's own status codes.
const int SCRIPT_CALL_OK = 0;
const int SCRIPT_CALL_UNDEFINED = -1;
const int SCRIPT_CALL_NOT_READY = -2;

class CScriptHost {
public:
    CScriptHost();
    ~CScriptHost();

    bool Init();
    lua_State* GetState();
    void Register(const char* pszName, lua_CFunction pFunction);
    // 0 when the chunk loaded and ran; non-zero when it failed to load or to run.
    int RunFile(const char* pszPath);
    // Calls the global function pszName with no arguments and no results, stopped once it
    // has run nInstructionLimit instructions. The stack is left as it was found, also on
    // failure, whose text goes to *pstrError.
    int CallGlobal(const char* pszName, int nInstructionLimit, std::string* pstrError);
    void Collect();
    void Close();

    BYTE bInitialised;
    lua_State* L;

private:
    CScriptHost(const CScriptHost&) = delete;
    CScriptHost& operator=(const CScriptHost&) = delete;
};
