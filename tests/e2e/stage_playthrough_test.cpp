// The whole game on our data under the autopilot, from the title: every stage reaches its
// end, within its difficulty budget, and leaves nothing behind for the next.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "flow/task_game_sequence.h"
#include "harness/autopilot.h"
#include "harness/game_harness.h"
#include "platform/dinput/dinput.h"
#include "world/boss.h"
#include "world/enemy_bullet.h"
#include "world/game_world.h"
#include "world/player.h"

namespace {

// Plays one game frame by frame with the look-ahead autopilot and judges each stage by what was
// measured along the way. Every pass of the loop finds the running world, lets the pilot set the
// keys, runs one frame and then reads the world again to update the StageRun of the current stage
// number. Enemies and bullets are known by address, so those sets must be pruned as objects go.
// Limits are checked only after the loop, once the figures of all the stages have been printed.
struct StageRun {
    DWORD nFrames = 0;
    size_t nPeakBullets = 0, nPeakEnemies = 0, nPeakParticles = 0, nPeakItems = 0;
    DWORD nBulletsFired = 0;
    DWORD nOldestEnemy = 0;
    DWORD nCloseSpawns = 0;
    DWORD nAliveAtEnd = 0;
    DWORD nLivesLost = 0;
    std::vector<DWORD> vecBossFrames;
    DWORD nBossFramesAstray = 0; // after arriving, outside x 120-360, y 40-200
    DWORD nSlowestFirstShot = 0; // frames from a boss's arrival to its fight's first bullet
};

class PlaythroughTest : public testing::Test {
protected:
    GameHarnessOptions Options()
    {
        GameHarnessOptions options;
        options.bDeviceLog = false;
        options.bRenderSound = false;
        return options;
    }
    Task_GameSequence* Sequence() const
    {
        for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
            if (std::string(task->pszName) == "Task_GameSequence") {
                // The cast is unchecked; only the name compared above vouches for the type.
                return static_cast<Task_GameSequence*>(task.Get());
            }
        }
        return nullptr;
    }
    // The world while a stage runs; the sequence's pointer outlives the world during the
    // game-over screen.
    CGameWorld* World() const
    {
        for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
            if (std::string(task->pszName) == "Task_GameMain") {
                // The pointer is handed out only while Task_GameMain is in the running list, so
                // null here means "no stage now", not "game over".
                return Sequence() != nullptr ? Sequence()->pWorld : nullptr;
            }
        }
        return nullptr;
    }

    // Options() runs while the fixture is still being built, so it must not read any member.
    CGameHarness harness{Options()};
};

TEST_F(PlaythroughTest, TheAutopilotPlaysAllSixStagesToTheEnd)
{
    ASSERT_TRUE(harness.Start(""));
    ASSERT_TRUE(harness.RunFrames(10));
    // Z goes down on even passes and up on odd ones, so a fresh press comes every two frames until
    // a stage has its world.
    for (int i = 0; i < 600 && World() == nullptr; ++i) {
        harness.SetKey(DIK_Z, (i & 1) == 0);
        ASSERT_TRUE(harness.RunFrames(1));
    }
    ASSERT_NE(World(), nullptr);
    AutopilotOptions options;
    options.bLookAhead = true;
    CAutopilot pilot(&harness.input, options);
    std::map<DWORD, StageRun> mapRuns;
    std::map<const void*, DWORD> mapEnemyBirth;
    std::set<const void*> setSeenBullets;
    DWORD nLastStage = 1, nBossStart = 0;
    bool bBoss = false, bArrived = false, bFired = false;
    DWORD nLives = World()->pPlayer->GetLife();
    // 108000 frames, thirty minutes at 60 frames a second.
    const DWORD FRAME_LIMIT = 60 * 60 * 30;
    DWORD nBetween = 0;
    bool bCleared = false;
    for (DWORD nFrame = 0; nFrame < FRAME_LIMIT; ++nFrame) {
        // Looked for before the world is fetched, because no stage runs during the clear screen
        // and the loop soon leaves through the branch below. The flag stays set once seen.
        for (const CTaskRef& task : harness.GetTaskList()->lstRunning) {
            bCleared = bCleared || std::string(task->pszName) == "Task_GameClear";
        }
        CGameWorld* pWorld = World();
        if (pWorld == nullptr) {
            // Between two stage tasks, for a frame or two.
            if (++nBetween > 10 || Sequence() == nullptr || !harness.RunFrames(1)) {
                break;
            }
            continue;
        }
        nBetween = 0;
        if (pWorld->nStage != nLastStage) {
            StageRun& done = mapRuns[nLastStage];
            // The world is already the new stage's, while mapEnemyBirth still holds the enemies
            // alive when the old stage was last measured. An enemy found in both was carried over.
            for (const CGameEntity* p : pWorld->ehEnemy.deqElements) {
                done.nAliveAtEnd += p->IsAlive() && mapEnemyBirth.count(p) ? 1 : 0;
            }
            nLastStage = pWorld->nStage;
        }
        StageRun& run = mapRuns[pWorld->nStage];
        ++run.nFrames;
        // The pilot must act before the frame, since the keys it sets are the ones that frame
        // reads.
        pilot.Step(pWorld);
        if (!harness.RunFrames(1)) {
            break;
        }
        // The frame may have ended the stage, so the pointer from before it must not be used
        // again.
        pWorld = World();
        if (pWorld == nullptr || pWorld->pPlayer.Get() == nullptr) {
            continue;
        }
        run.nPeakBullets = std::max(run.nPeakBullets, pWorld->ehEnemyBullet.GetSize());
        run.nPeakEnemies = std::max(run.nPeakEnemies, pWorld->ehEnemy.GetSize());
        run.nPeakParticles = std::max(run.nPeakParticles, pWorld->ehEffectParticle.GetSize());
        run.nPeakItems = std::max(run.nPeakItems, pWorld->ehItem.GetSize());
        const float px = pWorld->pPlayer->fX, py = pWorld->pPlayer->fY;
        for (const CGameEntityEnemyBullet* p : pWorld->ehEnemyBullet.deqElements) {
            // Only a bullet still at nFrame 0 counts as fired, and the set keeps it from counting
            // twice if it is met at 0 again.
            if (p->nFrame == 0 && setSeenBullets.insert(p).second) {
                ++run.nBulletsFired;
                // Straight distance to the ship after the frame: a bullet 30 across and 40 down is
                // 50 away and does not count.
                run.nCloseSpawns += std::hypot(p->fX - px, p->fY - py) < 48.0f ? 1 : 0;
            }
        }
        // A boss and its options live as long as the fight.
        std::set<const void*> setFight;
        if (pWorld->pBoss.Get() != nullptr) {
            setFight.insert(pWorld->pBoss.Get());
            for (size_t i = 0; i < pWorld->pBoss->vecOptions.GetSize(); ++i) {
                setFight.insert(pWorld->pBoss->vecOptions.Get(i));
            }
        }
        std::set<const void*> setAlive;
        for (const CGameEntity* p : pWorld->ehEnemy.deqElements) {
            if (p->IsAlive()) {
                setAlive.insert(p);
                // emplace leaves an existing entry alone, so the first frame an enemy was seen is
                // kept. One first seen at frame 500 has an age of 240 at frame 740.
                const DWORD nBirth = mapEnemyBirth.emplace(p, nFrame).first->second;
                if (!setFight.count(p)) {
                    run.nOldestEnemy = std::max(run.nOldestEnemy, nFrame - nBirth);
                }
            }
        }
        for (auto it = mapEnemyBirth.begin(); it != mapEnemyBirth.end();) {
            // Dead or vanished enemies are dropped in every measured frame, so a later enemy at
            // the same address starts with its own birth frame. erase returns the next iterator,
            // which keeps the loop valid.
            it = setAlive.count(it->first) ? std::next(it) : mapEnemyBirth.erase(it);
        }
        // Bullets are freed and their addresses reused: forget those gone.
        if (setSeenBullets.size() > 4096) {
            std::set<const void*> setNow;
            for (const CGameEntityEnemyBullet* p : pWorld->ehEnemyBullet.deqElements) {
                setNow.insert(p);
            }
            setSeenBullets.swap(setNow);
        }
        const bool bBossNow = pWorld->pBoss.Get() != nullptr && pWorld->pBoss->IsAlive();
        // bBoss holds the state of the previous measured frame, so the two branches catch the
        // start and the end of a fight. Both reset flags belong to one fight, not to the stage.
        if (bBossNow && !bBoss) {
            nBossStart = nFrame;
            bArrived = false;
            bFired = false;
        } else if (!bBossNow && bBoss) {
            run.vecBossFrames.push_back(nFrame - nBossStart);
        }
        if (bBossNow) {
            const float bx = pWorld->pBoss->fX, by = pWorld->pBoss->fY;
            // The bounds allow 2 units beyond the stated field on each side. Time outside counts
            // only after the boss has been inside once, so its entrance is not held against it.
            const bool bInside = bx >= 118 && bx <= 362 && by >= 38 && by <= 202;
            bArrived = bArrived || bInside;
            run.nBossFramesAstray += bArrived && !bInside ? 1 : 0;
            // The wait is counted from nBossStart, when the boss was first met alive, and any
            // enemy bullet on the field ends it.
            if (!bFired && pWorld->ehEnemyBullet.GetSize() > 0) {
                bFired = true;
                run.nSlowestFirstShot = std::max(run.nSlowestFirstShot, nFrame - nBossStart);
            }
        }
        bBoss = bBossNow;
        const DWORD nNowLives = pWorld->pPlayer->GetLife();
        // Lives are unsigned, so the difference is taken only after a drop. A life gained just
        // raises nLives below, and the next loss is measured from there.
        if (nNowLives < nLives) {
            run.nLivesLost += nLives - nNowLives;
            // With this variable set, each loss prints the nearest bullet and enemy; -1 stands for
            // a size or ground flag when there is none.
            if (std::getenv("VANTOR_PLAYTHROUGH_LOG")) {
                float fNear = 1e9f;
                const CGameEntityEnemyBullet* pNear = nullptr;
                for (const CGameEntityEnemyBullet* p : pWorld->ehEnemyBullet.deqElements) {
                    const float d = std::hypot(p->fX - px, p->fY - py);
                    if (d < fNear) {
                        fNear = d;
                        pNear = p;
                    }
                }
                float fNearEnemy = 1e9f;
                const CGameEntity* pEnemy = nullptr;
                for (const CGameEntity* p : pWorld->ehEnemy.deqElements) {
                    const float d = std::hypot(p->fX - px, p->fY - py);
                    if (d < fNearEnemy) {
                        fNearEnemy = d;
                        pEnemy = p;
                    }
                }
                std::printf("life lost at frame %u stage %u ship (%.1f, %.1f); bullet %.1f away size %d; enemy %.1f "
                            "away size %d ground %d\n",
                            nFrame, pWorld->nStage, px, py, fNear, pNear ? (int)pNear->nSize : -1, fNearEnemy,
                            pEnemy ? (int)pEnemy->nSize : -1, pEnemy ? (int)pEnemy->IsGround() : -1);
            }
        }
        nLives = nNowLives;
    }
    for (const auto& [nStage, run] : mapRuns) {
        // Bullets a minute are scaled by 3600 frames: 1200 bullets in 7200 frames print as 600.
        // The max keeps the divisor from being zero.
        std::printf(
            "stage %u: %u frames, peaks %zu bullets %zu enemies %zu particles %zu items, %.0f bullets/min, "
            "oldest enemy %u frames, %u fired within 48 of the ship, %u alive at END, lives lost %u, bosses astray %u "
            "frames, first boss shot after %u frames, fights",
            nStage, run.nFrames, run.nPeakBullets, run.nPeakEnemies, run.nPeakParticles, run.nPeakItems,
            run.nBulletsFired * 3600.0 / std::max<DWORD>(1, run.nFrames), run.nOldestEnemy, run.nCloseSpawns,
            run.nAliveAtEnd, run.nLivesLost, run.nBossFramesAstray, run.nSlowestFirstShot);
        for (DWORD n : run.vecBossFrames) {
            std::printf(" %.1f s", n / 60.0);
        }
        std::printf("\n");
    }
    std::printf("bombs used %u\n", pilot.nBombsUsed);
    EXPECT_TRUE(bCleared) << "the game-clear screen never came";
    // Fatal, because the checks below mean little unless six stages were measured.
    ASSERT_EQ(mapRuns.size(), 6u);
    EXPECT_EQ(mapRuns[1].nLivesLost, 0u);
    // The most enemy bullets on screen that each stage may reach.
    const size_t PEAK_BUDGET[7] = {0, 80, 120, 170, 230, 300, 400};
    // The stage number indexes PEAK_BUDGET directly, so entry 0 is only a filler and a seventh
    // stage would need an entry of its own.
    for (const auto& [nStage, run] : mapRuns) {
        SCOPED_TRACE("stage " + std::to_string(nStage));
        EXPECT_LE(run.nPeakBullets, PEAK_BUDGET[nStage]);
        EXPECT_EQ(run.nCloseSpawns, 0u) << "bullets fired point-blank";
        // Nothing rests on the field, and nothing is left for the next stage.
        EXPECT_LT(run.nOldestEnemy, 40u * 60u);
        // Filled in when the stage number changes, not during the stage itself.
        EXPECT_EQ(run.nAliveAtEnd, 0u);
        EXPECT_EQ(run.vecBossFrames.size(), 2u);
        EXPECT_LE(run.nSlowestFirstShot, 120u);
        // Stage 1's two are the game's own; the scripted bosses keep to the part of the
        // field every view shows.
        if (nStage >= 2) {
            EXPECT_EQ(run.nBossFramesAstray, 0u);
        }
    }
}

} // namespace
