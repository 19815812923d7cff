/*
 * Serves the timer, counter and sleep calls from one replaceable clock object, so that a scripted
 * clock can stand in for the system's. Each query or sleep goes through CurrentClock, which starts
 * as the real clock and changes when Clock_SetBackend is called. The caller keeps ownership of a
 * clock it installs and must keep it alive until another is set.
 */
#include "platform/win32/clock.h"

#include <chrono>
#include <thread>

namespace {

const LONGLONG NS_PER_SECOND = 1000000000LL;

IClock* RealClock()
{
    static CRealClock realClock;
    return &realClock;
}

// Returns a reference to the pointer itself, so Clock_SetBackend can assign through it. The static
// is set on first use, which makes the clock usable from other static initializers.
IClock*& CurrentClock()
{
    static IClock* pClock = RealClock();
    return pClock;
}

LONGLONG MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CRealClock::CRealClock(DWORD dwOffset) : dwOffset(dwOffset) {}

// The cast drops the high bits and the unsigned sum wraps: 300 ms with an offset of 0xFFFFFF00
// gives 44.
DWORD CRealClock::GetMilliseconds() { return (DWORD)(MonotonicNs() / 1000000LL) + dwOffset; }

LONGLONG CRealClock::GetCounter() { return MonotonicNs(); }

LONGLONG CRealClock::GetCounterFrequency() { return NS_PER_SECOND; }

void CRealClock::Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
    }
}

CScriptedClock::CScriptedClock(DWORD dwStartMs) : dwMs(dwStartMs), nCounterNs(0) {}

DWORD CScriptedClock::GetMilliseconds() { return dwMs; }

LONGLONG CScriptedClock::GetCounter() { return nCounterNs; }

LONGLONG CScriptedClock::GetCounterFrequency() { return NS_PER_SECOND; }

void CScriptedClock::Sleep(DWORD dwMilliseconds)
{
    ++nSleepCalls;
    Advance(dwMilliseconds == 0 ? dwYieldStep : dwMilliseconds);
}

// Moves the millisecond reading alone; the counter keeps its value, unlike in Advance.
void CScriptedClock::SetMilliseconds(DWORD dwNewMs) { dwMs = dwNewMs; }

void CScriptedClock::Advance(DWORD dwStep)
{
    dwMs += dwStep; // wraps like the real timer after 49.7 days
    nCounterNs += (LONGLONG)dwStep * 1000000LL;
}

IClock* Clock_SetBackend(IClock* pClock)
{
    IClock* pPrevious = CurrentClock();
    CurrentClock() = pClock != nullptr ? pClock : RealClock();
    return pPrevious;
}

IClock* Clock_GetBackend() { return CurrentClock(); }

DWORD timeGetTime() { return CurrentClock()->GetMilliseconds(); }

MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }

MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    if (lpPerformanceCount == nullptr) {
        return FALSE;
    }
    lpPerformanceCount->QuadPart = CurrentClock()->GetCounter();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    if (lpFrequency == nullptr) {
        return FALSE;
    }
    lpFrequency->QuadPart = CurrentClock()->GetCounterFrequency();
    return TRUE;
}

void Sleep(DWORD dwMilliseconds) { CurrentClock()->Sleep(dwMilliseconds); }
