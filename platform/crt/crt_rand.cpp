/*
 * Advances one shared 32-bit state per call and returns its bits 16 to 30.
 */
#include "platform/crt/crt_rand.h"

#include <cstdint>

namespace {

uint32_t g_nSeed = 1;
uint32_t g_nCalls = 0;

} // namespace

int crt_rand()
{
    ++g_nCalls;
    g_nSeed = g_nSeed * 214013u + 2531011u;
    // From seed 1 the state becomes 2745024, which gives 41.
    return (int)((g_nSeed >> 16) & CRT_RAND_MAX);
}

void crt_srand(unsigned int nSeed) { g_nSeed = nSeed; }

unsigned int crt_rand_count() { return g_nCalls; }
