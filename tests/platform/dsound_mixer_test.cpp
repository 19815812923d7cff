// What the mixer plays: passthrough, formats, volume and pan, resampling, ends of play,
// and the play cursor that a streaming writer follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "dsound_fixture.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_kernel.h"
#include "platform/dsound/dsound_output.h"

namespace {

// A deterministic pattern covering the whole 16-bit range.
std::vector<int16_t> Pattern(size_t nSamples, uint32_t nSeed)
{
    std::vector<int16_t> a(nSamples);
    uint32_t n = nSeed;
    for (int16_t& s : a) {
        n = n * 1664525u + 1013904223u;
        s = static_cast<int16_t>(n >> 16);
    }
    return a;
}

} // namespace

TEST_F(DSoundTest, UnityGainIsBitExactForEveryFormat)
{
    const DWORD FRAMES = 3000;
    const auto aStereo = Pattern(FRAMES * 2, 1);
    const auto aMono = Pattern(FRAMES, 2);
    std::vector<BYTE> aBytes(FRAMES);
    for (DWORD i = 0; i < FRAMES; ++i) {
        aBytes[i] = static_cast<BYTE>(i * 7);
    }

    struct Case {
        const char* szName;
        WAVEFORMATEX wfx;
        const void* pData;
        DWORD dwBytes;
    } const aCases[] = {
        {"16-bit stereo", MakeFormat(2, 16, 44100), aStereo.data(), FRAMES * 4},
        {"16-bit mono", MakeFormat(1, 16, 44100), aMono.data(), FRAMES * 2},
        {"8-bit mono", MakeFormat(1, 8, 44100), aBytes.data(), FRAMES},
        {"8-bit stereo", MakeFormat(2, 8, 44100), aBytes.data(), FRAMES},
    };
    for (const Case& c : aCases) {
        IDirectSoundBuffer* pBuffer = CreateFilled(c.wfx, c.pData, c.dwBytes);
        ASSERT_NE(pBuffer, nullptr);
        ASSERT_EQ(pBuffer->SetVolume(0), DS_OK);
        ASSERT_EQ(pBuffer->Play(0, 0, 0), DS_OK);
        const DWORD nFrames = c.dwBytes / c.wfx.nBlockAlign;
        const auto aOut = Render(nFrames);
        for (DWORD i = 0; i < nFrames; ++i) {
            int nLeft;
            int nRight;
            if (c.wfx.wBitsPerSample == 16) {
                const auto* p = static_cast<const int16_t*>(c.pData);
                nLeft = p[i * c.wfx.nChannels];
                nRight = p[i * c.wfx.nChannels + c.wfx.nChannels - 1];
            } else {
                const auto* p = static_cast<const BYTE*>(c.pData);
                nLeft = (p[i * c.wfx.nChannels] - 128) * 256;
                nRight = (p[i * c.wfx.nChannels + c.wfx.nChannels - 1] - 128) * 256;
            }
            ASSERT_EQ(aOut[2 * i], nLeft) << c.szName << " frame " << i;
            ASSERT_EQ(aOut[2 * i + 1], nRight) << c.szName << " frame " << i;
        }
        EXPECT_FALSE(IsPlaying(pBuffer)) << c.szName;
    }
}

TEST_F(DSoundTest, VolumeAndPanFollowDirectSoundsLaw)
{
    const int16_t aLoud[4] = {10000, 10000, 10000, 10000};
    struct Case {
        LONG lVolume;
        LONG lPan;
        int nLeft;
        int nRight;
    } const aCases[] = {
        {0, 0, 10000, 10000},        {-600, 0, 5012, 5012}, // 10^(-600/2000)
        {-2000, 0, 1000, 1000},                             // -20 dB
        {0, 1000, 3162, 10000},                             // right of centre: the left side loses 10 dB
        {0, -2000, 10000, 1000},                            // left of centre: the right side loses 20 dB
        {-600, 600, 2512, 5012},                            // both together
        {0, DSBPAN_RIGHT, 0, 10000}, {0, DSBPAN_LEFT, 10000, 0}, {DSBVOLUME_MIN, 0, 0, 0},
    };
    for (const Case& c : aCases) {
        IDirectSoundBuffer* pBuffer = CreateFilled(MakeFormat(1, 16, 44100), aLoud, sizeof(aLoud));
        ASSERT_EQ(pBuffer->SetVolume(c.lVolume), DS_OK);
        ASSERT_EQ(pBuffer->SetPan(c.lPan), DS_OK);
        ASSERT_EQ(pBuffer->Play(0, 0, 0), DS_OK);
        const auto aOut = Render(4);
        EXPECT_NEAR(aOut[0], c.nLeft, 1) << c.lVolume << " " << c.lPan;
        EXPECT_NEAR(aOut[1], c.nRight, 1) << c.lVolume << " " << c.lPan;
        pBuffer->Stop();
    }
}

TEST_F(DSoundTest, VoicesAreSummedAndClipped)
{
    const int16_t aHigh[4] = {30000, -30000, 1000, -1000};
    IDirectSoundBuffer* pFirst = CreateFilled(MakeFormat(2, 16, 44100), aHigh, sizeof(aHigh));
    IDirectSoundBuffer* pSecond = Duplicate(pFirst);
    ASSERT_EQ(pFirst->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(pSecond->Play(0, 0, 0), DS_OK);
    const auto aOut = Render(2);
    EXPECT_EQ(aOut[0], 32767);
    EXPECT_EQ(aOut[1], -32768);
    EXPECT_EQ(aOut[2], 2000);
    EXPECT_EQ(aOut[3], -2000);
}

TEST_F(DSoundTest, FrequencyResamplesAndMovesTheCursor)
{
    // Half the device rate: every source frame lasts two output frames, the second one
    // half way to the next frame.
    const int16_t aRamp[4] = {0, 1000, 2000, 3000};
    IDirectSoundBuffer* pHalf = CreateFilled(MakeFormat(1, 16, 22050), aRamp, sizeof(aRamp));
    ASSERT_EQ(pHalf->Play(0, 0, 0), DS_OK);
    auto aOut = Render(3);
    EXPECT_EQ(aOut[0], 0);
    EXPECT_EQ(aOut[2], 500);
    EXPECT_EQ(aOut[4], 1000);
    EXPECT_EQ(PlayCursor(pHalf), 2u); // frame 1 is still needed for interpolation
    aOut = Render(6);
    EXPECT_EQ(aOut[2 * 2], 2500);
    // The last frame is held, not blended with anything past the end.
    EXPECT_EQ(aOut[2 * 3], 3000);
    EXPECT_EQ(aOut[2 * 4], 3000);
    EXPECT_EQ(aOut[2 * 5], 0);
    EXPECT_FALSE(IsPlaying(pHalf));

    // An octave up through SetFrequency skips every other frame.
    IDirectSoundBuffer* pDouble = CreateFilled(MakeFormat(1, 16, 44100), aRamp, sizeof(aRamp));
    ASSERT_EQ(pDouble->SetFrequency(88200), DS_OK);
    ASSERT_EQ(pDouble->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    aOut = Render(4);
    EXPECT_EQ(aOut[0], 0);
    EXPECT_EQ(aOut[2], 2000);
    EXPECT_EQ(aOut[4], 0);
    EXPECT_EQ(aOut[6], 2000);
    EXPECT_TRUE(IsPlaying(pDouble));
}

TEST_F(DSoundTest, LoopingWrapsAndOneShotsStopAtTheEnd)
{
    const int16_t aData[6] = {100, -100, 200, -200, 300, -300};
    IDirectSoundBuffer* pLoop = CreateFilled(MakeFormat(2, 16, 44100), aData, sizeof(aData));
    ASSERT_EQ(pLoop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    auto aOut = Render(7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(aOut[2 * i], aData[2 * (i % 3)]) << i;
    }
    EXPECT_EQ(PlayCursor(pLoop), 4u);
    pLoop->Stop();

    IDirectSoundBuffer* pOnce = CreateFilled(MakeFormat(2, 16, 44100), aData, sizeof(aData));
    ASSERT_EQ(pOnce->Play(0, 0, 0), DS_OK);
    aOut = Render(5);
    EXPECT_EQ(aOut[4], 300);
    EXPECT_EQ(aOut[6], 0);
    EXPECT_EQ(aOut[8], 0);
    EXPECT_FALSE(IsPlaying(pOnce));

    // A looping voice resampled to a rate that does not divide the buffer still wraps
    // back to its first frames.
    const int16_t aMono[3] = {0, 3000, 6000};
    IDirectSoundBuffer* pOdd = CreateFilled(MakeFormat(1, 16, 44100), aMono, sizeof(aMono));
    ASSERT_EQ(pOdd->SetFrequency(44100 * 2), DS_OK);
    ASSERT_EQ(pOdd->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    aOut = Render(4);
    EXPECT_EQ(aOut[0], 0);
    EXPECT_EQ(aOut[2], 6000);
    EXPECT_EQ(aOut[4], 3000);
    EXPECT_EQ(aOut[6], 0);
}

// The music stream's cadence: a one-second ring prefilled at open, then one 22,050-byte
// piece written at the writer's own position whenever that much is free. What comes out
// must be the source, byte for byte, with the position ≡ 2 mod 4 after odd refills.
TEST_F(DSoundTest, StreamRingRefilledBehindThePlayCursorPlaysTheSourceExactly)
{
    const DWORD RING = 176400;
    const DWORD PIECE = 22050;
    const DWORD FRAMES_PER_TICK = 735;
    const int TICKS = 60 * 5;
    const auto aSource = Pattern((RING + PIECE * 80) / 2, 7);
    const BYTE* pSource = reinterpret_cast<const BYTE*>(aSource.data());

    IDirectSoundBuffer* pRing = CreateFilled(MakeFormat(2, 16, 44100), pSource, RING, DSBCAPS_GETCURRENTPOSITION2);
    IDirectSoundBuffer* pVoice = Duplicate(pRing);
    ASSERT_EQ(pVoice->SetVolume(0), DS_OK);
    ASSERT_EQ(pVoice->SetFrequency(0), DS_OK);
    ASSERT_EQ(pVoice->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

    DWORD dwWrite = 0;
    DWORD dwSourceRead = RING;
    std::vector<int16_t> aPlayed;
    int nRefills = 0;
    for (int nTick = 0; nTick < TICKS; ++nTick) {
        const auto aOut = Render(FRAMES_PER_TICK);
        aPlayed.insert(aPlayed.end(), aOut.begin(), aOut.end());
        const DWORD dwPlay = PlayCursor(pVoice);
        ASSERT_EQ(dwPlay % 4, 0u);
        const DWORD dwFree = dwPlay >= dwWrite ? dwPlay - dwWrite : dwPlay - dwWrite + RING;
        if (dwFree >= PIECE) {
            Write(pVoice, dwWrite, pSource + dwSourceRead, PIECE);
            dwSourceRead += PIECE;
            dwWrite = (dwWrite + PIECE) % RING;
            ++nRefills;
        }
    }
    EXPECT_GE(nRefills, 30);
    ASSERT_LE(aPlayed.size(), aSource.size());
    for (size_t i = 0; i < aPlayed.size(); ++i) {
        ASSERT_EQ(aPlayed[i], aSource[i]) << "sample " << i;
    }
}

// A resampled stream reports a cursor that never passes a frame still needed, so writes
// just behind it never reach what is yet to be heard.
TEST_F(DSoundTest, ResampledCursorStaysBehindUnplayedFrames)
{
    const DWORD FRAMES = 4000;
    std::vector<int16_t> aRamp(FRAMES);
    std::iota(aRamp.begin(), aRamp.end(), 0);
    IDirectSoundBuffer* pBuffer = CreateFilled(MakeFormat(1, 16, 32000), aRamp.data(), FRAMES * 2);
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    for (int i = 0; i < 10; ++i) {
        Render(123);
        const DWORD dwPlay = PlayCursor(pBuffer);
        ASSERT_EQ(dwPlay % 2, 0u);
        // Overwrite everything behind the cursor, then check the next output is intact.
        if (dwPlay > 0) {
            std::vector<int16_t> aJunk(dwPlay / 2, -32768);
            Write(pBuffer, 0, aJunk.data(), dwPlay);
        }
        const int nFrame = static_cast<int>(dwPlay / 2);
        const auto aOut = Render(1);
        EXPECT_GE(aOut[0], nFrame);
        EXPECT_LE(aOut[0], nFrame + 1);
        std::vector<int16_t> aRestore(aRamp.begin(), aRamp.begin() + nFrame + 1);
        Write(pBuffer, 0, aRestore.data(), static_cast<DWORD>(aRestore.size() * 2));
    }
}

// The AVX2 path must give the very sums of the plain one, so that recorded output is the
// same on every processor: every format, rates both sides of the device's, short
// buffers whose ends fall inside the wide blocks, looping and not.
TEST_F(DSoundTest, WideMixingMatchesThePlainPathExactly)
{
    if (!DSound_HasWideMixing()) {
        GTEST_SKIP() << "no AVX2 on this processor";
    }
    const WAVEFORMATEX aFormats[] = {MakeFormat(1, 16, 44100), MakeFormat(2, 16, 44100), MakeFormat(1, 8, 44100),
                                     MakeFormat(2, 8, 44100)};
    const DWORD aFrequencies[] = {11025, 22050, 32000, 44100, 47000, 88200, 200000};
    const DWORD aFrames[] = {4, 9, 37, 3000};
    const auto aNoise = Pattern(3000 * 2, 11);
    for (const WAVEFORMATEX& wfx : aFormats) {
        for (DWORD nFrames : aFrames) {
            std::vector<IDirectSoundBuffer*> aVoices;
            int nVoice = 0;
            // Each rate twice: the even voices play once, the odd ones loop.
            for (DWORD dwFrequency : aFrequencies) {
                for (int nCopy = 0; nCopy < 2; ++nCopy) {
                    IDirectSoundBuffer* pVoice = CreateFilled(wfx, aNoise.data(), nFrames * wfx.nBlockAlign);
                    ASSERT_NE(pVoice, nullptr);
                    pVoice->SetFrequency(dwFrequency);
                    pVoice->SetVolume(-(nVoice * 137) % 3000);
                    if (wfx.nChannels == 1) {
                        pVoice->SetPan((nVoice * 1777) % 20001 - 10000);
                    }
                    aVoices.push_back(pVoice);
                    ++nVoice;
                }
            }
            std::vector<int16_t> aResults[2];
            for (int nWide = 0; nWide < 2; ++nWide) {
                DSound_SetWideMixing(nWide == 1);
                for (size_t i = 0; i < aVoices.size(); ++i) {
                    aVoices[i]->SetCurrentPosition(0);
                    aVoices[i]->Play(0, 0, (i % 2) ? DSBPLAY_LOOPING : 0);
                }
                // Odd piece sizes move the block boundaries about.
                for (DWORD nPiece : {DWORD(5), DWORD(1000), DWORD(13), DWORD(4096)}) {
                    const auto aOut = Render(nPiece);
                    aResults[nWide].insert(aResults[nWide].end(), aOut.begin(), aOut.end());
                }
                for (IDirectSoundBuffer* pVoice : aVoices) {
                    pVoice->Stop();
                }
            }
            DSound_SetWideMixing(true);
            ASSERT_EQ(aResults[0], aResults[1])
                << wfx.nChannels << " channels, " << wfx.wBitsPerSample << " bits, " << nFrames << " frames";
            for (IDirectSoundBuffer* pVoice : aVoices) {
                aBuffers.erase(std::find(aBuffers.begin(), aBuffers.end(), pVoice));
                pVoice->Release();
            }
        }
    }
}
