// Time services: the multimedia timer, the high-resolution counter and Sleep, all read
// through one clock so that tests can script time.
#pragma once

#include "platform/win32/win32_types.h"

#define TIMERR_NOERROR 0
typedef UINT MMRESULT;

DWORD timeGetTime();
MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
void Sleep(DWORD dwMilliseconds);

class IClock {
public:
    virtual ~IClock() = default;
    virtual DWORD GetMilliseconds() = 0;
    virtual LONGLONG GetCounter() = 0;
    virtual LONGLONG GetCounterFrequency() = 0;
    // Sleep(0) only yields the processor.
    virtual void Sleep(DWORD dwMilliseconds) = 0;
};

// The monotonic system clock. The millisecond counter starts at an offset so that
// unsigned wrap can be reached on purpose.
class CRealClock : public IClock {
public:
    explicit CRealClock(DWORD dwOffset = 0);
    DWORD GetMilliseconds() override;
    LONGLONG GetCounter() override;
    LONGLONG GetCounterFrequency() override;
    void Sleep(DWORD dwMilliseconds) override;

private:
    DWORD dwOffset;
};

// Time moves only when told to. Sleep advances the clock by what it asks for, and by
// dwYieldStep for Sleep(0), so that a loop that waits for time to pass always ends.
class CScriptedClock : public IClock {
public:
    explicit CScriptedClock(DWORD dwStartMs = 0);
    DWORD GetMilliseconds() override;
    LONGLONG GetCounter() override;
    LONGLONG GetCounterFrequency() override;
    void Sleep(DWORD dwMilliseconds) override;

    void SetMilliseconds(DWORD dwMs);
    void Advance(DWORD dwMs);

    DWORD dwYieldStep = 1;
    DWORD nSleepCalls = 0;

private:
    DWORD dwMs;
    LONGLONG nCounterNs;
};

// The clock behind the functions above; NULL restores the real clock. Returns the clock
// in use before, for putting back.
IClock* Clock_SetBackend(IClock* pClock);
IClock* Clock_GetBackend();
