/*
 * Implements the options that accompany bosses: a base class that glides to a target, fires one
 * fixed pattern pack and drops an item when shot down, and variants that differ in picture, life
 * and score. Move does the glide, and Fire runs the pack and then advances nFrame. The animated
 * variants draw through a cursor into a table of forms, and SetValue switches the form where that
 * is allowed. Pirrow and the animated variants replace the base Damage with the plain rule, which
 * adds no item.
 */
#include "world/boss_option.h"

#include "framework/int_math.h"

#include "framework/anim_frames.h"
#include "framework/sprite_records.h"
#include "world/boss_common.h"
#include "world/enemy_common.h"
#include "world/fire_pattern.h"
#include "world/fire_pattern_tables.h"
#include "world/game_world.h"
#include "world/item.h"

namespace {

const int OPTION_SIZE = 64;
const int BASE_OPTION_TEXTURE_SLOT = 36;

// The position in a form table is the value SetValue takes, and entry 0 is the starting form, so
// no table may be empty.
const AnimFrameRecord* const NEMRA_FORMS[] = {&ANIM_NEMRA};
const AnimFrameRecord* const SMALLBRESKA_OPTION_FORMS[] = {&ANIM_SMALLBRESKAOPTION_0};
const AnimFrameRecord* const BRESKA_OPTION_FORMS[] = {&ANIM_BRESKAOPTION_0};
// Both Jinkle options share one table of forms.
const AnimFrameRecord* const JINKLE_FORMS[] = {&ANIM_JINKLE[0], &ANIM_JINKLE[1], &ANIM_JINKLE[2], &ANIM_JINKLE[3],
                                               &ANIM_JINKLE[4]};
// The order matters to callers of SetValue: 0 selects the clear form, 3 the one facing right.
const AnimFrameRecord* const CORVELLE_OPTION_FORMS[] = {&ANIM_BROM_CLEAR,    &ANIM_BROM_DOWN,    &ANIM_BROM_DOWNRIGHT,
                                                        &ANIM_BROM_RIGHT,    &ANIM_BROM_UPRIGHT, &ANIM_BROM_UP,
                                                        &ANIM_BROM_DOWNLEFT, &ANIM_BROM_LEFT,    &ANIM_BROM_UPLEFT};
const AnimFrameRecord* const DAWSEL_OPTION_FORMS[] = {&ANIM_SYRINGE[0], &ANIM_SYRINGE[1], &ANIM_SYRINGE[2],
                                                      &ANIM_SYRINGE[3], &ANIM_SYRINGE[4], &ANIM_SYRINGE[5],
                                                      &ANIM_SYRINGE[6], &ANIM_SYRINGE[7]};

// Takes the array by reference so that the length is deduced. A plain pointer does not compile,
// which rules out a wrong count.
template <size_t N>
DWORD CountOf(const AnimFrameRecord* const (&)[N])
{
    return (DWORD)N;
}

} // namespace

// Unlike a boss, an option starts with firing on and a speed of 1. The target is the truncated
// spawn point, so one made at x 100.5 with a whole y snaps to 100 on its first Move (1 > 0.25).
// The pack is kept by pointer and must outlive the option.
CGameEntityOption::CGameEntityOption(const D3DXVECTOR2& pos, CGameWorld*, const FireInfoPack* pPack, int nSize,
                                     DWORD nLife, BYTE bGround)
    : CGameEntity(pos, nSize, nLife, bGround), pFireInfoPack(pPack), nTargetX(TruncToInt32(pos.x)),
      nTargetY(TruncToInt32(pos.y)), fMoveSpeed(1.0f), bFireEnable(1)
{
}

CGameEntityOption::~CGameEntityOption() {}

void CGameEntityOption::SetTargetPos(int x, int y)
{
    nTargetX = x;
    nTargetY = y;
}

void CGameEntityOption::SetMoveSpeed(float fSpeed) { fMoveSpeed = fSpeed; }

void CGameEntityOption::SetFireEnable(BYTE bEnable) { bFireEnable = bEnable; }

void CGameEntityOption::Move(CGameWorld*)
{
    nPrevX = nX;
    nPrevY = nY;
    StepToTarget(this, nTargetX, nTargetY, fMoveSpeed);
    UpdateIntPos();
    // Runs after the position update so that it judges the new place. The boss's own Move has no
    // such call.
    KillOutsideField();
}

void CGameEntityOption::Fire(CGameWorld* pWorld)
{
    if (bFireEnable) {
        for (int k = 0; k < FIREINFO_PACK_RECORDS; ++k) {
            // The table record is passed as it stands. Options have no scripted directions like
            // those of a boss.
            ProcessFireInfo(this, nFrame, pFireInfoPack->aInfo[k], pWorld);
        }
    }
    CountDownEnemyFlash(this);
    // Counted here and not in Move, after the records have run, so that they share one frame
    // number. It also advances while firing is off, so a pattern switched on again continues at
    // the current count instead of restarting.
    ++nFrame;
}

void CGameEntityOption::DamagePlain(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    if (TakeEnemyHit(this, nAmount)) {
        Destroy(nKind, pWorld);
    }
}

void CGameEntityOption::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    if (TakeEnemyHit(this, nAmount)) {
        // The item is added here and not in Destroy, so an option destroyed directly, as when its
        // boss dies, does not pass through this drop.
        AddDroppedItem(pWorld, new CGameEntityItemScorn(GetPos(), DROP_SMALL, IsMagnetKill(nKind)));
        Destroy(nKind, pWorld);
    }
}

DWORD CGameEntityOption::GetScore() { return 30; }

// The same picture as the path-driven enemy's, on the enemy sheet.
void CGameEntityOption::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    D3DXVECTOR2 pos((float)FIELD_SCREEN_X - pWorld->fScrollX + (float)nX, (float)nY);
    // The diffuse colour keeps red full and halves green and blue, giving a red tint. The z of
    // 14/1024 differs from the 1/128 (8/1024) used for boss sprites.
    MakeQuad(pos, D3DXVECTOR2(48.0f, 48.0f), 14.0f / 1024.0f, 1.0f, 0xFFFF8080, bFlash ? 0xFFFFFFFF : 0xFF000000,
             &SPR_ENEMY01, pQuad->aVertex);
    pQuad->nTexture = BASE_OPTION_TEXTURE_SLOT;
    pQuad->nBlend = BLEND_OPAQUE;
}

// Has a single still sprite, so it derives from the base directly and needs no cursor or form
// table.
CGameEntityPirrowOption::CGameEntityPirrowOption(const D3DXVECTOR2& pos, CGameWorld* pWorld)
    : CGameEntityOption(pos, pWorld, &g_fipPirrowOption, OPTION_SIZE, 512, 0)
{
}

void CGameEntityPirrowOption::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawBossSprite(this, pWorld, &SPR_PIRROWOPTION_0, D3DXVECTOR2(48.0f, 48.0f), 0xFFFFFFFF, pQuad);
}

void CGameEntityPirrowOption::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    DamagePlain(nAmount, nKind, pWorld);
}

DWORD CGameEntityPirrowOption::GetScore() { return 5000; }

// In the initialiser ppForms[0] reads the parameter, not the member, so the order in which the
// members are declared does not matter. The table is kept by pointer and must outlive the option.
CGameEntityAnimatedOption::CGameEntityAnimatedOption(const D3DXVECTOR2& pos, CGameWorld* pWorld,
                                                     const FireInfoPack* pPack, DWORD nLife, DWORD nScore,
                                                     const AnimFrameRecord* const* ppForms, DWORD nForms,
                                                     bool bSwitchable)
    : CGameEntityOption(pos, pWorld, pPack, OPTION_SIZE, nLife, 0), animCursor{0, ppForms[0]}, nScore(nScore),
      ppForms(ppForms), nForms(nForms), bSwitchable(bSwitchable)
{
}

void CGameEntityAnimatedOption::Draw(CGameWorld* pWorld, EntityQuad* pQuad)
{
    DrawAnimatedEntity(this, pWorld, &animCursor, pQuad);
}

void CGameEntityAnimatedOption::Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld)
{
    DamagePlain(nAmount, nKind, pWorld);
}

DWORD CGameEntityAnimatedOption::GetScore() { return nScore; }

void CGameEntityAnimatedOption::SetValue(DWORD nValue)
{
    // Values past the table, and calls on options that cannot switch, are ignored: with the five
    // Jinkle forms 4 is accepted and 5 is not. Resetting the cursor's count starts the new form
    // from its beginning, and setting the current value again restarts it too.
    if (bSwitchable && nValue < nForms) {
        animCursor.pFrame = ppForms[nValue];
        animCursor.nFrame = 0;
    }
}

// With one form there is nothing to switch to, so SetValue is disabled by the last argument.
CGameEntityNemraOption::CGameEntityNemraOption(const D3DXVECTOR2& pos, CGameWorld* pWorld)
    : CGameEntityAnimatedOption(pos, pWorld, &g_fipNemra, 2000, 20000, NEMRA_FORMS, CountOf(NEMRA_FORMS), false)
{
}

// Shares its forms with the larger Jinkle option, so an edit to JINKLE_FORMS changes both. Only
// pack, life and score differ.
CGameEntitySmallJinkleOption::CGameEntitySmallJinkleOption(const D3DXVECTOR2& pos, CGameWorld* pWorld)
    : CGameEntityAnimatedOption(pos, pWorld, &g_fipSJinkle, 2000, 30000, JINKLE_FORMS, CountOf(JINKLE_FORMS), true)
{
}

CGameEntitySmallBreskaOption::CGameEntitySmallBreskaOption(const D3DXVECTOR2& pos, CGameWorld* pWorld)
    : CGameEntityAnimatedOption(pos, pWorld, &g_fipSBreskaOption, 9999, 10000, SMALLBRESKA_OPTION_FORMS,
                                CountOf(SMALLBRESKA_OPTION_FORMS), false)
{
}

CGameEntityJinkleOption::CGameEntityJinkleOption(const D3DXVECTOR2& pos, CGameWorld* pWorld)
    : CGameEntityAnimatedOption(pos, pWorld, &g_fipJinkle, 9999, 60000, JINKLE_FORMS, CountOf(JINKLE_FORMS), true)
{
}

CGameEntityBreskaOption::CGameEntityBreskaOption(const D3DXVECTOR2& pos, CGameWorld* pWorld)
    : CGameEntityAnimatedOption(pos, pWorld, &g_fipBreskaOption, 9999, 10000, BRESKA_OPTION_FORMS,
                                CountOf(BRESKA_OPTION_FORMS), false)
{
}

// Accepts values 0 to 8, one for each of its nine forms.
CGameEntityCorvelleOption::CGameEntityCorvelleOption(const D3DXVECTOR2& pos, CGameWorld* pWorld)
    : CGameEntityAnimatedOption(pos, pWorld, &g_fipCorvelleOption, 9999, 150000, CORVELLE_OPTION_FORMS,
                                CountOf(CORVELLE_OPTION_FORMS), true)
{
}

// Accepts values 0 to 7. CountOf keeps this limit in step if forms are added to the table.
CGameEntityDawselOption::CGameEntityDawselOption(const D3DXVECTOR2& pos, CGameWorld* pWorld)
    : CGameEntityAnimatedOption(pos, pWorld, &g_fipDawselOption, 9999, 100000, DAWSEL_OPTION_FORMS,
                                CountOf(DAWSEL_OPTION_FORMS), true)
{
}
