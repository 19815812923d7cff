// The launcher as a player starts it: the real VantorBoot and a stand-in game copied into a
// folder, Enter pressed through the X server, and what the launcher leaves behind.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "harness/scratch_folder.h"

namespace {

const int TIMEOUT_MS = 20000;

// The launcher started in pszWorkFolder with its standard error in a file.
pid_t StartLauncher(const std::filesystem::path& program, const std::filesystem::path& work, bool bDisplay)
{
    const pid_t nPid = fork();
    if (nPid == 0) {
        if (chdir(work.c_str()) != 0) {
            _exit(120);
        }
        if (!bDisplay) {
            unsetenv("DISPLAY");
        }
        const int nError = open("launcher.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(nError, 2);
        execl(program.c_str(), program.c_str(), (char*)nullptr);
        _exit(121);
    }
    return nPid;
}

// Waits for the child's end, a tick at a time; fnTick runs on each tick.
bool WaitForExit(pid_t nPid, int* pnStatus, const std::function<void()>& fnTick)
{
    const int nPidFd = (int)syscall(SYS_pidfd_open, nPid, 0);
    for (int nWaited = 0; nWaited < TIMEOUT_MS; nWaited += 50) {
        if (waitpid(nPid, pnStatus, WNOHANG) == nPid) {
            close(nPidFd);
            return true;
        }
        fnTick();
        struct pollfd wait = {nPidFd, POLLIN, 0};
        poll(&wait, nPidFd >= 0 ? 1 : 0, 50);
    }
    kill(nPid, SIGKILL);
    waitpid(nPid, pnStatus, 0);
    close(nPidFd);
    return false;
}

// Waits for a file to be moved into the folder.
bool WaitForFile(const std::filesystem::path& file)
{
    const int nNotify = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(nNotify, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    for (int nWaited = 0; nWaited < TIMEOUT_MS && !std::filesystem::exists(file); nWaited += 100) {
        struct pollfd wait = {nNotify, POLLIN, 0};
        poll(&wait, 1, 100);
        char acBuffer[4096];
        while (read(nNotify, acBuffer, sizeof(acBuffer)) > 0) {}
    }
    close(nNotify);
    return std::filesystem::exists(file);
}

class LauncherEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(work);
        std::filesystem::copy_file(VANTOR_LAUNCHER, folder / "VantorBoot");
        std::filesystem::copy_file(VANTOR_STANDIN_GAME, folder / "VantorMain");
    }

    static bool HasDisplay()
    {
        Display* pDisplay = XOpenDisplay(nullptr);
        if (pDisplay != nullptr) {
            XCloseDisplay(pDisplay);
        }
        return pDisplay != nullptr;
    }

    CScratchFolder folder;
    std::filesystem::path work = folder / "work";
};

// The launcher's shown window: the only viewable top-level window on the test's server.
Window FindShownWindow(Display* pDisplay)
{
    Window root = 0;
    Window parent = 0;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    Window shown = None;
    if (XQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &pChildren, &nChildren) != 0) {
        for (unsigned int i = 0; i < nChildren; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(pDisplay, pChildren[i], &attributes) != 0 && attributes.map_state == IsViewable &&
                attributes.c_class == InputOutput) {
                shown = pChildren[i];
            }
        }
        XFree(pChildren);
    }
    return shown;
}

// Presses Enter on the launcher's dialog until the launcher ends; the focus starts on OK.
// With no window manager here, the test gives the dialog the focus as a click would when
// it does not have it, and presses again now and then in case a press came too early.
bool PressEnterUntilExit(pid_t nPid, int* pnStatus, std::string* pStory)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        *pStory = "no display";
        return false;
    }
    // A window may go between listing it and asking about it; Xlib's own handler would
    // end the test for that.
    XErrorHandler pPrevious = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const KeyCode nEnter = XKeysymToKeycode(pDisplay, XK_Return);
    int nTicks = 0;
    int nPresses = 0;
    const bool bEnded = WaitForExit(nPid, pnStatus, [&] {
        const Window shown = FindShownWindow(pDisplay);
        if (shown == None || nTicks++ % 10 != 0) {
            return;
        }
        Window focus = None;
        int nRevert = 0;
        XGetInputFocus(pDisplay, &focus, &nRevert);
        if (focus != shown) {
            XSetInputFocus(pDisplay, shown, RevertToParent, CurrentTime);
        }
        XTestFakeKeyEvent(pDisplay, nEnter, True, 0);
        XTestFakeKeyEvent(pDisplay, nEnter, False, 0);
        XFlush(pDisplay);
        ++nPresses;
    });
    XCloseDisplay(pDisplay);
    XSetErrorHandler(pPrevious);
    *pStory = std::to_string(nPresses) + " presses of Enter";
    return bEnded;
}

const char* const DEFAULT_SETTINGS = "[Config]\nScreen=0\nControler=0\nKeyboardTrigger0=44\nGameControlerTrigger0=0\n"
                                     "KeyboardTrigger1=45\nGameControlerTrigger1=1\nKeyboardTrigger2=46\n"
                                     "GameControlerTrigger2=2\n";

TEST_F(LauncherEndToEndTest, EnterOnTheDialogSavesTheSettingsAndStartsTheGame)
{
    if (!HasDisplay()) {
        GTEST_SKIP() << "no X server";
    }
    const pid_t nPid = StartLauncher(folder / "VantorBoot", work, true);
    int nStatus = 0;
    std::string strStory;
    ASSERT_TRUE(PressEnterUntilExit(nPid, &nStatus, &strStory)) << strStory << "\n" << folder.Read("work/launcher.err");
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << folder.Read("work/launcher.err");
    EXPECT_EQ(folder.Read("VantorMain.ini"), DEFAULT_SETTINGS);
    ASSERT_TRUE(WaitForFile(work / "VantorMain.started"));
    const std::string strFolder = std::filesystem::canonical(folder.path).string();
    EXPECT_EQ(folder.Read("work/VantorMain.started"),
              "argc=1\nargv=" + strFolder + "/VantorMain\ncwd=" + strFolder + "/work\n");
}

// Under another name the launcher works in the folder it is started in.
TEST_F(LauncherEndToEndTest, ARenamedLauncherUsesTheWorkingFolder)
{
    if (!HasDisplay()) {
        GTEST_SKIP() << "no X server";
    }
    std::filesystem::rename(folder / "VantorBoot", folder / "VantorBootleg");
    std::filesystem::rename(folder / "VantorMain", work / "VantorMain");
    const pid_t nPid = StartLauncher(folder / "VantorBootleg", work, true);
    int nStatus = 0;
    std::string strStory;
    ASSERT_TRUE(PressEnterUntilExit(nPid, &nStatus, &strStory)) << strStory << "\n" << folder.Read("work/launcher.err");
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << folder.Read("work/launcher.err");
    EXPECT_EQ(folder.Read("work/VantorMain.ini"), DEFAULT_SETTINGS);
    EXPECT_FALSE(std::filesystem::exists(folder / "VantorMain.ini"));
    ASSERT_TRUE(WaitForFile(work / "VantorMain.started"));
    const std::string strWork = std::filesystem::canonical(work).string();
    EXPECT_EQ(folder.Read("work/VantorMain.started"), "argc=1\nargv=./VantorMain\ncwd=" + strWork + "\n");
}

TEST_F(LauncherEndToEndTest, WithoutADisplayItSaysSoAndEndsWithOne)
{
    const pid_t nPid = StartLauncher(folder / "VantorBoot", work, false);
    int nStatus = 0;
    ASSERT_TRUE(WaitForExit(nPid, &nStatus, [] {}));
    EXPECT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 1);
    EXPECT_NE(folder.Read("work/launcher.err").find("VantorBoot: cannot open the display\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "VantorMain.ini"));
    EXPECT_FALSE(std::filesystem::exists(work / "VantorMain.started"));
}

} // namespace
