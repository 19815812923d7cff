/*
 * Mixes one voice in three layers. MixVoice picks a template instance for the sample format,
 * MixVoiceOf cuts the request into long runs inside the data and single frames at its end, and
 * MixRun gives whole blocks of eight frames to the AVX2 code and the remainder to the scalar code.
 * Position and accumulator pass from one stage to the next, so each continues exactly where the
 * last stopped. The caller must supply at least one frame of data, a non-zero step and a position
 * before the end.
 */
#include "platform/dsound/dsound_kernel.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace {

// Static initialisers may run before the compiler's own processor detection.
bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// Read on each run, so a change takes effect at the next one; it must stay false without AVX2, or
// MixRun would execute unsupported instructions.
bool g_bWide = HasAvx2();

template <int BITS>
inline int32_t Sample(const BYTE* p);

template <>
inline int32_t Sample<8>(const BYTE* p)
{
    // Unsigned 8-bit samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512, so both depths share the same gains and sums.
    return (static_cast<int32_t>(*p) - 128) * 256;
}

template <>
inline int32_t Sample<16>(const BYTE* p)
{
    int16_t n;
    // A copy rather than a cast, so that p needs no particular alignment.
    memcpy(&n, p, sizeof(n));
    return n;
}

// Interpolation weight: the top 15 bits of the position's fraction.
inline int32_t Fraction(uint64_t nPos) { return static_cast<int32_t>(static_cast<uint32_t>(nPos) >> 17); }

// The product just fits 32 bits: the widest difference, 65535, times the largest weight, 32767, is
// 2147385345. Halfway from 100 to 200 the weight is 16384 and the result 150.
inline int32_t Lerp(int32_t a0, int32_t a1, int32_t nFraction) { return a0 + (((a1 - a0) * nFraction) >> 15); }

// One output frame between the frames at p0 and p1 (its successor, the wrap, or itself
// when a one-shot voice holds its last frame).
template <int CHANNELS, int BITS>
inline void MixFrame(const BYTE* p0, const BYTE* p1, int32_t f, int32_t nLeft, int32_t nRight, int32_t* pAcc)
{
    constexpr int SAMPLE = BITS / 8;
    const int32_t a = Lerp(Sample<BITS>(p0), Sample<BITS>(p1), f);
    // A mono sample feeds both sides, each with its own gain; in stereo each channel keeps to its
    // side. At unity gain the largest product is 2^30 in magnitude, which still fits.
    if constexpr (CHANNELS == 1) {
        pAcc[0] += (a * nLeft) >> 15;
        pAcc[1] += (a * nRight) >> 15;
    } else {
        const int32_t b = Lerp(Sample<BITS>(p0 + SAMPLE), Sample<BITS>(p1 + SAMPLE), f);
        pAcc[0] += (a * nLeft) >> 15;
        pAcc[1] += (b * nRight) >> 15;
    }
}

// Mixes nCount frames while both interpolation points lie inside the data. Returns the
// position after them.
template <int CHANNELS, int BITS>
uint64_t MixRunScalar(const BYTE* pData, uint64_t nPos, uint64_t nStep, int32_t nLeft, int32_t nRight, int32_t* pAcc,
                      DWORD nCount)
{
    constexpr int FRAME = CHANNELS * BITS / 8;
    for (DWORD i = 0; i < nCount; ++i) {
        // The high half of the position is the frame index. The successor is read without a check,
        // so the caller must keep every position before the last frame.
        const BYTE* p = pData + (nPos >> 32) * FRAME;
        MixFrame<CHANNELS, BITS>(p, p + FRAME, Fraction(nPos), nLeft, nRight, pAcc);
        pAcc += 2;
        nPos += nStep;
    }
    return nPos;
}

// Eight 32-bit loads at the frames of eight consecutive positions. Plain loads: hardware
// gathers are slow on processors with the gather-sampling mitigation.
template <int FRAME>
__attribute__((target("avx2"))) inline __m256i Gather8(const BYTE* pData, uint64_t nPos, uint64_t nStep)
{
    int32_t an[8];
    for (int i = 0; i < 8; ++i) {
        // Four bytes are read whatever the frame size, so 8-bit mono takes two bytes beyond the
        // successor; near the end of the data these come from the padding.
        memcpy(&an[i], pData + (nPos >> 32) * FRAME, sizeof(int32_t));
        nPos += nStep;
    }
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(an));
}

// Unsigned 8-bit samples, one per 32-bit lane, to the 16-bit range.
__attribute__((target("avx2"))) inline __m256i Unsigned8(__m256i v)
{
    return _mm256_slli_epi32(_mm256_sub_epi32(v, _mm256_set1_epi32(128)), 8);
}

// Eight consecutive frames from p, one per 32-bit lane: a sample for mono, L | R << n
// for stereo.
template <int CHANNELS, int BITS>
__attribute__((target("avx2"))) inline __m256i Lanes(const BYTE* p)
{
    // Each case reads exactly eight frames, from 8 bytes for 8-bit mono to 32 for 16-bit stereo,
    // whether or not all of them are used.
    if constexpr (CHANNELS == 1 && BITS == 16) {
        return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    } else if constexpr (CHANNELS == 1) {
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    } else if constexpr (BITS == 16) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    } else {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
}

// The frames at vRel (0-15) of sixteen consecutive frames from p.
template <int CHANNELS, int BITS, int WINDOW>
__attribute__((target("avx2"))) inline __m256i Pick(const BYTE* p, __m256i vRel)
{
    constexpr int FRAME = CHANNELS * BITS / 8;
    // The permute looks only at the low three bits of an index. For vRel 10 both halves yield
    // their lane 2, and the blend below takes the high one because 10 exceeds 7. With WINDOW 1 no
    // index passes 7, so one load is enough.
    const __m256i vLow = _mm256_permutevar8x32_epi32(Lanes<CHANNELS, BITS>(p), vRel);
    if constexpr (WINDOW == 1) {
        return vLow;
    }
    const __m256i vHigh = _mm256_permutevar8x32_epi32(Lanes<CHANNELS, BITS>(p + 8 * FRAME), vRel);
    return _mm256_blendv_epi8(vLow, vHigh, _mm256_cmpgt_epi32(vRel, _mm256_set1_epi32(7)));
}

// The two interpolation points of eight frames, per channel, as 32-bit samples. With a
// step of at most WINDOW frames, the eight frames lie within 8 x WINDOW + 1 of the first,
// which a few short loads and permutes fetch; WINDOW 0 loads each frame alone.
template <int CHANNELS, int BITS, int WINDOW>
__attribute__((target("avx2"))) inline void LoadPoints(const BYTE* pData, uint64_t nPos, uint64_t nStep, __m256i vIndex,
                                                       __m256i& a0, __m256i& a1, __m256i& b0, __m256i& b1)
{
    constexpr int FRAME = CHANNELS * BITS / 8;
    const __m256i vByte = _mm256_set1_epi32(0xFF);
    __m256i v0, v1;
    if constexpr (WINDOW > 0) {
        // Reads run past the last needed frame. A slow voice starting on the last frame but one
        // loads nine frames from there, seven beyond the data, or 28 bytes in 16-bit stereo.
        // SAMPLE_PADDING has to cover this, so widening a load or a window means checking it
        // again.
        const BYTE* pFirst = pData + (nPos >> 32) * FRAME;
        const __m256i vRel = _mm256_sub_epi32(vIndex, _mm256_set1_epi32(static_cast<int>(nPos >> 32)));
        v0 = Pick<CHANNELS, BITS, WINDOW>(pFirst, vRel);
        v1 = Pick<CHANNELS, BITS, WINDOW>(pFirst + FRAME, vRel);
    } else {
        // Four bytes at a frame: for mono, the frame and its successor.
        const __m256i g = Gather8<FRAME>(pData, nPos, nStep);
        if constexpr (CHANNELS == 1 && BITS == 16) {
            // Shifting up and then arithmetically down sign-extends the low sample; the high one
            // needs only the shift down.
            v0 = _mm256_srai_epi32(_mm256_slli_epi32(g, 16), 16);
            v1 = _mm256_srai_epi32(g, 16);
        } else if constexpr (CHANNELS == 1) {
            v0 = _mm256_and_si256(g, vByte);
            v1 = _mm256_and_si256(_mm256_srli_epi32(g, 8), vByte);
        } else if constexpr (BITS == 16) {
            // A 16-bit stereo frame fills all four bytes, so the successor takes a second load.
            v0 = g;
            v1 = Gather8<FRAME>(pData + FRAME, nPos, nStep);
        } else {
            v0 = _mm256_and_si256(g, _mm256_set1_epi32(0xFFFF));
            v1 = _mm256_srli_epi32(g, 16);
        }
    }
    // From here both ways of loading have left the same lane layout, so one unpacking serves them.
    if constexpr (CHANNELS == 1 && BITS == 16) {
        a0 = v0;
        a1 = v1;
    } else if constexpr (CHANNELS == 1) {
        a0 = Unsigned8(v0);
        a1 = Unsigned8(v1);
    } else if constexpr (BITS == 16) {
        a0 = _mm256_srai_epi32(_mm256_slli_epi32(v0, 16), 16);
        b0 = _mm256_srai_epi32(v0, 16);
        a1 = _mm256_srai_epi32(_mm256_slli_epi32(v1, 16), 16);
        b1 = _mm256_srai_epi32(v1, 16);
    } else {
        a0 = Unsigned8(_mm256_and_si256(v0, vByte));
        // No mask is needed after this shift, because the upper 16 bits of v0 and v1 are already
        // zero.
        b0 = Unsigned8(_mm256_srli_epi32(v0, 8));
        a1 = Unsigned8(_mm256_and_si256(v1, vByte));
        b1 = Unsigned8(_mm256_srli_epi32(v1, 8));
    }
}

// Eight frames at a time, with the same integer steps as MixRunScalar.
template <int CHANNELS, int BITS, int WINDOW>
__attribute__((target("avx2"))) uint64_t MixRunWide(const BYTE* pData, uint64_t nPos, uint64_t nStep, int32_t nLeft,
                                                    int32_t nRight, int32_t* pAcc, DWORD nBlocks)
{
    // Eight 64-bit positions are kept in two registers, frames 0-3 and 4-7, and both move on by
    // eight steps per block.
    const __m256i vStep8 = _mm256_set1_epi64x(static_cast<long long>(nStep * 8));
    __m256i vPosLo = _mm256_setr_epi64x(nPos, nPos + nStep, nPos + 2 * nStep, nPos + 3 * nStep);
    __m256i vPosHi = _mm256_add_epi64(vPosLo, _mm256_set1_epi64x(static_cast<long long>(nStep * 4)));
    // Gathers the odd 32-bit halves (frame indices) in the lower 128 bits and the even ones
    // (fractions) in the upper. The two permutes in the loop then join the lower parts into eight
    // indices and the upper parts into eight fractions, in frame order.
    const __m256i vOdd = _mm256_setr_epi32(1, 3, 5, 7, 0, 2, 4, 6);
    const __m256i vLeft = _mm256_set1_epi32(nLeft);
    const __m256i vRight = _mm256_set1_epi32(nRight);
    for (DWORD nBlock = 0; nBlock < nBlocks; ++nBlock) {
        // Frame indices from the high halves of the positions, weights from the low.
        const __m256i vA = _mm256_permutevar8x32_epi32(vPosLo, vOdd);
        const __m256i vB = _mm256_permutevar8x32_epi32(vPosHi, vOdd);
        const __m256i vIndex = _mm256_permute2x128_si256(vA, vB, 0x20);
        const __m256i vWeight = _mm256_srli_epi32(_mm256_permute2x128_si256(vA, vB, 0x31), 17);

        __m256i a0, a1, b0, b1;
        LoadPoints<CHANNELS, BITS, WINDOW>(pData, nPos, nStep, vIndex, a0, a1, b0, b1);
        const __m256i a =
            _mm256_add_epi32(a0, _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(a1, a0), vWeight), 15));
        const __m256i vL = _mm256_srai_epi32(_mm256_mullo_epi32(a, vLeft), 15);
        __m256i vR;
        if constexpr (CHANNELS == 1) {
            vR = _mm256_srai_epi32(_mm256_mullo_epi32(a, vRight), 15);
        } else {
            const __m256i b =
                _mm256_add_epi32(b0, _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(b1, b0), vWeight), 15));
            vR = _mm256_srai_epi32(_mm256_mullo_epi32(b, vRight), 15);
        }
        // Unpacking works within 128-bit lanes: vLo holds frames 0, 1, 4, 5 and vHi holds 2, 3, 6,
        // 7. Selector 0x20 then joins frames 0-3 and 0x31 joins 4-7, restoring the interleaved
        // order of the accumulator.
        const __m256i vLo = _mm256_unpacklo_epi32(vL, vR);
        const __m256i vHi = _mm256_unpackhi_epi32(vL, vR);
        __m256i* pOut = reinterpret_cast<__m256i*>(pAcc);
        _mm256_storeu_si256(pOut,
                            _mm256_add_epi32(_mm256_loadu_si256(pOut), _mm256_permute2x128_si256(vLo, vHi, 0x20)));
        _mm256_storeu_si256(pOut + 1,
                            _mm256_add_epi32(_mm256_loadu_si256(pOut + 1), _mm256_permute2x128_si256(vLo, vHi, 0x31)));
        pAcc += 16;
        vPosLo = _mm256_add_epi64(vPosLo, vStep8);
        vPosHi = _mm256_add_epi64(vPosHi, vStep8);
        // Must keep pace with the vector positions, since LoadPoints takes its base address from
        // it and the scalar remainder starts from it.
        nPos += 8 * nStep;
    }
    return nPos;
}

template <int CHANNELS, int BITS>
uint64_t MixRun(const BYTE* pData, uint64_t nPos, uint64_t nStep, int32_t nLeft, int32_t nRight, int32_t* pAcc,
                DWORD nCount)
{
    if (g_bWide && nCount >= 8) {
        const DWORD nBlocks = nCount / 8;
        // The smallest window that holds eight frames is chosen: a step of 0.5 takes WINDOW 1, 1.5
        // takes WINDOW 2, and 3 loads each frame alone.
        if (nStep <= (uint64_t(1) << 32)) {
            nPos = MixRunWide<CHANNELS, BITS, 1>(pData, nPos, nStep, nLeft, nRight, pAcc, nBlocks);
        } else if (nStep <= (uint64_t(2) << 32)) {
            nPos = MixRunWide<CHANNELS, BITS, 2>(pData, nPos, nStep, nLeft, nRight, pAcc, nBlocks);
        } else {
            nPos = MixRunWide<CHANNELS, BITS, 0>(pData, nPos, nStep, nLeft, nRight, pAcc, nBlocks);
        }
        // For 27 frames, three blocks fill 48 accumulator entries and leave three frames to the
        // scalar code.
        pAcc += 16 * nBlocks;
        nCount -= 8 * nBlocks;
    }
    return MixRunScalar<CHANNELS, BITS>(pData, nPos, nStep, nLeft, nRight, pAcc, nCount);
}

template <int CHANNELS, int BITS>
void MixVoiceOf(const CSampleMemory& memory, uint64_t& nPos, uint64_t nStep, bool bLooping, bool& bPlaying,
                int32_t nLeft, int32_t nRight, int32_t* pAcc, DWORD nFrames)
{
    constexpr int FRAME = CHANNELS * BITS / 8;
    const BYTE* pData = memory.aBytes.data();
    const uint64_t nEnd = uint64_t(memory.nFrames) << 32;
    const uint64_t nLastFrame = uint64_t(memory.nFrames - 1) << 32;
    while (nFrames > 0) {
        if (nPos < nLastFrame) {
            // Rounds up to the number of output frames that start before the last source frame.
            // With 10 frames, position 6 and step 2, this is 2: positions 6 and 8 are mixed, both
            // with a successor inside the data, and the run ends at 10.
            const uint64_t nRun = std::min<uint64_t>((nLastFrame - nPos + nStep - 1) / nStep, nFrames);
            nPos = MixRun<CHANNELS, BITS>(pData, nPos, nStep, nLeft, nRight, pAcc, static_cast<DWORD>(nRun));
            pAcc += 2 * nRun;
            nFrames -= static_cast<DWORD>(nRun);
        } else {
            const BYTE* p0 = pData + (nPos >> 32) * FRAME;
            // Within the last frame there is no successor in the data. A loop blends towards its
            // first frame, which keeps the seam smooth; a one-shot blends the frame with itself
            // and so holds it.
            const BYTE* p1 = bLooping ? pData : p0;
            MixFrame<CHANNELS, BITS>(p0, p1, Fraction(nPos), nLeft, nRight, pAcc);
            pAcc += 2;
            nFrames -= 1;
            nPos += nStep;
        }
        if (nPos >= nEnd) {
            if (!bLooping) {
                // A one-shot buffer stops at its end and rewinds, as DirectSound's do.
                bPlaying = false;
                nPos = 0;
                // The rest of the accumulator gets nothing from this voice, so it is silent from
                // here on.
                return;
            }
            // The remainder keeps the overshoot and fraction: 10.5 in a 10-frame loop becomes 0.5.
            // It also holds when one step spans several loops.
            nPos %= nEnd;
        }
    }
}

} // namespace

void MixVoice(const CSampleMemory& memory, uint64_t& nPos, uint64_t nStep, bool bLooping, bool& bPlaying, int32_t nLeft,
              int32_t nRight, int32_t* pAcc, DWORD nFrames)
{
    // Anything but two channels is mixed as mono and anything but 16 bits as 8, so other formats
    // must be kept out before a voice gets here.
    const bool bStereo = memory.wfx.nChannels == 2;
    if (memory.wfx.wBitsPerSample == 16) {
        if (bStereo) {
            MixVoiceOf<2, 16>(memory, nPos, nStep, bLooping, bPlaying, nLeft, nRight, pAcc, nFrames);
        } else {
            MixVoiceOf<1, 16>(memory, nPos, nStep, bLooping, bPlaying, nLeft, nRight, pAcc, nFrames);
        }
    } else {
        if (bStereo) {
            MixVoiceOf<2, 8>(memory, nPos, nStep, bLooping, bPlaying, nLeft, nRight, pAcc, nFrames);
        } else {
            MixVoiceOf<1, 8>(memory, nPos, nStep, bLooping, bPlaying, nLeft, nRight, pAcc, nFrames);
        }
    }
}

// Asking for the wide path on a processor without AVX2 leaves the scalar one in use.
void DSound_SetWideMixing(bool bEnable) { g_bWide = bEnable && HasAvx2(); }

bool DSound_HasWideMixing() { return HasAvx2(); }
