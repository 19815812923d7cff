#include "framework/script_host.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/int_math.h"
#include "platform/crt/crt_rand.h"
#include "platform/win32/debug_output.h"

namespace {

// Larger than any script the game ships by far; a bigger file is refused rather than read.
const long MAX_SCRIPT_BYTES = 16L * 1024 * 1024;

// A start-up chunk only defines functions and tables; one still running after this many
// instructions never ends, and would hang the game before its first frame.
const int WATCHDOG_INTERVAL = 1000000;
const int WATCHDOG_LIMIT = 100;
int g_nWatchdogTicks = 0;

void Watchdog(lua_State* L, lua_Debug*)
{
    if (++g_nWatchdogTicks >= WATCHDOG_LIMIT) {
        luaL_error(L, "script runs too long (%d million instructions)", WATCHDOG_INTERVAL / 1000000 * WATCHDOG_LIMIT);
    }
}

// Lua 5.0 read integer arguments with a plain truncating cast; out of range values
// come out as the processor's "integer indefinite", without undefined behaviour here.
int CheckInt(lua_State* L, int nArg) { return TruncToInt32(luaL_checknumber(L, nArg)); }

// math.random and math.randomseed on the game's own generator, so a script's draws
// share one sequence with the rest of the game, as they did with the C library's rand().
int MathRandom(lua_State* L)
{
    double r = (double)(crt_rand() % CRT_RAND_MAX) / (double)CRT_RAND_MAX;
    switch (lua_gettop(L)) {
    case 0:
        lua_pushnumber(L, r);
        break;
    case 1: {
        int u = CheckInt(L, 1);
        luaL_argcheck(L, 1 <= u, 1, "interval is empty");
        lua_pushnumber(L, std::floor(r * u) + 1);
        break;
    }
    case 2: {
        int l = CheckInt(L, 1);
        int u = CheckInt(L, 2);
        luaL_argcheck(L, l <= u, 2, "interval is empty");
        lua_pushnumber(L, std::floor(r * ((double)u - l + 1)) + l);
        break;
    }
    default:
        return luaL_error(L, "wrong number of arguments");
    }
    return 1;
}

int MathRandomSeed(lua_State* L)
{
    crt_srand((unsigned int)CheckInt(L, 1));
    return 0;
}

void BindRandomToGame(lua_State* L)
{
    lua_getglobal(L, "math");
    lua_pushcfunction(L, MathRandom);
    lua_setfield(L, -2, "random");
    lua_pushcfunction(L, MathRandomSeed);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);
}

bool ReadWholeFile(const char* pszPath, std::vector<char>& vecData)
{
    FILE* fp = std::fopen(pszPath, "rb");
    if (fp == nullptr) {
        return false;
    }
    bool bOk = std::fseek(fp, 0, SEEK_END) == 0;
    long nSize = bOk ? std::ftell(fp) : -1;
    bOk = bOk && nSize >= 0 && nSize <= MAX_SCRIPT_BYTES && std::fseek(fp, 0, SEEK_SET) == 0;
    if (bOk) {
        vecData.resize((size_t)nSize);
        bOk = std::fread(vecData.data(), 1, vecData.size(), fp) == vecData.size();
        // Nothing may follow, and nothing may have failed (a directory opens but cannot be read).
        bOk = bOk && std::fgetc(fp) == EOF && !std::ferror(fp);
    }
    std::fclose(fp);
    return bOk;
}

// Lua does not verify bytecode, and a broken chunk can bring the game down: only source
// text is loaded, by the host and by the scripts' own loaders alike.
int LoadSourceBuffer(lua_State* L, const char* pData, size_t nSize, const char* pszChunkName)
{
    if (nSize > 0 && pData[0] == LUA_SIGNATURE[0]) {
        lua_pushfstring(L, "%s: precompiled chunks are not accepted", pszChunkName);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, pData, nSize, pszChunkName);
}

// Loads a source chunk as luaL_loadfile would (a first line starting with '#' is
// skipped, keeping line numbers).
int LoadSourceFile(lua_State* L, const char* pszPath)
{
    std::vector<char> vecData;
    if (!ReadWholeFile(pszPath, vecData)) {
        lua_pushfstring(L, "cannot read %s", pszPath);
        return LUA_ERRFILE;
    }
    size_t nStart = 0;
    if (!vecData.empty() && vecData[0] == '#') {
        while (nStart < vecData.size() && vecData[nStart] != '\n') {
            ++nStart;
        }
    }
    size_t nFirst = (nStart < vecData.size() && vecData[nStart] == '\n') ? nStart + 1 : nStart;
    if (nFirst < vecData.size() && vecData[nFirst] == LUA_SIGNATURE[0]) {
        lua_pushfstring(L, "%s: precompiled chunks are not accepted", pszPath);
        return LUA_ERRSYNTAX;
    }
    std::string strChunkName = std::string("@") + pszPath;
    return LoadSourceBuffer(L, vecData.data() + nStart, vecData.size() - nStart, strChunkName.c_str());
}

// The base library's loaders, over the same source-only loading.
int LoadFileOrStdin(lua_State* L, const char* pszPath)
{
    return pszPath != nullptr ? LoadSourceFile(L, pszPath) : luaL_loadfile(L, nullptr);
}

int LoadResults(lua_State* L, int nStatus)
{
    if (nStatus == 0) {
        return 1;
    }
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int ScriptLoadString(lua_State* L)
{
    size_t nSize = 0;
    const char* pData = luaL_checklstring(L, 1, &nSize);
    const char* pszChunkName = luaL_optstring(L, 2, pData);
    return LoadResults(L, LoadSourceBuffer(L, pData, nSize, pszChunkName));
}

int ScriptLoadFile(lua_State* L) { return LoadResults(L, LoadFileOrStdin(L, luaL_optstring(L, 1, nullptr))); }

int ScriptDoFile(lua_State* L)
{
    const char* pszPath = luaL_optstring(L, 1, nullptr);
    int nTop = lua_gettop(L);
    if (LoadFileOrStdin(L, pszPath) != 0) {
        return lua_error(L);
    }
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - nTop;
}

// load(reader): the pieces are gathered first so that the first byte can be checked.
int ScriptLoad(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* pszChunkName = luaL_optstring(L, 2, "=(load)");
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) {
            return luaL_error(L, "reader function must return a string");
        }
        if (lua_objlen(L, -1) == 0) {
            lua_pop(L, 1);
            break;
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    size_t nSize = 0;
    const char* pData = lua_tolstring(L, -1, &nSize);
    return LoadResults(L, LoadSourceBuffer(L, pData, nSize, pszChunkName));
}

void GuardLoaders(lua_State* L)
{
    lua_register(L, "loadstring", ScriptLoadString);
    lua_register(L, "loadfile", ScriptLoadFile);
    lua_register(L, "dofile", ScriptDoFile);
    lua_register(L, "load", ScriptLoad);
}

void ReportScriptError(lua_State* L, const char* pszPath)
{
    const char* pszMessage = lua_tostring(L, -1);
    std::string strLine = std::string("CScriptHost::RunFile(") + pszPath +
                          "): " + (pszMessage != nullptr ? pszMessage : "(error object is not a string)") + "\n";
    OutputDebugStringA(strLine.c_str());
    lua_pop(L, 1);
}

} // namespace

CScriptHost::CScriptHost() : bInitialised(0), L(nullptr) {}

CScriptHost::~CScriptHost() { Close(); }

bool CScriptHost::Init()
{
    if (bInitialised) {
        return true;
    }
    L = lua_open();
    if (L == nullptr) {
        OutputDebugStringA("CScriptHost::Init: no memory for the Lua state\n");
        return false;
    }
    Lua50_OpenLibrary(L, luaopen_base, "");
    Lua50_OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    Lua50_OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    Lua50_OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    // 5.0's io opener also brought in os; 5.1 keeps them apart.
    Lua50_OpenLibrary(L, luaopen_io, LUA_IOLIBNAME);
    Lua50_OpenLibrary(L, luaopen_os, LUA_OSLIBNAME);
    Lua50_OpenLibrary(L, luaopen_debug, LUA_DBLIBNAME);
    BindRandomToGame(L);
    GuardLoaders(L);
    bInitialised = 1;
    return true;
}

lua_State* CScriptHost::GetState() { return L; }

void CScriptHost::Register(const char* pszName, lua_CFunction pFunction)
{
    if (!bInitialised || pszName == nullptr) {
        return;
    }
    lua_pushstring(L, pszName);
    lua_pushcclosure(L, pFunction, 0);
    lua_settable(L, LUA_GLOBALSINDEX);
}

int CScriptHost::RunFile(const char* pszPath)
{
    if (!bInitialised || pszPath == nullptr) {
        return LUA_ERRRUN;
    }
    int nStatus = LoadSourceFile(L, pszPath);
    if (nStatus != 0) {
        ReportScriptError(L, pszPath);
        // What calling the load's error message gave in 5.0.
        return LUA_ERRRUN;
    }
    g_nWatchdogTicks = 0;
    lua_sethook(L, Watchdog, LUA_MASKCOUNT, WATCHDOG_INTERVAL);
    nStatus = lua_pcall(L, 0, 0, 0);
    lua_sethook(L, nullptr, 0, 0);
    if (nStatus != 0) {
        ReportScriptError(L, pszPath);
    }
    return nStatus;
}

namespace {

void CallWatchdog(lua_State* L, lua_Debug*) { luaL_error(L, "script call runs too long"); }

} // namespace

int CScriptHost::CallGlobal(const char* pszName, int nInstructionLimit, std::string* pstrError)
{
    if (!bInitialised || pszName == nullptr) {
        *pstrError = "no script state";
        return SCRIPT_CALL_NOT_READY;
    }
    int nTop = lua_gettop(L);
    lua_pushstring(L, pszName);
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_isnil(L, -1)) {
        lua_settop(L, nTop);
        *pstrError = std::string(pszName) + " is not defined";
        return SCRIPT_CALL_UNDEFINED;
    }
    lua_sethook(L, CallWatchdog, LUA_MASKCOUNT, nInstructionLimit);
    int nStatus = lua_pcall(L, 0, 0, 0);
    lua_sethook(L, nullptr, 0, 0);
    if (nStatus != 0) {
        const char* pszMessage = lua_tostring(L, -1);
        *pstrError = pszMessage != nullptr ? pszMessage : "(error object is not a string)";
    }
    lua_settop(L, nTop);
    return nStatus;
}

void CScriptHost::Collect()
{
    if (bInitialised) {
        lua_setgcthreshold(L, 0);
    }
}

void CScriptHost::Close()
{
    if (bInitialised) {
        lua_close(L);
        L = nullptr;
        bInitialised = 0;
    }
}
