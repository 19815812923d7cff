/*
 * Drives the sound engine through its static interface: waves are loaded into bank slots, played
 * on a shared set of voices, rendered, and checked through handles, voice buffers or output
 * samples. A handle names one play rather than a voice, so it goes stale once its voice is given
 * to another sound. Most tests concern which voice a new play receives, under limit groups,
 * priorities and age. The others cover loading, the end of a sound, volume and pan, reloading,
 * restarting and group settings. Rendering moves playback forward, but the engine notices that a
 * sound has ended only in Update.
 */
#include "sound/sound_test_support.h"

namespace {

// Tests start from this handle, so a voice of -1 afterwards shows that a refused play wrote
// nothing into it.
const SoundHandle NO_PLAY = {-1, 0, 0, 0};

class SoundEngineVoices : public SoundEngineTest {
protected:
    void SetUp() override
    {
        SoundEngineTest::SetUp();
        // 100 mono frames end within any of the longer renders below. The stereo wave has 22050
        // frames at 22050 Hz, so it lasts one second.
        strShort = WriteWave("_short.wav", 1, 44100, std::vector<int16_t>(100, 1000));
        strLong = WriteWave("_long.wav", 2, 22050, std::vector<int16_t>(44100, 1000));
    }

    // Loads the long sound into slots 0..n-1 of bank 0 in one limit group.
    void LoadSlots(int n, uint8_t nLimitGroup, int32_t nMaxVoices, int32_t nLoop = 0)
    {
        for (int i = 0; i < n; ++i) {
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_EQ(1u, CSoundEngine::LoadWave(strLong.c_str(), 0, (uint16_t)i, nLoop, nLimitGroup));
        }
        CSoundEngine::GetGroupLimits()[nLimitGroup].nMaxVoices = nMaxVoices;
    }

    SoundHandle PlayOk(uint16_t nSlot, uint16_t nBank = 0)
    {
        SoundHandle h = NO_PLAY;
        EXPECT_EQ(SOUND_OK, CSoundEngine::Play(nBank, nSlot, 1.0f, 0, 0, &h));
        return h;
    }

    std::string strShort, strLong;
};

TEST_F(SoundEngineVoices, LoadBoundsAndSlotCounts)
{
    EXPECT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 18, 0, 1));
    // The count is the highest loaded slot plus one, not the number of sounds: loading slot 18
    // alone gives 19, and slot 19 is the first one out of range.
    EXPECT_EQ(19, CSoundEngine::aBank[0].nSlotCount);
    EXPECT_EQ(1, CSoundEngine::nBankCount);
    SoundHandle h = PlayOk(18);
    EXPECT_EQ(SOUND_OK, CSoundEngine::Stop(&h));
    EXPECT_EQ(SOUND_E_SLOT, CSoundEngine::Play(0, 19, 1.0f, 0, 0, &h));
    EXPECT_EQ(SOUND_E_BANK, CSoundEngine::Play(1, 0, 1.0f, 0, 0, &h));

    // Each row goes one past a limit: 64 banks, 64 slots in a bank and 32 limit groups.
    struct Case {
        uint16_t nBank, nSlot;
        uint8_t nLimit;
    } refused[] = {{64, 0, 0}, {0, 64, 0}, {0, 0, 32}};
    for (const Case& c : refused) {
        EXPECT_EQ(SOUND_E_FAIL, CSoundEngine::LoadWave(strShort.c_str(), c.nBank, c.nSlot, 0, c.nLimit));
    }
    EXPECT_EQ(0u, CSoundEngine::LoadWave("missing.wav", 0, 3, 0, 1));
    EXPECT_EQ(19, CSoundEngine::aBank[0].nSlotCount);
}

// A sound that could not be loaded, or a gap below the highest slot, plays nothing:
// never another effect's buffer.
TEST_F(SoundEngineVoices, SlotsWithoutBufferStaySilent)
{
    CWaveFileBuilder extensible;
    // Tag 0xFFFE marks the extensible wave format, which the loader refuses even though the file
    // is otherwise complete.
    extensible.Header().Fmt(0xFFFE, 2, 44100, 16, 40).DataChunk(std::vector<uint8_t>(400, 1));
    std::string strBad = extensible.Write(SoundTestName("_ext.wav"));
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 0, 0, 1));
    EXPECT_EQ(SOUND_E_FAIL, CSoundEngine::LoadWave(strBad.c_str(), 0, 1, 0, 1));
    // The failed load of slot 1 did not raise the count. Loading slot 3 then makes it 4, so slots
    // 1 and 2 are within range but have no buffer.
    EXPECT_EQ(1, CSoundEngine::aBank[0].nSlotCount);
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 3, 0, 1));
    SoundHandle h = NO_PLAY;
    EXPECT_EQ(SOUND_E_SLOT, CSoundEngine::Play(0, 1, 1.0f, 0, 0, &h));
    EXPECT_EQ(SOUND_E_SLOT, CSoundEngine::Play(0, 2, 1.0f, 0, 0, &h));
    EXPECT_EQ(-1, h.nVoice);
}

TEST_F(SoundEngineVoices, FullLimitGroupGivesItsOldestVoice)
{
    // Three slots share a group that allows two voices, so the third play has to take over the
    // voice of the first.
    LoadSlots(3, 2, 2);
    SoundHandle a = PlayOk(0), b = PlayOk(1), c = PlayOk(2);
    EXPECT_EQ(a.nVoice, c.nVoice);
    EXPECT_EQ(SOUND_E_STALE, CSoundEngine::IsFinished(&a));
    EXPECT_EQ(0u, CSoundEngine::IsFinished(&b));
    EXPECT_EQ(0u, CSoundEngine::IsFinished(&c));
    // Stopping the stale handle leaves the new sound alone.
    EXPECT_EQ(SOUND_OK, CSoundEngine::Stop(&a));
    EXPECT_EQ(0u, CSoundEngine::IsFinished(&c));
    EXPECT_TRUE(Voice(c.nVoice)->HasBuffer());

    // Lowering the limit below the two plays already running is allowed; the next play then takes
    // the older of them, which is b.
    CSoundEngine::GetGroupLimits()[2].nMaxVoices = 1;
    SoundHandle d = PlayOk(0);
    EXPECT_EQ(b.nVoice, d.nVoice);
    EXPECT_EQ(SOUND_E_STALE, CSoundEngine::IsFinished(&b));
}

TEST_F(SoundEngineVoices, LowerPriorityGoesFirstAndLimitOffRefuses)
{
    LoadSlots(4, 3, 3);
    // Set before the plays, so the full group holds one sound at 50 and two at 30 when slot 3 asks
    // for a voice.
    CSoundEngine::aBank[0].aSlot[0].nPriority = 50;
    CSoundEngine::aBank[0].aSlot[1].nPriority = 30;
    CSoundEngine::aBank[0].aSlot[2].nPriority = 30;
    SoundHandle a = PlayOk(0), b = PlayOk(1), c = PlayOk(2);
    SoundHandle d = PlayOk(3);
    EXPECT_EQ(b.nVoice, d.nVoice); // lowest priority, earlier index on a tie
    EXPECT_EQ(SOUND_E_STALE, CSoundEngine::IsFinished(&b));
    EXPECT_EQ(0u, CSoundEngine::IsFinished(&a));
    EXPECT_EQ(0u, CSoundEngine::IsFinished(&c));
    // A higher priority in the full group cannot be taken by a lower one.
    CSoundEngine::aBank[0].aSlot[1].nPriority = 10;
    CSoundEngine::aBank[0].aSlot[0].nPriority = 200;
    CSoundEngine::aBank[0].aSlot[2].nPriority = 200;
    CSoundEngine::aBank[0].aSlot[3].nPriority = 200;
    SoundHandle e = NO_PLAY;
    EXPECT_EQ(SOUND_E_NOVOICE, CSoundEngine::Play(0, 1, 1.0f, 0, 0, &e));

    CSoundEngine::GetGroupLimits()[3].bEnabled = 0;
    // The switch outranks priority: slot 0 has 200 and is still refused, with a code of its own.
    EXPECT_EQ(SOUND_E_LIMITOFF, CSoundEngine::Play(0, 0, 1.0f, 0, 0, &e));
    EXPECT_EQ(-1, e.nVoice);
    // Refused before any voice is chosen: the group's plays go on.
    for (const SoundHandle& h : {a, c, d}) {
        EXPECT_EQ(0u, CSoundEngine::IsFinished(&h)) << h.nVoice;
    }
}

TEST_F(SoundEngineVoices, AllVoicesBusy)
{
    // A limit of 64 is more than the number of voices, so here the voices run out before the group
    // does.
    LoadSlots(2, 4, 64);
    CSoundEngine::aBank[0].aSlot[0].nPriority = 20;
    std::vector<SoundHandle> handles;
    for (int i = 0; i < SOUND_VOICE_COUNT; ++i) {
        handles.push_back(PlayOk(1));
    }
    SoundHandle h = NO_PLAY;
    // Equal priorities: no voice for a sound with room in its group.
    EXPECT_EQ(SOUND_E_NOVOICE, CSoundEngine::Play(0, 1, 1.0f, 0, 0, &h));
    // The oldest of the lower-priority plays goes to a higher one.
    CSoundEngine::aBank[0].aSlot[1].nPriority = 10;
    // Slot 0 has 20 against 10 for slot 1, so it may take a voice. That voice now holds a play at
    // 20 and is no candidate for the next one.
    h = PlayOk(0);
    EXPECT_EQ(handles[0].nVoice, h.nVoice);
    EXPECT_EQ(SOUND_E_STALE, CSoundEngine::IsFinished(&handles[0]));
    // The oldest, not the first: voice 1 starts again, so voice 2 holds the oldest play.
    ASSERT_EQ(SOUND_OK, CSoundEngine::Stop(&handles[1]));
    handles[1] = PlayOk(1);
    SoundHandle g = PlayOk(0);
    EXPECT_EQ(handles[2].nVoice, g.nVoice);
    EXPECT_EQ(0u, CSoundEngine::IsFinished(&handles[1]));
}

TEST_F(SoundEngineVoices, OneShotCountsUntilTheUpdateAfterItsEnd)
{
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 0, 0, 5));
    // Separate limit groups keep the two plays from taking each other's voice.
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 1, 1, 6));
    SoundHandle oneShot = PlayOk(0), looped = PlayOk(1);
    Render(1000);
    // 1000 frames are well past the end of the 100 frame sound, but its voice record still points
    // to the slot. Until Update runs, such a sound still counts as playing.
    EXPECT_EQ(0u, CSoundEngine::IsFinished(&oneShot));
    EXPECT_NE(nullptr, CSoundEngine::aVoiceRecord[oneShot.nVoice].pSlot);
    CSoundEngine::Update(16);
    EXPECT_EQ(1u, CSoundEngine::IsFinished(&oneShot));
    EXPECT_EQ(0u, CSoundEngine::IsFinished(&looped));
    EXPECT_EQ(nullptr, CSoundEngine::aVoiceRecord[oneShot.nVoice].pSlot);
    Render(44100);
    CSoundEngine::Update(16);
    EXPECT_EQ(SOUND_OK, CSoundEngine::Stop(&looped));
    // A stopped play reports finished, not stale, as long as no other sound has taken its voice.
    EXPECT_EQ(1u, CSoundEngine::IsFinished(&looped));
}

TEST_F(SoundEngineVoices, HandleOfNoPlay)
{
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 0, 0, 1));
    SoundHandle h = PlayOk(0);
    // Stopping a handle without a voice is harmless, but asking whether it has finished is an
    // error, because there was no play to ask about.
    EXPECT_EQ(SOUND_OK, CSoundEngine::Stop(&NO_PLAY));
    EXPECT_EQ(SOUND_E_FAIL, CSoundEngine::IsFinished(&NO_PLAY));
    EXPECT_EQ(0u, CSoundEngine::IsFinished(&h));
}

TEST_F(SoundEngineVoices, VolumePitchAndPanReachTheVoice)
{
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 0, 0, 1));
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strLong.c_str(), 0, 1, 0, 2));
    // The plays of the five cases are not stopped between cases, so the group gets room for all of
    // them.
    CSoundEngine::GetGroupLimits()[1].nMaxVoices = 8;
    // The volume of -1051 fits a scale of 255 steps: 0.3 * 255 = 76.5 is cut to 76, and 2000 *
    // log10(76 / 255) is about -1051 hundredths of a decibel. A pan of 64 is fully to one side,
    // and a pitch of 1200 is one octave, so 44100 Hz becomes 88200.
    struct Case {
        float fVolume;
        int16_t nPan, nPitch;
        LONG lVolume, lPan;
        DWORD nFrequency;
    } cases[] = {
        {1.0f, 0, 0, 0, 0, 44100},         {0.3f, 0, 0, -1051, 0, 44100},        {0.0f, 0, 0, -10000, 0, 44100},
        {1.0f, 64, 1200, 0, 10000, 88200}, {1.0f, -64, -1200, 0, -10000, 22050},
    };
    for (const Case& c : cases) {
        SoundHandle h = NO_PLAY;
        ASSERT_EQ(SOUND_OK, CSoundEngine::Play(0, 0, c.fVolume, c.nPan, c.nPitch, &h));
        // Start values that no case expects, so a getter that wrote nothing would fail the test.
        LONG lVolume = 1, lPan = 1;
        DWORD nFrequency = 0;
        VoiceBuffer(h)->GetVolume(&lVolume);
        VoiceBuffer(h)->GetPan(&lPan);
        VoiceBuffer(h)->GetFrequency(&nFrequency);
        EXPECT_EQ(c.lVolume, lVolume) << c.fVolume;
        EXPECT_EQ(c.lPan, lPan) << c.nPan;
        EXPECT_EQ(c.nFrequency, nFrequency) << c.nPitch;
    }
    // A stereo sound has no pan control; its play still succeeds.
    SoundHandle h = PlayOk(1);
    EXPECT_TRUE(FAILED(VoiceBuffer(h)->SetPan(100)));
}

TEST_F(SoundEngineVoices, UnityPlayIsBitExact)
{
    std::vector<int16_t> samples = Ramp(2000, 7);
    std::string strRamp = WriteWave("_ramp.wav", 2, 44100, samples);
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strRamp.c_str(), 0, 0, 0, 1));
    PlayOk(0);
    // 1000 stereo frames are exactly the 2000 samples of the wave, so any gain, rounding or
    // resampling would change the comparison. The ten frames after it must be 20 zero samples,
    // with no tail or repeat.
    std::vector<int16_t> out = Render(1000);
    EXPECT_EQ(samples, out);
    std::vector<int16_t> after = Render(10);
    EXPECT_EQ(std::vector<int16_t>(20, 0), after);
}

TEST_F(SoundEngineVoices, ReloadingASlotReplacesItsSound)
{
    // Looped, so only the reload can end this play.
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strLong.c_str(), 0, 0, 1, 1));
    SoundHandle h = PlayOk(0);
    int32_t nOld = CSoundEngine::aBank[0].aSlot[0].nBuffer;
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 0, 0, 1));
    // The old play is stopped, not moved to the new sound, and its handle reports finished.
    EXPECT_EQ(1u, CSoundEngine::IsFinished(&h));
    EXPECT_NE(nOld, CSoundEngine::aBank[0].aSlot[0].nBuffer);
    // The old buffer must leave the pool on a reload, or each one would use up another entry.
    EXPECT_FALSE(CSoundEngine::pDevice->pools.bufferPool.At(nOld)->IsPresent());
    // Rendering after the reload shows that the mixer no longer needs the freed buffer.
    Render(100);
    PlayOk(0);
}

// Buffer indices die with the device, so a restarted engine starts with empty banks.
TEST_F(SoundEngineVoices, RestartForgetsTheOldBanks)
{
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 0, 1, 1));
    PlayOk(0);
    SoundEngineParams params = {nullptr, nullptr};
    // The first pass calls Init on a running engine, the second after Shutdown; both must give the
    // same empty state.
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            CSoundEngine::Shutdown();
        }
        ASSERT_EQ(SOUND_OK, CSoundEngine::Init(params));
        SoundHandle h = NO_PLAY;
        EXPECT_EQ(SOUND_E_BANK, CSoundEngine::Play(0, 0, 1.0f, 0, 0, &h));
        ASSERT_EQ(1u, CSoundEngine::LoadWave(strLong.c_str(), 0, 0, 0, 1));
        // A new device hands out buffer 0 again. A bank kept from before would hold that same
        // index and play this new sound in place of its own.
        EXPECT_EQ(0, CSoundEngine::aBank[0].aSlot[0].nBuffer);
        // Leaves a sound playing, so the next restart also has a busy voice to deal with.
        PlayOk(0);
    }
}

// The slot's group chain scales the volume index and turns the pan angle; music
// streams take their group's volume on every update.
TEST_F(SoundEngineVoices, GroupChainScalesPlaysAndStreams)
{
    ASSERT_EQ(1u, CSoundEngine::LoadWave(strShort.c_str(), 0, 0, 1, 1));
    CSoundEngine::aGroupConfig[0].fVolume = 0.5f;
    CSoundEngine::aGroupConfig[0].nPan = 80;
    ASSERT_EQ(SOUND_OK, CSoundEngine::ApplyGroupConfig(0));
    SoundHandle h = PlayOk(0);
    LONG lVolume = 1, lPan = 0;
    VoiceBuffer(h)->GetVolume(&lVolume);
    VoiceBuffer(h)->GetPan(&lPan);
    // For index 127, 2000 * log10(127 / 255) is about -605.
    EXPECT_EQ(-605, lVolume); // index 127 + trunc(0.5 * 255) - 127
    // An angle of 16 out of 64 is a quarter of 90 degrees, and 10000 * sin(22.5 degrees) is about
    // 3826.
    EXPECT_EQ(3826, lPan);    // angle 64 + 80 - 128 = 16

    StreamFormat format = {1, 22050, 2, 16};
    std::vector<uint8_t> ring(4000, 0);
    ASSERT_EQ(SOUND_OK, CSoundEngine::CreateStream(0, &format, ring.data(), 4000));
    // The start volume is in decibels, so -4 becomes -400 hundredths. It holds only until the
    // first Update puts the group's volume in its place.
    ASSERT_EQ(SOUND_OK, CSoundEngine::StartStream(0, -4.0f));
    IDirectSoundBuffer* pStream = Voice(CSoundEngine::aStream[0].nVoice)->pBuffer;
    pStream->GetVolume(&lVolume);
    EXPECT_EQ(-400, lVolume);
    // Moves the rate away from the stream's own, to show that Update sets it back to 22050 as
    // well.
    pStream->SetFrequency(30000);
    CSoundEngine::Update(16);
    DWORD nFrequency = 0;
    pStream->GetVolume(&lVolume);
    pStream->GetFrequency(&nFrequency);
    EXPECT_EQ(-1756, lVolume); // the linear table's step 127
    EXPECT_EQ(22050u, nFrequency);

    // A group that is switched off refuses the play before it starts.
    CSoundEngine::aGroupState[0].nState = 0;
    SoundHandle refused = NO_PLAY;
    EXPECT_EQ(SOUND_E_GROUP, CSoundEngine::Play(0, 0, 1.0f, 0, 0, &refused));
    EXPECT_EQ(-1, refused.nVoice);
}

} // namespace
