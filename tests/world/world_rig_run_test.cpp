#include <gtest/gtest.h>

#include <vector>

#include "framework/input/button_state.h"
#include "world/sound_requests.h"
#include "world_test.h"

namespace {

class WorldRunTest : public WorldTest {
protected:
    WorldRigOptions Options() const override { return WithEffects(false, false); }
};

} // namespace

// Ten seconds through the real frame loop: the ship steered by scripted keys, a stand-in
// in every list, bullets fired every 30 frames that fly off the view and are swept.
TEST_F(WorldRunTest, SixHundredFramesThroughTheFrameLoop)
{
    Rig().QueueButton(10, BUTTON_RIGHT, true);
    Rig().QueueButton(110, BUTTON_RIGHT, false);
    Rig().QueueButton(200, BUTTON_LEFT, true);
    Rig().QueueButton(300, BUTTON_LEFT, false);
    Rig().QueueButton(300, BUTTON_UP, true);
    Rig().QueueButton(350, BUTTON_UP, false);

    CStandInEnemy* pEnemy = Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(200, 100)));
    pEnemy->look.nTexture = 37;
    CStandInItem* pItem = Rig().AddItem(new CStandInItem(D3DXVECTOR2(100, 100)));
    CStandInSpawner* pSpawner = Rig().AddSpawner(new CStandInSpawner(D3DXVECTOR2(100, 100)));
    CStandInParticle* pParticle = Rig().AddParticle(new CStandInParticle(D3DXVECTOR2(150, 150)));
    pParticle->look.nBlend = BLEND_ADD;
    CStandInShot* pShot = Rig().AddPlayerBullet(new CStandInShot(D3DXVECTOR2(240, 300)));
    CStandInWeapon* pWeapon = Rig().AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(240, 300)));
    CStandInEnemyBullet* pBullet = Rig().AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(200, 200)));
    int nFired = 0;
    // Fired from the enemy's place every 30 frames, falling 10 units a frame.
    Rig().onCollide = [&](CGameWorld* pWorld) {
        if (pEnemy->counts.nActs % 30 == 0) {
            CStandInEnemyBullet* p = Rig().AddEnemyBullet(new CStandInEnemyBullet(pEnemy->GetPos(), "fired"));
            p->motion.fVY = 10.0f;
            pWorld->soundRequests.Raise(SE_REQ_ENEMY_SHOT);
            ++nFired;
        }
    };

    int nEnemyShotSounds = 0;
    size_t nMostBullets = 0;
    for (int i = 0; i < 600; ++i) {
        ASSERT_TRUE(Rig().RunFrames(1)) << i;
        EXPECT_EQ(0u, Rig().RandCallsLastStep()) << i;
        const std::vector<int> effects = Rig().EffectsStarted();
        nEnemyShotSounds += (int)std::count(effects.begin(), effects.end(), 11);
        nMostBullets = std::max(nMostBullets, World()->ehEnemyBullet.GetSize());
    }

    // Right for 100 frames (clamped at 448), left for 100, up for 50.
    EXPECT_EQ(148, Rig().Player()->nX);
    EXPECT_EQ(250, Rig().Player()->nY);
    EXPECT_EQ(37.0f, World()->fScrollX);
    for (const StandInCounts* pCounts :
         {&pEnemy->counts, &pItem->counts, &pSpawner->counts, &pShot->counts, &pWeapon->counts}) {
        EXPECT_EQ(600, pCounts->nMoves);
        EXPECT_EQ(600, pCounts->nActs);
    }
    EXPECT_EQ(600, pParticle->counts.nMoves);
    EXPECT_EQ(600, pBullet->counts.nMoves);
    // Every frame drawn: the enemy twice (its shadow), the rest once; spawners never.
    EXPECT_EQ(1200, pEnemy->counts.nDraws);
    for (const StandInCounts* pCounts :
         {&pItem->counts, &pParticle->counts, &pShot->counts, &pWeapon->counts, &pBullet->counts}) {
        EXPECT_EQ(600, pCounts->nDraws);
    }
    EXPECT_EQ(0, pSpawner->counts.nDraws);
    EXPECT_EQ(20, nFired);
    EXPECT_EQ(20, nEnemyShotSounds);
    // A bullet fired at y 100 leaves the view (y 484) on its 39th move, so two fired ones
    // fly at most beside the still one; the last two are still in flight.
    EXPECT_EQ(3u, nMostBullets);
    const std::vector<std::string>& log = StandInDestructionLog();
    EXPECT_EQ(18, std::count(log.begin(), log.end(), std::string("fired")));
    EXPECT_EQ(3u, World()->ehEnemyBullet.GetSize());
    EXPECT_EQ(600u, Rig().GetHarness().GetFramesRun());
}

TEST_F(WorldRunTest, UndrawnFramesRunTheWorldButNotThePasses)
{
    CStandInEnemy* pEnemy = Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(200, 100)));
    ASSERT_TRUE(Rig().RunFramesUndrawn(5));
    EXPECT_EQ(5, pEnemy->counts.nActs);
    EXPECT_EQ(0, pEnemy->counts.nDraws);
    ASSERT_TRUE(Rig().RunFrames(2));
    EXPECT_EQ(7, pEnemy->counts.nActs);
    EXPECT_EQ(4, pEnemy->counts.nDraws);
}
