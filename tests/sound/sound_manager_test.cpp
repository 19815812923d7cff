/*
 * Checks CSoundManager and the static CSoundEngine beneath it, largely by comparing what the mixer
 * puts out with the bytes that went in. The fixture selects the offline output, where sound
 * advances when a test calls DSound_RenderOffline, so cursors and free room come out as exact
 * numbers. Rendering plays bytes out of a channel's ring and the Update after it refills the ring,
 * which makes that order part of what the tests expect. Engine state is static, so the fixture
 * stops, closes and shuts down everything between tests. Two tests outside the fixture choose
 * their own backend: no device, and SDL.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/sound/sound_manager.h"
#include "sound/ogg_file_writer.h"
#include "sound/sound_test_support.h"

namespace {

const DWORD FRAMES_PER_UPDATE = 735; // 44,100 Hz at 60 updates a second

class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The backend must be chosen before Init, which starts the device on it.
        ePrevious = DSound_SetBackend(DSOUND_BACKEND_OFFLINE);
        pManager = new CSoundManager();
        ASSERT_TRUE(pManager->Init(nullptr));
    }
    void TearDown() override
    {
        // Stop comes before close because CloseMusic refuses a channel that is still playing. The
        // results are ignored: on a channel the test left empty both calls return false.
        for (uint32_t c = 0; c < MUSIC_CHANNEL_COUNT; ++c) {
            pManager->StopMusic(c);
            pManager->CloseMusic(c);
        }
        pManager->Shutdown();
        delete pManager;
        // Goes back last, once the manager no longer uses the offline output.
        DSound_SetBackend(ePrevious);
    }

    // Runs frames of the game: the mixer consumes one frame's audio, then the update.
    std::vector<uint8_t> RunFrames(int nFrames)
    {
        std::vector<uint8_t> out;
        for (int i = 0; i < nFrames; ++i) {
            // Two 16-bit samples a frame, so one pass yields 735 * 4 = 2,940 bytes.
            std::vector<int16_t> piece(FRAMES_PER_UPDATE * 2);
            DSound_RenderOffline(FRAMES_PER_UPDATE, piece.data());
            std::vector<uint8_t> bytes = Pcm16(piece);
            out.insert(out.end(), bytes.begin(), bytes.end());
            // Updating after the render lets the refill see the room those bytes have just left.
            pManager->Update(16);
        }
        return out;
    }

    // Follows the channel to its voice index and on to the pool entry. It needs a started stream,
    // since the voice is picked at play. A restart may pick another voice, so the tests look it up
    // anew instead of keeping the pointer.
    static CSoundVoice* StreamVoice(int c)
    {
        return CSoundEngine::pDevice->pools.voicePool.At(CSoundEngine::aStream[c].nVoice);
    }

    // The file is named after the running test, so a second call in the same test overwrites the
    // first file.
    std::string WriteMusic(const std::vector<int16_t>& samples) { return WriteWave("_music.wav", 2, 44100, samples); }

    CSoundManager* pManager = nullptr;
    DSOUND_BACKEND ePrevious = DSOUND_BACKEND_SDL;
};

// Takes one channel through empty, open, playing, stopped and closed, and checks that a call out
// of turn returns false without disturbing the channel.
TEST_F(SoundManagerTest, ChannelStates)
{
    std::string strMusic = WriteMusic(Ramp(100000));
    EXPECT_FALSE(pManager->OpenMusic(4, strMusic.c_str(), MUSIC_TYPE_WAVE));
    EXPECT_FALSE(pManager->OpenMusic(0, strMusic.c_str(), 2));
    EXPECT_EQ(nullptr, pManager->vecChannels[0]);
    // A failed open must leave the slot null, because a slot that holds a source refuses the next
    // open.
    EXPECT_FALSE(pManager->OpenMusic(0, "no/such/music.wav", MUSIC_TYPE_WAVE));
    EXPECT_EQ(nullptr, pManager->vecChannels[0]);
    ASSERT_TRUE(pManager->OpenMusic(0, strMusic.c_str(), MUSIC_TYPE_WAVE));
    CStreamSource* pSource = pManager->vecChannels[0];
    EXPECT_FALSE(pManager->OpenMusic(0, strMusic.c_str(), MUSIC_TYPE_WAVE));
    EXPECT_EQ(pSource, pManager->vecChannels[0]);

    EXPECT_FALSE(pManager->StopMusic(0));
    EXPECT_TRUE(pManager->PlayMusic(0, -4.0f));
    EXPECT_FALSE(pManager->PlayMusic(0, -4.0f));
    // A playing channel has to be stopped before it can be closed.
    EXPECT_FALSE(pManager->CloseMusic(0));
    EXPECT_TRUE(pManager->StopMusic(0));
    EXPECT_TRUE(pManager->CloseMusic(0));
    EXPECT_EQ(nullptr, pManager->vecChannels[0]);
    // Closing releases the engine's buffer as well; -1 marks a channel without one.
    EXPECT_EQ(-1, CSoundEngine::aStream[0].nBuffer);
    EXPECT_FALSE(pManager->PlayMusic(0, 0.0f));
    EXPECT_FALSE(pManager->CloseMusic(0));

    // The pointer leads into the engine's own array, so a write through it changes the live limit.
    EXPECT_EQ(&CSoundEngine::aGroupLimit[8], pManager->GetGroupLimit(8));
    EXPECT_EQ(nullptr, pManager->GetGroupLimit(32));
}

// With no device, effect calls fail but music calls report success without looking at their
// arguments: the file need not exist, and even channel 7 is accepted. The fixture can't be used
// here because its SetUp requires Init to succeed.
TEST(SoundManagerWithoutDevice, EffectsFailMusicSucceeds)
{
    DSOUND_BACKEND ePrevious = DSound_SetBackend(DSOUND_BACKEND_NONE);
    CSoundManager manager;
    EXPECT_FALSE(manager.Init(nullptr));
    SoundHandle h = {-1, 0, 0, 0};
    EXPECT_FALSE(manager.LoadEffect("any.wav", 0, 0, 0, 1));
    EXPECT_FALSE(manager.PlayEffect(0, 0, 0.3f, 0, 0, &h));
    EXPECT_FALSE(manager.StopEffect(&h));
    EXPECT_EQ(nullptr, manager.GetGroupLimit(1));
    EXPECT_TRUE(manager.OpenMusic(0, "any.ogg", MUSIC_TYPE_OGG));
    EXPECT_TRUE(manager.PlayMusic(0, -4.0f));
    EXPECT_TRUE(manager.StopMusic(0));
    EXPECT_TRUE(manager.CloseMusic(0));
    EXPECT_TRUE(manager.OpenMusic(7, "any.ogg", MUSIC_TYPE_OGG));
    manager.Update(16);
    DSound_SetBackend(ePrevious);
}

TEST_F(SoundManagerTest, EffectsPassThrough)
{
    std::string strEffect = WriteWave("_fx.wav", 1, 44100, std::vector<int16_t>(50, 100));
    EXPECT_TRUE(pManager->LoadEffect(strEffect.c_str(), 0, 2, 1, 3));
    // The arguments after the path are bank 0, slot 2 and loop flag 1, and they must arrive in
    // that order.
    EXPECT_EQ(1u, CSoundEngine::aBank[0].aSlot[2].bLoop);
    EXPECT_FALSE(pManager->LoadEffect("no/such.wav", 0, 3, 0, 3));
    SoundHandle h = {-1, 0, 0, 0};
    // A handle that no play has filled in counts as finished.
    EXPECT_TRUE(pManager->IsEffectFinished(&h));
    EXPECT_TRUE(pManager->PlayEffect(0, 2, 0.3f, 0, 0, &h));
    EXPECT_FALSE(pManager->IsEffectFinished(&h));
    EXPECT_TRUE(pManager->StopEffect(&h));
    EXPECT_TRUE(pManager->IsEffectFinished(&h));
}

// What the mixer plays is the music, byte for byte, refilled one piece at a time.
TEST_F(SoundManagerTest, MusicPlaysByteExactThroughTheRing)
{
    // Four seconds of stereo, while the loop below plays three, so the music can't run out during
    // the comparison.
    std::vector<int16_t> samples = Ramp(2 * 44100 * 4, 3);
    ASSERT_TRUE(pManager->OpenMusic(1, WriteMusic(samples).c_str(), MUSIC_TYPE_WAVE));
    ASSERT_TRUE(pManager->PlayMusic(1, -4.0f));
    // Volumes are kept in hundredths of a decibel: -4.0 becomes -400.
    LONG lVolume = 0;
    StreamVoice(1)->pBuffer->GetVolume(&lVolume);
    EXPECT_EQ(-400, lVolume);
    // The update replaces the volume the play was given by its group's.
    pManager->Update(16);
    StreamVoice(1)->pBuffer->GetVolume(&lVolume);
    EXPECT_EQ(0, lVolume);

    // The update above found a full ring and wrote nothing, so the cursor still stands at 0. It
    // also had to come before the first render, or the opening frames would be mixed at -400 and
    // differ from the file.
    uint32_t nLastCursor = 0;
    int nRefills = 0;
    std::vector<uint8_t> out;
    for (int i = 0; i < 180; ++i) {
        std::vector<uint8_t> piece = RunFrames(1);
        out.insert(out.end(), piece.begin(), piece.end());
        uint32_t nCursor = StreamVoice(1)->nWriteCursor;
        if (nCursor != nLastCursor) {
            // Each move must be exactly one piece, wrapped at the ring's end. Two refills in one
            // update would show here as a double step.
            EXPECT_EQ((nLastCursor + MUSIC_REFILL_BYTES) % MUSIC_BUFFER_BYTES, nCursor);
            nLastCursor = nCursor;
            ++nRefills;
        }
    }
    // 180 passes consume 180 * 2,940 = 529,200 bytes, which is 24 pieces of 22,050; the bound
    // leaves a little slack.
    EXPECT_GE(nRefills, 22);
    std::vector<uint8_t> want = Pcm16(samples);
    want.resize(out.size());
    EXPECT_EQ(want, out);
}

TEST_F(SoundManagerTest, RefillWaitsForAWholePiece)
{
    // The piece size is 22,050 bytes, not a multiple of the 4-byte frame, so the free room can
    // stop just short of it, just past it or exactly on it.
    ASSERT_TRUE(pManager->OpenMusic(0, WriteMusic(Ramp(200000)).c_str(), MUSIC_TYPE_WAVE));
    ASSERT_TRUE(pManager->PlayMusic(0, -4.0f));
    DSound_RenderOffline(5512, nullptr); // 22,048 bytes free
    pManager->Update(16);
    EXPECT_EQ(0u, StreamVoice(0)->nWriteCursor);
    EXPECT_EQ(22048, CSoundEngine::GetStreamFreeBytes(0));
    // One more frame makes 22,052 bytes free. The refill takes 22,050 and leaves 2.
    DSound_RenderOffline(1, nullptr);
    pManager->Update(16);
    EXPECT_EQ((uint32_t)MUSIC_REFILL_BYTES, StreamVoice(0)->nWriteCursor);
    EXPECT_EQ(2, CSoundEngine::GetStreamFreeBytes(0));

    // After an odd number of refills the free room can be exactly one piece.
    DSound_RenderOffline(5512, nullptr);
    // The 2 bytes left over plus 22,048 make exactly one piece, which must already be enough for a
    // refill.
    EXPECT_EQ(MUSIC_REFILL_BYTES, CSoundEngine::GetStreamFreeBytes(0));
    pManager->Update(16);
    EXPECT_EQ(2u * MUSIC_REFILL_BYTES, StreamVoice(0)->nWriteCursor);
    // However much room there is, one piece per update.
    DSound_RenderOffline(2 * MUSIC_REFILL_BYTES / 4, nullptr);
    // 11,025 frames free 44,100 bytes, room for two pieces; one is written and 22,050 bytes stay
    // free.
    pManager->Update(16);
    EXPECT_EQ(3u * MUSIC_REFILL_BYTES, StreamVoice(0)->nWriteCursor);
    EXPECT_EQ(MUSIC_REFILL_BYTES, CSoundEngine::GetStreamFreeBytes(0));

    // Started again, the stream writes from the start of its ring.
    ASSERT_TRUE(pManager->StopMusic(0));
    ASSERT_TRUE(pManager->PlayMusic(0, -4.0f));
    EXPECT_EQ(0u, StreamVoice(0)->nWriteCursor);
}

// A play that finds no voice leaves the channel ready to play later.
TEST_F(SoundManagerTest, MusicWithoutAVoiceCanStartLater)
{
    std::string strEffect = WriteWave("_fx.wav", 1, 44100, std::vector<int16_t>(50, 100));
    ASSERT_TRUE(pManager->LoadEffect(strEffect.c_str(), 0, 0, 1, 1));
    // The group's limit is raised to the whole pool; otherwise it could stop the effects before
    // they had taken every voice.
    pManager->GetGroupLimit(1)->nMaxVoices = SOUND_VOICE_COUNT;
    std::vector<SoundHandle> handles(SOUND_VOICE_COUNT);
    for (SoundHandle& h : handles) {
        ASSERT_TRUE(pManager->PlayEffect(0, 0, 1.0f, 0, 0, &h));
    }
    ASSERT_TRUE(pManager->OpenMusic(2, WriteMusic(Ramp(50000)).c_str(), MUSIC_TYPE_WAVE));
    EXPECT_FALSE(pManager->PlayMusic(2, -4.0f));
    EXPECT_FALSE(pManager->vecChannels[2]->IsPlaying());
    // Effects take voices in ascending order here, so handle 5 holds voice 5. Stopping it leaves
    // that as the one voice the music can get.
    pManager->StopEffect(&handles[5]);
    EXPECT_TRUE(pManager->PlayMusic(2, -4.0f));
    EXPECT_EQ(5, CSoundEngine::aStream[2].nVoice);
    // The music voice never counts toward an effect's limit group, so a full group
    // gives up one of its own voices, never the music's.
    pManager->GetGroupLimit(1)->nMaxVoices = SOUND_VOICE_COUNT - 1;
    // The group now holds SOUND_VOICE_COUNT - 1 voices, exactly its new limit, so this play has to
    // displace one of them.
    EXPECT_TRUE(pManager->PlayEffect(0, 0, 1.0f, 0, 0, &handles[5]));
    EXPECT_NE(5, handles[5].nVoice);
    EXPECT_TRUE(StreamVoice(2)->HasBuffer());
}

TEST_F(SoundManagerTest, OggMusicLoopsOnTheExactFrameThroughTheMixer)
{
    std::string strPath = SoundTestPath(SoundTestName(".ogg"));
    ASSERT_TRUE(WriteOggFile(strPath, 2, 44100, 60000));
    // The stream is a temporary that closes at the end of the statement, so the loop points are on
    // disk before the music is opened.
    std::ofstream(strPath + ".info") << "1000 49613";
    std::vector<uint8_t> pcm = DecodeOggFile(strPath);
    ASSERT_TRUE(pManager->OpenMusic(0, strPath.c_str(), MUSIC_TYPE_OGG));
    ASSERT_TRUE(pManager->PlayMusic(0, -4.0f));
    // Brings the volume from -400 to the group's 0 before anything is rendered, as the byte
    // comparison needs.
    pManager->Update(16);
    // 300 * 735 = 220,500 frames from a file of 60,000, so the loop is taken several times.
    std::vector<uint8_t> out = RunFrames(300);
    EXPECT_EQ(ExpectedMusic(pcm, 4, true, 1000, 49613, out.size()), out);
}

// Drives the engine directly with a ring of 1,000 bytes, or 250 stereo frames, small enough to
// follow the cursor arithmetic by hand.
TEST_F(SoundManagerTest, StreamChannelEdges)
{
    StreamFormat format = {1, 44100, 2, 16};
    std::vector<uint8_t> ring(1000, 0);
    EXPECT_EQ(SOUND_E_CHANNEL, CSoundEngine::CreateStream(4, &format, ring.data(), 1000));
    EXPECT_EQ(SOUND_E_CHANNEL, CSoundEngine::StartStream(-1, 0.0f));
    // Releasing a channel that was not created is no error, while stopping one that was not
    // started is.
    EXPECT_EQ(SOUND_OK, CSoundEngine::ReleaseStream(3));
    ASSERT_EQ(SOUND_OK, CSoundEngine::CreateStream(3, &format, ring.data(), 1000));
    EXPECT_EQ(SOUND_E_CHANNEL, CSoundEngine::StopStream(3));
    // The free room of a stream that is not started is reported as a negative number, so callers
    // must check the sign before using it as a size.
    EXPECT_GT(0, CSoundEngine::GetStreamFreeBytes(3));
    ASSERT_EQ(SOUND_OK, CSoundEngine::StartStream(3, 0.0f));
    // A stream that has just started counts as full: equal cursors mean no room, not an empty
    // ring.
    EXPECT_EQ(0, CSoundEngine::GetStreamFreeBytes(3));
    DSound_RenderOffline(200, nullptr);
    EXPECT_EQ(800, CSoundEngine::GetStreamFreeBytes(3));

    // A write across the end of the ring wraps to its start.
    std::vector<uint8_t> piece(900);
    // Each byte holds its position plus one, cut to 8 bits, so a byte in the ring tells which part
    // of the piece landed there.
    for (size_t i = 0; i < piece.size(); ++i) {
        piece[i] = (uint8_t)(i + 1);
    }
    StreamVoice(3)->nWriteCursor = 600;
    // From 600, the first 400 bytes fill the ring to 999 and the other 500 go to 0 through 499,
    // leaving the cursor at 500. The call succeeds although the cursors leave just 200 bytes free,
    // so checking the room is up to the caller.
    ASSERT_EQ(SOUND_OK, CSoundEngine::WriteStream(3, piece.data(), 900));
    EXPECT_EQ(500u, StreamVoice(3)->nWriteCursor);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    IDirectSoundBuffer* pRing = CSoundEngine::pDevice->pools.bufferPool.At(CSoundEngine::aStream[3].nBuffer)->pBuffer;
    // Locking from offset 0 for the whole length gives one unbroken region, so p1 can be indexed
    // by ring offset.
    ASSERT_TRUE(SUCCEEDED(pRing->Lock(0, 1000, &p1, &n1, &p2, &n2, 0)));
    const uint8_t* pBytes = (const uint8_t*)p1;
    EXPECT_EQ(1, pBytes[600]);
    EXPECT_EQ((uint8_t)400, pBytes[999]);
    EXPECT_EQ((uint8_t)401, pBytes[0]);
    EXPECT_EQ((uint8_t)900, pBytes[499]);
    pRing->Unlock(p1, n1, p2, n2);
    EXPECT_EQ(800 - 500, CSoundEngine::GetStreamFreeBytes(3));
    // Play cursor below the write cursor: the rest of the ring and the part before it.
    StreamVoice(3)->nWriteCursor = 900;
    EXPECT_EQ(1000 - 900 + 800, CSoundEngine::GetStreamFreeBytes(3));

    EXPECT_EQ(SOUND_OK, CSoundEngine::StopStream(3));
    EXPECT_EQ(SOUND_OK, CSoundEngine::ReleaseStream(3));
    EXPECT_EQ(-1, CSoundEngine::aStream[3].nBuffer);
}

TEST_F(SoundManagerTest, FullBufferPoolRefusesAStream)
{
    std::string strEffect = WriteWave("_fx.wav", 1, 44100, std::vector<int16_t>(50, 100));
    // The same file loaded again still takes a buffer of its own, which is how one small file
    // fills the pool. Index 65, for example, goes to bank 1, slot 1.
    for (int i = 0; i < SOUND_BUFFER_POOL_SIZE; ++i) {
        ASSERT_TRUE(pManager->LoadEffect(strEffect.c_str(), (uint16_t)(i / 64), (uint16_t)(i % 64), 0, 1));
    }
    EXPECT_FALSE(pManager->LoadEffect(strEffect.c_str(), 2, 0, 0, 1));
    StreamFormat format = {1, 44100, 2, 16};
    std::vector<uint8_t> ring(1000, 0);
    EXPECT_EQ(SOUND_E_STREAM, CSoundEngine::CreateStream(0, &format, ring.data(), 1000));
    EXPECT_FALSE(pManager->OpenMusic(0, WriteMusic(Ramp(50000)).c_str(), MUSIC_TYPE_WAVE));
    // The open fails at its last step, creating the stream, and must still leave the slot empty.
    EXPECT_EQ(nullptr, pManager->vecChannels[0]);
}

} // namespace

namespace {

// The real output under SDL's dummy driver: the manager starts and plays.
TEST(SoundManagerSdlOutput, StartsAndPlaysUnderTheDummyDriver)
{
    DSOUND_BACKEND ePrevious = DSound_SetBackend(DSOUND_BACKEND_SDL);
    {
        // The inner scope destroys the manager before the backend is switched back.
        CSoundManager manager;
        ASSERT_TRUE(manager.Init(nullptr));
        std::string strEffect = WriteWave("_fx.wav", 1, 44100, std::vector<int16_t>(500, 100));
        ASSERT_TRUE(manager.LoadEffect(strEffect.c_str(), 0, 0, 0, 1));
        SoundHandle h = {-1, 0, 0, 0};
        EXPECT_TRUE(manager.PlayEffect(0, 0, 0.3f, 0, 0, &h));
        manager.Update(16);
        manager.Shutdown();
    }
    DSound_SetBackend(ePrevious);
}

} // namespace
