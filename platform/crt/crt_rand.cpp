#include "platform/crt/crt_rand.h"

#include <cstdint>

namespace {

uint32_t g_nSeed = 1;

} // namespace

int crt_rand()
{
    g_nSeed = g_nSeed * 214013u + 2531011u;
    return (int)((g_nSeed >> 16) & CRT_RAND_MAX);
}

void crt_srand(unsigned int nSeed) { g_nSeed = nSeed; }
