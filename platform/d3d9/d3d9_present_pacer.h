// Vertical sync that the driver only pretends to honour (some compositors and software
// renderers return from the swap at once) would let a game paced by Present run many
// times too fast. The pacer watches the first presents and, when most of them come back
// far sooner than a 60 Hz refresh, paces the presents itself.
#pragma once

#include <cstdint>

class CPresentPacer {
public:
    // nFrequency: counter ticks per second.
    explicit CPresentPacer(uint64_t nFrequency);

    // Called right after each swap; returns the tick to wait for before the next frame
    // (nNow when nothing needs to wait).
    uint64_t AfterSwap(uint64_t nNow);
    bool IsPacing() const { return bPacing; }

    // Presents watched before deciding.
    static const int SAMPLES = 60;

private:
    uint64_t nFrequency;
    uint64_t nLast;
    int nSamples;
    int nShort;
    bool bPacing;
};
