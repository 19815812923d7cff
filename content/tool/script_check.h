// Boss scripts (scripts/script_boss*.lua) to data/script_boss*.lub, which hold the source
// text itself: the game's loader refuses precompiled chunks. Each script must load with
// Lua 5.1's loader, keep to what Lua 5.0 and 5.1 share, define its prefix's Initialize and
// Tick, keep its state in globals named after the prefix, and run a long fight against
// stand-in game functions without an error.
#pragma once

#include <string>
#include <vector>

namespace content {

struct BossScriptFile {
    const char* pszBase;   // "script_bosspirrow"
    const char* pszPrefix; // "BossPirrow"
};
// The eight, in the game's load order.
const std::vector<BossScriptFile>& BossScriptFiles();

// Problems of the 5.0/5.1 subset, one line each ("name:line: ..."); empty when clean.
std::vector<std::string> LintBossScript(const std::string& strName, const std::string& strText);

// Loads and runs the script in a fresh state with stand-ins for the game's functions, then
// calls Initialize once and Tick for a whole fight. Empty when it passes.
std::string RunBossScript(const std::string& strName, const std::string& strText, const std::string& strPrefix);

bool BuildScripts(const std::string& strScriptDir, const std::string& strDataDir);

} // namespace content
