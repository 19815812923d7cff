/*
 * Checks the boss script checker from both sides: the real scripts must pass it, and small inline
 * sources with a known flaw must be refused with a message naming that flaw. LintBossScript reads
 * the text alone and returns a list of problems, while RunBossScript executes it and returns one
 * error string, empty on success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tool/script_check.h"
#include "content/tool/source_text.h"

namespace {

const std::string CONTENT = VANTOR_CONTENT_DIR;

TEST(BossScriptTest, OurEightScriptsKeepToTheSubsetAndRunAWholeFightTwice)
{
    // Pins the count, since the loop below would pass without checking anything if the list were
    // empty.
    ASSERT_EQ(content::BossScriptFiles().size(), 8u);
    for (const content::BossScriptFile& file : content::BossScriptFiles()) {
        std::string strText;
        const std::string strPath = CONTENT + "/scripts/" + file.pszBase + ".lua";
        ASSERT_TRUE(content::ReadTextFile(strPath, strText)) << strPath;
        // Comparing with an empty list, not just testing empty(), makes a failure print the
        // problems.
        EXPECT_EQ(content::LintBossScript(file.pszBase, strText), std::vector<std::string>());
        EXPECT_EQ(content::RunBossScript(file.pszBase, strText, file.pszPrefix), "");
    }
}

struct LintCase {
    const char* pszSource;
    // Otherwise a fragment that the single reported message must contain.
    const char* pszProblem; // empty: clean
};

const LintCase LINT_CASES[] = {
    {"x = 5 % 2\n", "'%'"},
    {"n = #t\n", "'#'"},
    {"function f(...) end\n", "'...'"},
    {"y = math.fmod(5, 2)\n", "math.fmod"},
    {"for w in string.gmatch(s, 'x') do end\n", "string.gmatch"},
    {"io.write('x')\n", "\"io\""},
    {"t = os.time()\n", "\"os\""},
    {"f = loadstring('return 1')\n", "loadstring"},
    // What only looks like them: text and comments, names that merely start alike.
    {"s = 'a % b # c ...' -- 100 % sure, #1\n", ""},
    {"--[[ io.write(x) % ]] x = 1\n", ""},
    {"s = [[ os.exit() ]]\nx = s .. 'y'\n", ""},
    {"iox = 1\nmy.os = 2\n", ""},
};

TEST(BossScriptTest, LintRefusesWhatLua50LacksAndWhatBossesMustNotTouch)
{
    for (const LintCase& c : LINT_CASES) {
        const std::vector<std::string> vecProblems = content::LintBossScript("s.lua", c.pszSource);
        if (*c.pszProblem == '\0') {
            // The message is built only when the check fails, so vecProblems[0] exists whenever it
            // is read.
            EXPECT_TRUE(vecProblems.empty()) << c.pszSource << vecProblems[0];
        } else {
            // Must be an ASSERT, as the lines below index the first entry. It also demands that
            // one flaw is reported once.
            ASSERT_EQ(vecProblems.size(), 1u) << c.pszSource;
            EXPECT_NE(vecProblems[0].find(c.pszProblem), std::string::npos) << vecProblems[0];
            // Every refused source has its flaw on its first line; "s.lua:1:" is 8 characters
            // long.
            EXPECT_EQ(vecProblems[0].compare(0, 8, "s.lua:1:"), 0) << vecProblems[0];
        }
    }
}

TEST(BossScriptTest, RunRefusesMissingFunctionsStrayGlobalsAndTargetsOffTheField)
{
    // The passing baseline: both functions exist and the global P_n carries the prefix "P".
    const char* BODY_OK = "function P_Initialize() P_n = 0 end\nfunction P_Tick() P_n = P_n + 1 end\n";
    EXPECT_EQ(content::RunBossScript("s.lua", BODY_OK, "P"), "");
    EXPECT_NE(content::RunBossScript("s.lua", "function P_Initialize() end\n", "P").find("P_Tick is not defined"),
              std::string::npos);
    // An assignment without "local" makes a global in Lua, here only once P_Tick runs.
    EXPECT_NE(content::RunBossScript("s.lua", "function P_Initialize() end\nfunction P_Tick() count = 1 end\n", "P")
                  .find("\"count\" is not named after the prefix"),
              std::string::npos);
    // The x of 400 lies beyond the limit of 360.
    EXPECT_NE(content::RunBossScript(
                  "s.lua", "function P_Initialize() end\nfunction P_Tick() SetBossTargetPosition(400, 84) end\n", "P")
                  .find("outside x 120-360"),
              std::string::npos);
    EXPECT_NE(content::RunBossScript("s.lua",
                                     "function P_Initialize() end\n"
                                     "function P_Tick() SetOptionTargetPosition(0, 240, -10) end\n",
                                     "P")
                  .find("outside the field"),
              std::string::npos);
    // A runtime error on a late frame, as a phase change would meet it.
    EXPECT_NE(content::RunBossScript("s.lua",
                                     "function P_Initialize() P_n = 0 end\n"
                                     "function P_Tick() P_n = P_n + 1 if P_n > 3000 then P_nil.x = 1 end end\n",
                                     "P"),
              "");
}

} // namespace
