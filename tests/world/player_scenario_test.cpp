// One scripted stretch of play through the real frame loop: the ship steers, taps and
// holds fire, bombs and raises the barrier while a shooter fires from a pattern file.
#include <gtest/gtest.h>

#include <vector>

#include "framework/input/button_state.h"
#include "framework/render_command.h"
#include "world/enemy_bullet.h"
#include "world/fire_pattern_fixture.h"
#include "world/fire_pattern_shooter.h"
#include "world/fire_pattern_tables.h"
#include "world/player.h"
#include "world/player_weapons.h"
#include "world/world_test.h"

namespace {

class PlayerScenarioTest : public WorldTest {
protected:
    WorldRigOptions Options() const override
    {
        WorldRigOptions options;
        options.bLoadEffects = true;
        return options;
    }

    void Run(DWORD nFrames) { ASSERT_TRUE(Rig().RunFrames(nFrames)); }

    // The frames (from the first) that raised each request.
    DWORD nFrames = 0;
    std::vector<std::vector<DWORD>> vecRequestFrames = std::vector<std::vector<DWORD>>(SE_REQ_COUNT);
};

TEST_F(PlayerScenarioTest, ShipAndShooterThroughTheFrameLoop)
{
    CPatternFolder folder("scenario");
    FireInfoPack pack = MakeDefaultFireInfoPack();
    pack[0] = RecordFromBytes(AimedRecordBytes());
    folder.Write("kuma", std::vector<uint8_t>((const uint8_t*)&pack, (const uint8_t*)(&pack + 1)));
    ASSERT_EQ(LoadFireInfoTables(folder.Folder().c_str()), 1u);
    Rig().AddEnemy(new CTestShooter(D3DXVECTOR2(240.0f, 100.0f), &g_fipKuma));
    Rig().onCollide = [this](CGameWorld* pWorld) {
        for (DWORD i = 0; i < SE_REQ_COUNT; ++i) {
            if (pWorld->soundRequests.abRequest[i]) {
                vecRequestFrames[i].push_back(nFrames);
            }
        }
        ++nFrames;
    };
    CGameEntityPlayer* pShip = Rig().Player();
    pShip->nScorn = 30;

    Run(1); // frame 0: buttons held now would count as held over
    Rig().SetButton(BUTTON_RIGHT, true);
    Run(10); // 1-10
    Rig().SetButton(BUTTON_RIGHT, false);
    EXPECT_EQ(pShip->nX, 270);
    EXPECT_EQ(World()->fScrollX, 67.5f);

    Rig().SetButton(BUTTON_SHOT, true);
    Run(1); // 11: the tap
    Rig().SetButton(BUTTON_SHOT, false);
    Run(34); // 12-45
    Rig().SetButton(BUTTON_SHOT, true);
    Run(24); // 46-69: held into slow mode at 62
    Rig().SetButton(BUTTON_SHOT, false);
    Rig().SetButton(BUTTON_BOMB, true);
    Run(1); // 70
    Rig().SetButton(BUTTON_BOMB, false);
    Rig().SetButton(BUTTON_BARRIER, true);
    Run(5); // 71-75: three frames of gauge
    Rig().SetButton(BUTTON_BARRIER, false);
    Run(34); // 76-109

    EXPECT_EQ(vecRequestFrames[SE_REQ_SHOT], std::vector<DWORD>({13, 17, 21, 25, 29, 33, 37, 48, 52, 56, 60}));
    EXPECT_EQ(vecRequestFrames[SE_REQ_LASER_START], std::vector<DWORD>({62}));
    EXPECT_EQ(vecRequestFrames[SE_REQ_BOMB], std::vector<DWORD>({70}));
    EXPECT_EQ(vecRequestFrames[SE_REQ_BARRIER], std::vector<DWORD>({71, 72, 73}));
    // The aimed record: shots at shooter frames 61, 81 and 101.
    EXPECT_EQ(vecRequestFrames[SE_REQ_ENEMY_SHOT], std::vector<DWORD>({61, 81, 101}));
    EXPECT_EQ(pShip->GetBomb(), 2u);
    EXPECT_EQ(pShip->GetScorn(), 0u);
    EXPECT_EQ(World()->ehEnemyBullet.GetSize(), 9u);

    // The last frame was drawn: the ship's three blocks, then the passes.
    std::vector<DWORD> vecKeys;
    for (const auto& pCommand : Rig().Queued()) {
        if (pCommand->nSortKey == 0x0100000A || pCommand->nSortKey == 0x040000F5) {
            vecKeys.push_back(pCommand->nSortKey);
        }
    }
    EXPECT_EQ(vecKeys,
              std::vector<DWORD>({0x0100000A, 0x0100000A, 0x0100000A, 0x040000F5, 0x040000F5, 0x040000F5, 0x040000F5}));
    ResetFireInfoTables();
}

} // namespace
