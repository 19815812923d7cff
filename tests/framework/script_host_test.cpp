/*
 * Runs small Lua scripts through a CScriptHost and checks what they leave behind: results,
 * globals, stack height and debug text. The fixture starts a fresh host per test, writes script
 * text into a scratch folder, has RunFile load it and then reads the script's globals back as
 * numbers. A counting C function and the counter of freed script objects are process-wide, so
 * SetUp resets them together with the captured debug output. The tests go from the libraries a
 * script can see, through failing files, precompiled chunks and the random generator, to garbage
 * collection and use after Close.
 */
#include "framework/script_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/scratch_folder.h"
#include "harness/script_garbage.h"
#include "platform/crt/crt_rand.h"
#include "platform/win32/debug_output.h"

namespace {

int g_nCalls = 0;
double g_fLastArg = 0;

// Follows the Lua C function contract: the argument is read from stack slot 1, the result is
// pushed, and the returned 1 tells Lua how many values were pushed. Twice(21) therefore yields 42.
int CountCalls(lua_State* L)
{
    ++g_nCalls;
    g_fLastArg = lua_tonumber(L, 1);
    lua_pushnumber(L, g_fLastArg * 2);
    return 1;
}

class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These globals outlive a fixture object, so counts from an earlier test would leak into
        // the next one.
        g_nCalls = 0;
        g_nScriptGarbageFreed = 0;
        DebugOutput_Clear();
        // A fatal failure in SetUp keeps the test body from running on a host that has no Lua
        // state.
        ASSERT_TRUE(host.Init());
    }

    // Binary mode keeps newlines and bytecode unchanged on Windows. The stream is a temporary that
    // closes at the end of its statement, so the text is on disk before the path is returned.
    std::string Write(const char* pszName, const std::string& strText)
    {
        std::string strPath = strDir + "/" + pszName;
        std::ofstream(strPath, std::ios::binary) << strText;
        return strPath;
    }
    // Maps nil to -1, so a test can tell an unset global from one holding 0. Scripts here must not
    // use -1 as a real value. The pop leaves the stack as it was found.
    double Global(const char* pszName)
    {
        lua_getglobal(host.L, pszName);
        double f = lua_isnil(host.L, -1) ? -1 : lua_tonumber(host.L, -1);
        lua_pop(host.L, 1);
        return f;
    }

    CScriptHost host;
    CScratchFolder scratch;
    // Initialised from scratch, so it has to stay declared after it.
    std::string strDir = scratch.path.string();
};

TEST_F(ScriptHostTest, InitLeavesTheLibrariesAndAnEmptyStack)
{
    EXPECT_EQ(lua_gettop(host.L), 0);
    for (const char* pszLib : {"string", "table", "math", "io", "os", "debug"}) {
        lua_getglobal(host.L, pszLib);
        EXPECT_TRUE(lua_istable(host.L, -1)) << pszLib;
        lua_pop(host.L, 1);
    }
    // Exactly the libraries the scripts were written against: no module system.
    lua_getglobal(host.L, "package");
    EXPECT_TRUE(lua_isnil(host.L, -1));
    lua_pop(host.L, 1);
    for (const char* pszFunction : {"dofile", "loadfile", "loadstring", "pcall"}) {
        lua_getglobal(host.L, pszFunction);
        EXPECT_TRUE(lua_isfunction(host.L, -1)) << pszFunction;
        lua_pop(host.L, 1);
    }
}

TEST_F(ScriptHostTest, ScriptCallsRegisteredFunction)
{
    host.Register("Twice", CountCalls);
    std::string strPath = Write("ok.lub", "#!shebang line is skipped\nresult = Twice(21)\n");
    EXPECT_EQ(host.RunFile(strPath.c_str()), 0);
    EXPECT_EQ(g_nCalls, 1);
    EXPECT_EQ(Global("result"), 42);
    EXPECT_EQ(lua_gettop(host.L), 0);
}

TEST_F(ScriptHostTest, ScriptAssignmentReplacesRegisteredFunction)
{
    // A registered function is an ordinary global, so a script may overwrite it; the number 7 read
    // back shows that the assignment won.
    host.Register("Twice", CountCalls);
    std::string strPath = Write("replace.lub", "Twice = 7\n");
    EXPECT_EQ(host.RunFile(strPath.c_str()), 0);
    EXPECT_EQ(Global("Twice"), 7);
}

// Every failure leaves a non-zero result, an empty stack and a line that names the file.
TEST_F(ScriptHostTest, FailuresReportAndKeepTheStackBalanced)
{
    struct Case {
        const char* pszName;
        const char* pszText;
        const char* pszExpected;
    };
    // A null text means that no file is written and the path is handed over as it is.
    const Case cases[] = {
        {"syntax.lub", "function broken(\n", "syntax.lub:"},
        {"runtime.lub", "before = 1\nerror('boom')\nafter = 1\n", "boom"},
        {"errobj.lub", "error({})\n", "not a string"},
        {"endless.lub", "while true do end\n", "runs too long"},
        {"missing.lub", nullptr, "cannot read"},
        {".", nullptr, "cannot read"}, // the folder itself
    };
    for (const Case& c : cases) {
        // Without clearing, a case could pass on the message of the case before it.
        DebugOutput_Clear();
        std::string strPath = c.pszText != nullptr ? Write(c.pszName, c.pszText) : strDir + "/" + c.pszName;
        EXPECT_NE(host.RunFile(strPath.c_str()), 0) << c.pszName;
        EXPECT_EQ(lua_gettop(host.L), 0) << c.pszName;
        EXPECT_NE(DebugOutput_GetText().find(c.pszExpected), std::string::npos) << DebugOutput_GetText();
    }
    // What ran before the error stays defined.
    EXPECT_EQ(Global("before"), 1);
    EXPECT_EQ(Global("after"), -1);
    // The watch on a running file ends with it.
    EXPECT_EQ(lua_gethook(host.L), nullptr);
}

TEST_F(ScriptHostTest, PrecompiledChunkIsRefused)
{
    // Compile a chunk with the host's own Lua and store it as a file.
    ASSERT_EQ(luaL_dostring(host.L, "bytecode = string.dump(function() compiled = 1 end)"), 0);
    lua_getglobal(host.L, "bytecode");
    // Bytecode contains zero bytes, so the length must come from Lua and not from strlen. The copy
    // is made before the pop because Lua guarantees the pointer only while the value is on the
    // stack.
    size_t nLength = 0;
    const char* pData = lua_tolstring(host.L, -1, &nLength);
    std::string strBytecode(pData, nLength);
    lua_pop(host.L, 1);

    // The second variant makes sure that skipping a leading # line does not let bytecode through
    // behind it. Had either chunk run, compiled would be 1 and not nil.
    for (const std::string& strText : {strBytecode, "#!prefix\n" + strBytecode}) {
        std::string strPath = Write("compiled.lub", strText);
        EXPECT_NE(host.RunFile(strPath.c_str()), 0);
        EXPECT_EQ(Global("compiled"), -1);
        EXPECT_EQ(lua_gettop(host.L), 0);
    }
    EXPECT_NE(DebugOutput_GetText().find("precompiled"), std::string::npos);

    // Nor through the loaders a script can call; source still loads through them.
    Write("compiled.lub", strBytecode);
    Write("source.lub", "return 7");
    lua_pushlstring(host.L, strBytecode.data(), strBytecode.size());
    lua_setglobal(host.L, "bytecode");
    // Each refused loader adds 1: loadstring, loadfile and load return nil, while dofile raises an
    // error that pcall catches, which makes 4. The load reader hands out the single piece and then
    // nil, which ends the chunk. Source text still works: 3 + 7 + 7 gives 17.
    std::string strScript = "local dir = '" + strDir + "/'\n" +
                            "local pieces = {bytecode}\n"
                            "refused = (loadstring(bytecode) == nil and 1 or 0)\n"
                            "  + (loadfile(dir .. 'compiled.lub') == nil and 1 or 0)\n"
                            "  + (pcall(dofile, dir .. 'compiled.lub') and 0 or 1)\n"
                            "  + (load(function() return table.remove(pieces) end) == nil and 1 or 0)\n"
                            "loaded = loadstring('return 3')() + loadfile(dir .. 'source.lub')() + "
                            "dofile(dir .. 'source.lub')\n";
    ASSERT_EQ(host.RunFile(Write("loaders.lub", strScript).c_str()), 0) << DebugOutput_GetText();
    EXPECT_EQ(Global("refused"), 4);
    EXPECT_EQ(Global("loaded"), 17);
    EXPECT_EQ(Global("compiled"), -1);
}

TEST_F(ScriptHostTest, MathRandomDrawsFromTheGameGenerator)
{
    crt_srand(1234);
    int anExpected[3];
    for (int& n : anExpected) {
        n = crt_rand();
    }
    std::string strPath = Write("rand.lub", "math.randomseed(1234)\n"
                                            "a = math.random()\n"
                                            "b = math.random(10)\n"
                                            "c = math.random(5, 8)\n"
                                            "top = 0\n"
                                            "for i = 1, 200 do top = math.max(top, math.random(5, 8)) end\n"
                                            "ok = pcall(math.random, 0)\n");
    ASSERT_EQ(host.RunFile(strPath.c_str()), 0);
    // The remainder keeps the fraction below 1 even when crt_rand returns CRT_RAND_MAX itself.
    // Hence floor(r * 10) + 1 stays within 1 to 10, and floor(r * 4) + 5 within 5 to 8.
    double r0 = (double)(anExpected[0] % CRT_RAND_MAX) / CRT_RAND_MAX;
    double r1 = (double)(anExpected[1] % CRT_RAND_MAX) / CRT_RAND_MAX;
    double r2 = (double)(anExpected[2] % CRT_RAND_MAX) / CRT_RAND_MAX;
    EXPECT_DOUBLE_EQ(Global("a"), r0);
    EXPECT_EQ(Global("b"), std::floor(r1 * 10) + 1);
    EXPECT_EQ(Global("c"), std::floor(r2 * 4) + 5);
    EXPECT_EQ(Global("top"), 8); // the upper bound is reached
    lua_getglobal(host.L, "ok");
    EXPECT_FALSE(lua_toboolean(host.L, -1)); // empty interval
    lua_pop(host.L, 1);

    // The script's draws moved the game's sequence on.
    crt_srand(1234);
    // Skips four values to learn the fifth. After reseeding, the script's four draws must leave
    // the generator at that same fifth value, so one math.random() call uses up exactly one
    // crt_rand().
    for (int i = 0; i < 4; ++i) {
        crt_rand();
    }
    int nNext = crt_rand();
    crt_srand(1234);
    ASSERT_EQ(luaL_dostring(host.L, "for i = 1, 4 do math.random() end"), 0);
    EXPECT_EQ(crt_rand(), nNext);
}

TEST_F(ScriptHostTest, CollectFreesUnreachableObjects)
{
    LeaveScriptGarbage(host.L);
    // Still 0 here, so the object counted below was freed by Collect and not by an earlier
    // automatic collection.
    EXPECT_EQ(g_nScriptGarbageFreed, 0);
    host.Collect();
    EXPECT_EQ(g_nScriptGarbageFreed, 1);
}

TEST_F(ScriptHostTest, CloseTwiceAndCallsAfterCloseAreHarmless)
{
    host.Close();
    EXPECT_EQ(host.bInitialised, 0);
    host.Close();
    host.Collect();
    host.Register("Twice", CountCalls);
    EXPECT_NE(host.RunFile("whatever.lub"), 0);
}

} // namespace
