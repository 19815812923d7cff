// From the program's entry to the first drawn title frame, on the real data (run it twice:
// the second run has the file cache warm), with frames back to back on the scripted clock;
// and the slowest frame of the loader, which should stay under one 16 ms period.
// Run from the build's bin/ with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy; the
// argument "recording" uses the recording device in place of OpenGL.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "harness/game_harness.h"

int main(int argc, char** argv)
{
    typedef std::chrono::steady_clock Clock;
    GameHarnessOptions options;
    options.bDeviceLog = false;
    options.bOpenGL = !(argc > 1 && strcmp(argv[1], "recording") == 0);
    CGameHarness harness(options);
    const Clock::time_point start = Clock::now();
    if (!harness.Start("")) {
        fprintf(stderr, "the game did not start\n");
        return 1;
    }
    double fSlowest = 0.0;
    DWORD nSlowest = 0;
    // Frame 103 is the title's first drawn frame; 3 to 102 are the loader's.
    for (DWORD nFrame = 1; nFrame <= 103; ++nFrame) {
        const Clock::time_point frameStart = Clock::now();
        if (!harness.RunFrames(1)) {
            fprintf(stderr, "the loop ended at frame %u\n", (unsigned)nFrame);
            return 1;
        }
        const double fMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        if (nFrame >= 3 && nFrame <= 102 && fMs > fSlowest) {
            fSlowest = fMs;
            nSlowest = nFrame;
        }
    }
    const double fTotal = std::chrono::duration<double>(Clock::now() - start).count();
    printf("%s: entry to first title frame %.3f s; slowest loader frame %.2f ms (frame %u)\n",
           options.bOpenGL ? "OpenGL" : "recording", fTotal, fSlowest, (unsigned)nSlowest);
    return 0;
}
