/*
 * Drives CPresentPacer on an invented clock, so no test has to sleep. Feed plays the frame loop:
 * it advances the clock, hands the time to AfterSwap and moves on to the returned end of the wait.
 * What a pacer learns carries over from one Feed call to the next.
 */
#include <gtest/gtest.h>

#include "platform/d3d9/d3d9_present_pacer.h"

namespace {

const uint64_t FREQUENCY = 1000000;  // microseconds
const uint64_t PERIOD = FREQUENCY / 60;

// Feeds swaps that return nStep after the previous wait ended; returns the last wait.
uint64_t Feed(CPresentPacer& pacer, uint64_t& nNow, uint64_t nStep, int nCount)
{
    uint64_t nUntil = 0;
    for (int i = 0; i < nCount; ++i) {
        nNow += nStep;
        nUntil = pacer.AfterSwap(nNow);
        nNow = nUntil > nNow ? nUntil : nNow;
    }
    return nUntil;
}

TEST(PresentPacer, LeavesARealVerticalSyncAlone)
{
    CPresentPacer pacer(FREQUENCY);
    uint64_t nNow = 5000;
    Feed(pacer, nNow, PERIOD, 200);
    EXPECT_FALSE(pacer.IsPacing());
    EXPECT_EQ(pacer.AfterSwap(nNow + 1000), nNow + 1000);
}

TEST(PresentPacer, PacesASwapThatDoesNotWait)
{
    CPresentPacer pacer(FREQUENCY);
    uint64_t nNow = 5000;
    // SAMPLES swaps enclose SAMPLES - 1 gaps, so the decision takes one swap more.
    Feed(pacer, nNow, 1000, CPresentPacer::SAMPLES);
    EXPECT_FALSE(pacer.IsPacing()) << "one sample short of deciding";
    uint64_t nBefore = nNow;
    uint64_t nUntil = Feed(pacer, nNow, 1000, 1);
    EXPECT_TRUE(pacer.IsPacing());
    // The period counts from the end of the previous wait: a swap 1000 after it leaves 15666 of
    // 16666 to wait.
    EXPECT_EQ(nUntil, nBefore + PERIOD);
    // From then on every frame ends one period after the previous one.
    uint64_t nStart = nNow;
    Feed(pacer, nNow, 1000, 60);
    EXPECT_EQ(nNow - nStart, 60 * PERIOD);
}

TEST(PresentPacer, ALateFrameDoesNotMakeTheNextOnesCatchUp)
{
    CPresentPacer pacer(FREQUENCY);
    uint64_t nNow = 5000;
    Feed(pacer, nNow, 500, CPresentPacer::SAMPLES + 1);
    ASSERT_TRUE(pacer.IsPacing());
    nNow += 3 * PERIOD;
    EXPECT_EQ(pacer.AfterSwap(nNow), nNow);
    // The late frame at nNow restarts the schedule, so the next frame ends at nNow + 16666 and no
    // missed slot is made up.
    EXPECT_EQ(pacer.AfterSwap(nNow + 100), nNow + PERIOD);
}

TEST(PresentPacer, AFewQuickSwapsAreNoProof)
{
    CPresentPacer pacer(FREQUENCY);
    uint64_t nNow = 5000;
    Feed(pacer, nNow, PERIOD, 10);
    Feed(pacer, nNow, 1000, 20);
    Feed(pacer, nNow, PERIOD, 40);
    EXPECT_FALSE(pacer.IsPacing());
}

}  // namespace
