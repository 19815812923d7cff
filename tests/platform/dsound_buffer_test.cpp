// The buffer interface: what is refused, locking, duplicates, status and the device's
// lifetime.
#include <gtest/gtest.h>

#include "dsound_fixture.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_output.h"

namespace {

// Checks the return codes, output values and reference counts of the DirectSound buffer and device
// calls. The DSoundTest cases run on the offline device the fixture opens, build buffers through
// its helpers and step playback by rendering an exact number of frames, so that cursor and status
// values can be predicted. The fixture releases those buffers after a test, so a case that
// releases one itself must also take it out of aBuffers. The DSoundDevice cases choose a backend,
// manage their own objects and select the SDL backend again before they finish.
struct FormatCase {
    const char* szName;
    WAVEFORMATEX wfx;
    DWORD dwBytes;
    bool bAccepted;
};

// The format is taken by value, so only the copy gets the odd block align and its other fields
// stay as MakeFormat set them.
WAVEFORMATEX WithBlockAlign(WAVEFORMATEX wfx, WORD nBlockAlign)
{
    wfx.nBlockAlign = nBlockAlign;
    return wfx;
}

WAVEFORMATEX WithTag(WAVEFORMATEX wfx, WORD wTag)
{
    wfx.wFormatTag = wTag;
    return wfx;
}

} // namespace

TEST_F(DSoundTest, CreateSoundBufferRefusesWhatDirectSoundRefuses)
{
    // Sizes in the refused channel and bit-depth rows are whole numbers of frames, so a partial
    // frame cannot be what gets them refused: 1026 bytes is 171 frames of 6 bytes, and 1200 is 100
    // frames of 12. The 4-bit row sets a block align of 1 so that the depth is what is tried, not
    // a zero align.
    const FormatCase aCases[] = {
        {"16-bit stereo", MakeFormat(2, 16, 44100), 1024, true},
        {"8-bit mono", MakeFormat(1, 8, 11025), 1024, true},
        {"lowest rate", MakeFormat(1, 16, 100), 1024, true},
        {"highest rate", MakeFormat(1, 16, 200000), 1024, true},
        {"smallest size", MakeFormat(2, 16, 44100), DSBSIZE_MIN, true},
        {"no channels", MakeFormat(0, 16, 44100), 1024, false},
        {"three channels", MakeFormat(3, 16, 44100), 1026, false},
        {"six channels", MakeFormat(6, 16, 44100), 1200, false},
        {"24 bits", MakeFormat(2, 24, 44100), 1200, false},
        {"32 bits", MakeFormat(2, 32, 44100), 1024, false},
        {"4 bits", WithBlockAlign(MakeFormat(1, 4, 44100), 1), 1024, false},
        {"rate too low", MakeFormat(2, 16, 99), 1024, false},
        {"rate too high", MakeFormat(2, 16, 200001), 1024, false},
        {"block align too large", WithBlockAlign(MakeFormat(2, 16, 44100), 8), 1024, false},
        {"block align zero", WithBlockAlign(MakeFormat(1, 8, 44100), 0), 1024, false},
        {"zero format tag", WithTag(MakeFormat(2, 16, 44100), 0), 1024, false},
        {"extensible tag", WithTag(MakeFormat(2, 16, 44100), WAVE_FORMAT_EXTENSIBLE), 1024, false},
        {"size too small", MakeFormat(1, 8, 44100), DSBSIZE_MIN - 1, false},
        {"empty", MakeFormat(1, 8, 44100), 0, false},
        {"size too large", MakeFormat(2, 16, 44100), DSBSIZE_MAX + 1, false},
    };
    for (const FormatCase& c : aCases) {
        // Starts as a non-null dummy, so finding nullptr after a refusal proves that the call
        // cleared the output itself.
        IDirectSoundBuffer* pBuffer = reinterpret_cast<IDirectSoundBuffer*>(1);
        const HRESULT hr = TryCreate(c.wfx, c.dwBytes, GAME_BUFFER_FLAGS, &pBuffer);
        EXPECT_EQ(SUCCEEDED(hr), c.bAccepted) << c.szName;
        if (!c.bAccepted) {
            EXPECT_EQ(pBuffer, nullptr) << c.szName;
        }
    }
}

TEST_F(DSoundTest, CreateSoundBufferRefusesMissingArguments)
{
    IDirectSoundBuffer* pBuffer = nullptr;
    EXPECT_EQ(pDS->CreateSoundBuffer(nullptr, &pBuffer, nullptr), DSERR_INVALIDPARAM);
    // The description is valid apart from its null format pointer.
    DSBUFFERDESC desc = MakeBufferDesc(nullptr, 1024, 0);
    EXPECT_EQ(pDS->CreateSoundBuffer(&desc, &pBuffer, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer, nullptr);
    EXPECT_EQ(pDS->DuplicateSoundBuffer(nullptr, &pBuffer), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer, nullptr);
}

TEST_F(DSoundTest, PanNeedsPanControlAndValuesAreRangeChecked)
{
    // Sixteen bytes, which is four stereo frames or eight mono ones. CreateFilled asks for pan
    // control only when the format is mono, which is what separates the two buffers below.
    const int16_t aSilence[8] = {};
    IDirectSoundBuffer* pStereo = CreateFilled(MakeFormat(2, 16, 44100), aSilence, sizeof(aSilence));
    IDirectSoundBuffer* pMono = CreateFilled(MakeFormat(1, 16, 44100), aSilence, sizeof(aSilence));
    // Centre is a legal pan value, so this refusal comes from the missing control flag and not
    // from the range check.
    EXPECT_EQ(pStereo->SetPan(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(pMono->SetPan(DSBPAN_RIGHT), DS_OK);
    EXPECT_EQ(pMono->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pMono->SetPan(DSBPAN_LEFT - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pMono->SetVolume(DSBVOLUME_MIN), DS_OK);
    EXPECT_EQ(pMono->SetVolume(DSBVOLUME_MAX + 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pMono->SetVolume(DSBVOLUME_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pMono->SetFrequency(DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pMono->SetFrequency(DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pMono->SetFrequency(DSBFREQUENCY_MAX), DS_OK);
    DWORD dwFrequency = 0;
    // The rate was just set to the maximum, so reading 44100 back shows that DSBFREQUENCY_ORIGINAL
    // returns to the format's own rate.
    EXPECT_EQ(pMono->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    EXPECT_EQ(pMono->GetFrequency(&dwFrequency), DS_OK);
    EXPECT_EQ(dwFrequency, 44100u);

    IDirectSoundBuffer* pPlain = nullptr;
    // Created with no control flags. The volume and frequency tried below are within range, so
    // only the missing flags can refuse them.
    ASSERT_EQ(TryCreate(MakeFormat(1, 16, 44100), 16, 0, &pPlain), DS_OK);
    EXPECT_EQ(pPlain->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(pPlain->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
}

TEST_F(DSoundTest, GetFormatGivesTheEighteenByteFormat)
{
    WAVEFORMATEX wfx = MakeFormat(1, 8, 22050);
    // These two fields contradict the rest of the format. Creation must still succeed, and
    // GetFormat must give back the derived values: 22050 frames of 1 byte is 22050 bytes per
    // second, and cbSize is 0.
    wfx.cbSize = 22;
    wfx.nAvgBytesPerSec = 1;
    const BYTE aData[16] = {};
    IDirectSoundBuffer* pBuffer = nullptr;
    ASSERT_EQ(TryCreate(wfx, sizeof(aData), GAME_BUFFER_FLAGS, &pBuffer), DS_OK);

    DWORD dwNeeded = 0;
    // A null output with size 0 is a size query: it succeeds and reports only the bytes needed.
    EXPECT_EQ(pBuffer->GetFormat(nullptr, 0, &dwNeeded), DS_OK);
    EXPECT_EQ(dwNeeded, 18u);
    WAVEFORMATEX out = {};
    DWORD dwWritten = 0;
    // Sixteen bytes would leave out cbSize. The call refuses a short output instead of cutting the
    // format off.
    EXPECT_EQ(pBuffer->GetFormat(&out, 16, &dwWritten), DSERR_INVALIDPARAM);
    ASSERT_EQ(pBuffer->GetFormat(&out, 18, &dwWritten), DS_OK);
    EXPECT_EQ(dwWritten, 18u);
    EXPECT_EQ(out.nSamplesPerSec, 22050u);
    EXPECT_EQ(out.nChannels, 1);
    EXPECT_EQ(out.wBitsPerSample, 8);
    EXPECT_EQ(out.nAvgBytesPerSec, 22050u);
    EXPECT_EQ(out.cbSize, 0);
}

TEST_F(DSoundTest, LockAcceptsAnyByteOffsetAndSplitsAtTheWrap)
{
    // One second of 16-bit stereo: 44100 frames of 4 bytes.
    const DWORD SIZE = 176400;
    std::vector<BYTE> aZero(SIZE);
    IDirectSoundBuffer* pBuffer =
        CreateFilled(MakeFormat(2, 16, 44100), aZero.data(), SIZE, DSBCAPS_GETCURRENTPOSITION2);
    LPVOID p1 = nullptr;
    LPVOID p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;

    // The engine's write position after an odd number of refills is 2 mod 4.
    ASSERT_EQ(pBuffer->Lock(22050, 22050, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 22050u);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n2, 0u);
    // Steps back by the lock offset to the start of the sample memory, so that later locks can be
    // checked against exact addresses.
    BYTE* pBase = static_cast<BYTE*>(p1) - 22050;
    EXPECT_EQ(pBuffer->Unlock(p1, n1, p2, n2), DS_OK);

    // Only 2 bytes remain before the end, so the first part is 2 bytes and the other 22048
    // continue at the start of the buffer.
    ASSERT_EQ(pBuffer->Lock(SIZE - 2, 22050, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(p1, pBase + SIZE - 2);
    EXPECT_EQ(n1, 2u);
    EXPECT_EQ(p2, pBase);
    EXPECT_EQ(n2, 22048u);
    EXPECT_EQ(pBuffer->Unlock(p1, n1, p2, n2), DS_OK);

    // An offset equal to the size is refused, not wrapped to 0.
    EXPECT_EQ(pBuffer->Lock(SIZE, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->Lock(0, SIZE + 1, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->Lock(0, 0, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    // With DSBLOCK_ENTIREBUFFER the byte count is ignored, so the 0 that was refused above is
    // accepted here. Only the sum of the parts is checked, not where they split.
    ASSERT_EQ(pBuffer->Lock(100, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1 + n2, SIZE);
    EXPECT_EQ(pBuffer->Unlock(p1, n1, p2, n2), DS_OK);
    // Pointers from elsewhere are not ours to unlock.
    BYTE aOther[4];
    EXPECT_EQ(pBuffer->Unlock(aOther, 4, nullptr, 0), DSERR_INVALIDPARAM);
    // The pointer is inside the buffer, but 4 bytes from SIZE - 2 would run 2 bytes past the end.
    EXPECT_EQ(pBuffer->Unlock(pBase + SIZE - 2, 4, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DSoundTest, DuplicatesShareSamplesButNotTheirState)
{
    const int16_t aData[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    IDirectSoundBuffer* pOriginal = CreateFilled(MakeFormat(1, 16, 22050), aData, sizeof(aData));
    // Volume, pan and rate are moved off their defaults so that a duplicate that failed to copy
    // them would show.
    ASSERT_EQ(pOriginal->SetVolume(-500), DS_OK);
    ASSERT_EQ(pOriginal->SetPan(700), DS_OK);
    ASSERT_EQ(pOriginal->SetFrequency(30000), DS_OK);
    ASSERT_EQ(pOriginal->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Three output frames at 30000 Hz cover about two source frames, so the original's cursor has
    // left 0 before the duplicate is made.
    Render(3);

    IDirectSoundBuffer* pDuplicate = Duplicate(pOriginal);
    ASSERT_NE(pDuplicate, nullptr);
    LONG lValue = 0;
    DWORD dwValue = 0;
    EXPECT_EQ(pDuplicate->GetVolume(&lValue), DS_OK);
    EXPECT_EQ(lValue, -500);
    EXPECT_EQ(pDuplicate->GetPan(&lValue), DS_OK);
    EXPECT_EQ(lValue, 700);
    EXPECT_EQ(pDuplicate->GetFrequency(&dwValue), DS_OK);
    EXPECT_EQ(dwValue, 30000u);
    EXPECT_FALSE(IsPlaying(pDuplicate));
    EXPECT_EQ(PlayCursor(pDuplicate), 0u);
    EXPECT_NE(PlayCursor(pOriginal), 0u);

    // A write through the duplicate is seen through the original.
    const int16_t nNew = -1234;
    // Byte 6 is the fourth 16-bit sample, which held 4 until now.
    Write(pDuplicate, 6, &nNew, sizeof(nNew));
    LPVOID p1 = nullptr;
    DWORD n1 = 0;
    // The second part's pointers may be null here because a 2-byte range at offset 6 of 16 does
    // not wrap.
    ASSERT_EQ(pOriginal->Lock(6, 2, &p1, &n1, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(*static_cast<int16_t*>(p1), nNew);
    pOriginal->Unlock(p1, n1, nullptr, 0);

    // Changing one leaves the other alone, and the samples outlive the original.
    ASSERT_EQ(pDuplicate->SetVolume(-100), DS_OK);
    EXPECT_EQ(pOriginal->GetVolume(&lValue), DS_OK);
    EXPECT_EQ(lValue, -500);
    ASSERT_EQ(pOriginal->Stop(), DS_OK);
    EXPECT_TRUE(pOriginal == aBuffers[0]);
    // The count reaches 0 although the duplicate is alive: each buffer counts its own references,
    // and only the samples are shared.
    EXPECT_EQ(pOriginal->Release(), 0u);
    // Without this, TearDown would release the same buffer a second time.
    aBuffers.erase(aBuffers.begin());
    ASSERT_EQ(pDuplicate->Lock(6, 2, &p1, &n1, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(*static_cast<int16_t*>(p1), nNew);
}

TEST_F(DSoundTest, StatusFollowsPlayStopAndTheEndOfAOneShot)
{
    const int16_t aData[8] = {};
    IDirectSoundBuffer* pBuffer = CreateFilled(MakeFormat(2, 16, 44100), aData, sizeof(aData));
    // A non-zero start value shows that GetStatus really writes the 0.
    DWORD dwStatus = 0xFF;
    ASSERT_EQ(pBuffer->GetStatus(&dwStatus), DS_OK);
    EXPECT_EQ(dwStatus, 0u);
    EXPECT_EQ(pBuffer->Play(1, 0, 0), DSERR_INVALIDPARAM);
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(pBuffer->GetStatus(&dwStatus), DS_OK);
    EXPECT_EQ(dwStatus & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    // The buffer is four frames long, so this is 25 passes and a voice that did not loop would
    // have ended.
    Render(100);
    EXPECT_TRUE(IsPlaying(pBuffer));
    ASSERT_EQ(pBuffer->Stop(), DS_OK);
    EXPECT_FALSE(IsPlaying(pBuffer));

    // Rewinding gives the one-shot its full four frames: it still plays after three and has
    // stopped once the fourth is rendered.
    ASSERT_EQ(pBuffer->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(pBuffer->Play(0, 0, 0), DS_OK);
    Render(3);
    EXPECT_TRUE(IsPlaying(pBuffer));
    Render(1);
    EXPECT_FALSE(IsPlaying(pBuffer));
    // Offset 16 is one past the last byte, and is refused like a Lock at the buffer's size.
    EXPECT_EQ(pBuffer->SetCurrentPosition(sizeof(aData)), DSERR_INVALIDPARAM);
}

TEST(DSoundDevice, NoOutputMeansNoDevice)
{
    DSound_SetBackend(DSOUND_BACKEND_NONE);
    // A dummy value again, to show that a failed create clears the pointer.
    IDirectSound8* pDS = reinterpret_cast<IDirectSound8*>(1);
    EXPECT_EQ(DirectSoundCreate8(nullptr, &pDS, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(pDS, nullptr);
    EXPECT_EQ(DSound_RenderOffline(10, nullptr), 0u);
    // With a real backend selected again, the error below comes from the null output pointer and
    // not from the lack of a driver.
    DSound_SetBackend(DSOUND_BACKEND_SDL);
    EXPECT_EQ(DirectSoundCreate8(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
}

// The game lets the device go while its buffers and voices are still held; they must
// stay safe to use and to release, and be silent.
TEST(DSoundDevice, BuffersOutliveTheDevice)
{
    DSound_SetBackend(DSOUND_BACKEND_OFFLINE);
    // Later rounds show that a new device can be opened after an earlier one was released ahead of
    // its buffers.
    for (int nRound = 0; nRound < 3; ++nRound) {
        IDirectSound8* pDS = nullptr;
        ASSERT_EQ(DirectSoundCreate8(nullptr, &pDS, nullptr), DS_OK);
        WAVEFORMATEX wfx = MakeFormat(1, 16, 44100);
        DSBUFFERDESC desc = MakeBufferDesc(&wfx, 64, GAME_BUFFER_FLAGS | DSBCAPS_CTRLPAN);
        IDirectSoundBuffer* pBuffer = nullptr;
        IDirectSoundBuffer* pVoice = nullptr;
        ASSERT_EQ(pDS->CreateSoundBuffer(&desc, &pBuffer, nullptr), DS_OK);
        ASSERT_EQ(pDS->DuplicateSoundBuffer(pBuffer, &pVoice), DS_OK);
        ASSERT_EQ(pVoice->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        EXPECT_EQ(DSound_RenderOffline(10, nullptr), 10u);

        // Returns 0 with two buffers still held, so buffers do not add to the device's reference
        // count.
        EXPECT_EQ(pDS->Release(), 0u);
        EXPECT_EQ(DSound_RenderOffline(10, nullptr), 0u);
        DWORD dwStatus = 0xFF;
        EXPECT_EQ(pVoice->GetStatus(&dwStatus), DS_OK);
        // The voice was looping when the device went, yet it now reports neither playing nor
        // looping.
        EXPECT_EQ(dwStatus, 0u);
        // Starting a voice must fail without a device, while Stop, Lock and Unlock still succeed.
        EXPECT_TRUE(FAILED(pVoice->Play(0, 0, 0)));
        EXPECT_EQ(pVoice->Stop(), DS_OK);
        LPVOID p1 = nullptr;
        DWORD n1 = 0;
        EXPECT_EQ(pBuffer->Lock(0, 64, &p1, &n1, nullptr, nullptr, 0), DS_OK);
        EXPECT_EQ(pBuffer->Unlock(p1, n1, nullptr, 0), DS_OK);
        EXPECT_EQ(pVoice->Release(), 0u);
        EXPECT_EQ(pBuffer->Release(), 0u);
    }
    DSound_SetBackend(DSOUND_BACKEND_SDL);
}

// With several offline devices alive, the newest one is rendered.
TEST(DSoundDevice, RenderOfflineDrivesTheNewestDevice)
{
    DSound_SetBackend(DSOUND_BACKEND_OFFLINE);
    IDirectSound8* pOld = nullptr;
    IDirectSound8* pNew = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &pOld, nullptr), DS_OK);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &pNew, nullptr), DS_OK);
    WAVEFORMATEX wfx = MakeFormat(2, 16, 44100);
    // 400 bytes is 100 frames, so neither cursor wraps in the 20 frames rendered here.
    DSBUFFERDESC desc = MakeBufferDesc(&wfx, 400, GAME_BUFFER_FLAGS);
    IDirectSoundBuffer* pOldBuffer = nullptr;
    IDirectSoundBuffer* pNewBuffer = nullptr;
    ASSERT_EQ(pOld->CreateSoundBuffer(&desc, &pOldBuffer, nullptr), DS_OK);
    ASSERT_EQ(pNew->CreateSoundBuffer(&desc, &pNewBuffer, nullptr), DS_OK);
    pOldBuffer->Play(0, 0, DSBPLAY_LOOPING);
    pNewBuffer->Play(0, 0, DSBPLAY_LOOPING);
    DSound_RenderOffline(10, nullptr);
    DWORD dwOld = 0;
    DWORD dwNew = 0;
    pOldBuffer->GetCurrentPosition(&dwOld, nullptr);
    pNewBuffer->GetCurrentPosition(&dwNew, nullptr);
    EXPECT_EQ(dwOld, 0u);
    // Ten frames of 4 bytes move the cursor to 40, while the older device's buffer has not moved.
    EXPECT_EQ(dwNew, 40u);
    pNewBuffer->Release();
    pNew->Release();
    // With the newest device released, rendering falls back to the older one, whose buffer now
    // advances by the same 40 bytes.
    DSound_RenderOffline(10, nullptr);
    pOldBuffer->GetCurrentPosition(&dwOld, nullptr);
    EXPECT_EQ(dwOld, 40u);
    pOldBuffer->Release();
    pOld->Release();
    DSound_SetBackend(DSOUND_BACKEND_SDL);
}
