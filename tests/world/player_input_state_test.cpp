/*
 * Checks how button presses turn into the ship's input state, frame by frame. Button changes are
 * queued for a frame number counted from 0, the rig is stepped, and the state is read after each
 * step, so a press queued for frame 2 shows in entry 2. The shot button has a tap timer and a slow
 * mode that a long hold switches to; directions, bomb and barrier follow their keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/input/button_state.h"
#include "world/player_input_state.h"
#include "world_test.h"

namespace {

struct InputFrame {
    BYTE bShot, bSlow;
    DWORD nAutoFire, nSlowFrames;
};

// Steps the rig and reads the shot half of the input state after each frame.
std::vector<InputFrame> RunShotFrames(CWorldRig& rig, DWORD nFrames)
{
    std::vector<InputFrame> frames;
    for (DWORD i = 0; i < nFrames; ++i) {
        rig.StepUndrawn(1);
        const CPlayerInputState& s = rig.World()->inputState;
        // Copied by value, because the next step changes the same state object.
        frames.push_back({s.bShot, s.bSlow, s.nAutoFire, s.nSlowFrames});
    }
    return frames;
}

} // namespace

// A tap: auto-fire from the press, 30 down to 1, then off.
TEST_F(WorldTest, TappedShotKeepsAutoFireForThirtyFrames)
{
    Rig().QueueButton(2, BUTTON_SHOT, true);
    Rig().QueueButton(3, BUTTON_SHOT, false);
    std::vector<InputFrame> frames = RunShotFrames(Rig(), 34);
    EXPECT_EQ(0, frames[1].bShot);
    for (DWORD i = 2; i <= 31; ++i) {
        EXPECT_EQ(1, frames[i].bShot) << i;
        // The press in frame 2 sets 30 and each later frame takes one off: 32 - 2 = 30, and 32 -
        // 31 = 1 in the last firing frame.
        EXPECT_EQ(32 - i, frames[i].nAutoFire) << i;
        EXPECT_EQ(0, frames[i].bSlow);
    }
    EXPECT_EQ(0, frames[32].bShot);
    EXPECT_EQ(0u, frames[32].nAutoFire);
    EXPECT_EQ(0, frames[33].bShot);
}

TEST_F(WorldTest, SecondPressRestartsTheAutoFireTimer)
{
    Rig().QueueButton(2, BUTTON_SHOT, true);
    Rig().QueueButton(3, BUTTON_SHOT, false);
    Rig().QueueButton(10, BUTTON_SHOT, true);
    Rig().QueueButton(11, BUTTON_SHOT, false);
    std::vector<InputFrame> frames = RunShotFrames(Rig(), 12);
    // The first press has run down to 32 - 9 = 23. The second, in frame 10, sets the timer back to
    // 30 instead of adding to it.
    EXPECT_EQ(23u, frames[9].nAutoFire);
    EXPECT_EQ(30u, frames[10].nAutoFire);
    EXPECT_EQ(29u, frames[11].nAutoFire);
}

// A hold turns into slow mode in the update where its hold count reaches 16; the release
// ends it and nothing fires on.
TEST_F(WorldTest, HeldShotTurnsIntoSlowModeUntilReleased)
{
    Rig().QueueButton(2, BUTTON_SHOT, true);
    Rig().QueueButton(25, BUTTON_SHOT, false);
    std::vector<InputFrame> frames = RunShotFrames(Rig(), 27);
    // The hold count is 0 in frame 2, so it is 15 in frame 17 and reaches 16 in frame 18.
    for (DWORD i = 2; i <= 17; ++i) {
        EXPECT_EQ(1, frames[i].bShot) << i;
        EXPECT_EQ(32 - i, frames[i].nAutoFire) << i;
    }
    const InputFrame& turned = frames[18];
    EXPECT_EQ(0, turned.bShot);
    EXPECT_EQ(1, turned.bSlow);
    // The timer would still stand at 14 here. Clearing it keeps the release in frame 25 from being
    // followed by more shots.
    EXPECT_EQ(0u, turned.nAutoFire);
    EXPECT_EQ(0u, turned.nSlowFrames);
    // Counted from 0 in frame 18, so frame 24 gives 6.
    EXPECT_EQ(6u, frames[24].nSlowFrames);
    EXPECT_EQ(1, frames[24].bSlow);
    for (DWORD i = 25; i <= 26; ++i) {
        EXPECT_EQ(0, frames[i].bSlow) << i;
        EXPECT_EQ(0, frames[i].bShot) << i;
        EXPECT_EQ(0u, frames[i].nSlowFrames) << i;
    }
}

// On the stage's first frame the buttons are updated twice, so a key held over from the
// previous screen is no press.
TEST_F(WorldTest, ShotHeldIntoTheFirstFrameDoesNotFire)
{
    // Set before the first step, so the button is already down when the stage starts.
    Rig().SetButton(BUTTON_SHOT, true);
    std::vector<InputFrame> frames = RunShotFrames(Rig(), 3);
    EXPECT_EQ(0, frames[0].bShot);
    EXPECT_EQ(0, frames[2].bShot);
}

TEST_F(WorldTest, DirectionsHoldCountAndTheBombAndBarrierFollowTheKeys)
{
    // Each entry carries its own frame number, so the list need not be in time order.
    const struct {
        DWORD nFrame, nButton;
        bool bDown;
    } aKeys[] = {
        {1, BUTTON_RIGHT, true}, {1, BUTTON_LEFT, true},  {4, BUTTON_RIGHT, false},  {4, BUTTON_LEFT, false},
        {5, BUTTON_UP, true},    {6, BUTTON_UP, false},   {6, BUTTON_RIGHT, true},   {8, BUTTON_RIGHT, false},
        {2, BUTTON_BOMB, true},  {3, BUTTON_BOMB, false}, {3, BUTTON_BARRIER, true}, {5, BUTTON_BARRIER, false},
        {7, BUTTON_DOWN, true},
    };
    for (const auto& k : aKeys) {
        Rig().QueueButton(k.nFrame, k.nButton, k.bDown);
    }
    // One row per frame. Left and right do not cancel out, and both add to nHoldX: 0 on the press
    // in frame 1, then 2 and 4. Right alone, pressed in frame 6, gives 0 and then 1.
    const struct {
        BYTE bUp, bRight, bDown, bLeft, bBomb, bBarrier;
        DWORD nHoldX;
    } aExpected[] = {
        {0, 0, 0, 0, 0, 0, 0},                        // 0
        {0, 1, 0, 1, 0, 0, 0},                        // both: each starts the count at 0
        {0, 1, 0, 1, 1, 0, 2},                        // and each adds one
        {0, 1, 0, 1, 0, 1, 4}, {0, 0, 0, 0, 0, 1, 0}, // releasing both clears it at once
        {1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < sizeof(aExpected) / sizeof(aExpected[0]); ++i) {
        Rig().StepUndrawn(1);
        const CPlayerInputState& s = World()->inputState;
        const auto& e = aExpected[i];
        EXPECT_EQ(e.bUp, s.bUp) << i;
        EXPECT_EQ(e.bRight, s.bRight) << i;
        EXPECT_EQ(e.bDown, s.bDown) << i;
        EXPECT_EQ(e.bLeft, s.bLeft) << i;
        EXPECT_EQ(e.bBomb, s.bBomb) << i;
        EXPECT_EQ(e.bBarrier, s.bBarrier) << i;
        EXPECT_EQ(e.nHoldX, s.nHoldX) << i;
    }
}

TEST(PlayerInputStateTest, InitClearsAllButTheDirections)
{
    CPlayerInputState s;
    // Fills every byte with a value other than zero, so that a field that Init clears can be told
    // from one that it leaves alone.
    memset(&s, 0xAB, sizeof(s));
    s.Init();
    EXPECT_EQ(0xAB, s.bUp);
    EXPECT_EQ(0xAB, s.bLeft);
    EXPECT_EQ(0, s.bShot + s.bSlow + s.bBarrier + s.bBomb);
    EXPECT_EQ(0u, s.nHoldX + s.nAutoFire + s.nSlowFrames);
}
