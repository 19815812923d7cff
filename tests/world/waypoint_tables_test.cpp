/*
 * Checks the contents of the waypoint and path tables against values worked out here. The first
 * test walks TABLE_SHAPES to pin the record count of nine tables and the places where their pNext
 * chains end. The next two check coordinates by rule, a sine wave and mirrored halves, plus spot
 * values. The last two cover PathPointRecord tables, which link by index through nNext instead of
 * by pointer.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "world/enemy_path.h"
#include "world/waypoint_tables.h"

namespace {

// chainStarts lists in ascending order the indices where chains begin. It must hold at least the
// leading 0, because the test drops the first entry through begin() + 1.
struct TableShape {
    const char* pszName;
    const WaypointRecord* pTable;
    int nCount;
    std::vector<int> chainStarts;
};

const TableShape TABLE_SHAPES[] = {
    {"apollo", WAYPOINTS_APOLLO, WAYPOINTS_APOLLO_COUNT, {0}},
    {"itachoco", WAYPOINTS_ITACHOCO, WAYPOINTS_ITACHOCO_COUNT, {0}},
    {"umiushi", WAYPOINTS_UMIUSHI, WAYPOINTS_UMIUSHI_COUNT, {0}},
    {"tovek", WAYPOINTS_TOVEK, WAYPOINTS_TOVEK_COUNT, {0, 6, 12, 18, 24, 26, 28, 30}},
    {"jerrybeans", WAYPOINTS_JERRYBEANS, WAYPOINTS_JERRYBEANS_COUNT, {0, 17}},
    {"kakipi", WAYPOINTS_KAKIPI, WAYPOINTS_KAKIPI_COUNT, {0, 25}},
    {"kestelpen", WAYPOINTS_KESTELPEN, WAYPOINTS_KESTELPEN_COUNT, {0, 55}},
    {"kuma", WAYPOINTS_KUMA, WAYPOINTS_KUMA_COUNT, {0, 10, 20, 30, 40, 49}},
    {"sandwich", WAYPOINTS_SANDWICH, WAYPOINTS_SANDWICH_COUNT, {0, 15}},
};

TEST(WaypointTables, EveryChainLinksItsRecordsInOrderAndEndsAtTheNextChainStart)
{
    // Matched to TABLE_SHAPES by position, so a table added or moved there needs the same change
    // here.
    const int EXPECTED_COUNTS[] = {47, 47, 47, 32, 34, 50, 110, 59, 30};
    int nTable = 0;
    for (const TableShape& shape : TABLE_SHAPES) {
        SCOPED_TRACE(shape.pszName);
        EXPECT_EQ(shape.nCount, EXPECTED_COUNTS[nTable++]);
        std::vector<int> ends;
        for (int i = 0; i < shape.nCount; ++i) {
            const WaypointRecord* pNext = shape.pTable[i].pNext;
            if (pNext == nullptr) {
                // Storing i + 1 makes the list comparable with the chain starts shifted by one:
                // jerrybeans has starts {0, 17} and 34 records, so its ends must be {17, 34}.
                ends.push_back(i + 1);
            } else {
                EXPECT_EQ(pNext, &shape.pTable[i + 1]) << "record " << i;
            }
        }
        // Each chain ends right before the next one starts, the last at the table's end.
        std::vector<int> expectedEnds(shape.chainStarts.begin() + 1, shape.chainStarts.end());
        expectedEnds.push_back(shape.nCount);
        EXPECT_EQ(ends, expectedEnds);
    }
}

TEST(WaypointTables, TheWaveIsThirtyTwoTimesTheSineOfEachTwentiethOfPi)
{
    for (const WaypointRecord* pTable : {WAYPOINTS_APOLLO, WAYPOINTS_ITACHOCO, WAYPOINTS_UMIUSHI}) {
        for (int k = 0; k < WAYPOINTS_APOLLO_COUNT; ++k) {
            // Multiples of 20 are whole multiples of pi, where sin on the rounded M_PI gives a
            // tiny nonzero value. The exact comparison below would then fail against a stored 0,
            // hence the special case.
            float fExpected = (k % 20 == 0) ? 0.0f : (float)(32.0 * sin(k * M_PI / 20.0));
            EXPECT_EQ(pTable[k].fDx, fExpected) << "k " << k;
            EXPECT_EQ(pTable[k].fDy, 12.0f * (float)k) << "k " << k;
        }
    }
    EXPECT_FLOAT_EQ(WAYPOINTS_APOLLO[1].fDx, 5.0059028f);
    EXPECT_EQ(WAYPOINTS_APOLLO[10].fDx, 32.0f);
    EXPECT_FLOAT_EQ(WAYPOINTS_APOLLO[46].fDx, 25.888544f);
}

TEST(WaypointTables, MirroredChainsNegateTheFirstChainsX)
{
    struct Mirror {
        const WaypointRecord* pTable;
        int nLength;
    };
    for (const Mirror& m :
         {Mirror{WAYPOINTS_JERRYBEANS, 17}, Mirror{WAYPOINTS_KAKIPI, 25}, Mirror{WAYPOINTS_SANDWICH, 15}}) {
        for (int i = 0; i < m.nLength; ++i) {
            // The second chain follows the first directly, so for length 17 record 17 is checked
            // against record 0. A zero x passes too, since 0 and -0 compare equal.
            EXPECT_EQ(m.pTable[m.nLength + i].fDx, -m.pTable[i].fDx) << i;
            EXPECT_EQ(m.pTable[m.nLength + i].fDy, m.pTable[i].fDy) << i;
        }
    }
    // Spot values at the ends of the written rows.
    EXPECT_EQ(WAYPOINTS_JERRYBEANS[16].fDy, 520.0f);
    EXPECT_EQ(WAYPOINTS_KAKIPI[24].fDx, 336.0f);
    EXPECT_EQ(WAYPOINTS_SANDWICH[14].fDy, 544.0f);
    EXPECT_EQ(WAYPOINTS_KESTELPEN[54].fDy, -24.0f);
    EXPECT_EQ(WAYPOINTS_KESTELPEN[56].fDy, 6.51f);
    EXPECT_EQ(WAYPOINTS_KESTELPEN[108].fDx, -390.0f);
    EXPECT_EQ(WAYPOINTS_TOVEK[31].fDx, -608.0f);
    EXPECT_EQ(WAYPOINTS_TOVEK[31].fDy, 288.0f);
    // Kuma's routes end 64 above where it appeared.
    for (int nLast : {9, 19, 29, 39, 48, 58}) {
        EXPECT_EQ(WAYPOINTS_KUMA[nLast].fDy, -64.0f) << nLast;
    }
}

TEST(PathTables, EnemyOneCirclesThePlayerAfterItsApproach)
{
    // Columns are x, y, speed, fire flag and next index. Record 4 repeats the place of record 0 at
    // speed 2 and links to 1, so the loop runs 1, 2, 3, 4 and the fast record 0 is not revisited.
    const float EXPECTED[PATH_ENEMY01_COUNT][5] = {
        {0, -64, 8, 0, 1}, {-64, 0, 2, 1, 2}, {0, 64, 2, 1, 3}, {64, 0, 2, 1, 4}, {0, -64, 2, 1, 1},
    };
    for (int i = 0; i < PATH_ENEMY01_COUNT; ++i) {
        const PathPointRecord& p = PATH_ENEMY01[i];
        EXPECT_EQ(p.nPosType, PATH_POS_PLAYER);
        EXPECT_EQ(p.fX, EXPECTED[i][0]);
        EXPECT_EQ(p.fY, EXPECTED[i][1]);
        EXPECT_EQ(p.fSpeed, EXPECTED[i][2]);
        EXPECT_EQ(p.bFire, EXPECTED[i][3]);
        EXPECT_EQ(p.nNext, (LONG)EXPECTED[i][4]);
    }
}

TEST(PathTables, TakokurageDescendsFourStrokesOfOneHundredTenThenDropsOut)
{
    const float STROKE_Y[25] = {10, 20,  30,  40,  50,  60,  70,  80,  85,  90,  92,  94, 96,
                                98, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    const float STROKE_SPEED[25] = {8,    8,    8,    8,    6,    6,    4,    4,    3,    2,    1.5f, 1,   0.5f,
                                    0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
    for (int i = 0; i < PATH_TAKOKURAGE_COUNT; ++i) {
        const PathPointRecord& p = PATH_TAKOKURAGE[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.nPosType, PATH_POS_SPAWN);
        EXPECT_EQ(p.fX, 0.0f);
        EXPECT_EQ(p.bFire, 1);
        EXPECT_EQ(p.nNext, i + 1 < PATH_TAKOKURAGE_COUNT ? i + 1 : PATH_NEXT_NONE);
        if (i < 100) {
            // Record 37 is step 12 of the second stroke: 110 + 96 = 206, at speed 0.5.
            EXPECT_EQ(p.fY, 110.0f * (float)(i / 25) + STROKE_Y[i % 25]);
            EXPECT_EQ(p.fSpeed, STROKE_SPEED[i % 25]);
        } else {
            EXPECT_EQ(p.fY, 450.0f + 10.0f * (float)(i - 100));
            EXPECT_EQ(p.fSpeed, 8.0f);
        }
    }
    // By the formulas above the strokes end at 440, so 500 can only be record 105: 450 + 10 * 5.
    EXPECT_EQ(PATH_TAKOKURAGE[TAKOKURAGE_START_STRIDE].fY, 500.0f);
}

} // namespace
