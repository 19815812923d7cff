// The launcher's settings writer killed at random moments: every key it writes is replaced
// on its own, atomically, so the file is always whole, keeps every line Save does not
// touch, and holds each key's old or new value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "harness/scratch_folder.h"
#include "launcher/launcher_settings.h"
#include "launcher/settings_values.h"
#include "platform/process_helper.h"
#include "platform/win32/profile.h"

namespace {

// Starts a child that saves two settings in turn, kills it after a random delay and checks the
// file it left, again and again. SettingsOf builds the two states so that they differ in every
// value, and LauncherSettingsValues turns each into eight numbers. KEYS has the same order as
// those numbers, so index k means one key in all three. The file is not reset between rounds: each
// child starts from what the last kill left, which may be a mix of both states.
const char* const KEYS[8] = {"Screen",
                             "Controler",
                             "KeyboardTrigger0",
                             "KeyboardTrigger1",
                             "KeyboardTrigger2",
                             "GameControlerTrigger0",
                             "GameControlerTrigger1",
                             "GameControlerTrigger2"};

// The path must end in "/VantorBoot" for the settings to keep strFolder as their folder. The
// triggers count up from the given value: nKey 44 gives 44, 45, 46.
CLauncherSettings SettingsOf(const std::string& strFolder, UINT nScreen, UINT nControler, UINT nKey, UINT nButton)
{
    CLauncherSettings settings((strFolder + "/VantorBoot").c_str());
    settings.nScreen = nScreen;
    settings.nControler = nControler;
    for (UINT i = 0; i < 3; ++i) {
        settings.anKeyboardTrigger[i] = nKey + i;
        settings.anGameControlerTrigger[i] = nButton + i;
    }
    return settings;
}

TEST(LauncherSettingsDurabilityTest, SaveKilledAtRandomMomentsLeavesEachKeyOldOrNew)
{
    const char* pszKills = getenv("VANTOR_SETTINGS_KILLS");
    // Unset, not a number, zero or negative: 1000 kills.
    const int nKills = pszKills != nullptr && atoi(pszKills) > 0 ? atoi(pszKills) : 1000;
    const unsigned int nSeed = std::random_device()();
    printf("settings kills: random seed %u\n", nSeed);
    std::mt19937 random(nSeed);

    CScratchFolder folder("vantor-settings-kill-");
    // Screen=9 under [Other] shares its key with a value Save writes, so it is lost if a write
    // strays out of [Config].
    const std::vector<std::string> vecKept = {"; written by hand", "[Config]", "Volume=7", "[Other]", "Screen=9"};
    const CLauncherSettings before = SettingsOf(folder.path.string(), 1, 0, 44, 0);
    const CLauncherSettings after = SettingsOf(folder.path.string(), 3, 1, 30, 3);
    {
        std::ofstream file(folder.path / "VantorMain.ini", std::ios::binary);
        file << vecKept[0] << "\n"
             << vecKept[1] << "\n"
             << vecKept[2] << "\n"
             << vecKept[3] << "\n"
             << vecKept[4] << "\n";
    }
    // Puts all eight keys in the file before the first kill, so later saves only replace lines and
    // the line count stays at 5 + 8 = 13.
    ASSERT_TRUE(before.Save());
    const std::string strPath = before.GetSettingsPath();
    const std::vector<UINT> vecBefore = LauncherSettingsValues(before);
    const std::vector<UINT> vecAfter = LauncherSettingsValues(after);

    for (int i = 0; i < nKills; ++i) {
        const pid_t nPid = StartInChild([&] {
            for (int n = 0;; ++n) {
                (n % 2 == 0 ? after : before).Save();
            }
            return 0;
        });
        ASSERT_GT(nPid, 0);
        // A delay near zero can kill the child before its first save ends.
        SleepMicroseconds(std::uniform_int_distribution<long>(0, 8000)(random));
        kill(nPid, SIGKILL);
        // The child must be gone before the file is read, or it could still replace it.
        WaitForChild(nPid);

        std::ifstream file(strPath, std::ios::binary);
        const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(strText.empty()) << "after kill " << i;
        ASSERT_EQ(strText.back(), '\n') << "after kill " << i << ":\n" << strText;
        std::vector<std::string> vecLines;
        std::istringstream lines(strText);
        for (std::string strLine; std::getline(lines, strLine);) {
            vecLines.push_back(strLine);
        }
        for (const std::string& strKept : vecKept) {
            ASSERT_NE(std::find(vecLines.begin(), vecLines.end(), strKept), vecLines.end())
                << strKept << " lost after kill " << i << ":\n"
                << strText;
        }
        // Catches a key written twice or a stray fragment, which the search for kept lines would
        // miss.
        ASSERT_EQ(vecLines.size(), vecKept.size() + 8) << "after kill " << i << ":\n" << strText;
        for (int k = 0; k < 8; ++k) {
            // Each key is judged alone: Screen=3 beside Controler=0 passes, Screen=2 fails. A
            // missing key gives -1, which as a UINT matches neither state.
            const UINT nValue = GetPrivateProfileIntA("Config", KEYS[k], -1, strPath.c_str());
            ASSERT_TRUE(nValue == vecBefore[k] || nValue == vecAfter[k])
                << KEYS[k] << "=" << nValue << " after kill " << i << ":\n"
                << strText;
        }
    }
}

} // namespace
