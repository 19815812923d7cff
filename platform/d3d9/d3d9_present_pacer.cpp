#include "platform/d3d9/d3d9_present_pacer.h"

CPresentPacer::CPresentPacer(uint64_t nFrequency)
    : nFrequency(nFrequency), nLast(0), nSamples(0), nShort(0), bPacing(false)
{
}

uint64_t CPresentPacer::AfterSwap(uint64_t nNow)
{
    uint64_t nPeriod = nFrequency / 60;
    if (nLast != 0 && nSamples < SAMPLES) {
        // A real 60 Hz swap never returns twice within half a refresh.
        nShort += nNow - nLast < nPeriod / 2;
        if (++nSamples == SAMPLES) {
            bPacing = nShort > SAMPLES / 2;
        }
    }
    uint64_t nUntil = nNow;
    // A frame that is late starts the next period now rather than catching up.
    if (bPacing && nLast != 0 && nNow < nLast + nPeriod) {
        nUntil = nLast + nPeriod;
    }
    nLast = nUntil;
    return nUntil;
}
