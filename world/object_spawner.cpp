#include <cstdio>

#include "platform/win32/debug_output.h"
#include "world/boss.h"
#include "world/game_world.h"
#include "world/stage_event.h"
#include "world/waypoint_tables.h"

namespace {

const DWORD SPAWN_KIND_LAST = 30;
// Tovek's two looks, Applepie's eight directions, Takokurage's two routes of 105 points.
const DWORD TOVEK_LOOKS = 2;
const DWORD APPLEPIE_DIRECTIONS = 8;
const DWORD TAKOKURAGE_ROUTES = 2;

struct SpawnValueCheck {
    DWORD nKind;
    int nParam;
    DWORD nLimit; // values at or above are refused
    const char* pszWhat;
};

// Values that index built-in tables; everything else the classes take as it comes.
const SpawnValueCheck SPAWN_VALUE_CHECKS[] = {
    {SPAWN_APOLLO, 3, WAYPOINTS_APOLLO_COUNT, "path start"},
    {SPAWN_JERRYBEANS, 3, WAYPOINTS_JERRYBEANS_COUNT, "path start"},
    {SPAWN_KUMA, 4, WAYPOINTS_KUMA_COUNT, "path start"},
    {SPAWN_KAKIPI, 3, WAYPOINTS_KAKIPI_COUNT, "path start"},
    {SPAWN_APPLEPIE, 3, APPLEPIE_DIRECTIONS, "direction"},
    {SPAWN_TOVEK, 3, WAYPOINTS_TOVEK_COUNT, "path start"},
    {SPAWN_TOVEK, 4, TOVEK_LOOKS, "look"},
    {SPAWN_SANDWICH, 3, WAYPOINTS_SANDWICH_COUNT, "path start"},
    {SPAWN_KESTELPEN, 3, WAYPOINTS_KESTELPEN_COUNT, "path start"},
    {SPAWN_TAKOKURAGE, 3, TAKOKURAGE_ROUTES, "route"},
    {SPAWN_UMIUSHI, 3, WAYPOINTS_UMIUSHI_COUNT, "path start"},
    {SPAWN_ITACHOCO, 3, WAYPOINTS_ITACHOCO_COUNT, "path start"},
};

// False, with a line, when a construction value would reach outside its table.
bool CheckSpawnValues(DWORD nIndex, const StageEventRecord& rec, DWORD nKind)
{
    for (const SpawnValueCheck& check : SPAWN_VALUE_CHECKS) {
        if (check.nKind != nKind) {
            continue;
        }
        DWORD nValue = (DWORD)rec.anParam[check.nParam];
        if (nValue >= check.nLimit) {
            ReportRefusedStageEvent(nIndex, rec, check.pszWhat, nValue);
            return false;
        }
    }
    return true;
}

} // namespace

void AddSpawnedEnemy(CGameWorld* pWorld, CGameEntity* pEntity)
{
    pWorld->objectList.Add(pEntity);
    pWorld->ehEnemy.Add(pEntity);
}

void SetUpSpawnedBoss(CGameWorld* pWorld, CTaskList* pTasks, CGameEntityBoss* pBoss, CGameEntity* const* apOptions,
                      size_t nOptions, bool bScriptInitialize)
{
    for (size_t i = 0; i < nOptions; ++i) {
        pBoss->vecOptions.Add(apOptions[i]);
    }
    AddSpawnedEnemy(pWorld, pBoss);
    // An earlier boss loses only this reference; it stays on the lists until it dies.
    pWorld->pBoss = pBoss;
    if (bScriptInitialize) {
        pWorld->pBoss->ScriptInitialize(pWorld, pTasks);
    }
}

void CStageEventCursor::Spawn(CGameWorld* pWorld, CTaskList* pTasks)
{
    const StageEventRecord& rec = *pCur;
    const DWORD nIndex = (DWORD)(pCur - pFirst);
    const DWORD nKind = (DWORD)rec.anParam[0];
    if (nKind < 1 || nKind > SPAWN_KIND_LAST) {
        ReportRefusedStageEvent(nIndex, rec, "spawn kind", nKind);
        return;
    }
    // Checked before anything is built or drawn from rand().
    if (!CheckSpawnValues(nIndex, rec, nKind)) {
        return;
    }
    (void)pWorld;
    (void)pTasks;
    switch (nKind) {
    case SPAWN_NONE:
        return;
    default: {
        char szLine[96];
        std::snprintf(szLine, sizeof(szLine), "stage event %u: spawn kind %u has no classes yet\n", nIndex, nKind);
        OutputDebugStringA(szLine);
        return;
    }
    }
}
