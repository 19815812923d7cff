/*
 * Runs bosses whose behaviour comes from Lua and whose fixed facts come from a catalogue row.
 * CallScript joins the prefix and a function name and hands the call to the script host, for both
 * the one-time setup and the tick. The script answers by changing the boss's target, speed, fire
 * and form through the script functions. A named boss replaces the plain picture, score and number
 * with those of its row.
 */
#include "world/script_boss.h"

#include "framework/anim_frames.h"
#include "framework/framework.h"
#include "framework/script_host.h"
#include "framework/sprite_records.h"
#include "framework/task.h"
#include "platform/win32/debug_output.h"
#include "world/boss_common.h"
#include "world/fire_pattern_tables.h"
#include "world/game_world.h"

namespace {

// A real tick makes a few dozen calls; one that runs this long never ends.
const int SCRIPT_CALL_INSTRUCTION_LIMIT = 1000000;

// The first target given to a scripted boss, kept until its script sets another.
const float SCRIPT_BOSS_START_X = 240.0f;
const float SCRIPT_BOSS_START_Y = 84.0f;

} // namespace

// A row's form count must equal its filled slots, because the slots left out are null and SetValue
// trusts the count. The small and big boss of a pair carry the same boss number and differ in
// bBig.
const ScriptBossDesc SCRIPT_BOSS_PIRROW = {
    "BossPirrow", 2000, g_afipPirrowBBoss[0].aInfo, 10000, 1, TRUE, {&ANIM_PIRROW}, 1, 0};
const ScriptBossDesc SCRIPT_BOSS_SMALL_PIRROW = {
    "BossSmallPirrow", 1536, g_afipPirrowSBoss[0].aInfo, 5000, 1, FALSE, {&ANIM_PIRROWNEMRA}, 1, 0};
const ScriptBossDesc SCRIPT_BOSS_SMALL_BRESKA = {
    "BossSmallBreska", 2000, g_afipBreskaSBoss[0].aInfo, 50000, 2, FALSE, {&ANIM_SMALLBRESKA}, 1, 0};
const ScriptBossDesc SCRIPT_BOSS_BRESKA = {
    "BossBreska", 2000, g_afipBreskaBBoss[0].aInfo, 100000, 2, TRUE, {&ANIM_BRESKA}, 1, 0};
const ScriptBossDesc SCRIPT_BOSS_SMALL_CORVELLE = {
    "BossSmallCorvelle", 2000, g_afipCorvelleSBoss[0].aInfo, 150000, 3, FALSE, {&ANIM_KURUNE_SILHOUETTE}, 1, 0};
const ScriptBossDesc SCRIPT_BOSS_CORVELLE = {"BossCorvelle",
                                             2000,
                                             g_afipCorvelleBBoss[0].aInfo,
                                             250000,
                                             3,
                                             TRUE,
                                             {&ANIM_KURUNE, &ANIM_KURUNE_STAND, &ANIM_KURUNE_THROW},
                                             3,
                                             1};
const ScriptBossDesc SCRIPT_BOSS_ELLOWIN = {
    "BossEllowin", 2000, g_afipEllowinBBoss[0].aInfo, 300000, 4, TRUE, {&ANIM_MERIPO}, 1, 0};
const ScriptBossDesc SCRIPT_BOSS_DAWSEL = {
    "BossDawsel", 3000, g_afipDawselBBoss[0].aInfo, 500000, 5, TRUE, {&ANIM_DORSEL_STAND, &ANIM_DORSEL_ATTACK}, 2, 1};

// The prefix is copied and gets its underscore here: "BossPirrow" becomes "BossPirrow_", and a
// tick then calls "BossPirrow_Tick".
CGameEntityScriptBoss::CGameEntityScriptBoss(const D3DXVECTOR2& pos, const char* pszPrefix, FireInfo* pTable,
                                             DWORD nLife)
    : CGameEntityBoss(pos, 64, nLife, 0, pTable), strPrefix(std::string(pszPrefix) + "_"), bInitializeReported(false),
      bTickReported(false)
{
    nTargetX = (int)SCRIPT_BOSS_START_X;
    nTargetY = (int)SCRIPT_BOSS_START_Y;
    fMoveSpeed = 3.0f;
}

CGameEntityScriptBoss::~CGameEntityScriptBoss() {}

void CGameEntityScriptBoss::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawBossSprite(this, pWorld, &SPR_ENEMYSMALLBOSS1, D3DXVECTOR2(128.0f, 128.0f), 0xFFFF0000, pQuad);
}

void CGameEntityScriptBoss::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    DamagePlain(nAmount, nKind, pWorld);
}

DWORD CGameEntityScriptBoss::GetScore() { return 5000; }

// The catalogue's numbers run from 1 to 5, so 0 marks a boss with no row.
DWORD CGameEntityScriptBoss::GetBossNo() { return 0; }

BYTE CGameEntityScriptBoss::IsBigBoss() { return 1; }

void CGameEntityScriptBoss::ScriptInitialize(CGameWorld*, CTaskList* pTasks)
{
    CallScript(pTasks, "Initialize", &bInitializeReported);
}

void CGameEntityScriptBoss::ScriptTick(CGameWorld*, CTaskList* pTasks) { CallScript(pTasks, "Tick", &bTickReported); }

void CGameEntityScriptBoss::CallScript(CTaskList* pTasks, const char* pszSuffix, bool* pbReported)
{
    // With no script host the call is dropped without a report, and the script changes nothing on
    // the boss.
    if (pTasks == nullptr || pTasks->pFramework == nullptr || pTasks->pFramework->pScript == nullptr) {
        return;
    }
    std::string strName = strPrefix + pszSuffix;
    std::string strError;
    int nStatus = pTasks->pFramework->pScript->CallGlobal(strName.c_str(), SCRIPT_CALL_INSTRUCTION_LIMIT, &strError);
    // The boss goes on with what the script last set; only the first failure is worth a line.
    if (nStatus != SCRIPT_CALL_OK && !*pbReported) {
        *pbReported = true;
        // The flag is never cleared, so a function that recovers and fails again later stays
        // silent.
        OutputDebugStringA(("boss script " + strName + ": " + strError + "\n").c_str());
    }
}

// In the initialiser list desc means the parameter, which hides the member of that name, so
// animCursor can read it before the member is bound. Only a reference is kept: the row must
// outlive the boss, as the catalogue's constants do.
CGameEntityNamedScriptBoss::CGameEntityNamedScriptBoss(const D3DXVECTOR2& pos, const ScriptBossDesc& desc)
    : CGameEntityScriptBoss(pos, desc.pszPrefix, desc.pTable, desc.nLife), animCursor{0, desc.apForms[desc.nStartForm]},
      desc(desc)
{
}

void CGameEntityNamedScriptBoss::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawAnimated(pWorld, &animCursor, pQuad);
}

void CGameEntityNamedScriptBoss::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    DamageWithOptions(nAmount, nKind, pWorld);
}

DWORD CGameEntityNamedScriptBoss::GetScore() { return desc.nScore; }

// Only the bosses with more than one form switch; the others hold their one picture.
void CGameEntityNamedScriptBoss::SetValue(DWORD nValue)
{
    // With three forms, 2 is accepted and 3 is ignored; a negative number from the script arrives
    // as a huge DWORD and is ignored too.
    if (desc.nForms > 1 && nValue < desc.nForms) {
        animCursor.pFrame = desc.apForms[nValue];
        animCursor.nFrame = 0;
    }
}

DWORD CGameEntityNamedScriptBoss::GetBossNo() { return desc.nBossNo; }

BYTE CGameEntityNamedScriptBoss::IsBigBoss() { return desc.bBig; }
