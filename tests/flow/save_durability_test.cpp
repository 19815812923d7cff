// Nothing saved is lost: the save file survives a kill at any instant, of the writer alone
// and of the built program at its exit, and a corrupt file is never touched by reading.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "flow/save_data.h"
#include "harness/scratch_folder.h"
#include "platform/process_helper.h"

namespace fs = std::filesystem;

namespace {

// CI's counts; a longer run sets them from the environment.
int CountFromEnvironment(const char* pszName, int nDefault)
{
    const char* pszValue = getenv(pszName);
    return pszValue != nullptr && atoi(pszValue) > 0 ? atoi(pszValue) : nDefault;
}

std::mt19937 SeededRandom(const char* pszWhat)
{
    const unsigned int nSeed = std::random_device()();
    printf("%s: random seed %u\n", pszWhat, nSeed);
    return std::mt19937(nSeed);
}

std::string SaveBytes(DWORD nVersion, DWORD nScore)
{
    std::string strBytes;
    for (DWORD n : {nVersion, nScore}) {
        for (int i = 0; i < 4; ++i) {
            strBytes.push_back((char)(n >> (8 * i)));
        }
    }
    return strBytes;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A writer killed at random moments: after every kill the file is absent (before the first
// write only) or a whole record holding a value the writer reached, and the next writer,
// which starts from what the file holds, goes on past it.
TEST(SaveDurabilityTest, WriterKilledAtRandomMomentsLeavesAWholeRecord)
{
    const int nKills = CountFromEnvironment("VANTOR_SAVE_KILLS", 1000);
    std::mt19937 random = SeededRandom("writer kills");
    CScratchFolder folder("vantor-save-kill-");
    const std::string strPath = (folder.path / SAVE_FILE_NAME).string();
    DWORD nLast = 0;
    bool bWritten = false;
    int nGrown = 0;
    for (int i = 0; i < nKills; ++i) {
        const pid_t nPid = StartInChild([&] {
            for (DWORD n = SaveData(strPath.c_str()).nHighScore + 1;; ++n) {
                SaveData(n).Write(strPath.c_str());
            }
            return 0;
        });
        ASSERT_GT(nPid, 0);
        // Each write waits for the disk, so a few milliseconds hold a few writes.
        SleepMicroseconds(std::uniform_int_distribution<long>(0, 8000)(random));
        kill(nPid, SIGKILL);
        WaitForChild(nPid);
        if (!fs::exists(strPath)) {
            ASSERT_FALSE(bWritten) << "the file vanished after kill " << i;
            continue;
        }
        const std::string strBytes = ReadAll(strPath);
        ASSERT_EQ(strBytes.size(), 8u) << "after kill " << i;
        const SaveData save(strPath.c_str());
        ASSERT_EQ(save.nVersion, (DWORD)SAVE_VERSION);
        ASSERT_EQ(strBytes, SaveBytes(SAVE_VERSION, save.nHighScore));
        ASSERT_GE(save.nHighScore, nLast) << "after kill " << i;
        nGrown += save.nHighScore > nLast ? 1 : 0;
        nLast = save.nHighScore;
        bWritten = true;
    }
    // Left-over temporaries of killed writes did not stop the writers that came after.
    EXPECT_GT(nGrown, 0);
    EXPECT_TRUE(SaveData(strPath.c_str()).Write(strPath.c_str()));
}

class GameSaveTest : public ::testing::Test {
protected:
    // The built program copied into a fresh folder with a link to the data.
    static fs::path NewGameFolder(CScratchFolder& folder)
    {
        const fs::path bin = VANTOR_BUILT_BIN_DIR;
        fs::copy_file(bin / "VantorMain", folder.path / "VantorMain");
        fs::copy_file(bin / "libwuvorbis.so", folder.path / "libwuvorbis.so");
        fs::create_directory_symlink(bin / "data", folder.path / "data");
        return folder.path;
    }
    static CChildProgram* Start(const fs::path& folder)
    {
        return new CChildProgram((folder / "VantorMain").string(), folder.string(),
                                 {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "-VANTOR_DEBUG_QUIET"});
    }
};

// SIGTERM at the title starts the orderly end, which writes the save; a SIGKILL 0-50 ms
// later lands anywhere in it. The file is the old one (of another version, so that the new
// one differs) or the whole new one.
TEST_F(GameSaveTest, KillDuringTheExitLeavesTheOldOrTheNewSave)
{
    const int nRuns = CountFromEnvironment("VANTOR_GAME_KILLS", 50);
    // Several programs at once keep the run short; each has its own folder.
    const int nAtOnce = 5;
    std::mt19937 random = SeededRandom("program kills");
    const std::string strOld = SaveBytes(0x200, 4321);
    const std::string strNew = SaveBytes(SAVE_VERSION, 0);
    int anSeen[2] = {0, 0};
    for (int nDone = 0; nDone < nRuns; nDone += nAtOnce) {
        std::vector<std::unique_ptr<CScratchFolder>> vecFolders;
        std::vector<std::unique_ptr<CChildProgram>> vecGames;
        for (int i = 0; i < nAtOnce && nDone + i < nRuns; ++i) {
            vecFolders.push_back(std::make_unique<CScratchFolder>("vantor-save-game-"));
            const fs::path path = NewGameFolder(*vecFolders.back());
            std::ofstream(path / SAVE_FILE_NAME, std::ios::binary) << strOld;
            vecGames.emplace_back(Start(path));
        }
        for (auto& game : vecGames) {
            ASSERT_TRUE(game->WaitForText("Task_GameTitle constructed")) << game->strErr;
        }
        for (auto& game : vecGames) {
            game->Signal(SIGTERM);
            SleepMicroseconds(std::uniform_int_distribution<long>(0, 50000)(random) / nAtOnce);
        }
        for (size_t i = 0; i < vecGames.size(); ++i) {
            vecGames[i]->Signal(SIGKILL);
            vecGames[i]->Wait();
            const std::string strBytes = ReadAll(vecFolders[i]->path / SAVE_FILE_NAME);
            ASSERT_TRUE(strBytes == strOld || strBytes == strNew) << strBytes.size() << " bytes";
            ++anSeen[strBytes == strNew ? 1 : 0];
        }
    }
    printf("old save kept %d times, new save written %d times\n", anSeen[0], anSeen[1]);
}

// A corrupt save is read as no high score and left as it is by a killed run; an orderly
// end replaces it with a whole record.
TEST_F(GameSaveTest, CorruptSaveSurvivesAKillAndAnOrderlyEndReplacesIt)
{
    const std::string strCorrupt("\x00\x01\x00\x00\x07", 5);
    for (int nSignal : {SIGKILL, SIGTERM}) {
        CScratchFolder folder("vantor-save-corrupt-");
        const fs::path path = NewGameFolder(folder);
        std::ofstream(path / SAVE_FILE_NAME, std::ios::binary) << strCorrupt;
        std::unique_ptr<CChildProgram> game(Start(path));
        ASSERT_TRUE(game->WaitForText("Task_GameTitle constructed")) << game->strErr;
        EXPECT_EQ(ReadAll(path / SAVE_FILE_NAME), strCorrupt);
        game->Signal(nSignal);
        const ChildResult result = game->Wait();
        if (nSignal == SIGKILL) {
            EXPECT_EQ(ReadAll(path / SAVE_FILE_NAME), strCorrupt);
        } else {
            EXPECT_TRUE(result.bExited);
            EXPECT_EQ(result.nExitCode, 0) << game->strErr;
            EXPECT_EQ(ReadAll(path / SAVE_FILE_NAME), SaveBytes(SAVE_VERSION, 0));
        }
    }
}

} // namespace
