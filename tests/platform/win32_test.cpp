/*
 * Checks the random numbers, debug output, message boxes and clocks behind the C runtime and Win32
 * calls. Each of these keeps state for the whole process, so the tests seed, clear or compare
 * against an earlier reading before they judge a result. The presenter and the clock backend are
 * set back to null at the end, so that later tests do not run with them.
 */
#include <gtest/gtest.h>

#include "platform/crt/crt_rand.h"
#include "platform/win32/clock.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/message_box.h"

namespace {

TEST(CrtRandTest, FollowsTheClassicSequenceFromSeedOne)
{
    crt_srand(1);
    const int anExpected[] = {41, 18467, 6334, 26500, 19169};
    for (int nExpected : anExpected) {
        EXPECT_EQ(crt_rand(), nExpected);
    }
    // The same seed has to start the sequence over, so 41 comes first again.
    crt_srand(1);
    EXPECT_EQ(crt_rand(), 41);
    for (int i = 0; i < 100000; ++i) {
        int n = crt_rand();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, CRT_RAND_MAX);
    }
}

TEST(CrtRandTest, CountsEveryCallAndNotTheSeeding)
{
    // Other tests may have drawn numbers already, so only the difference is checked: two draws add
    // 2 and the seeding adds nothing.
    unsigned int nBefore = crt_rand_count();
    crt_rand();
    crt_rand();
    crt_srand(7);
    EXPECT_EQ(nBefore + 2, crt_rand_count());
}

TEST(DebugOutputTest, SinkCollectsUntilCleared)
{
    DebugOutput_Clear();
    OutputDebugStringA("Task_Initialize constructed\n");
    // A null text adds nothing between the two lines.
    OutputDebugStringA(nullptr);
    OutputDebugStringA("Task_Initialize destructed\n");
    EXPECT_EQ(DebugOutput_GetText(), "Task_Initialize constructed\nTask_Initialize destructed\n");
    DebugOutput_Clear();
    EXPECT_EQ(DebugOutput_GetText(), "");
}

TEST(MessageBoxTest, RecordsAndAnswersWithoutBlocking)
{
    MessageBox_ClearRecords();
    EXPECT_EQ(MessageBoxA(nullptr, "D3D9::CreateDeviceに失敗しました。", "Fatal", MB_ICONERROR), IDOK);
    auto vecRecords = MessageBox_GetRecords();
    ASSERT_EQ(vecRecords.size(), 1u);
    EXPECT_EQ(vecRecords[0].strText, "D3D9::CreateDeviceに失敗しました。");
    EXPECT_EQ(vecRecords[0].strCaption, "Fatal");
    EXPECT_EQ(vecRecords[0].uType, (UINT)MB_ICONERROR);

    // With a presenter set, its return value becomes the answer in place of the default IDOK.
    MessageBox_SetPresenter([](HWND, const char*, const char*, UINT) { return IDCANCEL; });
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_OKCANCEL), IDCANCEL);
    MessageBox_SetPresenter(nullptr);
    MessageBox_ClearRecords();
}

TEST(ClockTest, ScriptedTimerWrapsAndDifferencesStayRight)
{
    // The clock starts 16 ms before the 32-bit timer wraps. 0xFFFFFFF0 + 0x20 keeps 0x10 in 32
    // bits, and the unsigned difference from the base is still 0x20.
    CScriptedClock clock(0xFFFFFFF0u);
    Clock_SetBackend(&clock);
    DWORD dwBase = timeGetTime();
    clock.Advance(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);
    EXPECT_EQ(timeGetTime() - dwBase, 0x20u);

    // Sleep moves scripted time, so a wait loop always finishes.
    DWORD dwBefore = timeGetTime();
    // Sleep(0) moves the clock by 1 ms and Sleep(5) by 5, which gives the 6 below.
    Sleep(0);
    Sleep(5);
    EXPECT_EQ(timeGetTime() - dwBefore, 6u);
    EXPECT_EQ(clock.nSleepCalls, 2u);

    LARGE_INTEGER freq, count;
    EXPECT_TRUE(QueryPerformanceFrequency(&freq));
    EXPECT_TRUE(QueryPerformanceCounter(&count));
    EXPECT_EQ(freq.QuadPart, 1000000000LL);
    // The counter runs in nanoseconds from zero and leaves out the timer's start value: 32 + 6 ms
    // are 38000000.
    EXPECT_EQ(count.QuadPart, (0x20LL + 6) * 1000000LL);
    // The backend points to a local object, so it has to be taken out before the test returns.
    Clock_SetBackend(nullptr);
}

TEST(ClockTest, RealClockAdvancesAndHonoursItsOffset)
{
    CRealClock clock(0xFFFFFFFFu);
    DWORD dwA = clock.GetMilliseconds();
    clock.Sleep(3);
    EXPECT_GE(clock.GetMilliseconds() - dwA, 3u);
    LONGLONG nA = clock.GetCounter();
    // Two readings may be equal, so this asks only that the counter does not run backwards.
    EXPECT_GT(clock.GetCounter(), nA - 1);
    EXPECT_EQ(timeBeginPeriod(1), (MMRESULT)TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), (MMRESULT)TIMERR_NOERROR);
}

} // namespace
