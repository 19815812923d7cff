// Script garbage whose collection a test can see: each object counts its finaliser.
#pragma once

#include "framework/lua50_compat.h"

inline int g_nScriptGarbageFreed = 0;

inline int CountScriptGarbageFreed(lua_State*)
{
    ++g_nScriptGarbageFreed;
    return 0;
}

// Leaves one unreachable object with a finaliser in the script state.
inline void LeaveScriptGarbage(lua_State* L)
{
    lua_newuserdata(L, 8);
    lua_newtable(L);
    lua_pushcfunction(L, CountScriptGarbageFreed);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}
