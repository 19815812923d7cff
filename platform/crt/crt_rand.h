// The C library's rand() as the game knows it: 15 bits, the classic linear
// congruential step, seed 1 until someone seeds it. One generator for the whole
// program, so that runs with the same input repeat exactly.
#pragma once

#define CRT_RAND_MAX 0x7FFF

int crt_rand();
void crt_srand(unsigned int nSeed);
// Calls of crt_rand since the program started (wrapping); seeding leaves it alone.
unsigned int crt_rand_count();
