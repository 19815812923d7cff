// The scripts and the host were written for Lua 5.0; this maps the few 5.0 calls the
// host makes onto the 5.1 library we link against.
#pragma once

#include <lua.hpp>

// 5.0 collected everything at once when the threshold was set to 0; 5.1 asks for a
// full collection explicitly. Any other threshold has no 5.1 counterpart.
inline void lua_setgcthreshold(lua_State* L, int nThreshold)
{
    if (nThreshold == 0) {
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
}

// 5.1's openers expect to be entered through lua_call with their library name; called
// directly some of them (io above all) break.
inline void Lua50_OpenLibrary(lua_State* L, lua_CFunction pOpener, const char* pszName)
{
    lua_pushcfunction(L, pOpener);
    lua_pushstring(L, pszName);
    lua_call(L, 1, 0);
}
