// The harness itself, end to end: what a test injects arrives where the game reads it,
// and the same framework runs on the real backends under the headless drivers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/game_window.h"
#include "framework/graphics_device.h"
#include "framework/input/input_manager.h"
#include "framework/task.h"
#include "harness/harness.h"
#include "platform/d3d9/d3d9.h"
#include "platform/dinput/dinput_backend.h"
#include "platform/dinput/dinput_keys.h"
#include "platform/dsound/dsound_output.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/messages.h"

namespace {

// Notes, per frame it runs, whether the keyboard in slot 0 shows Z held.
class CKeyWatchTask : public CTask {
public:
    explicit CKeyWatchTask(CTaskList* pList, int nEndAfter = -1) : CTask(pList), nEndAfter(nEndAfter)
    {
        pszName = "KeyWatch";
        OutputDebugStringA("KeyWatch constructed\n");
    }
    ~CKeyWatchTask() override { OutputDebugStringA("KeyWatch destructed\n"); }

    bool Exec() override
    {
        CInputDevice* pKeyboard = pTaskList->pFramework->pInput->GetDevice(0);
        vecZ.push_back(pKeyboard != nullptr && (pKeyboard->GetState()[DIK_Z] & 0x80) != 0);
        vecFrames.push_back(g_nFrameCounter);
        if (nEndAfter >= 0 && (int)++nFrame > nEndAfter) {
            Terminate();
        }
        return true;
    }
    bool Draw() override { return true; }
    void Terminate() override { bDead = 1; }

    std::vector<bool> vecZ;
    std::vector<DWORD> vecFrames;
    int nEndAfter;
};

TEST(HarnessTest, KeyQueuedForAFrameIsSeenInThatFrame)
{
    CHarness harness;
    CKeyWatchTask* pWatch = new CKeyWatchTask(harness.GetTaskList());
    CTaskRef watch(pWatch);
    harness.AddTask(pWatch);
    harness.QueueKey(5, DIK_Z, true);
    harness.QueueKey(7, DIK_Z, false);
    ASSERT_TRUE(harness.RunFrames(10));
    // The task joined at the end of frame 0.
    ASSERT_EQ(pWatch->vecFrames.front(), 1u);
    std::vector<bool> vecExpected = {false, false, false, false, true, true, false, false, false};
    EXPECT_EQ(pWatch->vecZ, vecExpected);
    EXPECT_EQ(harness.GetFramesRun(), 10u);
    EXPECT_EQ(harness.GetTaskNames(), std::vector<std::string>{"KeyWatch"});
}

// The keyboard is set up at the foreground level, as the program entry does: without the
// focus it keeps its last state.
TEST(HarnessTest, KeyboardIsReadOnlyWithTheFocus)
{
    CHarness harness;
    CKeyWatchTask* pWatch = new CKeyWatchTask(harness.GetTaskList());
    CTaskRef watch(pWatch);
    harness.AddTask(pWatch);
    ASSERT_TRUE(harness.RunFrames(1));
    harness.SetFocus(false);
    harness.SetKey(DIK_Z, true);
    ASSERT_TRUE(harness.RunFrames(2));
    harness.SetFocus(true);
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(pWatch->vecZ, (std::vector<bool>{false, false, true}));
}

TEST(HarnessTest, TasksEndingEndTheRunAndLeaveTheirLines)
{
    CHarness harness;
    harness.AddTask(new CKeyWatchTask(harness.GetTaskList(), 2));
    EXPECT_EQ(harness.RunUntilQuit(100), 4u);
    EXPECT_FALSE(harness.IsRunning());
    EXPECT_TRUE(harness.GetTaskNames().empty());
    EXPECT_NE(harness.GetDebugOutput().find("KeyWatch constructed\nKeyWatch destructed\n"), std::string::npos);
}

TEST(HarnessTest, SoundOutputKeepsPaceWithTheClock)
{
    HarnessOptions options;
    options.bKeepSound = true;
    CHarness harness(options);
    harness.AddTask(new CKeyWatchTask(harness.GetTaskList()));
    ASSERT_TRUE(harness.RunFrames(60));
    uint64_t nExpected = (uint64_t)harness.clock.GetMilliseconds() * DSOUND_MIX_RATE / 1000;
    EXPECT_EQ(harness.GetSound().size(), nExpected * DSOUND_MIX_CHANNELS);
}

// A choice that is neither all real nor all headless, so that putting back defaults
// instead of what was there cannot pass.
TEST(HarnessTest, LeavesEveryBackendAsItFoundIt)
{
    CScriptedClock outerClock;
    CScriptedInput outerInput;
    const PlatformBackends mixed = {&outerClock, &outerInput, D3D9_BACKEND_OPENGL, DSOUND_BACKEND_NONE,
                                    MESSAGEBOX_BACKEND_SYSTEM};
    const PlatformBackends original = Platform_GetBackends();
    Platform_RestoreBackends(mixed);
    {
        CHarness harness;
        const PlatformBackends headless = {&harness.clock, &harness.input, D3D9_BACKEND_RECORDING,
                                           DSOUND_BACKEND_OFFLINE, MESSAGEBOX_BACKEND_RECORDED};
        EXPECT_EQ(Platform_GetBackends(), headless);
    }
    EXPECT_EQ(Platform_GetBackends(), mixed);
    Platform_RestoreBackends(original);
}

// No scripted part at all: the real clock, the OpenGL device, the system input and the
// SDL audio output, under the offscreen and dummy drivers that the test run sets.
class RealBackendsTest : public ::testing::TestWithParam<bool> {};

TEST_P(RealBackendsTest, FrameworkRunsUntilItsTaskEnds)
{
    BOOL bFullScreen = GetParam() ? TRUE : FALSE;
    PlatformBackends previous = Platform_UseRealBackends();
    g_bQuitOnNoTask = 1;
    // Full screen asks for vertical sync as well, the way "-ff" does.
    CFramework* pFramework = Harness_CreateFramework(bFullScreen, bFullScreen);
    auto tearDown = [&]() {
        Harness_DeleteFramework(pFramework);
        Win32_ResetMessageQueue();
        Platform_RestoreBackends(previous);
    };
    if (pFramework->pGraphics == nullptr || pFramework->pGraphics->GetD3DDevice() == nullptr) {
        tearDown();
        GTEST_SKIP() << "no OpenGL device under this display driver: " << DebugOutput_GetText();
    }
    CRootTask* pRoot = new CRootTask(pFramework);
    CKeyWatchTask* pWatch = new CKeyWatchTask(pRoot->pTaskList, 9);
    CTaskRef watch(pWatch);
    pRoot->pTaskList->Add(watch);
    pFramework->Run(pRoot);
    EXPECT_EQ(pWatch->vecFrames.size(), 10u);
    delete pRoot;
    tearDown();
}
INSTANTIATE_TEST_SUITE_P(Modes, RealBackendsTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "FullScreen" : "Windowed";
});

} // namespace
