/*
 * Raises sound request flags and checks which effects start, in what order, and when the two
 * lasting sounds, laser and barrier, stop. A flag raised in a frame's collision hook is turned
 * into an effect by Play later in the same frame, and the flags are then cleared. StepWith follows
 * that whole path, PlayWith only its last part. The render fixture goes one stage further and
 * measures the peaks of the samples produced.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "framework/sound/sound_manager.h"
#include "world/sound_requests.h"
#include "world_test.h"

namespace {

class SoundRequestsTest : public WorldTest {
protected:
    WorldRigOptions Options() const override { return WithEffects(bKeepSound); }

    // One frame with the given flags raised where the collision passes run.
    std::vector<int> StepWith(const std::vector<DWORD>& flags)
    {
        Rig().onCollide = [flags](CGameWorld* pWorld) {
            for (DWORD nFlag : flags) {
                pWorld->soundRequests.Raise(nFlag);
            }
        };
        Rig().StepUndrawn(1);
        Rig().onCollide = nullptr;
        return Rig().EffectsStarted();
    }

    // Play on its own, without the ship's own requests of a whole frame.
    void PlayWith(const std::vector<DWORD>& flags)
    {
        for (DWORD nFlag : flags) {
            Requests().Raise(nFlag);
        }
        Requests().Play(Rig().GetFramework());
    }

    CSoundManager* Sound() { return Rig().GetFramework()->pSound; }
    bool IsFinished(const SoundHandle& h) { return Sound()->IsEffectFinished(&h); }
    CSoundRequests& Requests() { return World()->soundRequests; }

    bool bKeepSound = false;
};

} // namespace

TEST_F(SoundRequestsTest, EachRaisedFlagPlaysItsEffectOnceInTheFixedOrder)
{
    const struct {
        std::vector<DWORD> flags;
        std::vector<int> effects;
    } aCases[] = {
        {{SE_REQ_SHOT}, {0}},
        {{SE_REQ_BOMB}, {1}},
        {{SE_REQ_LASER_START}, {2}},
        {{SE_REQ_BARRIER}, {4}},
        {{SE_REQ_GET_LIFE}, {5}},
        {{SE_REQ_GET_SCORN}, {6}},
        {{SE_REQ_GET_KEY}, {7}},
        {{SE_REQ_GET_ITEM}, {8}},
        {{SE_REQ_PLAYER_HIT}, {17}},
        {{SE_REQ_EXPLOSION}, {10}},
        {{SE_REQ_ENEMY_SHOT}, {11}},
        // One flag per limit group, so that no play takes over another's voice.
        {{SE_REQ_ENEMY_SHOT, SE_REQ_EXPLOSION, SE_REQ_PLAYER_HIT, SE_REQ_GET_ITEM, SE_REQ_GET_KEY, SE_REQ_BOMB,
          SE_REQ_SHOT},
         {0, 1, 7, 8, 17, 10, 11}},
        {{}, {}},
    };
    // The long case raises its flags in reverse, yet the effects start in Play's own order. That
    // order is not numerical: 17 comes before 10.
    for (const auto& c : aCases) {
        EXPECT_EQ(c.effects, StepWith(c.flags)) << c.flags.size();
        for (BYTE bRequest : Requests().abRequest) {
            EXPECT_EQ(0, bRequest);
        }
    }
}

TEST_F(SoundRequestsTest, TwentyRaisesInOneFrameStartOnePlay)
{
    // A request is a flag, not a count, so raising it again in the same frame changes nothing.
    EXPECT_EQ(std::vector<int>{11}, StepWith(std::vector<DWORD>(20, SE_REQ_ENEMY_SHOT)));
}

TEST_F(SoundRequestsTest, LaserStartedAndStoppedInOneFrameEndsSilent)
{
    EXPECT_EQ(std::vector<int>{2}, StepWith({SE_REQ_LASER_START, SE_REQ_LASER_STOP}));
    // The handle still names effect 2 after the stop; only the playing has ended.
    EXPECT_EQ(2, Requests().hLaser.nSlot);
    EXPECT_TRUE(IsFinished(Requests().hLaser));
    // A restart stops the running laser before it plays again.
    PlayWith({SE_REQ_LASER_START});
    // StepWith would not do here: outside slow mode the ship asks for the laser to stop in each
    // frame, which would silence it at once. hFirst is a copy, because the restart overwrites
    // hLaser.
    SoundHandle hFirst = Requests().hLaser;
    EXPECT_FALSE(IsFinished(hFirst));
    PlayWith({SE_REQ_LASER_START});
    EXPECT_TRUE(IsFinished(hFirst));
    EXPECT_FALSE(IsFinished(Requests().hLaser));
    PlayWith({SE_REQ_LASER_STOP});
    EXPECT_TRUE(IsFinished(Requests().hLaser));
}

TEST_F(SoundRequestsTest, BarrierSoundLastsWhileRaisedAndRestartsOnceEnded)
{
    EXPECT_EQ(std::vector<int>{4}, StepWith({SE_REQ_BARRIER}));
    SoundHandle hFirst = Requests().hBarrier;
    EXPECT_EQ(std::vector<int>{}, StepWith({SE_REQ_BARRIER}));
    // An equal serial shows that the running sound was left alone and not started afresh.
    EXPECT_EQ(hFirst.nSerial, Requests().hBarrier.nSerial);
    // The sound ends (here by hand): the next raised frame starts it again.
    Sound()->StopEffect(&hFirst);
    EXPECT_EQ(std::vector<int>{4}, StepWith({SE_REQ_BARRIER}));
    EXPECT_FALSE(IsFinished(Requests().hBarrier));
    // One frame without the flag is enough to stop the sound.
    EXPECT_EQ(std::vector<int>{}, StepWith({}));
    EXPECT_TRUE(IsFinished(Requests().hBarrier));
}

TEST_F(SoundRequestsTest, UnusedFlagsAreClearedSilently)
{
    EXPECT_EQ(std::vector<int>{}, StepWith({3, 4}));
    EXPECT_EQ(0, Requests().abRequest[3]);
    EXPECT_EQ(0, Requests().abRequest[4]);
}

TEST_F(SoundRequestsTest, StopLoopsStopsLaserAndBarrier)
{
    PlayWith({SE_REQ_LASER_START, SE_REQ_BARRIER});
    EXPECT_FALSE(IsFinished(Requests().hLaser));
    EXPECT_FALSE(IsFinished(Requests().hBarrier));
    Requests().StopLoops(Rig().GetFramework());
    EXPECT_TRUE(IsFinished(Requests().hLaser));
    EXPECT_TRUE(IsFinished(Requests().hBarrier));
}

TEST_F(SoundRequestsTest, FrameworkWithoutSoundOnlyClearsTheFlags)
{
    CFramework* pFramework = Rig().GetFramework();
    CSoundManager* pSound = pFramework->pSound;
    // The manager is put back before the checks, so that whatever runs later, teardown included,
    // finds the framework as it was.
    pFramework->pSound = nullptr;
    Requests().Raise(SE_REQ_SHOT);
    Requests().Raise(SE_REQ_BARRIER);
    Requests().Play(pFramework);
    Requests().StopLoops(pFramework);
    pFramework->pSound = pSound;
    EXPECT_EQ(0, Requests().abRequest[SE_REQ_SHOT]);
    // A voice of -1 shows that the barrier request never reached a player of sounds.
    EXPECT_EQ(-1, Requests().hBarrier.nVoice);
}

class SoundRequestsRenderTest : public SoundRequestsTest {
protected:
    void SetUp() override
    {
        // Options reads this flag when the base SetUp builds the rig, so it has to be set first.
        bKeepSound = true;
        SoundRequestsTest::SetUp();
    }

    // Frames through the real loop with the given flag raised in each; returns the
    // range of rendered samples they cover.
    std::pair<size_t, size_t> Run(DWORD nFrames, int nFlag)
    {
        // The hook stays in place after Run returns, until the next Run replaces it. A flag of -1
        // raises nothing.
        Rig().onCollide = [nFlag](CGameWorld* pWorld) {
            if (nFlag >= 0) {
                pWorld->soundRequests.Raise((DWORD)nFlag);
            }
        };
        size_t nBegin = Rig().GetHarness().GetSound().size();
        EXPECT_TRUE(Rig().RunFrames(nFrames));
        return {nBegin, Rig().GetHarness().GetSound().size()};
    }

    int Peak(std::pair<size_t, size_t> range)
    {
        const std::vector<int16_t>& sound = Rig().GetHarness().GetSound();
        int nPeak = 0;
        for (size_t i = range.first; i < range.second; ++i) {
            // Widening to int first lets a sample of -32768 count as 32768.
            nPeak = std::max(nPeak, std::abs((int)sound[i]));
        }
        return nPeak;
    }
};

TEST_F(SoundRequestsRenderTest, FlaggedOneShotIsHeardAndAStoppedLoopFallsSilent)
{
    EXPECT_EQ(0, Peak(Run(10, -1)));
    Run(1, SE_REQ_SHOT);
    EXPECT_GT(Peak(Run(3, -1)), 0);
    // The one-shot lasts a tenth of a second; the looping barrier outlasts anything.
    Run(10, -1);
    EXPECT_EQ(0, Peak(Run(10, -1)));
    Run(20, SE_REQ_BARRIER);
    EXPECT_GT(Peak(Run(10, SE_REQ_BARRIER)), 0);
    // The first frame without the flag stops the loop. These two frames go unmeasured, so that
    // sound from before the stop does not spoil the check for silence.
    Run(2, -1);
    EXPECT_EQ(0, Peak(Run(10, -1)));
}
