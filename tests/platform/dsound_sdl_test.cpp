// The SDL output under the dummy driver: a device opens, plays and closes again, also
// when the configured driver does not exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dsound_fixture.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_output.h"

namespace {

// One round through the whole life of a device and a looping buffer. ASSERT macros return only
// from this function, so a failed step ends the round and the calling test still goes on.
void PlayOnce()
{
    IDirectSound8* pDS = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &pDS, nullptr), DS_OK);
    ASSERT_EQ(pDS->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
    WAVEFORMATEX wfx = MakeFormat(2, 16, 44100);
    // 176400 bytes are one second of sound: 44100 frames of 2 channels with 2 bytes each.
    DSBUFFERDESC desc = MakeBufferDesc(&wfx, 176400, GAME_BUFFER_FLAGS | DSBCAPS_GETCURRENTPOSITION2);
    IDirectSoundBuffer* pBuffer = nullptr;
    ASSERT_EQ(pDS->CreateSoundBuffer(&desc, &pBuffer, nullptr), DS_OK);
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    DWORD dwStatus = 0;
    ASSERT_EQ(pBuffer->GetStatus(&dwStatus), DS_OK);
    EXPECT_TRUE(dwStatus & DSBSTATUS_PLAYING);
    DWORD dwPlay = 0;
    EXPECT_EQ(pBuffer->GetCurrentPosition(&dwPlay, nullptr), DS_OK);
    // The play position is a byte offset into the looping buffer, so it stays below the buffer's
    // size.
    EXPECT_LT(dwPlay, 176400u);
    EXPECT_EQ(DSound_RenderOffline(10, nullptr), 0u);
    // The device goes first, as the game does it.
    EXPECT_EQ(pDS->Release(), 0u);
    // The buffer still holds its own reference after the device has gone, and this call drops the
    // last one.
    EXPECT_EQ(pBuffer->Release(), 0u);
}

} // namespace

TEST(DSoundSdlOutput, OpensPlaysAndClosesRepeatedly)
{
    DSound_SetBackend(DSOUND_BACKEND_SDL);
    for (int i = 0; i < 3; ++i) {
        PlayOnce();
    }
}

TEST(DSoundSdlOutput, FallsBackToTheDummyDriver)
{
    const char* szOld = getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string strOld = szOld != nullptr ? szOld : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    DSound_SetBackend(DSOUND_BACKEND_SDL);
    PlayOnce();
    if (szOld != nullptr) {
        setenv("SDL_AUDIODRIVER", strOld.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}
