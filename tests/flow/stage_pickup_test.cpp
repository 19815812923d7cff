// The stage task's item pickups, its music and what its status display shows across
// frames: real items against the ship, the high score one frame behind the score, and
// the boss plates gone in the frame the boss dies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/task_game_main.h"
#include "framework/sound/ogg_stream_source.h"
#include "framework/sprite_records.h"
#include "harness/harness.h"
#include "harness/scratch_folder.h"
#include "harness/world_rig.h"
#include "harness/world_standins.h"
#include "screen_support.h"
#include "world/item.h"
#include "world/player.h"
#include "world/stage_event_builder.h"

namespace {

// Checks what items do when the ship touches them, how the status display lags or follows the
// world from frame to frame, and which music a new stage opens. The item tests call CollideItems
// directly on a world rig. The display tests share one world with a task running on the harness:
// Start takes the task past its opening frames, Add and Place put objects into the world,
// RunFrames advances it, and Show then reads the commands it queues. The music test only
// constructs tasks and looks at the sound channels.
const DWORD FIRST_PLAY_FRAME = 32;
const DWORD HUD_SORT_KEY = 0x1000003u;
// Index of the first of eight digit quads, so the high score takes 4 to 11 and the score 12 to 19.
const size_t HIGH_SCORE_QUAD = 4;
const size_t SCORE_QUAD = 12;

// Makes the previous position equal to the current one, so the contact pass sees an object at
// rest. The copy has to follow SetPos, which brings nX and nY up to date.
void Place(CGameObject* pObject, float fX, float fY)
{
    pObject->SetPos(D3DXVECTOR2(fX, fY));
    pObject->nPrevX = pObject->nX;
    pObject->nPrevY = pObject->nY;
}

// --- Items against the ship ---

TEST(StageItemsTest, ContactUsesTheItemsOwnSize)
{
    // The ship is 2: a 48 item touches below 25 units, the 64 key below 33.
    struct Case {
        const char* pszName;
        bool bKey;
        float fDistance;
        bool bCollected;
    };
    // Contact is strict: (48 + 2) / 2 = 25 and (64 + 2) / 2 = 33 are already too far.
    const Case CASES[] = {
        {"sakura 24 away", false, 24, true},
        {"sakura 25 away", false, 25, false},
        {"key 32 away", true, 32, true},
        {"key 33 away", true, 33, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pszName);
        CWorldRig rig;
        CTaskRef stage(new Task_GameMain(rig.GetTasks(), "no such table", StageDesc(), CGameWorldRef(rig.World())));
        rig.PlacePlayer(240.0f, 400.0f);
        const D3DXVECTOR2 pos(240.0f + c.fDistance, 400.0f);
        CGameEntityItem* pItem = c.bKey ? (CGameEntityItem*)rig.AddItem(new CGameEntityItemKey(pos, 0, 0, 0, 0))
                                        : (CGameEntityItem*)rig.AddItem(new CGameEntityItemSakura(pos, 0));
        Place(pItem, pos.x, pos.y);
        rig.World()->nPowerLevel = 2;
        static_cast<Task_GameMain*>(stage.Get())->CollideItems();
        EXPECT_EQ(pItem->IsAlive(), !c.bCollected);
        // One sum covers both kinds of item, starting from power 2 and score 0: a sakura raises
        // the power and gives 3, a key scores 10 and gives 12, and an untouched item leaves 2.
        EXPECT_EQ(rig.World()->nScore + rig.World()->nPowerLevel, c.bCollected ? (c.bKey ? 12u : 3u) : 2u);
    }
}

TEST(StageItemsTest, EveryTouchingItemIsCollectedInOneFrame)
{
    CWorldRig rig;
    CTaskRef stage(new Task_GameMain(rig.GetTasks(), "no such table", StageDesc(), CGameWorldRef(rig.World())));
    rig.PlacePlayer(240.0f, 400.0f);
    CGameEntityPlayer* pShip = rig.Player();
    // Lives start one short of their limit of 10, bombs and power at theirs, 10 and 5, so a pickup
    // that ignored a limit would show.
    pShip->nLife = 9;
    pShip->nBomb = 10;
    pShip->nScorn = 0;
    rig.World()->nPowerLevel = 5;
    rig.World()->nScore = 1000;
    rig.World()->nChain = 4;
    const D3DXVECTOR2 at(240.0f, 400.0f);
    std::vector<CGameEntityItem*> vecItems = {
        rig.AddItem(new CGameEntityItemKey(at, 0, 0, 0, 0)), // 10 + chain 4
        rig.AddItem(new CGameEntityItemKey(at, 1, 0, 0, 0)), // 100 + chain 5
        rig.AddItem(new CGameEntityItemHeart(at, 0)),        // 9 -> 10 lives
        rig.AddItem(new CGameEntityItemHeart(at, 0)),        // held at 10
        rig.AddItem(new CGameEntityItemFruitDrink(at, 0)),   // bombs held at 10
        rig.AddItem(new CGameEntityItemSakura(at, 0)),       // power held at 5
        rig.AddItem(new CGameEntityItemScorn(at, 0, 0)),     // +10
        rig.AddItem(new CGameEntityItemScorn(at, 1, 0)),     // +50
        rig.AddItem(new CGameEntityItemOrb(at, 0, 0)),       // only its sound
    };
    CStandInItem* pFar = rig.AddItem(new CStandInItem(D3DXVECTOR2(240.0f, 300.0f)));
    for (CGameEntityItem* pItem : vecItems) {
        Place(pItem, at.x, at.y);
    }
    Place(pFar, 240.0f, 300.0f);
    static_cast<Task_GameMain*>(stage.Get())->CollideItems();
    for (size_t i = 0; i < vecItems.size(); ++i) {
        EXPECT_FALSE(vecItems[i]->IsAlive()) << i;
    }
    EXPECT_TRUE(pFar->IsAlive());
    // Each key adds the chain as it stands and then raises it by one: 10 + 4 and 100 + 5, which
    // leaves the chain at 6.
    EXPECT_EQ(rig.World()->nScore, 1000u + 14u + 105u);
    EXPECT_EQ(rig.World()->nChain, 6u);
    EXPECT_EQ(pShip->GetLife(), 10u);
    EXPECT_EQ(pShip->GetBomb(), 10u);
    EXPECT_EQ(rig.World()->nPowerLevel, 5u);
    EXPECT_EQ(pShip->nScorn, 60u);
}

// --- The stage task on the harness ---

class StageShowTest : public ::testing::Test {
protected:
    StageShowTest() : harness(Options()), pWorld(new CGameWorld())
    {
        pWorld->nStage = 3;
        pShip = new CGameEntityPlayer(D3DXVECTOR2(240.0f, 400.0f));
        pWorld->pPlayer = pShip;
        // The world's list holds the ship from here on; pShip is a plain pointer for the tests to
        // read.
        pWorld->objectList.Add(CRefPtr<CGameObject>(pShip));
        pShip->nLife = 3;
    }
    // Static because the constructor calls it while the members are still being initialised.
    static HarnessOptions Options()
    {
        HarnessOptions options;
        options.bSync = FALSE;
        return options;
    }
    Task_GameMain* Start()
    {
        // The table's one entry is the end at 100000, far beyond the few dozen frames run here, so
        // the tests' own objects have the field to themselves.
        const std::vector<BYTE> vecTable = CStageEventBuilder().End(100000).Bytes();
        folder.Write("table.bin", std::string(vecTable.begin(), vecTable.end()));
        pStage = new Task_GameMain(harness.GetTaskList(), (folder / "table.bin").string().c_str(), STAGE_TABLE(3),
                                   CGameWorldRef(pWorld.Get()));
        stage = pStage;
        harness.AddTask(pStage);
        EXPECT_TRUE(harness.RunFrames(FIRST_PLAY_FRAME + 2));
        return pStage;
    }
    // An object has to be entered twice: in the world's object list, and in the handler for its
    // kind, which the contact passes go through. Returning T* keeps the concrete type for the
    // caller.
    template <class T, class H>
    T* Add(T* p, H& handler)
    {
        pWorld->objectList.Add(CRefPtr<CGameObject>(p));
        handler.Add(p);
        return p;
    }
    // What this frame's status display shows: its eight-digit readings and plate count.
    struct Shown {
        std::string strHighScore, strScore;
        // One list for the panels, one for the stage plate and one for the boss.
        size_t nTextureLists;
    };
    Shown Show()
    {
        // Has to outlive pHud, which points at one of its commands; the digits are therefore
        // copied into strings before the function returns.
        CQueuedCommands drawn(harness.pFramework, pStage);
        Shown shown{"", "", 0};
        const CDrawCommand* pHud = nullptr;
        for (CRenderCommand* pCommand : drawn.vecCommands) {
            if (pCommand->nSortKey != HUD_SORT_KEY) {
                continue;
            }
            if (dynamic_cast<CTextureListCommand*>(pCommand) != nullptr) {
                ++shown.nTextureLists;
            }
            // Only the first draw with the display's key carries the digits; the plates' draws
            // come after it.
            if (pHud == nullptr) {
                pHud = dynamic_cast<CDrawCommand*>(pCommand);
            }
        }
        EXPECT_NE(pHud, nullptr);
        if (pHud != nullptr) {
            shown.strHighScore = Digits(pHud->vecVertices, HIGH_SCORE_QUAD);
            shown.strScore = Digits(pHud->vecVertices, SCORE_QUAD);
        }
        return shown;
    }
    static std::string Digits(const std::vector<ScreenVertex>& v, size_t nFirst)
    {
        std::string str;
        // Quad k has its first corner at vertex 6k, so the high score is read from vertices 24, 30
        // and so on to 66. A strip that is too short ends the loop early and gives fewer than
        // eight digits, which fails the comparison.
        for (size_t k = nFirst; k < nFirst + 8 && 6 * k < v.size(); ++k) {
            for (int d = 0; d < 10; ++d) {
                if (v[6 * k].fU == SPR_SCOREDIGIT[d].fU0 && v[6 * k].fV == SPR_SCOREDIGIT[d].fV0) {
                    str += (char)('0' + d);
                }
            }
        }
        return str;
    }

    CScratchFolder folder;
    CHarness harness;
    CGameWorldRef pWorld;
    CGameEntityPlayer* pShip;
    Task_GameMain* pStage = nullptr;
    // Declared last and so released first, before the world and the harness that its task works
    // with.
    CTaskRef stage;
};

TEST_F(StageShowTest, TheHighScoreShowsTheScoreOneFrameLater)
{
    Start();
    pWorld->nScore = 500;
    // Above the score, so the first frame has no reason to change it.
    pWorld->nHighScore = 505;
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_EQ(Show().strHighScore, "00000505");
    // A key picked up in the frame's contact pass passes the high score after it was taken.
    CGameEntityItemKey* pKey = Add(new CGameEntityItemKey(pShip->GetPos(), 0, 0, 0, 0), pWorld->ehItem);
    Place(pKey, pShip->fX, pShip->fY);
    // The high score is taken before the contact pass: in this frame it still sees 500 and stays
    // at 505, while the key lifts the score to 510. The next frame takes over the 510.
    ASSERT_TRUE(harness.RunFrames(1));
    Shown shown = Show();
    EXPECT_EQ(shown.strScore, "00000510");
    EXPECT_EQ(shown.strHighScore, "00000505");
    ASSERT_TRUE(harness.RunFrames(1));
    shown = Show();
    EXPECT_EQ(shown.strScore, "00000510");
    EXPECT_EQ(shown.strHighScore, "00000510");
}

// A boss that a shot of 3 kills.
class CMortalBoss : public CStandInBoss {
public:
    using CStandInBoss::CStandInBoss;
    // Life 3 is not greater than a hit of 3, so it goes to 0 and the boss dies at once.
    void Damage(LONG nAmount, LONG, CGameWorld*) override
    {
        nLife = (LONG)nLife > nAmount ? nLife - (DWORD)nAmount : 0;
        if (nLife == 0) {
            Kill();
        }
    }
};

TEST_F(StageShowTest, TheBossPlatesGoInTheFrameTheBossDies)
{
    Start();
    CMortalBoss* pBoss = Add(new CMortalBoss(D3DXVECTOR2(240.0f, 100.0f)), pWorld->ehEnemy);
    const CRefPtr<CGameObject> holdBoss(pBoss); // read after the sweep has dropped it
    pBoss->nLife = pBoss->nMaxLife = 3;
    // The display finds the boss through this pointer; being among the enemies is not enough.
    pWorld->pBoss = pBoss;
    ASSERT_TRUE(harness.RunFrames(1));
    // Panels, stage plate, boss meter and plate.
    EXPECT_EQ(Show().nTextureLists, 3u);
    CStandInShot* pShot = Add(new CStandInShot(D3DXVECTOR2(240.0f, 100.0f)), pWorld->ehPlayerBullet);
    pShot->nDamage = 3;
    Place(pShot, 240.0f, 100.0f);
    // One frame has to do it all: the hit kills the boss, the world drops its pointer, and the
    // display drawn afterwards is left with the panels and the stage plate.
    ASSERT_TRUE(harness.RunFrames(1));
    EXPECT_FALSE(pBoss->IsAlive());
    EXPECT_EQ(pWorld->pBoss.Get(), nullptr);
    EXPECT_EQ(Show().nTextureLists, 2u);
    EXPECT_EQ(pWorld->nScore, 1000u);
}

TEST_F(StageShowTest, EachStageOpensItsThreeMusicChannelsUnplayed)
{
    // Rows are stages 1 to 6, columns channels 0 and 1. Channel 2 gets the same clear music in all
    // of them.
    const char* const MUSIC[6][2] = {
        {"bgm_main3", "bgm_boss3"}, {"bgm_boss4", "bgm_boss3"}, {"bgm_main4", "bgm_boss3"},
        {"bgm_main2", "bgm_boss3"}, {"bgm_boss2", "bgm_boss3"}, {"bgm_boss5", "bgm_boss6"},
    };
    CSoundManager* pSound = harness.pFramework->pSound;
    for (DWORD nStage = 1; nStage <= 6; ++nStage) {
        SCOPED_TRACE(nStage);
        // The previous screen's music, still playing.
        for (DWORD n = 0; n < 3; ++n) {
            // Makes the test tell a reopened channel from an untouched one. Stage 6 expects this
            // very file on channel 1, so there only the stopped playback shows that it was opened
            // anew.
            pSound->OpenMusic(n, "data/sound/bgm_boss6.ogg", MUSIC_TYPE_OGG);
            pSound->PlayMusic(n, 0.0f);
        }
        // No frame is run, so the constructor alone must have opened the channels. Only the stage
        // description changes from pass to pass; the world is the same one throughout.
        CTaskRef next(new Task_GameMain(harness.GetTaskList(), "no such table", STAGE_TABLE(nStage),
                                        CGameWorldRef(pWorld.Get())));
        const std::string astrFiles[3] = {std::string("data/sound/") + MUSIC[nStage - 1][0] + ".ogg",
                                          std::string("data/sound/") + MUSIC[nStage - 1][1] + ".ogg",
                                          "data/sound/bgm_clear.ogg"};
        for (DWORD n = 0; n < 3; ++n) {
            auto* pSource = dynamic_cast<COggStreamSource*>(pSound->vecChannels[n]);
            // Stops before the null pointer is used if a channel is empty or holds another kind of
            // source.
            ASSERT_NE(pSource, nullptr) << n;
            EXPECT_EQ(pSource->strFileName, astrFiles[n]) << n;
            EXPECT_FALSE(pSource->IsPlaying()) << n;
        }
    }
}

} // namespace
