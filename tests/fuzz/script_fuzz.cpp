// Boss script source in a host without io and os: the chunk runs under the instruction
// cap, a Tick it defines is called by name, and the stack is as it was after each call.
#include "framework/script_host.h"
#include "fuzz_support.h"

namespace {

const int TICK_INSTRUCTION_LIMIT = 100000;

CScriptHost* NewFuzzHost()
{
    CScriptHost* pHost = new CScriptHost();
    FUZZ_CHECK(pHost->Init());
    // No input may reach files or start commands.
    lua_pushnil(pHost->L);
    lua_setglobal(pHost->L, "io");
    lua_pushnil(pHost->L);
    lua_setglobal(pHost->L, "os");
    return pHost;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    const char* pszPath = WriteFuzzFile(pData, nSize, ".lub");
    CScriptHost* pHost = NewFuzzHost();
    lua_State* L = pHost->L;
    const int nTop = lua_gettop(L);
    const int nResult = pHost->RunFile(pszPath);
    FUZZ_CHECK(lua_gettop(L) == nTop);
    if (nSize > 0 && pData[0] == 0x1B) {
        FUZZ_CHECK(nResult != 0);
    }
    std::string strError;
    pHost->CallGlobal("Tick", TICK_INSTRUCTION_LIMIT, &strError);
    FUZZ_CHECK(lua_gettop(L) == nTop);
    pHost->Collect();
    delete pHost;
    FuzzInputDone();
    return 0;
}
