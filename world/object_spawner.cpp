/*
 * Turns the stage event under the cursor into live objects. Spawn reads the kind, the position and
 * up to two further values from the record, refuses what is out of range, then builds the matching
 * enemy and puts it on the world's lists. Boss kinds go through SpawnBoss, which builds the
 * companions first and then the boss. SetUpSpawnedBoss then ties them together and makes the boss
 * the world's current one. The order matters: checks come before construction, and a boss script
 * starts only when its options and lists are in place.
 */
#include "platform/crt/crt_rand.h"
#include "world/boss.h"
#include "world/boss_option.h"
#include "world/boss_ostra.h"
#include "world/enemy_drift.h"
#include "world/enemy_path.h"
#include "world/enemy_states.h"
#include "world/enemy_waypoint.h"
#include "world/fire_pattern_tables.h"
#include "world/game_world.h"
#include "world/script_boss.h"
#include "world/stage_event.h"
#include "world/waypoint_tables.h"

namespace {

// Spawn refuses a kind above this before its switch is reached, so adding a higher kind means
// raising this too.
const DWORD SPAWN_KIND_LAST = 30;

// One upper bound for one parameter of one kind. A kind with two table indices has two rows, as
// Tovek does.
struct SpawnValueCheck {
    DWORD nKind;
    // Index into the record's anParam, where 0 is the kind and 1 and 2 are the position.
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
    // Tested before it is multiplied into a first path point.
    {SPAWN_TAKOKURAGE, 3, TAKOKURAGE_STARTS, "route"},
    {SPAWN_UMIUSHI, 3, WAYPOINTS_UMIUSHI_COUNT, "path start"},
    {SPAWN_ITACHOCO, 3, WAYPOINTS_ITACHOCO_COUNT, "path start"},
};

// False, with a line, when a construction value would reach outside its table.
bool CheckSpawnValues(DWORD nIndex, const StageEventRecord& rec, DWORD nKind)
{
    // The scan goes on after a passing row because the same kind may have another one. A kind with
    // no row passes unchecked.
    for (const SpawnValueCheck& check : SPAWN_VALUE_CHECKS) {
        if (check.nKind != nKind) {
            continue;
        }
        // The cast turns a negative value into a huge one (-1 becomes 4294967295), so the single
        // comparison below refuses both ends of the range.
        DWORD nValue = (DWORD)rec.anParam[check.nParam];
        if (nValue >= check.nLimit) {
            // Only the first bad value is reported, since the record is dropped as a whole.
            ReportRefusedStageEvent(nIndex, rec, check.pszWhat, nValue);
            return false;
        }
    }
    return true;
}

// Options stand at the record's x on the top edge until the script moves them; each joins
// the lists as soon as it is built, ahead of its boss.
template <class T>
CGameEntity* SpawnOption(CGameWorld* pWorld, float fX)
{
    CGameEntity* pOption = new T(D3DXVECTOR2(fX, 0.0f), pWorld);
    AddSpawnedEnemy(pWorld, pOption);
    return pOption;
}

// Builds a boss with its companions at the record's position. Options are collected in apOptions,
// whose order becomes their index in the boss's vecOptions; pTasks is just handed on for the
// script's start.
void SpawnBoss(CGameWorld* pWorld, CTaskList* pTasks, DWORD nKind, const D3DXVECTOR2& pos)
{
    // Room for four, which Dawsel fills completely; a boss with more options needs a larger array.
    CGameEntity* apOptions[4] = {};
    size_t nOptions = 0;
    CGameEntityBoss* pBoss = nullptr;
    switch (nKind) {
    case SPAWN_BOSS_SMALL_OSTRA:
        pBoss = new CGameEntityBossSmallOstra(pos);
        break;
    case SPAWN_BOSS_OSTRA: {
        // The two stand 40 to either side of the boss and 88 below it: a boss at (240, 64) gets
        // them at (200, 152) and (280, 152). They reach the boss through its constructor and not
        // through apOptions, so its option count stays 0.
        CGameEntityUfo* pUfo0 = new CGameEntityUfo(D3DXVECTOR2(pos.x - 40.0f, pos.y + 88.0f), 0);
        AddSpawnedEnemy(pWorld, pUfo0);
        CGameEntityUfo* pUfo1 = new CGameEntityUfo(D3DXVECTOR2(pos.x + 40.0f, pos.y + 88.0f), 1);
        AddSpawnedEnemy(pWorld, pUfo1);
        pBoss = new CGameEntityBossOstra(pos, pUfo0, pUfo1);
        break;
    }
    case SPAWN_BOSS_PIRROW: {
        // Built Pirrow, Pirrow, Nemra, but the Nemra option is the script's option 0.
        CGameEntity* pFirst = SpawnOption<CGameEntityPirrowOption>(pWorld, pos.x);
        CGameEntity* pSecond = SpawnOption<CGameEntityPirrowOption>(pWorld, pos.x);
        // The slots are filled by number because build order and option order differ, so nOptions
        // has to be set by hand to match.
        apOptions[0] = SpawnOption<CGameEntityNemraOption>(pWorld, pos.x);
        apOptions[1] = pFirst;
        apOptions[2] = pSecond;
        nOptions = 3;
        pBoss = new CGameEntityBossPirrow(pos);
        break;
    }
    case SPAWN_BOSS_SMALL_PIRROW:
        pBoss = new CGameEntityBossSmallPirrow(pos);
        break;
    case SPAWN_BOSS_SMALL_BRESKA:
        // Here build order is option order: the Jinkle option becomes 0 and the two Breska options
        // 1 and 2.
        apOptions[nOptions++] = SpawnOption<CGameEntitySmallJinkleOption>(pWorld, pos.x);
        apOptions[nOptions++] = SpawnOption<CGameEntitySmallBreskaOption>(pWorld, pos.x);
        apOptions[nOptions++] = SpawnOption<CGameEntitySmallBreskaOption>(pWorld, pos.x);
        pBoss = new CGameEntityBossSmallBreska(pos);
        break;
    case SPAWN_BOSS_BRESKA:
        apOptions[nOptions++] = SpawnOption<CGameEntityJinkleOption>(pWorld, pos.x);
        apOptions[nOptions++] = SpawnOption<CGameEntityBreskaOption>(pWorld, pos.x);
        apOptions[nOptions++] = SpawnOption<CGameEntityBreskaOption>(pWorld, pos.x);
        pBoss = new CGameEntityBossBreska(pos);
        break;
    case SPAWN_BOSS_SMALL_CORVELLE:
        pBoss = new CGameEntityBossSmallCorvelle(pos);
        break;
    case SPAWN_BOSS_CORVELLE:
        apOptions[nOptions++] = SpawnOption<CGameEntityCorvelleOption>(pWorld, pos.x);
        pBoss = new CGameEntityBossCorvelle(pos);
        break;
    case SPAWN_BOSS_ELLOWIN:
        pBoss = new CGameEntityBossEllowin(pos);
        break;
    case SPAWN_BOSS_DAWSEL:
        for (int i = 0; i < 4; ++i) {
            apOptions[nOptions++] = SpawnOption<CGameEntityDawselOption>(pWorld, pos.x);
        }
        pBoss = new CGameEntityBossDawsel(pos);
        break;
    case SPAWN_BOSS_SCRIPT: {
        // Built by hand because this constructor takes more arguments than SpawnOption passes. It
        // starts at a fixed point, whatever the record's x.
        CGameEntity* pOption = new CGameEntityOption(D3DXVECTOR2(240.0f, 64.0f), pWorld, &g_fipMoveTable2, 6, 48, 0);
        AddSpawnedEnemy(pWorld, pOption);
        apOptions[nOptions++] = pOption;
        pBoss = new CGameEntityScriptBoss(pos, "BossScript", g_afipOstroBBoss[0].aInfo, 512);
        break;
    }
    default:
        // Leaves before the set-up below, which needs a boss to work on.
        return;
    }
    // The two Ostra bosses are set up without the ScriptInitialize call; the other kinds built
    // here get it.
    bool bScripted = nKind != SPAWN_BOSS_SMALL_OSTRA && nKind != SPAWN_BOSS_OSTRA;
    SetUpSpawnedBoss(pWorld, pTasks, pBoss, apOptions, nOptions, bScripted);
}

} // namespace

// An entity goes on the master list and on the enemy handler's list together, so call this once
// per entity.
void AddSpawnedEnemy(CGameWorld* pWorld, CGameEntity* pEntity)
{
    pWorld->objectList.Add(pEntity);
    pWorld->ehEnemy.Add(pEntity);
}

// Expects a built boss and options that are already on the lists; they are only linked here, not
// added again. With nOptions 0 the array is not read.
void SetUpSpawnedBoss(CGameWorld* pWorld, CTaskList* pTasks, CGameEntityBoss* pBoss, CGameEntity* const* apOptions,
                      size_t nOptions, bool bScriptInitialize)
{
    for (size_t i = 0; i < nOptions; ++i) {
        pBoss->vecOptions.Add(apOptions[i]);
    }
    AddSpawnedEnemy(pWorld, pBoss);
    // An earlier boss loses only this reference; it stays on the lists until it dies.
    pWorld->pBoss = pBoss;
    // Last, so that the script's start finds the options linked, the boss listed and pWorld->pBoss
    // pointing to it.
    if (bScriptInitialize) {
        pWorld->pBoss->ScriptInitialize(pWorld, pTasks);
    }
}

// Builds what the record at pCur asks for, or nothing when it is refused. The cursor is not moved
// here, so stepping to the next record is left to the caller.
void CStageEventCursor::Spawn(CGameWorld* pWorld, CTaskList* pTasks)
{
    const StageEventRecord& rec = *pCur;
    // The record's place counted from the first one, used to name it in the refusal reports.
    const DWORD nIndex = (DWORD)(pCur - pFirst);
    const DWORD nKind = (DWORD)rec.anParam[0];
    // As a DWORD a negative kind becomes huge, so it fails the upper test just as 0 fails the
    // lower one.
    if (nKind < 1 || nKind > SPAWN_KIND_LAST) {
        ReportRefusedStageEvent(nIndex, rec, "spawn kind", nKind);
        return;
    }
    // Checked before anything is built or drawn from rand().
    if (!CheckSpawnValues(nIndex, rec, nKind)) {
        return;
    }
    const D3DXVECTOR2 pos((float)rec.anParam[1], (float)rec.anParam[2]);
    // What these two mean depends on the kind. They have passed their bound only where the check
    // table has a row for them.
    const DWORD nValue3 = (DWORD)rec.anParam[3];
    const DWORD nValue4 = (DWORD)rec.anParam[4];
    switch (nKind) {
    case SPAWN_NONE:
        return;
    case SPAWN_APOLLO:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyApollo(pos, nValue3));
        return;
    case SPAWN_POCKY:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyPocky(pos, nValue3));
        return;
    case SPAWN_JERRYBEANS:
        // The look is drawn at random, from 0 to JERRYBEANS_LOOKS - 1, and is not taken from the
        // record. A refused record never gets here, so it uses up no random number.
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyJerryBeans(pos, nValue3, (DWORD)(crt_rand() % JERRYBEANS_LOOKS)));
        return;
    case SPAWN_KUMA:
        // Kuma's path start is the second of the two values; the first is passed on unchecked.
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyKuma(pos, nValue3, nValue4));
        return;
    case SPAWN_PASHEL:
        // Only exactly 1 sets the flag; 2 counts as false, like 0.
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyPashel(pos, nValue3 == 1));
        return;
    case SPAWN_BOOK:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyBook(pos));
        return;
    case SPAWN_BOOK2:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyBook2(pos));
        return;
    case SPAWN_PRINTER:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyPrinter(pos));
        return;
    case SPAWN_KAKIPI:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyKakipi(pos, nValue3));
        return;
    case SPAWN_FRUITPUNCH:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyFruitPunch(pos));
        return;
    case SPAWN_APPLEPIE:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyApplepie(pos, nValue3));
        return;
    case SPAWN_TOVEK:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyTovek(pos, nValue3, nValue4));
        return;
    case SPAWN_SANDWICH:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemySandwich(pos, nValue3));
        return;
    case SPAWN_KESTELPEN:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyKestelpen(pos, nValue3));
        return;
    case SPAWN_TAKOKURAGE:
        // The record gives a route number, and the stride turns it into the route's first path
        // point: route 0 starts at point 0, route 2 at twice the stride. The bound was put on the
        // route because a huge one could wrap in the product and look small.
        AddSpawnedEnemy(
            pWorld, new CGameEntityEnemyTakokurage(pos, pWorld, PATH_TAKOKURAGE, TAKOKURAGE_START_STRIDE * nValue3));
        return;
    case SPAWN_UMIUSHI:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyUmiushi(pos, nValue3));
        return;
    case SPAWN_ITACHOCO:
        AddSpawnedEnemy(pWorld, new CGameEntityEnemyItachoco(pos, nValue3));
        return;
    case SPAWN_ENEMY01:
        // Only the position comes from the record; the other arguments are fixed.
        AddSpawnedEnemy(pWorld, new CGameEntityEnemy01(pos, 16, 10, 0, pWorld, PATH_ENEMY01, 0, g_fipMoveTable2.aInfo));
        return;
    case SPAWN_BOSS_SMALL_OSTRA:
    case SPAWN_BOSS_OSTRA:
    case SPAWN_BOSS_PIRROW:
    case SPAWN_BOSS_SMALL_PIRROW:
    case SPAWN_BOSS_SMALL_BRESKA:
    case SPAWN_BOSS_BRESKA:
    case SPAWN_BOSS_SMALL_CORVELLE:
    case SPAWN_BOSS_CORVELLE:
    case SPAWN_BOSS_ELLOWIN:
    case SPAWN_BOSS_DAWSEL:
    case SPAWN_BOSS_SCRIPT:
        // Just the kind and position go along, so the two further values have no effect on a boss.
        SpawnBoss(pWorld, pTasks, nKind, pos);
        return;
    // A number within the accepted range but without a case ends here, with nothing built and no
    // report.
    default:
        return;
    }
}
