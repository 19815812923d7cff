// Starting a program: the stand-in game is started with its path as its one argument, in
// this process's working folder, with none of this process's files beyond the standard three.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "harness/scratch_folder.h"
#include "platform/win32/process.h"

namespace {

// Calls CreateProcessA with real paths and judges it by what can be seen from outside. The first
// test starts a program, waits for it to exit and compares the record it wrote; the second makes
// two starts fail and reads the error text after each. Both work in a scratch folder, so the
// record and the unusable file stay out of the real working folder.
TEST(CreateProcessTest, TheStandInStartsWithItsPathInTheWorkingFolderWithoutOurFiles)
{
    CScratchFolder folder;
    const std::string strGame = std::string(VANTOR_STANDIN_GAME);
    // The working folder belongs to the whole process, so it is put back before the first ASSERT,
    // which could leave the test early.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    // Still open during the start: a child that inherited it would add an "fd=" line to its record
    // and break the exact comparison.
    const int nLeaked = open("/dev/null", O_RDONLY); // without close-on-exec
    STARTUPINFOA startup = {};
    startup.cb = 68;
    PROCESS_INFORMATION process = {};
    std::string strCommandLine = strGame;
    const BOOL bStarted = CreateProcessA(strGame.c_str(), strCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                         nullptr, &startup, &process);
    close(nLeaked);
    std::filesystem::current_path(previous);
    ASSERT_TRUE(bStarted) << Process_GetLastErrorText();
    int nStatus = 0;
    // Waiting also orders the steps: the record is complete once the child has exited.
    ASSERT_EQ(waitpid((pid_t)process.dwProcessId, &nStatus, 0), (pid_t)process.dwProcessId);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    EXPECT_EQ(folder.Read("VantorMain.started"),
              "argc=1\nargv=" + strGame + "\ncwd=" + std::filesystem::canonical(folder.path).string() + "\n");
}

TEST(CreateProcessTest, AProgramThatIsNotThereIsAFailureWithItsReason)
{
    CScratchFolder folder;
    std::string strPath = (folder / "VantorMain").string();
    STARTUPINFOA startup = {};
    startup.cb = 68;
    PROCESS_INFORMATION process = {};
    EXPECT_FALSE(CreateProcessA(strPath.c_str(), strPath.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &process));
    EXPECT_EQ(Process_GetLastErrorText(), "No such file or directory");
    // The path now exists, so the reason has to change from a missing file to a refused one.
    folder.Write("VantorMain", "not a program");
    EXPECT_FALSE(CreateProcessA(strPath.c_str(), strPath.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &process));
    EXPECT_EQ(Process_GetLastErrorText(), "Permission denied");
}

} // namespace
