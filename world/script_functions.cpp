/*
 * Lets Lua scripts read and steer the world that SetScriptWorld last named. Boss and Option look
 * their object up again on every call, so no object pointer is kept between calls. When the object
 * is absent, setters do nothing and getters push nothing, which a script sees as nil. Each
 * function returns the number of values it pushed, x before y for positions.
 */
#include "world/script_functions.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/win32/debug_output.h"
#include "world/boss.h"
#include "world/boss_option.h"
#include "world/game_world.h"
#include "world/player.h"

// Borrowed, not counted: it has to be set to null or to another world before this one is
// destroyed, since the functions test only for null.
CGameWorld* g_pScriptWorld = nullptr;

void SetScriptWorld(CGameWorld* pWorld) { g_pScriptWorld = pWorld; }

namespace {

// Every function reads its arguments with the non-raising calls only: Lua unwinds with
// longjmp, which would skip the destructors of anything alive here.
std::string g_strDebugLine;

// Lua gives 0 for a missing or non-numeric argument, so a call with too few arguments acts on
// zeros.
double Number(lua_State* L, int nArg) { return lua_tonumber(L, nArg); }

int Int(lua_State* L, int nArg) { return TruncToInt32(Number(L, nArg)); }

// A negative number wraps to a huge DWORD, -1 to 4294967295, so one upper-bound test refuses both
// ends.
DWORD Index(lua_State* L, int nArg) { return (DWORD)Int(L, nArg); }

// Lua counts only nil and false as untrue, so a script that passes 0 switches the flag on.
BYTE Flag(lua_State* L, int nArg) { return lua_toboolean(L, nArg) ? 1 : 0; }

CGameEntityBoss* Boss() { return g_pScriptWorld != nullptr ? g_pScriptWorld->pBoss.Get() : nullptr; }

// Options count from 0, unlike the usual Lua table, and a missing index means the first. The cast
// relies on vecOptions holding nothing but options.
CGameEntityOption* Option(lua_State* L, int nArg)
{
    CGameEntityBoss* pBoss = Boss();
    if (pBoss == nullptr) {
        return nullptr;
    }
    DWORD i = Index(L, nArg);
    if (i >= pBoss->vecOptions.GetSize()) {
        return nullptr;
    }
    return static_cast<CGameEntityOption*>(pBoss->vecOptions.Get(i));
}

// A NaN speed would make the position NaN for good: the boss could never be hit and,
// holding the stage clock, would lock the stage. An infinite one only snaps.
bool ReadSpeed(lua_State* L, int nArg, const char* pszFunction, float* pfSpeed)
{
    double fValue = Number(L, nArg);
    // A finite double beyond the largest float, such as 1e39, has no defined conversion to float,
    // so it is refused along with NaN. Refusal leaves *pfSpeed as it was.
    if (std::isnan(fValue) || (std::isfinite(fValue) && std::fabs(fValue) > 3.402823466e38)) {
        char szLine[128];
        std::snprintf(szLine, sizeof(szLine), "%s: speed %g ignored\n", pszFunction, fValue);
        OutputDebugStringA(szLine);
        return false;
    }
    *pfSpeed = (float)fValue;
    return true;
}

int OutputDebugStringFunc(lua_State* L)
{
    int nTop = lua_gettop(L);
    for (int i = 1; i <= nTop; ++i) {
        // Numbers pass this test too. Other types print as type and address, and no space or
        // newline is put between arguments.
        if (lua_isstring(L, i)) {
            OutputDebugStringA(lua_tostring(L, i));
        } else {
            char szText[64];
            std::snprintf(szText, sizeof(szText), "%s:%p", lua_typename(L, lua_type(L, i)), lua_topointer(L, i));
            OutputDebugStringA(szText);
        }
    }
    return 0;
}

int SetDebugLineString(lua_State* L)
{
    if (lua_isstring(L, 1)) {
        // Copied, because Lua may free the string once it has left the stack.
        g_strDebugLine = lua_tostring(L, 1);
    }
    return 0;
}

int GetPlayerPosition(lua_State* L)
{
    if (g_pScriptWorld == nullptr || g_pScriptWorld->pPlayer.IsNull()) {
        return 0;
    }
    lua_pushnumber(L, (double)g_pScriptWorld->pPlayer->nX);
    lua_pushnumber(L, (double)g_pScriptWorld->pPlayer->nY);
    return 2;
}

int GetBossPosition(lua_State* L)
{
    CGameEntityBoss* pBoss = Boss();
    if (pBoss == nullptr) {
        return 0;
    }
    lua_pushnumber(L, pBoss->fX);
    lua_pushnumber(L, pBoss->fY);
    return 2;
}

int SetBossTargetPosition(lua_State* L)
{
    if (CGameEntityBoss* pBoss = Boss()) {
        pBoss->nTargetX = Int(L, 1);
        pBoss->nTargetY = Int(L, 2);
    }
    return 0;
}

int SetBossMoveSpeed(lua_State* L)
{
    if (CGameEntityBoss* pBoss = Boss()) {
        ReadSpeed(L, 1, "SetBossMoveSpeed", &pBoss->fMoveSpeed);
    }
    return 0;
}

int SetBossActiveFireInfoPackNo(lua_State* L)
{
    if (CGameEntityBoss* pBoss = Boss()) {
        DWORD n = Index(L, 1);
        // An unknown pack falls back to pack 0, whereas a bad option index is ignored.
        pBoss->SetActiveFireInfoPack(n < BOSS_FIRE_PACKS ? n : 0);
    }
    return 0;
}

int SetBossFireEnable(lua_State* L)
{
    if (CGameEntityBoss* pBoss = Boss()) {
        pBoss->SetFireEnable(Flag(L, 1));
    }
    return 0;
}

int GetBossLife(lua_State* L)
{
    CGameEntityBoss* pBoss = Boss();
    if (pBoss == nullptr) {
        return 0;
    }
    lua_pushnumber(L, (double)pBoss->nLife);
    return 1;
}

int SetBossFireDir(lua_State* L)
{
    if (CGameEntityBoss* pBoss = Boss()) {
        // The angle keeps its low 16 bits, so -16384 becomes 49152, the same direction in a 65536
        // turn.
        pBoss->SetFireDir(Index(L, 1), (WORD)Int(L, 2));
    }
    return 0;
}

int SetBossValue(lua_State* L)
{
    if (CGameEntityBoss* pBoss = Boss()) {
        // What the number means is up to the boss: the named ones take it as a form index.
        pBoss->SetValue(Index(L, 1));
    }
    return 0;
}

int GetOptionPosition(lua_State* L)
{
    CGameEntityOption* pOption = Option(L, 1);
    if (pOption == nullptr) {
        return 0;
    }
    lua_pushnumber(L, pOption->fX);
    lua_pushnumber(L, pOption->fY);
    return 2;
}

int SetOptionTargetPosition(lua_State* L)
{
    if (CGameEntityOption* pOption = Option(L, 1)) {
        pOption->SetTargetPos(Int(L, 2), Int(L, 3));
    }
    return 0;
}

int SetOptionMoveSpeed(lua_State* L)
{
    CGameEntityOption* pOption = Option(L, 1);
    float fSpeed = 0.0f;
    if (pOption != nullptr && ReadSpeed(L, 2, "SetOptionMoveSpeed", &fSpeed)) {
        pOption->SetMoveSpeed(fSpeed);
    }
    return 0;
}

int SetOptionFireEnable(lua_State* L)
{
    if (CGameEntityOption* pOption = Option(L, 1)) {
        pOption->SetFireEnable(Flag(L, 2));
    }
    return 0;
}

int GetOptionLife(lua_State* L)
{
    CGameEntityOption* pOption = Option(L, 1);
    if (pOption == nullptr) {
        return 0;
    }
    lua_pushnumber(L, (double)pOption->nLife);
    return 1;
}

int SetOptionValue(lua_State* L)
{
    if (CGameEntityOption* pOption = Option(L, 1)) {
        pOption->SetValue(Index(L, 2));
    }
    return 0;
}

} // namespace

// The size is fixed in the header too: a row too few would leave null pointers at the end.
const ScriptFunction SCRIPT_FUNCTIONS[17] = {
    {"OutputDebugString", OutputDebugStringFunc},
    {"SetDebugLineString", SetDebugLineString},
    {"GetPlayerPosition", GetPlayerPosition},
    {"GetBossPosition", GetBossPosition},
    {"SetBossTargetPosition", SetBossTargetPosition},
    {"SetBossMoveSpeed", SetBossMoveSpeed},
    {"SetBossActiveFireInfoPackNo", SetBossActiveFireInfoPackNo},
    {"SetBossFireEnable", SetBossFireEnable},
    {"GetBossLife", GetBossLife},
    {"SetBossFireDir", SetBossFireDir},
    {"SetBossValue", SetBossValue},
    {"GetOptionPosition", GetOptionPosition},
    {"SetOptionTargetPosition", SetOptionTargetPosition},
    {"SetOptionMoveSpeed", SetOptionMoveSpeed},
    {"SetOptionFireEnable", SetOptionFireEnable},
    {"GetOptionLife", GetOptionLife},
    {"SetOptionValue", SetOptionValue},
};

// The pointer holds only until the next SetDebugLineString stores a line.
const char* GetScriptDebugLine() { return g_strDebugLine.c_str(); }
