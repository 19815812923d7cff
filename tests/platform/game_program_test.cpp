// The built game program, started as a user would: copied with its decoder library into
// a new folder beside a link to the data, so that it reads no settings or save of bin/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/scratch_folder.h"
#include "process_helper.h"

namespace fs = std::filesystem;

namespace {

class GameProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path bin = VANTOR_BUILT_BIN_DIR;
        fs::copy_file(bin / "VantorMain", folder / "VantorMain");
        fs::copy_file(bin / "libwuvorbis.so", folder / "libwuvorbis.so");
        fs::create_directory_symlink(bin / "data", folder / "data");
    }
    CChildProgram Start(const std::string& strVideo)
    {
        return CChildProgram((folder / "VantorMain").string(), folder.path.string(),
                             {"SDL_VIDEODRIVER=" + strVideo, "SDL_AUDIODRIVER=dummy", "-VANTOR_DEBUG_QUIET"});
    }

    CScratchFolder folder{"vantor-program-"};
};

TEST_F(GameProgramTest, EndsOnSigtermAndSavesItsHighScore)
{
    CChildProgram game = Start("offscreen");
    ASSERT_TRUE(game.WaitForText("Task_GameTitle constructed")) << game.strErr;
    game.Signal(SIGTERM);
    const ChildResult result = game.Wait();
    EXPECT_TRUE(result.bExited);
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_NE(game.strErr.find("Task_GameSequence destructed"), std::string::npos);
    EXPECT_EQ(folder.Read("Vantor.sav"), std::string("\x00\x01\x00\x00\x00\x00\x00\x00", 8));
}

TEST_F(GameProgramTest, WithoutAVideoDriverItSaysSoAndEnds)
{
    CChildProgram game = Start("no-such-driver");
    const ChildResult result = game.Wait();
    EXPECT_TRUE(result.bExited);
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_NE(game.strErr.find("フレームワークが作成できませんでした。(D3D9)"), std::string::npos) << game.strErr;
    EXPECT_FALSE(fs::exists(folder / "Vantor.sav"));
}

} // namespace
