// The fixed routes of the waypoint enemies: per class one table of chains, each record an
// offset from the spawn position. A chain is stored as consecutive records; a stage picks
// a route by the index of the record to start from.
#pragma once

#include "platform/win32/win32_types.h"

struct WaypointRecord {
    float fDx;
    float fDy;
    // NULL at the last waypoint of a chain.
    const WaypointRecord* pNext;
};

// Record counts: a start index must lie below its table's count (the spawner checks).
#define WAYPOINTS_APOLLO_COUNT 47
#define WAYPOINTS_ITACHOCO_COUNT 47
#define WAYPOINTS_UMIUSHI_COUNT 47
#define WAYPOINTS_TOVEK_COUNT 32
#define WAYPOINTS_JERRYBEANS_COUNT 34
#define WAYPOINTS_KAKIPI_COUNT 50
#define WAYPOINTS_KESTELPEN_COUNT 110
#define WAYPOINTS_KUMA_COUNT 59
#define WAYPOINTS_SANDWICH_COUNT 30

// The wave: one full weave 32 to either side every 40 records, 12 down per record.
extern const WaypointRecord WAYPOINTS_APOLLO[WAYPOINTS_APOLLO_COUNT];
extern const WaypointRecord WAYPOINTS_ITACHOCO[WAYPOINTS_ITACHOCO_COUNT];
extern const WaypointRecord WAYPOINTS_UMIUSHI[WAYPOINTS_UMIUSHI_COUNT];
// Chains at 0, 6, 12, 18 (six records) and 24, 26, 28, 30 (two).
extern const WaypointRecord WAYPOINTS_TOVEK[WAYPOINTS_TOVEK_COUNT];
// Chains at 0 and 17, mirror images.
extern const WaypointRecord WAYPOINTS_JERRYBEANS[WAYPOINTS_JERRYBEANS_COUNT];
// Chains at 0 and 25, mirror images.
extern const WaypointRecord WAYPOINTS_KAKIPI[WAYPOINTS_KAKIPI_COUNT];
// Chains at 0 and 55 (not mirror images).
extern const WaypointRecord WAYPOINTS_KESTELPEN[WAYPOINTS_KESTELPEN_COUNT];
// Chains at 0, 10, 20, 30 (ten records), 40 (nine) and 49 (ten).
extern const WaypointRecord WAYPOINTS_KUMA[WAYPOINTS_KUMA_COUNT];
// Chains at 0 and 15, mirror images.
extern const WaypointRecord WAYPOINTS_SANDWICH[WAYPOINTS_SANDWICH_COUNT];
