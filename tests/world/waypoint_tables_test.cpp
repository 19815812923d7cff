#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "world/waypoint_tables.h"

namespace {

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
    const int EXPECTED_COUNTS[] = {47, 47, 47, 32, 34, 50, 110, 59, 30};
    int nTable = 0;
    for (const TableShape& shape : TABLE_SHAPES) {
        SCOPED_TRACE(shape.pszName);
        EXPECT_EQ(shape.nCount, EXPECTED_COUNTS[nTable++]);
        std::vector<int> ends;
        for (int i = 0; i < shape.nCount; ++i) {
            const WaypointRecord* pNext = shape.pTable[i].pNext;
            if (pNext == nullptr) {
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

} // namespace
