/*
 * Enemy paths are stored as constant tables of linked waypoints, several of them holding more than
 * one path one after another. A path is entered at its first record and followed through the link
 * in each record until a null link, so a reader needs neither a length nor the table's bounds. The
 * links are addresses inside the same array, built by the macros from a table name and an index.
 * Shared or mirrored shapes are written once as a chain macro and expanded for each use.
 */
#include "world/waypoint_tables.h"

// Each record points at the record after it; the last of a chain ends it.
#define WP(table, i, dx, dy) (WaypointRecord{dx, dy, &(table)[(i) + 1]})
// Takes no index but still fills a slot, so the numbering skips one after it: in the TOVEK table
// the last record of the first chain is entry 5, and the next WP is numbered 6. The index given to
// WP must equal the record's real position, which nothing checks. Entry 3 numbered 2 would point
// at itself and the path would never end; numbered 4 it would skip a record. Inserting or removing
// a record therefore means renumbering those after it.
#define WP_LAST(dx, dy) (WaypointRecord{dx, dy, nullptr})

// fDx = 32 sin(k pi / 20) as the nearest float, fDy = 12 k.
#define WAVE(t)                                                                                                        \
    WP(t, 0, 0.0f, 0.0f), WP(t, 1, 5.005903f, 12.0f), WP(t, 2, 9.888544f, 24.0f), WP(t, 3, 14.527696f, 36.0f),         \
        WP(t, 4, 18.809128f, 48.0f), WP(t, 5, 22.627417f, 60.0f), WP(t, 6, 25.888544f, 72.0f),                         \
        WP(t, 7, 28.512209f, 84.0f), WP(t, 8, 30.43381f, 96.0f), WP(t, 9, 31.606028f, 108.0f),                         \
        WP(t, 10, 32.0f, 120.0f), WP(t, 11, 31.606028f, 132.0f), WP(t, 12, 30.43381f, 144.0f),                         \
        WP(t, 13, 28.512209f, 156.0f), WP(t, 14, 25.888544f, 168.0f), WP(t, 15, 22.627417f, 180.0f),                   \
        WP(t, 16, 18.809128f, 192.0f), WP(t, 17, 14.527696f, 204.0f), WP(t, 18, 9.888544f, 216.0f),                    \
        WP(t, 19, 5.005903f, 228.0f), WP(t, 20, 0.0f, 240.0f), WP(t, 21, -5.005903f, 252.0f),                          \
        WP(t, 22, -9.888544f, 264.0f), WP(t, 23, -14.527696f, 276.0f), WP(t, 24, -18.809128f, 288.0f),                 \
        WP(t, 25, -22.627417f, 300.0f), WP(t, 26, -25.888544f, 312.0f), WP(t, 27, -28.512209f, 324.0f),                \
        WP(t, 28, -30.43381f, 336.0f), WP(t, 29, -31.606028f, 348.0f), WP(t, 30, -32.0f, 360.0f),                      \
        WP(t, 31, -31.606028f, 372.0f), WP(t, 32, -30.43381f, 384.0f), WP(t, 33, -28.512209f, 396.0f),                 \
        WP(t, 34, -25.888544f, 408.0f), WP(t, 35, -22.627417f, 420.0f), WP(t, 36, -18.809128f, 432.0f),                \
        WP(t, 37, -14.527696f, 444.0f), WP(t, 38, -9.888544f, 456.0f), WP(t, 39, -5.005903f, 468.0f),                  \
        WP(t, 40, 0.0f, 480.0f), WP(t, 41, 5.005903f, 492.0f), WP(t, 42, 9.888544f, 504.0f),                           \
        WP(t, 43, 14.527696f, 516.0f), WP(t, 44, 18.809128f, 528.0f), WP(t, 45, 22.627417f, 540.0f),                   \
        WP_LAST(25.888544f, 552.0f)

// The wave has 47 records, 0 to 46. It reaches 32 at record 10, crosses zero at 20, reaches -32 at
// 30 and is back at zero at 40, so one full swing takes 480 in fDy. The last six records begin a
// second swing and end at 552: for k = 46 the sine is that of k = 6, which gives 25.888544 again.
// constinit makes the compiler refuse a table that would need code at start-up, so the links are
// valid before other static objects are constructed.
constinit const WaypointRecord WAYPOINTS_APOLLO[WAYPOINTS_APOLLO_COUNT] = {WAVE(WAYPOINTS_APOLLO)};

// The same 47 values as the APOLLO table, but with storage and links of its own. The macro
// argument must be the name of the array being defined: with another table's name the first record
// would link into that table, and the path would carry on there. A change to WAVE alters each
// table built from it, so a path that is to differ needs its own list.
constinit const WaypointRecord WAYPOINTS_ITACHOCO[WAYPOINTS_ITACHOCO_COUNT] = {WAVE(WAYPOINTS_ITACHOCO)};

// A third expansion of the wave, again linked only within itself. If WAVE gains or loses a record,
// the count constants of the three tables must follow.
constinit const WaypointRecord WAYPOINTS_UMIUSHI[WAYPOINTS_UMIUSHI_COUNT] = {WAVE(WAYPOINTS_UMIUSHI)};

// Eight chains in 32 records, starting at entries 0, 6, 12, 18, 24, 26, 28 and 30. The first four
// have six records and share one shape: straight for 224, a slant across to 96, then straight on
// to 608. They cover the four sign combinations: entry 6 negates fDx, entry 12 negates fDy and
// entry 18 negates both. The last four have two records each and are straight diagonals of 608 by
// 288, again one for each pair of signs. Code that picks a chain must use these start entries, as
// any other entry begins partway along a path.
constinit const WaypointRecord WAYPOINTS_TOVEK[WAYPOINTS_TOVEK_COUNT] = {
    WP(WAYPOINTS_TOVEK, 0, 0.0f, 0.0f),       WP(WAYPOINTS_TOVEK, 1, 0.0f, 224.0f),
    WP(WAYPOINTS_TOVEK, 2, 16.0f, 256.0f),    WP(WAYPOINTS_TOVEK, 3, 80.0f, 352.0f),
    WP(WAYPOINTS_TOVEK, 4, 96.0f, 384.0f),    WP_LAST(96.0f, 608.0f),
    WP(WAYPOINTS_TOVEK, 6, 0.0f, 0.0f),       WP(WAYPOINTS_TOVEK, 7, 0.0f, 224.0f),
    WP(WAYPOINTS_TOVEK, 8, -16.0f, 256.0f),   WP(WAYPOINTS_TOVEK, 9, -80.0f, 352.0f),
    WP(WAYPOINTS_TOVEK, 10, -96.0f, 384.0f),  WP_LAST(-96.0f, 608.0f),
    WP(WAYPOINTS_TOVEK, 12, 0.0f, 0.0f),      WP(WAYPOINTS_TOVEK, 13, 0.0f, -224.0f),
    WP(WAYPOINTS_TOVEK, 14, 16.0f, -256.0f),  WP(WAYPOINTS_TOVEK, 15, 80.0f, -352.0f),
    WP(WAYPOINTS_TOVEK, 16, 96.0f, -384.0f),  WP_LAST(96.0f, -608.0f),
    WP(WAYPOINTS_TOVEK, 18, 0.0f, 0.0f),      WP(WAYPOINTS_TOVEK, 19, 0.0f, -224.0f),
    WP(WAYPOINTS_TOVEK, 20, -16.0f, -256.0f), WP(WAYPOINTS_TOVEK, 21, -80.0f, -352.0f),
    WP(WAYPOINTS_TOVEK, 22, -96.0f, -384.0f), WP_LAST(-96.0f, -608.0f),
    WP(WAYPOINTS_TOVEK, 24, 0.0f, 0.0f),      WP_LAST(608.0f, 288.0f),
    WP(WAYPOINTS_TOVEK, 26, 0.0f, 0.0f),      WP_LAST(-608.0f, -288.0f),
    WP(WAYPOINTS_TOVEK, 28, 0.0f, 0.0f),      WP_LAST(608.0f, -288.0f),
    WP(WAYPOINTS_TOVEK, 30, 0.0f, 0.0f),      WP_LAST(-608.0f, 288.0f),
};

// One chain of 17 records in table t, with b the entry it starts at and s the sign of fDx. With s
// = 1 it swings out to -128 at step 8, where fDy is 240, and returns to 0. Steps equally far from
// step 8 share the same fDx, and their fDy values add up to 480, as in 224 + 256; only the final
// record breaks this, at 520 instead of 480. The second chain starts at b = 17, so its step 0
// links to entry 18. For s = -1 the zeros become -0.0f, which compares equal to 0.
#define JERRYBEANS_CHAIN(t, b, s)                                                                                      \
    WP(t, (b) + 0, (s)*0.0f, 0.0f), WP(t, (b) + 1, (s) * -32.0f, 32.0f), WP(t, (b) + 2, (s) * -64.0f, 64.0f),          \
        WP(t, (b) + 3, (s) * -80.0f, 96.0f), WP(t, (b) + 4, (s) * -96.0f, 128.0f),                                     \
        WP(t, (b) + 5, (s) * -112.0f, 160.0f), WP(t, (b) + 6, (s) * -120.0f, 192.0f),                                  \
        WP(t, (b) + 7, (s) * -124.0f, 224.0f), WP(t, (b) + 8, (s) * -128.0f, 240.0f),                                  \
        WP(t, (b) + 9, (s) * -124.0f, 256.0f), WP(t, (b) + 10, (s) * -120.0f, 288.0f),                                 \
        WP(t, (b) + 11, (s) * -112.0f, 320.0f), WP(t, (b) + 12, (s) * -96.0f, 352.0f),                                 \
        WP(t, (b) + 13, (s) * -80.0f, 384.0f), WP(t, (b) + 14, (s) * -64.0f, 416.0f),                                  \
        WP(t, (b) + 15, (s) * -32.0f, 448.0f), WP_LAST((s)*0.0f, 520.0f)
// The second chain is the first mirrored.
constinit const WaypointRecord WAYPOINTS_JERRYBEANS[WAYPOINTS_JERRYBEANS_COUNT] = {
    JERRYBEANS_CHAIN(WAYPOINTS_JERRYBEANS, 0, 1.0f), JERRYBEANS_CHAIN(WAYPOINTS_JERRYBEANS, 17, -1.0f)};

// One chain of 25 records shaped like a wide U: fDy climbs to 192, stays there from step 9 to step
// 15 and falls back to 0, while fDx goes from 0 to 336 times s. The fDy values read the same in
// both directions around step 12. The fDx values nearly do: steps 4 and 20 are 40 and 298, which
// add up to 338 and not 336, and steps 6 and 18 do the same. The gaps between waypoints are
// uneven, so the records are not equal distances apart. The second chain needs b = 25, the slot
// after the first one's end.
#define KAKIPI_CHAIN(t, b, s)                                                                                          \
    WP(t, (b) + 0, (s)*0.0f, 0.0f), WP(t, (b) + 1, (s)*0.0f, 48.0f), WP(t, (b) + 2, (s)*8.0f, 92.0f),                  \
        WP(t, (b) + 3, (s)*24.0f, 132.0f), WP(t, (b) + 4, (s)*40.0f, 152.0f), WP(t, (b) + 5, (s)*56.0f, 168.0f),       \
        WP(t, (b) + 6, (s)*72.0f, 176.0f), WP(t, (b) + 7, (s)*88.0f, 184.0f), WP(t, (b) + 8, (s)*104.0f, 188.0f),      \
        WP(t, (b) + 9, (s)*120.0f, 192.0f), WP(t, (b) + 10, (s)*136.0f, 192.0f), WP(t, (b) + 11, (s)*152.0f, 192.0f),  \
        WP(t, (b) + 12, (s)*168.0f, 192.0f), WP(t, (b) + 13, (s)*184.0f, 192.0f), WP(t, (b) + 14, (s)*200.0f, 192.0f), \
        WP(t, (b) + 15, (s)*216.0f, 192.0f), WP(t, (b) + 16, (s)*232.0f, 188.0f), WP(t, (b) + 17, (s)*248.0f, 184.0f), \
        WP(t, (b) + 18, (s)*266.0f, 176.0f), WP(t, (b) + 19, (s)*280.0f, 168.0f), WP(t, (b) + 20, (s)*298.0f, 152.0f), \
        WP(t, (b) + 21, (s)*312.0f, 132.0f), WP(t, (b) + 22, (s)*328.0f, 92.0f), WP(t, (b) + 23, (s)*336.0f, 48.0f),   \
        WP_LAST((s)*336.0f, 0.0f)
// The second chain is the first mirrored.
constinit const WaypointRecord WAYPOINTS_KAKIPI[WAYPOINTS_KAKIPI_COUNT] = {KAKIPI_CHAIN(WAYPOINTS_KAKIPI, 0, 1.0f),
                                                                           KAKIPI_CHAIN(WAYPOINTS_KAKIPI, 25, -1.0f)};

// The two chains are not mirror images.
constinit const WaypointRecord WAYPOINTS_KESTELPEN[WAYPOINTS_KESTELPEN_COUNT] = {
    WP(WAYPOINTS_KESTELPEN, 0, 0.0f, 0.0f),
    WP(WAYPOINTS_KESTELPEN, 1, 1.0f, 1.5f),
    WP(WAYPOINTS_KESTELPEN, 2, 7.5f, 20.53f),
    WP(WAYPOINTS_KESTELPEN, 3, 15.0f, 34.05f),
    WP(WAYPOINTS_KESTELPEN, 4, 22.5f, 45.57f),
    WP(WAYPOINTS_KESTELPEN, 5, 30.0f, 53.58f),
    WP(WAYPOINTS_KESTELPEN, 6, 37.5f, 60.09f),
    WP(WAYPOINTS_KESTELPEN, 7, 45.0f, 66.6f),
    WP(WAYPOINTS_KESTELPEN, 8, 52.5f, 71.11f),
    WP(WAYPOINTS_KESTELPEN, 9, 60.0f, 75.12f),
    WP(WAYPOINTS_KESTELPEN, 10, 67.5f, 79.12f),
    WP(WAYPOINTS_KESTELPEN, 11, 75.0f, 83.13f),
    WP(WAYPOINTS_KESTELPEN, 12, 82.5f, 84.13f),
    WP(WAYPOINTS_KESTELPEN, 13, 90.0f, 87.14f),
    WP(WAYPOINTS_KESTELPEN, 14, 97.5f, 89.14f),
    WP(WAYPOINTS_KESTELPEN, 15, 105.0f, 90.14f),
    WP(WAYPOINTS_KESTELPEN, 16, 112.5f, 90.14f),
    WP(WAYPOINTS_KESTELPEN, 17, 120.0f, 91.14f),
    WP(WAYPOINTS_KESTELPEN, 18, 127.5f, 91.14f),
    WP(WAYPOINTS_KESTELPEN, 19, 135.0f, 90.14f),
    WP(WAYPOINTS_KESTELPEN, 20, 142.5f, 90.14f),
    WP(WAYPOINTS_KESTELPEN, 21, 150.0f, 89.14f),
    WP(WAYPOINTS_KESTELPEN, 22, 157.5f, 88.14f),
    WP(WAYPOINTS_KESTELPEN, 23, 165.0f, 88.14f),
    WP(WAYPOINTS_KESTELPEN, 24, 172.5f, 87.14f),
    WP(WAYPOINTS_KESTELPEN, 25, 180.0f, 86.13f),
    WP(WAYPOINTS_KESTELPEN, 26, 187.5f, 85.13f),
    WP(WAYPOINTS_KESTELPEN, 27, 195.0f, 84.13f),
    WP(WAYPOINTS_KESTELPEN, 28, 202.5f, 83.13f),
    WP(WAYPOINTS_KESTELPEN, 29, 210.0f, 82.13f),
    WP(WAYPOINTS_KESTELPEN, 30, 217.5f, 81.13f),
    WP(WAYPOINTS_KESTELPEN, 31, 225.0f, 80.13f),
    WP(WAYPOINTS_KESTELPEN, 32, 232.5f, 79.12f),
    WP(WAYPOINTS_KESTELPEN, 33, 240.0f, 78.12f),
    WP(WAYPOINTS_KESTELPEN, 34, 247.5f, 76.12f),
    WP(WAYPOINTS_KESTELPEN, 35, 255.0f, 75.12f),
    WP(WAYPOINTS_KESTELPEN, 36, 262.5f, 73.11f),
    WP(WAYPOINTS_KESTELPEN, 37, 270.0f, 71.11f),
    WP(WAYPOINTS_KESTELPEN, 38, 277.5f, 70.11f),
    WP(WAYPOINTS_KESTELPEN, 39, 285.0f, 68.11f),
    WP(WAYPOINTS_KESTELPEN, 40, 292.5f, 65.1f),
    WP(WAYPOINTS_KESTELPEN, 41, 300.0f, 64.1f),
    WP(WAYPOINTS_KESTELPEN, 42, 307.5f, 61.1f),
    WP(WAYPOINTS_KESTELPEN, 43, 315.0f, 58.09f),
    WP(WAYPOINTS_KESTELPEN, 44, 322.5f, 55.09f),
    WP(WAYPOINTS_KESTELPEN, 45, 330.0f, 52.08f),
    WP(WAYPOINTS_KESTELPEN, 46, 337.5f, 49.08f),
    WP(WAYPOINTS_KESTELPEN, 47, 345.0f, 45.07f),
    WP(WAYPOINTS_KESTELPEN, 48, 352.5f, 41.06f),
    WP(WAYPOINTS_KESTELPEN, 49, 360.0f, 36.06f),
    WP(WAYPOINTS_KESTELPEN, 50, 367.5f, 29.55f),
    WP(WAYPOINTS_KESTELPEN, 51, 375.0f, 20.53f),
    WP(WAYPOINTS_KESTELPEN, 52, 382.5f, 10.52f),
    WP(WAYPOINTS_KESTELPEN, 53, 390.0f, 0.0f),
    WP_LAST(400.0f, -24.0f),
    WP(WAYPOINTS_KESTELPEN, 55, 0.0f, 0.0f),
    WP(WAYPOINTS_KESTELPEN, 56, -7.5f, 6.51f),
    WP(WAYPOINTS_KESTELPEN, 57, -15.0f, 28.04f),
    WP(WAYPOINTS_KESTELPEN, 58, -22.5f, 39.06f),
    WP(WAYPOINTS_KESTELPEN, 59, -30.0f, 49.58f),
    WP(WAYPOINTS_KESTELPEN, 60, -37.5f, 56.59f),
    WP(WAYPOINTS_KESTELPEN, 61, -45.0f, 63.6f),
    WP(WAYPOINTS_KESTELPEN, 62, -52.5f, 69.11f),
    WP(WAYPOINTS_KESTELPEN, 63, -60.0f, 73.11f),
    WP(WAYPOINTS_KESTELPEN, 64, -67.5f, 78.12f),
    WP(WAYPOINTS_KESTELPEN, 65, -75.0f, 81.13f),
    WP(WAYPOINTS_KESTELPEN, 66, -82.5f, 83.13f),
    WP(WAYPOINTS_KESTELPEN, 67, -90.0f, 86.13f),
    WP(WAYPOINTS_KESTELPEN, 68, -97.5f, 87.14f),
    WP(WAYPOINTS_KESTELPEN, 69, -105.0f, 89.14f),
    WP(WAYPOINTS_KESTELPEN, 70, -112.5f, 90.14f),
    WP(WAYPOINTS_KESTELPEN, 71, -120.0f, 90.14f),
    WP(WAYPOINTS_KESTELPEN, 72, -127.5f, 91.14f),
    WP(WAYPOINTS_KESTELPEN, 73, -135.0f, 90.14f),
    WP(WAYPOINTS_KESTELPEN, 74, -142.5f, 90.14f),
    WP(WAYPOINTS_KESTELPEN, 75, -150.0f, 89.14f),
    WP(WAYPOINTS_KESTELPEN, 76, -157.5f, 89.14f),
    WP(WAYPOINTS_KESTELPEN, 77, -165.0f, 88.14f),
    WP(WAYPOINTS_KESTELPEN, 78, -172.5f, 87.14f),
    WP(WAYPOINTS_KESTELPEN, 79, -180.0f, 87.14f),
    WP(WAYPOINTS_KESTELPEN, 80, -187.5f, 86.13f),
    WP(WAYPOINTS_KESTELPEN, 81, -195.0f, 85.13f),
    WP(WAYPOINTS_KESTELPEN, 82, -202.5f, 84.13f),
    WP(WAYPOINTS_KESTELPEN, 83, -210.0f, 83.13f),
    WP(WAYPOINTS_KESTELPEN, 84, -217.5f, 82.13f),
    WP(WAYPOINTS_KESTELPEN, 85, -225.0f, 81.13f),
    WP(WAYPOINTS_KESTELPEN, 86, -232.5f, 79.12f),
    WP(WAYPOINTS_KESTELPEN, 87, -240.0f, 78.12f),
    WP(WAYPOINTS_KESTELPEN, 88, -247.5f, 77.12f),
    WP(WAYPOINTS_KESTELPEN, 89, -255.0f, 75.12f),
    WP(WAYPOINTS_KESTELPEN, 90, -262.5f, 74.12f),
    WP(WAYPOINTS_KESTELPEN, 91, -270.0f, 72.11f),
    WP(WAYPOINTS_KESTELPEN, 92, -277.5f, 71.11f),
    WP(WAYPOINTS_KESTELPEN, 93, -285.0f, 69.11f),
    WP(WAYPOINTS_KESTELPEN, 94, -292.5f, 67.1f),
    WP(WAYPOINTS_KESTELPEN, 95, -300.0f, 65.1f),
    WP(WAYPOINTS_KESTELPEN, 96, -307.5f, 62.1f),
    WP(WAYPOINTS_KESTELPEN, 97, -315.0f, 60.09f),
    WP(WAYPOINTS_KESTELPEN, 98, -322.5f, 57.09f),
    WP(WAYPOINTS_KESTELPEN, 99, -330.0f, 54.08f),
    WP(WAYPOINTS_KESTELPEN, 100, -337.5f, 51.08f),
    WP(WAYPOINTS_KESTELPEN, 101, -345.0f, 47.07f),
    WP(WAYPOINTS_KESTELPEN, 102, -352.5f, 43.07f),
    WP(WAYPOINTS_KESTELPEN, 103, -360.0f, 39.06f),
    WP(WAYPOINTS_KESTELPEN, 104, -367.5f, 33.05f),
    WP(WAYPOINTS_KESTELPEN, 105, -375.0f, 25.54f),
    WP(WAYPOINTS_KESTELPEN, 106, -382.5f, 16.53f),
    WP(WAYPOINTS_KESTELPEN, 107, -390.0f, 4.51f),
    WP(WAYPOINTS_KESTELPEN, 108, -390.0f, 0.0f),
    WP_LAST(-400.0f, -24.0f),
};

// The first waypoint is below the spawn point and the last one above it.
constinit const WaypointRecord WAYPOINTS_KUMA[WAYPOINTS_KUMA_COUNT] = {
    WP(WAYPOINTS_KUMA, 0, 0.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 1, -88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 2, 0.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 3, 88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 4, 176.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 5, 164.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 6, 176.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 7, 88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 8, 0.0f, 64.0f),
    WP_LAST(-88.0f, -64.0f),
    WP(WAYPOINTS_KUMA, 10, 0.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 11, 88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 12, 176.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 13, 264.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 14, 176.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 15, 88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 16, 0.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 17, -88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 18, 0.0f, 64.0f),
    WP_LAST(88.0f, -64.0f),
    WP(WAYPOINTS_KUMA, 20, -88.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 21, -176.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 22, -88.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 23, 0.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 24, 88.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 25, 176.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 26, 88.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 27, 0.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 28, -88.0f, 64.0f),
    WP_LAST(-88.0f, -64.0f),
    WP(WAYPOINTS_KUMA, 30, 88.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 31, 176.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 32, 88.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 33, 0.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 34, -88.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 35, -176.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 36, -88.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 37, 0.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 38, 88.0f, 64.0f),
    WP_LAST(176.0f, -64.0f),
    WP(WAYPOINTS_KUMA, 40, 0.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 41, -88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 42, -176.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 43, -264.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 44, -176.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 45, -88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 46, 0.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 47, 88.0f, 96.0f),
    WP_LAST(176.0f, -64.0f),
    WP(WAYPOINTS_KUMA, 49, 0.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 50, 88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 51, 0.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 52, -88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 53, -176.0f, 64.0f),
    WP(WAYPOINTS_KUMA, 54, -264.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 55, -176.0f, 128.0f),
    WP(WAYPOINTS_KUMA, 56, -88.0f, 96.0f),
    WP(WAYPOINTS_KUMA, 57, 0.0f, 64.0f),
    WP_LAST(88.0f, -64.0f),
};

// One chain of 15 records: straight to fDy 96, across in steps of 10 to -120 times s, then
// straight on from 96 to 544. The crossing bulges to 134 at step 7, halfway at -60, and comes back
// through the same fDy values. With b = 15 and s = -1 the second chain fills entries 15 to 29 and
// crosses to 120 instead. The null link at entry 14 keeps the first path from running on into the
// second. b and s are parenthesised in the macro so that an expression passed for either is
// evaluated as a whole.
#define SANDWICH_CHAIN(t, b, s)                                                                                        \
    WP(t, (b) + 0, (s)*0.0f, 0.0f), WP(t, (b) + 1, (s)*0.0f, 96.0f), WP(t, (b) + 2, (s) * -10.0f, 102.0f),             \
        WP(t, (b) + 3, (s) * -20.0f, 108.0f), WP(t, (b) + 4, (s) * -30.0f, 114.0f),                                    \
        WP(t, (b) + 5, (s) * -40.0f, 120.0f), WP(t, (b) + 6, (s) * -50.0f, 128.0f),                                    \
        WP(t, (b) + 7, (s) * -60.0f, 134.0f), WP(t, (b) + 8, (s) * -70.0f, 128.0f),                                    \
        WP(t, (b) + 9, (s) * -80.0f, 120.0f), WP(t, (b) + 10, (s) * -90.0f, 114.0f),                                   \
        WP(t, (b) + 11, (s) * -100.0f, 108.0f), WP(t, (b) + 12, (s) * -110.0f, 102.0f),                                \
        WP(t, (b) + 13, (s) * -120.0f, 96.0f), WP_LAST((s) * -120.0f, 544.0f)
// The second chain is the first mirrored.
constinit const WaypointRecord WAYPOINTS_SANDWICH[WAYPOINTS_SANDWICH_COUNT] = {
    SANDWICH_CHAIN(WAYPOINTS_SANDWICH, 0, 1.0f), SANDWICH_CHAIN(WAYPOINTS_SANDWICH, 15, -1.0f)};
