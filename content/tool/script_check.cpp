#include "content/tool/script_check.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <set>

#include "content/tool/file_util.h"
#include "content/tool/source_text.h"

namespace content {

namespace {

// RunBossScript first binds each of these to NoResult, then rebinds the ones the simulation has to
// answer or act on. A script calling a game function absent from this list meets a nil global and
// fails.
const char* const GAME_FUNCTIONS[] = {
    "OutputDebugString",
    "SetDebugLineString",
    "GetPlayerPosition",
    "GetBossPosition",
    "SetBossTargetPosition",
    "SetBossMoveSpeed",
    "SetBossActiveFireInfoPackNo",
    "SetBossFireEnable",
    "GetBossLife",
    "SetBossFireDir",
    "SetBossValue",
    "GetOptionPosition",
    "SetOptionTargetPosition",
    "SetOptionMoveSpeed",
    "SetOptionFireEnable",
    "GetOptionLife",
    "SetOptionValue",
};

// Names of Lua 5.1 that Lua 5.0 lacks or that a boss has no business with.
const char* const REFUSED_NAMES[] = {
    "math.fmod", "string.gmatch", "math.mod", "io",     "os",     "require", "dofile",  "loadfile",       "loadstring",
    "load",      "debug",         "package",  "module", "select", "setfenv", "getfenv", "collectgarbage",
};

// The code with strings and comments blanked out (their line breaks kept), so the lint
// looks only at what runs.
std::string CodeOnly(const std::string& s)
{
    // Characters are overwritten rather than removed, so offsets and line breaks match those in s
    // and the lint can count lines correctly.
    std::string out = s;
    size_t i = 0;
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k) {
            if (out[k] != '\n') {
                out[k] = ' ';
            }
        }
    };
    auto longBracket = [&](size_t at) -> size_t {
        // "[[" or "[==[": the index after the closing bracket, or npos if not one.
        if (at >= s.size() || s[at] != '[') {
            return std::string::npos;
        }
        size_t k = at + 1;
        while (k < s.size() && s[k] == '=') {
            ++k;
        }
        if (k >= s.size() || s[k] != '[') {
            return std::string::npos;
        }
        // The closing bracket needs as many equals signs as the opening one: for "[==[" at 0, k
        // stops at 3, k - at - 1 is 2 and the search is for "]==]". Without a match the rest of
        // the text counts as inside.
        const std::string strClose = "]" + std::string(k - at - 1, '=') + "]";
        const size_t nEnd = s.find(strClose, k + 1);
        return nEnd == std::string::npos ? s.size() : nEnd + strClose.size();
    };
    while (i < s.size()) {
        if (s.compare(i, 2, "--") == 0) {
            size_t nEnd = longBracket(i + 2);
            if (nEnd == std::string::npos) {
                nEnd = s.find('\n', i);
                nEnd = nEnd == std::string::npos ? s.size() : nEnd;
            }
            blank(i, nEnd);
            i = nEnd;
        } else if (s[i] == '"' || s[i] == '\'') {
            size_t k = i + 1;
            while (k < s.size() && s[k] != s[i] && s[k] != '\n') {
                // A backslash takes the next character with it, so an escaped quote doesn't end
                // the string. An unclosed string stops at its line break, which blank leaves in
                // place.
                k += (s[k] == '\\') ? 2 : 1;
            }
            blank(i, k + 1);
            i = k + 1;
        } else if (longBracket(i) != std::string::npos) {
            const size_t nEnd = longBracket(i);
            blank(i, nEnd);
            i = nEnd;
        } else {
            ++i;
        }
    }
    return out;
}

bool IsNameChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

// Stand-ins for the game: a boss that goes where it is told and loses life steadily, the
// player below it, options that go where they are told.
struct FightState {
    // fSpeed is the distance per simulated frame and stays at 3, since SetBossMoveSpeed is bound
    // to NoResult. strError holds a bad position until RunBossScript looks at it between script
    // calls.
    double fBossX = 240, fBossY = 84, fTargetX = 240, fTargetY = 84, fSpeed = 3.0;
    double fLife = 2000, fStartLife = 2000;
    double afOptionX[4] = {240, 240, 240, 240}, afOptionY[4] = {0, 0, 0, 0};
    int nOptions = 4;
    std::string strError;
};

FightState* StateOf(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, "vantor_fight");
    FightState* p = (FightState*)lua_touserdata(L, -1);
    lua_pop(L, 1);
    return p;
}

int NoResult(lua_State*) { return 0; }

int GetPlayerPosition(lua_State* L)
{
    lua_pushnumber(L, 240);
    lua_pushnumber(L, 400);
    return 2;
}

int GetBossPosition(lua_State* L)
{
    FightState* p = StateOf(L);
    lua_pushnumber(L, p->fBossX);
    lua_pushnumber(L, p->fBossY);
    return 2;
}

int GetBossLife(lua_State* L)
{
    lua_pushnumber(L, std::floor(StateOf(L)->fLife));
    return 1;
}

int SetBossTargetPosition(lua_State* L)
{
    FightState* p = StateOf(L);
    p->fTargetX = std::trunc(luaL_optnumber(L, 1, 0));
    p->fTargetY = std::trunc(luaL_optnumber(L, 2, 0));
    if (p->fTargetX < 120 || p->fTargetX > 360 || p->fTargetY < 40 || p->fTargetY > 200) {
        char sz[128];
        std::snprintf(sz, sizeof(sz), "boss target (%g, %g) outside x 120-360, y 40-200", p->fTargetX, p->fTargetY);
        p->strError = sz;
    }
    return 0;
}

// Turns the first argument into an array index, dropping any fraction, or gives -1 when it is out
// of range. Callers answer -1 with no results, which the script sees as nil.
int OptionIndex(lua_State* L, FightState* p)
{
    const double f = luaL_optnumber(L, 1, 0);
    return (f >= 0 && f < p->nOptions) ? (int)f : -1;
}

int GetOptionPosition(lua_State* L)
{
    FightState* p = StateOf(L);
    const int i = OptionIndex(L, p);
    if (i < 0) {
        return 0;
    }
    lua_pushnumber(L, p->afOptionX[i]);
    lua_pushnumber(L, p->afOptionY[i]);
    return 2;
}

// Options jump to the target at once instead of travelling like the boss. A position outside 0 to
// 480 is still stored, but the recorded error ends the simulation after the current script call.
int SetOptionTargetPosition(lua_State* L)
{
    FightState* p = StateOf(L);
    const int i = OptionIndex(L, p);
    if (i < 0) {
        return 0;
    }
    const double x = luaL_optnumber(L, 2, 0), y = luaL_optnumber(L, 3, 0);
    if (x < 0 || x > 480 || y < 0 || y > 480) {
        char sz[128];
        std::snprintf(sz, sizeof(sz), "option target (%g, %g) outside the field", x, y);
        p->strError = sz;
    }
    p->afOptionX[i] = x;
    p->afOptionY[i] = y;
    return 0;
}

int GetOptionLife(lua_State* L)
{
    FightState* p = StateOf(L);
    if (OptionIndex(L, p) < 0) {
        return 0;
    }
    lua_pushnumber(L, 9999);
    return 1;
}

void OpenLibrary(lua_State* L, lua_CFunction fn, const char* pszName)
{
    lua_pushcfunction(L, fn);
    lua_pushstring(L, pszName);
    lua_call(L, 1, 0);
}

// The text is copied before the pop, after which Lua may collect the string. An error value that
// is neither string nor number, such as a table, gives a null pointer and becomes "error".
std::string LuaError(lua_State* L)
{
    const char* psz = lua_tostring(L, -1);
    std::string s = psz ? psz : "error";
    lua_pop(L, 1);
    return s;
}

// Leaves the stack as it found it on each path: a non-function is popped, a successful call keeps
// no results, and LuaError removes the message of a failed one. With thousands of calls per fight,
// leftovers would pile up.
bool CallGlobal(lua_State* L, const std::string& strName, std::string& strError)
{
    lua_getglobal(L, strName.c_str());
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        strError = strName + " is not defined";
        return false;
    }
    if (lua_pcall(L, 0, 0, 0) != 0) {
        strError = LuaError(L);
        return false;
    }
    return true;
}

} // namespace

const std::vector<BossScriptFile>& BossScriptFiles()
{
    static const std::vector<BossScriptFile> FILES = {
        {"script_bosspirrow", "BossPirrow"},
        {"script_bosssmallpirrow", "BossSmallPirrow"},
        {"script_bosssmallbreska", "BossSmallBreska"},
        {"script_bossbreska", "BossBreska"},
        {"script_bosssmallcorvelle", "BossSmallCorvelle"},
        {"script_bosscorvelle", "BossCorvelle"},
        {"script_bossellowin", "BossEllowin"},
        {"script_bossdawsel", "BossDawsel"},
    };
    return FILES;
}

std::vector<std::string> LintBossScript(const std::string& strName, const std::string& strText)
{
    std::vector<std::string> vecProblems;
    const std::string code = CodeOnly(strText);
    int nLine = 1;
    auto problem = [&](const std::string& s) {
        vecProblems.push_back(strName + ":" + std::to_string(nLine) + ": " + s);
    };
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\n') {
            ++nLine;
            continue;
        }
        if (c == '%') {
            problem("'%' is not in Lua 5.0: take the modulo through math.floor");
        } else if (c == '#') {
            problem("'#' is not in Lua 5.0: keep counts in variables");
        } else if (code.compare(i, 3, "...") == 0) {
            problem("'...' works differently in Lua 5.0 and 5.1");
            i += 2;
        } else if ((IsNameChar(c) && (i == 0 || (!IsNameChar(code[i - 1]) && code[i - 1] != '.')))) {
            size_t k = i;
            // Dotted names are read as one word, so a field such as self.load isn't mistaken for
            // the global load. A dot counts only with a name character after it, which keeps the
            // '..' operator out of the word.
            while (k < code.size() &&
                   (IsNameChar(code[k]) || (code[k] == '.' && k + 1 < code.size() && IsNameChar(code[k + 1])))) {
                ++k;
            }
            const std::string strWord = code.substr(i, k - i);
            for (const char* pszRefused : REFUSED_NAMES) {
                const std::string r = pszRefused;
                // Matches the refused name or a member of it: "io" catches io.open through the
                // prefix "io.", while "math.mod" leaves math.modf alone.
                if (strWord == r || strWord.compare(0, r.size() + 1, r + ".") == 0) {
                    problem("\"" + r + "\" is not for boss scripts (Lua 5.0/5.1 subset, no io or os)");
                }
            }
            i = k - 1;
        }
    }
    return vecProblems;
}

// Only the base, string, table and math libraries are opened, so io and os don't exist here at
// all. Lua holds a bare pointer to the local state, so no script code may run after this call
// returns.
std::string RunBossScript(const std::string& strName, const std::string& strText, const std::string& strPrefix)
{
    lua_State* L = luaL_newstate();
    OpenLibrary(L, luaopen_base, "");
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    FightState state;
    lua_pushlightuserdata(L, &state);
    lua_setfield(L, LUA_REGISTRYINDEX, "vantor_fight");
    std::set<std::string> setBefore;
    for (const char* psz : GAME_FUNCTIONS) {
        lua_pushcfunction(L, NoResult);
        lua_setglobal(L, psz);
    }
    const std::pair<const char*, lua_CFunction> REAL[] = {
        {"GetPlayerPosition", GetPlayerPosition},
        {"GetBossPosition", GetBossPosition},
        {"GetBossLife", GetBossLife},
        {"SetBossTargetPosition", SetBossTargetPosition},
        {"GetOptionPosition", GetOptionPosition},
        {"SetOptionTargetPosition", SetOptionTargetPosition},
        {"GetOptionLife", GetOptionLife},
    };
    for (const auto& [psz, fn] : REAL) {
        lua_pushcfunction(L, fn);
        lua_setglobal(L, psz);
    }
    // Notes the names present before the script loads, so that the check at the end judges just
    // what it added. lua_next needs the key left on the stack and unchanged; lua_tostring would
    // convert a numeric key in place, hence the type test first.
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING) {
            setBefore.insert(lua_tostring(L, -1));
        }
    }
    std::string strError;
    if (luaL_loadbuffer(L, strText.data(), strText.size(), strName.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        strError = LuaError(L);
    }
    // Two whole fights in a row: a rematch meets the same globals.
    for (int nFight = 0; nFight < 2 && strError.empty(); ++nFight) {
        // Only the life is reset. The boss, its target and the options stay where the first fight
        // left them, as do the script's globals.
        state.fLife = state.fStartLife;
        if (!CallGlobal(L, strPrefix + "_Initialize", strError)) {
            break;
        }
        // Each frame takes 2000 / 5000 = 0.4 life, so life reaches 0 around frame 5000 and the
        // script also runs about 1000 frames against a boss with none left.
        for (int nFrame = 0; nFrame < 6000 && strError.empty() && state.strError.empty(); ++nFrame) {
            if (!CallGlobal(L, strPrefix + "_Tick", strError)) {
                break;
            }
            const double dx = state.fTargetX - state.fBossX, dy = state.fTargetY - state.fBossY;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 0) {
                // Moves along the line to the target: with dx = 30 and dy = 40, d is 50 and the
                // step is (1.8, 2.4). The min stops the boss on the target instead of past it, and
                // the test for d > 0 avoids dividing by zero.
                const double s = std::min(d, state.fSpeed);
                state.fBossX += dx / d * s;
                state.fBossY += dy / d * s;
            }
            state.fLife = std::max(0.0, state.fLife - state.fStartLife / 5000);
        }
        if (strError.empty()) {
            strError = state.strError;
        }
    }
    if (strError.empty()) {
        lua_pushnil(L);
        while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
            lua_pop(L, 1);
            if (lua_type(L, -1) == LUA_TSTRING) {
                const std::string strGlobal = lua_tostring(L, -1);
                // For the prefix BossPirrow, a global BossPirrow_nPhase passes and nPhase doesn't.
                // With several strays, the last one visited is the one reported.
                if (!setBefore.count(strGlobal) && strGlobal.compare(0, strPrefix.size(), strPrefix) != 0) {
                    strError = "the global \"" + strGlobal + "\" is not named after the prefix " + strPrefix;
                }
            }
        }
    }
    lua_close(L);
    return strError.empty() ? "" : strName + ": " + strError;
}

bool BuildScripts(const std::string& strScriptDir, const std::string& strDataDir)
{
    bool bOk = true;
    for (const BossScriptFile& file : BossScriptFiles()) {
        const std::string strSource = strScriptDir + "/" + file.pszBase + ".lua";
        std::string strText;
        if (!ReadTextFile(strSource, strText)) {
            std::fprintf(stderr, "content: %s: cannot be read\n", strSource.c_str());
            bOk = false;
            continue;
        }
        std::vector<std::string> vecProblems = LintBossScript(strSource, strText);
        const std::string strRun = vecProblems.empty() ? RunBossScript(strSource, strText, file.pszPrefix) : "";
        if (!strRun.empty()) {
            vecProblems.push_back(strRun);
        }
        for (const std::string& s : vecProblems) {
            std::fprintf(stderr, "content: %s\n", s.c_str());
        }
        if (!vecProblems.empty()) {
            bOk = false;
            continue;
        }
        // The write stands before bOk so that an earlier failure doesn't short-circuit it: a
        // script that passes is written even when others fail.
        bOk = WriteFileText(strDataDir + "/" + file.pszBase + ".lub", strText) && bOk;
    }
    return bOk;
}

} // namespace content
