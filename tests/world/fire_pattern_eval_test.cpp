#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "world/enemy_bullet.h"
#include "world/fire_pattern.h"
#include "world/fire_pattern_fixture.h"
#include "world/fire_pattern_shooter.h"
#include "world/fire_pattern_tables.h"
#include "world/game_world.h"
#include "world/world_test.h"

namespace {

const FireInfoPack SILENT_PACK = MakeDefaultFireInfoPack();

// One bullet as it left the muzzle.
struct Fired {
    DWORD nFrame; // the shooter's frame
    WORD nAngle;
    float fSpeed;
};

// A record that fires one bullet straight down on every frame from frame 0.
FireInfo EveryFrame()
{
    FireInfo info = FIREINFO_DEFAULT;
    info.nPeriod = 1;
    info.nInterval = 1;
    info.nWays = 1;
    info.nMaxY = 480;
    return info;
}

class FirePatternTest : public WorldTest {
protected:
    // A shooter of the one record (the rest never fire), run for nFrames frames; the
    // bullets of each frame are read before they first move.
    std::vector<Fired> Run(const FireInfo& info, DWORD nFrames, D3DXVECTOR2 pos = D3DXVECTOR2(240.0f, 100.0f))
    {
        pack = MakeDefaultFireInfoPack();
        pack[3] = info;
        CTestShooter* pShooter = Rig().AddEnemy(new CTestShooter(pos, &pack));
        std::vector<Fired> vecFired;
        for (DWORD i = 0; i < nFrames; ++i) {
            DWORD nFrame = pShooter->nFrame;
            Rig().StepUndrawn(1);
            // The frame's bullets have not moved yet.
            for (CGameEntityEnemyBullet* pBullet : World()->ehEnemyBullet.deqElements) {
                if (pBullet->nFrame == 0) {
                    vecFired.push_back(Fired{nFrame, pBullet->nAngle, pBullet->fSpeed});
                }
            }
        }
        // A killed shooter still acts in its last frame: it falls silent first.
        pShooter->pPack = &SILENT_PACK;
        pShooter->Kill();
        Rig().StepUndrawn(1);
        return vecFired;
    }

    static std::vector<DWORD> Frames(const std::vector<Fired>& vecFired)
    {
        std::vector<DWORD> vecFrames;
        for (const Fired& fired : vecFired) {
            vecFrames.push_back(fired.nFrame);
        }
        return vecFrames;
    }
    static std::vector<WORD> Angles(const std::vector<Fired>& vecFired)
    {
        std::vector<WORD> vecAngles;
        for (const Fired& fired : vecFired) {
            vecAngles.push_back(fired.nAngle);
        }
        return vecAngles;
    }

    FireInfoPack pack;
};

TEST_F(FirePatternTest, Timing)
{
    struct Case {
        const char* pszName;
        DWORD nStart;
        WORD nPeriod, nInterval, nShotCount;
        DWORD nFrames;
        std::vector<DWORD> vecFrames;
    };
    const Case aCases[] = {
        {"two shots 20 apart", 30, 60, 20, 2, 120, {31, 51, 91, 111}},
        {"every frame", 10, 5, 1, 0, 16, {10, 11, 12, 13, 14, 15}},
        {"interval beyond the period", 0, 10, 40, 3, 30, {1, 11, 21}},
        {"period 1 never reaches t 1", 0, 1, 2, 5, 20, {}},
        {"no shots per cycle", 0, 10, 2, 0, 20, {}},
        {"period 0", 0, 0, 1, 1, 10, {}},
        {"interval 0", 0, 10, 0, 1, 10, {}},
    };
    for (const Case& c : aCases) {
        FireInfo info = EveryFrame();
        info.nStartFrame = c.nStart;
        info.nPeriod = c.nPeriod;
        info.nInterval = c.nInterval;
        info.nShotCount = c.nShotCount;
        EXPECT_EQ(Frames(Run(info, c.nFrames)), c.vecFrames) << c.pszName;
    }
}

// With interval 1 the shot index is the place in the cycle; it raises the speed.
TEST_F(FirePatternTest, ShotIndexCyclesWithTheSpeed)
{
    FireInfo info = EveryFrame();
    info.nPeriod = 5;
    info.fSpeed = 1.0f;
    info.fSpeedPerShot = 0.5f;
    std::vector<Fired> vecFired = Run(info, 7);
    ASSERT_EQ(vecFired.size(), 7u);
    const float afSpeeds[7] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 1.0f, 1.5f};
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(vecFired[i].fSpeed, afSpeeds[i]) << i;
    }
}

TEST_F(FirePatternTest, SpeedsAddPerWayAndPerShot)
{
    FireInfo info = EveryFrame();
    info.nPeriod = 5;
    info.nWays = 2;
    info.fSpeed = 2.0f;
    info.fSpeedPerWay = 0.5f;
    info.fSpeedPerShot = 0.25f;
    std::vector<Fired> vecFired = Run(info, 3);
    ASSERT_EQ(vecFired.size(), 6u);
    EXPECT_FLOAT_EQ(vecFired[4].fSpeed, 2.5f); // k = 2
    EXPECT_FLOAT_EQ(vecFired[5].fSpeed, 3.0f);
}

TEST_F(FirePatternTest, FanDirections)
{
    struct Case {
        const char* pszName;
        DWORD nRotateInterval;
        WORD nRotateStep;
        std::vector<WORD> vecAngles;
    };
    // The player stands straight below the shooter: aimed fans centre on 0.
    const Case aCases[] = {
        {"fixed: opens from the angle", 0, 0, {0, 1000, 2000}},
        {"rotating: centred", 60, 0, {64536, 0, 1000}},
        {"aimed: centred on the player", 0, 1, {64536, 0, 1000}},
    };
    for (const Case& c : aCases) {
        FireInfo info = EveryFrame();
        info.nWays = 3;
        info.nSpread = 1000;
        info.nRotateInterval = c.nRotateInterval;
        info.nRotateStep = c.nRotateStep;
        EXPECT_EQ(Angles(Run(info, 1)), c.vecAngles) << c.pszName;
    }
}

TEST_F(FirePatternTest, AimsAtTheShip)
{
    struct Case {
        const char* pszName;
        float fShipX, fShipY;
        WORD nAngle;
    };
    // The shooter stands at (240, 200).
    const Case aCases[] = {
        {"below", 240, 300, 0},
        {"above", 240, 100, 32768},
        {"level right", 300, 200, 16384},
        {"level left", 100, 200, 49152},
        {"on the shooter", 240, 200, 16384},
        // atanf(100 / 100) in single precision: 45 degrees, 8192 units.
        {"below right", 340, 300, 8192},
    };
    for (const Case& c : aCases) {
        Rig().PlacePlayer(c.fShipX, c.fShipY);
        FireInfo info = EveryFrame();
        info.nRotateStep = 1;
        EXPECT_EQ(Angles(Run(info, 1, D3DXVECTOR2(240.0f, 200.0f))), std::vector<WORD>({c.nAngle})) << c.pszName;
    }
}

// The step count runs on from the start frame across cycles; without the add flag the fan
// turns toward smaller angles.
TEST_F(FirePatternTest, RotationKeepsCountingAcrossCycles)
{
    FireInfo info = EveryFrame();
    info.nPeriod = 30;
    info.nInterval = 10;
    info.nShotCount = 3;
    info.nRotateInterval = 10;
    info.nRotateStep = 100;
    std::vector<Fired> vecFired = Run(info, 62);
    EXPECT_EQ(Frames(vecFired), std::vector<DWORD>({1, 11, 21, 31, 41, 51, 61}));
    EXPECT_EQ(Angles(vecFired), std::vector<WORD>({0, 65436, 65336, 65236, 65136, 65036, 64936}));

    info.bRotateAdd = 1;
    EXPECT_EQ(Angles(Run(info, 62)), std::vector<WORD>({0, 100, 200, 300, 400, 500, 600}));
}

TEST_F(FirePatternTest, FiresOnlyInsideTheYWindow)
{
    struct Case {
        DWORD nMinY, nMaxY;
        float fShooterY;
        bool bFires;
    };
    const Case aCases[] = {
        {100, 200, 99.5f, false}, {100, 200, 100.0f, true}, {100, 200, 200.0f, true}, {100, 200, 200.5f, false},
        {0, 480, -0.5f, false},   {0, 0, 0.0f, true},       {0, 0, 0.5f, false},
    };
    for (const Case& c : aCases) {
        FireInfo info = EveryFrame();
        info.nMinY = c.nMinY;
        info.nMaxY = c.nMaxY;
        EXPECT_EQ(Run(info, 1, D3DXVECTOR2(240.0f, c.fShooterY)).size(), c.bFires ? 1u : 0u) << c.fShooterY;
    }
}

TEST_F(FirePatternTest, OutOfBoundsValuesAreBounded)
{
    FireInfo info = EveryFrame();
    info.nBulletType = 7;
    EXPECT_TRUE(Run(info, 3).empty());
    EXPECT_EQ(World()->soundRequests.abRequest[SE_REQ_ENEMY_SHOT], 0);

    // More ways than a ring holds count as 256: at spread 256, one bullet per direction.
    info = EveryFrame();
    info.nWays = 65535;
    info.nSpread = 256;
    std::vector<WORD> vecAngles = Angles(Run(info, 1));
    ASSERT_EQ(vecAngles.size(), 256u);
    std::sort(vecAngles.begin(), vecAngles.end());
    for (size_t i = 0; i < vecAngles.size(); ++i) {
        EXPECT_EQ(vecAngles[i], (WORD)(i * 256));
    }

    // The half fan of the widest fan and spread stays in range.
    info.nSpread = 65535;
    info.nRotateStep = 1;
    EXPECT_EQ(Run(info, 1).size(), 256u);
}

TEST_F(FirePatternTest, NonFiniteSpeedsDieInTheirFirstMove)
{
    FireInfo info = EveryFrame();
    info.nWays = 3;
    info.fSpeed = std::numeric_limits<float>::infinity();
    info.fSpeedPerWay = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Run(info, 1).size(), 3u);
    EXPECT_EQ(World()->ehEnemyBullet.GetSize(), 0u);
}

// A pack read from a file the test writes: the aimed three-way record, and a record
// whose one bullet curves until it leaves the view.
TEST_F(FirePatternTest, ShooterFiresFromAPatternFile)
{
    CPatternFolder folder("shooter");
    FireInfoPack filePack = MakeDefaultFireInfoPack();
    filePack[0] = RecordFromBytes(AimedRecordBytes());
    filePack[7] = EveryFrame();
    filePack[7].nStartFrame = 200;
    filePack[7].nPeriod = 1000;
    filePack[7].nInterval = 1000;
    filePack[7].nShotCount = 1;
    filePack[7].nAngularVelocity = 16;
    filePack[7].nBulletType = ENEMY_BULLET_BARCODE;
    folder.Write("apollo", std::vector<uint8_t>((const uint8_t*)&filePack, (const uint8_t*)(&filePack + 1)));
    ASSERT_EQ(LoadFireInfoTables(folder.Folder().c_str()), 1u);

    CTestShooter* pShooter = Rig().AddEnemy(new CTestShooter(D3DXVECTOR2(240.0f, 100.0f), &g_fipApollo));
    std::vector<Fired> vecAimed;
    CGameEntityEnemyBullet* pCurving = nullptr;
    for (DWORD nFrame = 0; nFrame < 240; ++nFrame) {
        Rig().Step(1);
        for (CGameEntityEnemyBullet* pBullet : World()->ehEnemyBullet.deqElements) {
            if (pBullet->nFrame != 0) {
                continue;
            }
            if (dynamic_cast<CGameEntityEnemyBulletBarcode*>(pBullet) != nullptr) {
                pCurving = pBullet;
            } else {
                vecAimed.push_back(Fired{nFrame, pBullet->nAngle, pBullet->fSpeed});
                // The muzzle lies 16 below the shooter.
                EXPECT_FLOAT_EQ(pBullet->fY, 116.0f);
            }
        }
    }
    ASSERT_EQ(vecAimed.size(), 18u);
    for (size_t i = 0; i < vecAimed.size(); ++i) {
        const DWORD anFrames[6] = {61, 81, 101, 181, 201, 221};
        const float afSpeeds[3] = {2.0f, 2.25f, 2.5f};
        EXPECT_EQ(vecAimed[i].nFrame, anFrames[i / 3]);
        EXPECT_FLOAT_EQ(vecAimed[i].fSpeed, afSpeeds[(i / 3) % 3]);
        // The ship stands straight below: 2048 either side of straight down.
        const WORD anAngles[3] = {(WORD)(0 - 2048), 0, 2048};
        EXPECT_EQ(vecAimed[i].nAngle, anAngles[i % 3]);
    }
    ASSERT_NE(pCurving, nullptr);
    EXPECT_EQ(pCurving->nAngle, 38 * 16);

    // Once the shooter is gone, everything flies out of the view in time and is swept.
    pShooter->pPack = &SILENT_PACK;
    pShooter->Kill();
    Rig().StepUndrawn(600);
    EXPECT_EQ(World()->ehEnemyBullet.GetSize(), 0u);
    ResetFireInfoTables();
}

} // namespace
