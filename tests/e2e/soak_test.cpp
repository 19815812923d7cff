// Long play in one process: the autopilot plays whole games back to back, then random
// keys play on. No game may hang against its frame budget, and nothing may outlive its
// world: the memory in use after every game stays near the first game's. Its length comes
// from VANTOR_SOAK_GAMES and VANTOR_SOAK_RANDOM_MINUTES (game time); CI runs it short.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "flow/task_game_sequence.h"
#include "harness/autopilot.h"
#include "harness/game_harness.h"
#include "platform/dinput/dinput_keys.h"
#include "platform/win32/debug_output.h"

#ifdef __SANITIZE_ADDRESS__
// The sanitizer runtime's own count; GCC does not install its header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define SOAK_SANITIZER_HEAP 1
#endif

namespace {

// Far more than a game of the autopilot lasts; more is a hang.
const DWORD GAME_FRAME_BUDGET = 150000;
const DWORD SCREEN_FRAME_BUDGET = 2000;
const DWORD FRAMES_PER_MINUTE = 3600;
const size_t MEMORY_SLACK = 8u << 20;

int FromEnvironment(const char* pszName, int nDefault)
{
    const char* pszValue = getenv(pszName);
    return pszValue != nullptr && atoi(pszValue) > 0 ? atoi(pszValue) : nDefault;
}

// Memory the process holds: under the sanitizer its live heap (its quarantine would hide
// growth and fake it), otherwise the resident set.
size_t MemoryInUse()
{
#ifdef SOAK_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    long nPages = 0, nResident = 0;
    FILE* pFile = fopen("/proc/self/statm", "r");
    if (pFile != nullptr) {
        if (fscanf(pFile, "%ld %ld", &nPages, &nResident) != 2) {
            nResident = 0;
        }
        fclose(pFile);
    }
    return (size_t)nResident * 4096;
#endif
}

class CSoak {
public:
    CSoak() : harness(Options()), pilot(&harness.input) {}
    static GameHarnessOptions Options()
    {
        GameHarnessOptions options;
        options.bDeviceLog = false;
        return options;
    }

    bool IsRunning(const char* pszName) const
    {
        for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
            if (std::string(task->pszName) == pszName) {
                return true;
            }
        }
        return false;
    }
    CGameWorld* World() const
    {
        for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
            if (std::string(task->pszName) == "Task_GameSequence") {
                auto* pSequence = static_cast<Task_GameSequence*>(task.Get());
                return pSequence->nState == SEQ_STAGE ? pSequence->pWorld : nullptr;
            }
        }
        return nullptr;
    }
    // Frames (the autopilot steering in stages) until a named screen runs.
    bool RunUntilAny(const std::vector<const char*>& vecNames, DWORD nBudget, std::string* pstrFound)
    {
        for (DWORD i = 0; i < nBudget; ++i) {
            for (const char* pszName : vecNames) {
                if (IsRunning(pszName)) {
                    *pstrFound = pszName;
                    return true;
                }
            }
            pilot.Step(World());
            if (!harness.RunFrames(1)) {
                return false;
            }
        }
        return false;
    }
    bool Tap(int nDik)
    {
        harness.SetKey(nDik, true);
        const bool bOk = harness.RunFrames(1);
        harness.SetKey(nDik, false);
        return bOk && harness.RunFrames(1);
    }
    // From the title through one game and its end screens back to the title.
    bool PlayOneGame()
    {
        std::string strFound;
        pilot.ReleaseAll();
        if (!harness.RunFrames(10) || !Tap(DIK_Z) || !RunUntilAny({"Task_GameMain"}, SCREEN_FRAME_BUDGET, &strFound)) {
            return false;
        }
        if (!RunUntilAny({"Task_GameClear", "Task_GameOver"}, GAME_FRAME_BUDGET, &strFound)) {
            return false;
        }
        pilot.ReleaseAll();
        for (int i = 0; i < 4 && !IsRunning("Task_GameTitle"); ++i) {
            if (!harness.RunFrames(30) || !Tap(DIK_Z)) {
                return false;
            }
        }
        return RunUntilAny({"Task_GameTitle"}, SCREEN_FRAME_BUDGET, &strFound);
    }

    CGameHarness harness;
    CAutopilot pilot;
};

TEST(SoakTest, GamesBackToBackThenRandomKeysLeaveNothingBehind)
{
    const int nGames = FromEnvironment("VANTOR_SOAK_GAMES", 2);
    const DWORD nRandomFrames = (DWORD)FromEnvironment("VANTOR_SOAK_RANDOM_MINUTES", 2) * FRAMES_PER_MINUTE;
    CSoak soak;
    std::string strFound;
    ASSERT_TRUE(soak.harness.Start(""));
    ASSERT_TRUE(soak.RunUntilAny({"Task_GameTitle"}, SCREEN_FRAME_BUDGET, &strFound));

    std::vector<size_t> vecMemory;
    for (int nGame = 0; nGame < nGames; ++nGame) {
        const DWORD nStart = soak.harness.GetFramesRun();
        ASSERT_TRUE(soak.PlayOneGame()) << "game " << nGame << " did not come back to the title in its budget";
        // The diagnostics sink keeps every line; it is not the game's memory.
        DebugOutput_Clear();
        vecMemory.push_back(MemoryInUse());
        printf("game %d: %u frames, memory in use %zu KiB\n", nGame + 1,
               (unsigned)(soak.harness.GetFramesRun() - nStart), vecMemory.back() / 1024);
        EXPECT_LE(vecMemory.back(), vecMemory.front() + MEMORY_SLACK) << "after game " << nGame + 1;
    }

    // Random game keys, never Escape or F8; at the title only the start.
    const unsigned int nSeed = std::random_device()();
    printf("random keys: seed %u, %u frames\n", nSeed, (unsigned)nRandomFrames);
    std::mt19937 random(nSeed);
    const int GAME_KEYS[] = {DIK_Z, DIK_X, DIK_C, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT};
    for (DWORD nFrame = 0; nFrame < nRandomFrames; ++nFrame) {
        const bool bTitle = soak.IsRunning("Task_GameTitle");
        for (int nKey : GAME_KEYS) {
            if (bTitle) {
                soak.harness.SetKey(nKey, nKey == DIK_Z && nFrame % 20 == 0);
            } else if (random() % 8 == 0) {
                soak.harness.SetKey(nKey, random() % 2 == 0);
            }
        }
        ASSERT_TRUE(soak.harness.RunFrames(1)) << "the game ended at random frame " << nFrame;
        if (nFrame % FRAMES_PER_MINUTE == 0) {
            DebugOutput_Clear();
        }
    }
    soak.harness.CloseWindow();
    soak.harness.RunUntilQuit(100);
    EXPECT_FALSE(soak.harness.IsRunning());
    soak.harness.End();
    EXPECT_EQ(soak.harness.GetSaveBytes().size(), 8u);
    EXPECT_TRUE(soak.harness.GetMessageBoxes().empty());
}

} // namespace
