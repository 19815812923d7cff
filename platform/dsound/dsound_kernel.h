// The inner loop of the mixer: one voice's frames, resampled by linear interpolation in
// integer arithmetic, added to a 32-bit stereo accumulator. A wide path for processors
// with AVX2 gives exactly the same sums as the plain one.
#pragma once

#include <cstdint>

#include "platform/dsound/dsound_buffer.h"

// Bytes past the data that the wide loads may read; always present and never heard.
constexpr DWORD SAMPLE_PADDING = 64;

// Advances nPos (frames in 32.32 fixed point) by nStep per output frame. A looping voice
// wraps at the end of the data; a one-shot voice stops there, clears bPlaying and rewinds.
void MixVoice(const CSampleMemory& memory, uint64_t& nPos, uint64_t nStep, bool bLooping, bool& bPlaying, int32_t nLeft,
              int32_t nRight, int32_t* pAcc, DWORD nFrames);

// Lets tests and benchmarks compare the two paths; true by default where supported.
void DSound_SetWideMixing(bool bEnable);
bool DSound_HasWideMixing();
