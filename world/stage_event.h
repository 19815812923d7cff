// A stage's timed event table (data/eventtableN.bin: 32-byte records, little-endian, no
// header) and the cursor that the stage task runs over it once per frame against the
// stage clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/win32_types.h"

class CGameWorld;
class CGameBG;
class CTaskList;
class CGameEntity;
class CGameEntityBoss;

#define STAGE_EVENT_SPAWN 1
#define STAGE_EVENT_END 2
#define STAGE_EVENT_STAGE1 3
#define STAGE_EVENT_STAGE2 4
#define STAGE_EVENT_STAGE3 5
#define STAGE_EVENT_STAGE4 6
#define STAGE_EVENT_STAGE5 7
#define STAGE_EVENT_WARNING 8
#define STAGE_EVENT_STAGE_CLEAR 9
#define STAGE_EVENT_BG_SPEED 10
#define STAGE_EVENT_FADE 11
#define STAGE_EVENT_BG_COLOR 12
#define STAGE_EVENT_MUSIC 13
#define STAGE_EVENT_BG_TILE 14
#define STAGE_EVENT_BG_BLEND 15
#define STAGE_EVENT_BG_VISIBLE 16
#define STAGE_EVENT_BG_FIXED_TEXTURE 17
#define STAGE_EVENT_BG_ORDER 18
#define STAGE_EVENT_EXTRA_STAGE 19
#define STAGE_EVENT_FADE2 20

#define STAGE_EVENT_PARAMS 6

// Spawn kinds, in anParam[0] of a STAGE_EVENT_SPAWN record.
#define SPAWN_APOLLO 1
#define SPAWN_POCKY 2
#define SPAWN_JERRYBEANS 3
#define SPAWN_KUMA 4
#define SPAWN_PASHEL 5
#define SPAWN_BOOK 6
#define SPAWN_BOOK2 7
#define SPAWN_PRINTER 8
#define SPAWN_KAKIPI 9
#define SPAWN_FRUITPUNCH 10
#define SPAWN_APPLEPIE 11
#define SPAWN_TOVEK 12
#define SPAWN_BOSS_SMALL_OSTRA 13
#define SPAWN_BOSS_OSTRA 14
#define SPAWN_BOSS_PIRROW 15
#define SPAWN_SANDWICH 16
#define SPAWN_KESTELPEN 17
#define SPAWN_TAKOKURAGE 18
#define SPAWN_UMIUSHI 19
#define SPAWN_BOSS_SMALL_PIRROW 20
#define SPAWN_BOSS_SMALL_BRESKA 21
#define SPAWN_NONE 22
#define SPAWN_BOSS_BRESKA 23
#define SPAWN_BOSS_SMALL_CORVELLE 24
#define SPAWN_BOSS_CORVELLE 25
#define SPAWN_BOSS_ELLOWIN 26
#define SPAWN_BOSS_DAWSEL 27
#define SPAWN_ITACHOCO 28
#define SPAWN_ENEMY01 29
#define SPAWN_BOSS_SCRIPT 30

struct StageEventRecord {
    DWORD nTime; // stage-clock value, compared unsigned
    DWORD nType;
    // Signed unless the type says otherwise: layers compare unsigned, BG_SPEED reads
    // anParam[5] as the bits of a float.
    LONG anParam[STAGE_EVENT_PARAMS];
};
static_assert(sizeof(StageEventRecord) == 32);
static_assert(offsetof(StageEventRecord, nTime) == 0);
static_assert(offsetof(StageEventRecord, nType) == 4);
static_assert(offsetof(StageEventRecord, anParam) == 8);

#define STAGE_EVENT_RECORD_SIZE 32

// Results of ReadStageEventTable.
#define STAGE_EVENTS_OK 0
#define STAGE_EVENTS_MISSING 1
#define STAGE_EVENTS_BAD_SIZE 2

// Decodes the whole records of nCount bytes into records (replacing what it held); a
// partial record at the end is dropped with a debug line. Returns the records decoded.
DWORD ParseStageEventTable(const BYTE* pBytes, size_t nCount, std::vector<StageEventRecord>& records);
// Reads the table file whole. A missing file or a size that is not a whole number of
// records is refused with a debug line; a read that comes up short keeps the whole
// records it got.
int ReadStageEventTable(const char* pszPath, std::vector<StageEventRecord>& records);

class CStageEventCursor {
public:
    CStageEventCursor();

    // The cursor never reads at or past pFirst + nCount: reaching it ends the table as
    // an END record would.
    void SetRecord(const StageEventRecord* pFirst, DWORD nCount);
    void Start() { bRunning = 1; }
    bool IsRunning() const { return bRunning != 0; }

    // Performs every record due at nNow, in table order; layers is the stage's four.
    void Run(DWORD nNow, CGameWorld* pWorld, CGameBG* pLayers, CTaskList* pTasks);
    // The spawn record at pCur.
    void Spawn(CGameWorld* pWorld, CTaskList* pTasks);

    const StageEventRecord* pCur;
    const StageEventRecord* pEnd;
    BYTE bRunning;

private:
    void RunRecord(const StageEventRecord& rec, DWORD nIndex, CGameWorld* pWorld, CGameBG* pLayers, CTaskList* pTasks);

    const StageEventRecord* pFirst;
};

// The spawner's two steps: every spawned object goes on the master list, then the enemy
// list; a boss takes its options (in script order) before it is listed, becomes the
// current boss and, when it is scripted, runs its script's initialisation.
void AddSpawnedEnemy(CGameWorld* pWorld, CGameEntity* pEntity);
void SetUpSpawnedBoss(CGameWorld* pWorld, CTaskList* pTasks, CGameEntityBoss* pBoss, CGameEntity* const* apOptions,
                      size_t nOptions, bool bScriptInitialize);

// One debug line for a record whose value is out of range: its index, time, type and the
// value.
void ReportRefusedStageEvent(DWORD nIndex, const StageEventRecord& rec, const char* pszWhat, DWORD nValue);
