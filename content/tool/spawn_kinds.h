// What the stage sources may spawn: each kind's name, size and movement, the pattern
// packs its shooters fire, and the waypoint routes of the route-following kinds, so the
// stage compiler can tell where each enemy goes and the pattern compiler which stage
// first shows a shooter.
#pragma once

#include <string>
#include <vector>

namespace content {

enum SpawnMotion {
    MOTION_WAYPOINTS, // follows a route of its class's table
    MOTION_DRIFT,     // lies on the ground and scrolls with layer 0
    MOTION_FALL,      // sinks 1 unit a frame
    MOTION_JELLY,     // spurts down 520 units in strokes
    MOTION_STATES,    // steers by the player; leaves on its own
    MOTION_BOSS,
};

struct WaypointOffset {
    float fDx, fDy;
};

struct SpawnKind {
    const char* pszName;
    int nKind;
    int nSize;
    SpawnMotion eMotion;
    float fSpeed;         // waypoint speed
    const char* pszRoute; // waypoint table, for MOTION_WAYPOINTS
    const char* pszPacks; // pattern packs its shooters fire, blank-separated
    bool bStageEnemy;     // one of the 17 ordinary enemy kinds (fairness rules apply)
};

const std::vector<SpawnKind>& SpawnKinds();
const SpawnKind* FindSpawnKind(const std::string& strName);
const SpawnKind* FindSpawnKind(int nKind);

// The route table of that name: records and where each chain starts.
struct WaypointTable {
    std::vector<WaypointOffset> vecPoints;
    std::vector<int> vecChainStarts; // index of each chain's first record; chains run to the next start
};
const WaypointTable* FindWaypointTable(const std::string& strName);

// Frames a waypoint enemy spawned at (x, y) with route start n takes to leave the field
// (x, y outside [-h, 480 + h)), or -1 when it is still inside after nLimit frames.
int FramesToLeaveByRoute(const SpawnKind& kind, float x, float y, int nStart, int nLimit);

} // namespace content
