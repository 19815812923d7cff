// Bosses on the world rig: the glide, the packs and scripted directions, the death with
// its Keys, the catalogue, the options and the two programmed bosses with their UFOs.
#include <cmath>
#include <string>
#include <vector>

#include "framework/anim_frames.h"
#include "framework/sprite_records.h"
#include "world/boss_option.h"
#include "world/boss_ostra.h"
#include "world/effects_combat.h"
#include "world/enemy_bullet.h"
#include "world/fire_info.h"
#include "world/fire_pattern_tables.h"
#include "world/item.h"
#include "world/script_boss.h"
#include "world/world_test.h"

namespace {

// A record that fires one bullet every frame in its fixed direction.
FireInfo EveryFrame(WORD nAngle)
{
    // Starting from the default record leaves the other fields neutral; fields set here give one
    // bullet per Fire call, so a test can count bullets to learn which records fired.
    FireInfo info = FIREINFO_DEFAULT;
    info.nPeriod = 1;
    info.nInterval = 1;
    info.nWays = 1;
    info.nAngle = nAngle;
    info.nMaxY = 1000;
    return info;
}

// The smallest boss that can be created. Damage goes through DamageWithOptions, so a killing hit
// takes the path that destroys the options first. It has 100 life, which the tests use up exactly,
// and Draw leaves its quad without a texture.
class CTestBoss : public CGameEntityBoss {
public:
    CTestBoss(const D3DXVECTOR2& pos, FireInfo* pTable) : CGameEntityBoss(pos, 64, 100, 0, pTable) {}
    void Draw(CGameWorld*, EntityQuad* pQuad) override { pQuad->nTexture = -1; }
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override { DamageWithOptions(nAmount, nKind, pWorld); }
    DWORD GetScore() override { return 1234; }
    DWORD GetBossNo() override { return 0; }
    BYTE IsBigBoss() override { return 1; }
};

class BossTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // Each test starts from a table of default records, which fire nothing, and then fills in
        // just the records it needs. The bosses read this table through the pointer they are
        // given.
        for (FireInfo& info : aTable) {
            info = FIREINFO_DEFAULT;
        }
    }

    CTestBoss* AddBoss(float fX, float fY)
    {
        CTestBoss* pBoss = Rig().AddEnemy(new CTestBoss(D3DXVECTOR2(fX, fY), aTable));
        // The world's boss pointer is set by hand. With two calls the later boss replaces the
        // earlier one here, though both stay in the rig.
        World()->pBoss = pBoss;
        return pBoss;
    }

    // Angles come in list order and include bullets already dead, since IsAlive is not checked.
    std::vector<WORD> BulletAngles()
    {
        std::vector<WORD> vec;
        for (size_t i = 0; i < World()->ehEnemyBullet.GetSize(); ++i) {
            vec.push_back(World()->ehEnemyBullet.deqElements[i]->nAngle);
        }
        return vec;
    }

    FireInfo aTable[BOSS_FIRE_PACKS * FIREINFO_PACK_RECORDS];
};

TEST_F(BossTest, GlidesOntoItsTargetBySpeed)
{
    struct Case {
        float fSpeed;
        int nFramesToLand;
    };
    // The target lies 2 units below the start. Speed 3 would overshoot to 103 and must be cut
    // short at 102, speed 2 lands exactly, and speed 1.5 reaches 101.5 first and covers the last
    // half unit in a second frame.
    const Case CASES[] = {{3.0f, 1}, {2.0f, 1}, {1.5f, 2}};
    for (const Case& c : CASES) {
        CTestBoss boss(D3DXVECTOR2(100.0f, 100.0f), aTable);
        boss.nTargetX = 100;
        boss.nTargetY = 102;
        boss.fMoveSpeed = c.fSpeed;
        for (int i = 0; i < c.nFramesToLand; ++i) {
            // Checked before each move, so landing a frame too early fails as well as landing too
            // late.
            EXPECT_NE(boss.fY, 102.0f) << c.fSpeed;
            boss.Move(World());
        }
        EXPECT_EQ(boss.fY, 102.0f) << c.fSpeed;
        // The integer position has to follow the float one, as other code and tests read nX and
        // nY.
        EXPECT_EQ(boss.nY, 102) << c.fSpeed;
    }
    // No speed on its target: no step, and nothing turns NaN.
    CTestBoss still(D3DXVECTOR2(100.0f, 100.0f), aTable);
    still.nTargetX = 100;
    still.nTargetY = 100;
    still.Move(World());
    // Normalising a zero distance would divide 0 by 0. NaN compares unequal to everything, so
    // these equality checks would catch it.
    EXPECT_EQ(still.fX, 100.0f);
    EXPECT_EQ(still.fY, 100.0f);
}

TEST_F(BossTest, HoldsTheStageClockEveryFrameItLives)
{
    AddBoss(240, 84);
    AddBoss(200, 84);
    for (int i = 0; i < 3; ++i) {
        // The clock is set running again before each step, so a boss that stopped it just once, on
        // its first frame, would fail in the second round.
        World()->bClockRunning = 1;
        Rig().Step();
        EXPECT_EQ(World()->bClockRunning, 0);
    }
}

TEST_F(BossTest, FiresOnlyWhenEnabledAndTakesScriptedDirectionsOnlyOnFixedRecords)
{
    // Pack 2 starts at record 2 * FIREINFO_PACK_RECORDS. Records 0, 1 and 3 of it are filled and
    // record 2 stays at its default, so the slot numbers and the bullet numbers differ on purpose
    // below.
    aTable[2 * FIREINFO_PACK_RECORDS + 0] = EveryFrame(1000);
    aTable[2 * FIREINFO_PACK_RECORDS + 1] = EveryFrame(2000);
    aTable[2 * FIREINFO_PACK_RECORDS + 1].nRotateInterval = 5; // rotating
    aTable[2 * FIREINFO_PACK_RECORDS + 3] = EveryFrame(3000);
    CTestBoss* pBoss = AddBoss(240, 84);
    // Choosing a pack loads anFireDir with the angles of its records. Scripted directions
    // therefore have to be set after this call, or the pack's own angles would replace them.
    pBoss->SetActiveFireInfoPack(2);
    EXPECT_EQ(pBoss->anFireDir[0], 1000);
    EXPECT_EQ(pBoss->anFireDir[3], 3000);
    EXPECT_EQ(pBoss->anFireDir[4], 0);

    pBoss->Fire(World());
    EXPECT_EQ(World()->ehEnemyBullet.GetSize(), 0u) << "fire is off at construction";

    pBoss->SetFireEnable(1);
    pBoss->SetFireDir(0, 16384);
    pBoss->SetFireDir(1, 16384);
    pBoss->SetFireDir(8, 16384); // ignored
    pBoss->Fire(World());
    std::vector<WORD> vecAngles = BulletAngles();
    // One bullet each from records 0, 1 and 3, in record order, so bullet 2 belongs to record 3.
    ASSERT_EQ(vecAngles.size(), 3u);
    EXPECT_EQ(vecAngles[0], 16384) << "a fixed record takes the scripted direction";
    EXPECT_NE(vecAngles[1], 16384) << "a rotating record keeps its own";
    EXPECT_EQ(vecAngles[2], 3000);
    EXPECT_EQ(aTable[2 * FIREINFO_PACK_RECORDS + 0].nAngle, 1000) << "the table itself is never changed";
}

TEST_F(BossTest, DestroyScattersFiftyKeysThenTheExplosionsAndClearsTheBullets)
{
    // The kind given to Destroy decides how the Keys behave: kind 1 makes them magnetic and gives
    // them one common speed.
    struct Case {
        LONG nKind;
        BYTE bMagnet;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
        // A new rig for each case keeps the Keys, spawners and sound requests of the first death
        // out of the counts of the second.
        CWorldRig rig;
        CTestBoss* pBoss = rig.AddEnemy(new CTestBoss(D3DXVECTOR2(200.0f, 100.0f), aTable));
        // The rig is not stepped here, so the frame counter is set by hand; the offsets expected
        // below go with this frame.
        pBoss->nFrame = 1;
        SpawnEnemyBullet(D3DXVECTOR2(10.0f, 10.0f), 0, 0, 1.0f, 0, rig.World());
        // The boss and the bullet are already in the object list, so the test counts what Destroy
        // adds, not the total.
        size_t nBefore = rig.World()->objectList.GetSize();
        pBoss->Destroy(c.nKind, rig.World());

        CGameWorld* pW = rig.World();
        ASSERT_EQ(pW->ehItem.GetSize(), 50u);
        struct Offset {
            size_t i;
            float dx, dy;
        };
        // Samples the first Key, an early one and the last. Key 7 must lie at (168, 76) and Key 49
        // at (172, 118).
        for (const Offset& o : {Offset{0, -31, -31}, Offset{7, -32, -24}, Offset{49, -28, 18}}) {
            CGameEntityItemKey* pKey = static_cast<CGameEntityItemKey*>(pW->ehItem.deqElements[o.i]);
            EXPECT_EQ(pKey->fX, 200.0f + o.dx) << o.i;
            EXPECT_EQ(pKey->fY, 100.0f + o.dy) << o.i;
            EXPECT_NE(pKey->nKind, 0u);
            EXPECT_EQ(pKey->fVx, 0.0f);
            // With kind 0 the speed grows with the index, so the Keys spread out as they move: Key
            // 7 gets 0.7 and Key 49 gets 4.9. With kind 1 the index plays no part.
            EXPECT_EQ(pKey->fVy, c.nKind == 1 ? 4.0f : (float)o.i * 0.1f);
            EXPECT_EQ(pKey->bMagnet, c.bMagnet);
        }
        // Keys, the boss explosion, then the base explosion and the score popup.
        ASSERT_EQ(pW->objectList.GetSize(), nBefore + 53);
        // These three spawners and the 50 Keys make up the 53 new objects. The spawners are
        // checked by type in the order in which Destroy adds them.
        ASSERT_EQ(pW->ehEffectSpawner.GetSize(), 3u);
        EXPECT_NE(dynamic_cast<CEffectBossExplosion*>(pW->ehEffectSpawner.deqElements[0]), nullptr);
        EXPECT_NE(dynamic_cast<CEffectExplosion*>(pW->ehEffectSpawner.deqElements[1]), nullptr);
        EXPECT_NE(dynamic_cast<CEffectScore*>(pW->ehEffectSpawner.deqElements[2]), nullptr);
        // The cleared bullet is still listed because no step has swept it out, so the check asks
        // whether it lives and not whether the list is empty.
        EXPECT_FALSE(pW->ehEnemyBullet.deqElements[0]->IsAlive());
        EXPECT_EQ(pW->soundRequests.abRequest[SE_REQ_EXPLOSION], 1);
        EXPECT_FALSE(pBoss->IsAlive());
    }
}

TEST_F(BossTest, DyingWithOptionsDestroysTheLivingOptionsFirst)
{
    CTestBoss* pBoss = AddBoss(240, 84);
    CGameEntityOption* apOption[3];
    for (int i = 0; i < 3; ++i) {
        // The options stand at x 100, 101 and 102, so the position of an effect tells which option
        // it came from.
        apOption[i] = Rig().AddEnemy(new CGameEntityPirrowOption(D3DXVECTOR2(100.0f + i, 0.0f), World()));
        pBoss->vecOptions.Add(apOption[i]);
    }
    // Kill ends an option without the effects of being destroyed, which leaves the spawner list
    // empty for the check after the first hit.
    apOption[1]->Kill();
    pBoss->Damage(99, 0, World());
    EXPECT_TRUE(pBoss->IsAlive());
    EXPECT_EQ(World()->ehEffectSpawner.GetSize(), 0u);
    // The first hit took 99 of the 100 life. This last point starts the death, which has to take
    // the living options along before the boss itself.
    pBoss->Damage(1, 0, World());
    EXPECT_FALSE(pBoss->IsAlive());
    for (CGameEntityOption* pOption : apOption) {
        EXPECT_FALSE(pOption->IsAlive());
    }
    // Two options' explosion and score spawners, then the boss's three.
    ASSERT_EQ(World()->ehEffectSpawner.GetSize(), 7u);
    // Spawners 0 and 1 belong to the option at 100, 2 and 3 to the one at 102, and 4 to 6 to the
    // boss. Index 2 at x 102 thus shows that the dead option at 101 was passed over.
    EXPECT_EQ(World()->ehEffectSpawner.deqElements[0]->fX, 100.0f);
    EXPECT_EQ(World()->ehEffectSpawner.deqElements[2]->fX, 102.0f);
    EXPECT_EQ(apOption[1]->nLife, 512u) << "the dead option was not destroyed again";
}

// One row of expected values. The boss is made through a function pointer, which lets a single
// loop build bosses of different classes.
struct CatalogueRow {
    const char* pszName;
    CGameEntityBoss* (*pfnMake)();
    DWORD nLife, nScore, nBossNo;
    BYTE bBig;
    const char* pszPrefix;
    // Compared by address: the boss must point at the first record of this very table, and a copy
    // with equal contents would fail.
    FireInfo* pTable;
};

// Gives constructors of different classes one common signature, so that they fit in
// CatalogueRow::pfnMake.
template <class T>
CGameEntityBoss* Make()
{
    return new T(D3DXVECTOR2(240.0f, 60.0f));
}

CGameEntityBoss* MakeScriptBoss()
{
    // The name is passed without the trailing underscore; the catalogue row expects the prefix
    // "BossScript_", with it.
    return new CGameEntityScriptBoss(D3DXVECTOR2(240.0f, 60.0f), "BossScript", g_afipOstroBBoss[0].aInfo, 512);
}

TEST_F(BossTest, CatalogueGivesEachBossItsValues)
{
    const CatalogueRow ROWS[] = {
        {"Pirrow", Make<CGameEntityBossPirrow>, 2000, 10000, 1, 1, "BossPirrow_", g_afipPirrowBBoss[0].aInfo},
        {"SmallPirrow", Make<CGameEntityBossSmallPirrow>, 1536, 5000, 1, 0, "BossSmallPirrow_",
         g_afipPirrowSBoss[0].aInfo},
        {"SmallBreska", Make<CGameEntityBossSmallBreska>, 2000, 50000, 2, 0, "BossSmallBreska_",
         g_afipBreskaSBoss[0].aInfo},
        {"Breska", Make<CGameEntityBossBreska>, 2000, 100000, 2, 1, "BossBreska_", g_afipBreskaBBoss[0].aInfo},
        {"SmallCorvelle", Make<CGameEntityBossSmallCorvelle>, 2000, 150000, 3, 0, "BossSmallCorvelle_",
         g_afipCorvelleSBoss[0].aInfo},
        {"Corvelle", Make<CGameEntityBossCorvelle>, 2000, 250000, 3, 1, "BossCorvelle_", g_afipCorvelleBBoss[0].aInfo},
        {"Ellowin", Make<CGameEntityBossEllowin>, 2000, 300000, 4, 1, "BossEllowin_", g_afipEllowinBBoss[0].aInfo},
        {"Dawsel", Make<CGameEntityBossDawsel>, 3000, 500000, 5, 1, "BossDawsel_", g_afipDawselBBoss[0].aInfo},
        {"Script", MakeScriptBoss, 512, 5000, 0, 1, "BossScript_", g_afipOstroBBoss[0].aInfo},
    };
    for (const CatalogueRow& row : ROWS) {
        // These bosses are not added to a rig, so this reference is what keeps each one until the
        // end of its round.
        CRefPtr<CGameObject> hold(row.pfnMake());
        // The cast is unchecked. A class added to the table must derive from
        // CGameEntityScriptBoss, otherwise reading strPrefix is undefined.
        CGameEntityScriptBoss* pBoss = static_cast<CGameEntityScriptBoss*>(hold.Get());
        EXPECT_EQ(pBoss->nLife, row.nLife) << row.pszName;
        EXPECT_EQ(pBoss->GetScore(), row.nScore) << row.pszName;
        EXPECT_EQ(pBoss->GetBossNo(), row.nBossNo) << row.pszName;
        EXPECT_EQ(pBoss->IsBigBoss(), row.bBig) << row.pszName;
        EXPECT_EQ(pBoss->strPrefix, row.pszPrefix) << row.pszName;
        EXPECT_EQ(pBoss->pFireInfoTable, row.pTable) << row.pszName;
        EXPECT_EQ(pBoss->nSize, 64) << row.pszName;
        EXPECT_EQ(pBoss->nTargetX, 240) << row.pszName;
        // The bosses are made at y 60, so each has 24 units to glide before it stands, which is 8
        // frames at speed 3.
        EXPECT_EQ(pBoss->nTargetY, 84) << row.pszName;
        EXPECT_EQ(pBoss->fMoveSpeed, 3.0f) << row.pszName;
        EXPECT_EQ(pBoss->bFireEnable, 0) << row.pszName;
    }
    // This boss is checked apart from the rows and without a prefix. Its table is a single pack,
    // not the first of an array.
    CGameEntityBossSmallOstra small(D3DXVECTOR2(240.0f, 60.0f));
    EXPECT_EQ(small.nLife, 1536u);
    EXPECT_EQ(small.GetScore(), 3000u);
    EXPECT_EQ(small.IsBigBoss(), 0);
    EXPECT_EQ(small.pFireInfoTable, g_fipOstroSBoss.aInfo);
}

TEST_F(BossTest, FormsSwitchOnlyWithinTheirTable)
{
    CRefPtr<CGameObject> corvelle(new CGameEntityBossCorvelle(D3DXVECTOR2(240.0f, 60.0f)));
    CGameEntityBossCorvelle* pCorvelle = static_cast<CGameEntityBossCorvelle*>(corvelle.Get());
    EXPECT_EQ(pCorvelle->animCursor.pFrame, &ANIM_KURUNE_STAND);
    pCorvelle->SetValue(2);
    EXPECT_EQ(pCorvelle->animCursor.pFrame, &ANIM_KURUNE_THROW);
    // 3 lies outside the forms. The value must be ignored and the current frame kept, since using
    // it as an index would read past the table.
    pCorvelle->SetValue(3);
    EXPECT_EQ(pCorvelle->animCursor.pFrame, &ANIM_KURUNE_THROW);

    CRefPtr<CGameObject> dawsel(new CGameEntityBossDawsel(D3DXVECTOR2(240.0f, 60.0f)));
    CGameEntityBossDawsel* pDawsel = static_cast<CGameEntityBossDawsel*>(dawsel.Get());
    // This boss does not start in form 0: it begins with the attack, and the script has to choose
    // the standing form.
    EXPECT_EQ(pDawsel->animCursor.pFrame, &ANIM_DORSEL_ATTACK);
    pDawsel->SetValue(0);
    EXPECT_EQ(pDawsel->animCursor.pFrame, &ANIM_DORSEL_STAND);
    pDawsel->SetValue(2);
    EXPECT_EQ(pDawsel->animCursor.pFrame, &ANIM_DORSEL_STAND);

    CRefPtr<CGameObject> pirrow(new CGameEntityBossPirrow(D3DXVECTOR2(240.0f, 60.0f)));
    static_cast<CGameEntityBoss*>(pirrow.Get())->SetValue(0);
    EXPECT_EQ(static_cast<CGameEntityBossPirrow*>(pirrow.Get())->animCursor.pFrame, &ANIM_PIRROW);

    CRefPtr<CGameObject> syringe(new CGameEntityDawselOption(D3DXVECTOR2(0.0f, 0.0f), World()));
    CGameEntityDawselOption* pSyringe = static_cast<CGameEntityDawselOption*>(syringe.Get());
    pSyringe->SetValue(3);
    EXPECT_EQ(pSyringe->animCursor.pFrame, &ANIM_SYRINGE[3]);
    // The same rule holds for options: 8 is out of range, so the syringe keeps the frame chosen by
    // the valid call before it.
    pSyringe->SetValue(8);
    EXPECT_EQ(pSyringe->animCursor.pFrame, &ANIM_SYRINGE[3]);
}

TEST_F(BossTest, DrawsPutBossesOnTheirSheetWithTheirFlash)
{
    // A scroll other than zero makes the centre check meaningful: x 240 in the field is drawn at
    // 140 - 20 + 240 = 360.
    World()->fScrollX = 20.0f;
    CRefPtr<CGameObject> hold(new CGameEntityBossBreska(D3DXVECTOR2(240.0f, 60.0f)));
    CGameEntityBossBreska* pBreska = static_cast<CGameEntityBossBreska*>(hold.Get());
    EntityQuad quad = {};
    pBreska->Draw(World(), &quad);
    EXPECT_EQ(quad.nTexture, 42);
    EXPECT_EQ(quad.nBlend, BLEND_OPAQUE);
    // The corners run top left, top right, bottom left, bottom right. Corners 0 and 1 therefore
    // give the width, 0 and 2 the height, and the mean of 0 and 3 the centre.
    EXPECT_FLOAT_EQ(quad.aVertex[1].fX - quad.aVertex[0].fX, 112.0f);
    EXPECT_FLOAT_EQ(quad.aVertex[2].fY - quad.aVertex[0].fY, 160.0f);
    EXPECT_NEAR((quad.aVertex[0].fX + quad.aVertex[3].fX) / 2, 140.0f - 20.0f + 240.0f, 0.5f);
    // Specular colour is added to the pixel, so black leaves the sprite as it is. After a hit the
    // same corner carries yellow, which is the flash.
    EXPECT_EQ(quad.aVertex[0].nSpecular, 0xFF000000u);
    pBreska->Damage(1, 0, World());
    pBreska->Draw(World(), &quad);
    EXPECT_EQ(quad.aVertex[0].nSpecular, 0xFFFFFF00u);

    CRefPtr<CGameObject> generic(MakeScriptBoss());
    static_cast<CGameEntityBoss*>(generic.Get())->Draw(World(), &quad);
    // The boss known only by its script name is drawn with an opaque red diffuse colour.
    EXPECT_EQ(quad.aVertex[0].nDiffuse, 0xFFFF0000u);
    EXPECT_EQ(quad.aVertex[0].fZ, 1.0f / 128.0f);
}

TEST_F(BossTest, OptionsGlideFireAndLeaveTheField)
{
    CGameEntityOption* pOption = Rig().AddEnemy(new CGameEntityPirrowOption(D3DXVECTOR2(100.0f, 100.0f), World()));
    // The option leaves the field at the end of this test and the rig may then drop it. This
    // reference keeps it valid for the reads that follow.
    CRefPtr<CGameObject> hold(pOption);
    pOption->SetTargetPos(110, 100);
    // 10 units in 10 frames: the option starts with a speed of 1, so it is still short of its
    // target after nine steps.
    for (int i = 0; i < 9; ++i) {
        Rig().Step();
    }
    EXPECT_LT(pOption->fX, 110.0f);
    Rig().Step();
    EXPECT_EQ(pOption->fX, 110.0f);
    // Speed 12 is more than the 10 units left, so the step has to be cut to land on the target
    // exactly.
    pOption->SetMoveSpeed(12.0f);
    pOption->SetTargetPos(100, 100);
    Rig().Step();
    EXPECT_EQ(pOption->fX, 100.0f);

    // Below the field: killed once its centre reaches 480 + 32, without an explosion.
    pOption->SetTargetPos(100, 600);
    pOption->SetMoveSpeed(4.0f);
    // The second condition ends the loop should the option survive. From y 100 at 4 a frame it
    // reaches 512 after 103 steps, well before the target at 600.
    while (pOption->IsAlive() && pOption->nY < 600) {
        Rig().Step();
    }
    EXPECT_EQ(pOption->nY, 512);
    EXPECT_EQ(World()->ehEffectSpawner.GetSize(), 0u);
}

TEST_F(BossTest, BaseOptionDropsOneSmallScornWhenDestroyed)
{
    for (LONG nKind : {0, 1}) {
        CWorldRig rig;
        CGameEntityOption* pOption =
            rig.AddEnemy(new CGameEntityOption(D3DXVECTOR2(240.0f, 64.0f), rig.World(), &g_fipMoveTable2, 6, 48, 0));
        // 47 of the 48 life is taken, leaving 1. The next hit is larger than what is left and must
        // not be subtracted, as 1 - 48 would go below zero in an unsigned life.
        pOption->Damage(47, nKind, rig.World());
        EXPECT_EQ(rig.World()->ehItem.GetSize(), 0u);
        pOption->Damage(48, nKind, rig.World());
        EXPECT_FALSE(pOption->IsAlive());
        EXPECT_EQ(pOption->nLife, 1u) << "a destroyed option keeps its last life";
        ASSERT_EQ(rig.World()->ehItem.GetSize(), 1u);
        CGameEntityItemScorn* pScorn = static_cast<CGameEntityItemScorn*>(rig.World()->ehItem.deqElements[0]);
        EXPECT_EQ(pScorn->nKind, 0u);
        EXPECT_EQ(pScorn->bMagnet, nKind == 1 ? 1 : 0);
    }
}

// The Ostra fight with one-record packs, so that the pack in use shows in the bullets.
class OstraTest : public BossTest {
protected:
    void SetUp() override
    {
        BossTest::SetUp();
        // The packs are globals shared by the tests of this program, so they are saved by value
        // before being replaced. Packs 0, 1 and 2 then fire at angles 100, 200 and 300, which
        // makes the pack in use readable from a bullet.
        for (int p = 0; p < 3; ++p) {
            savedPacks[p] = g_afipOstroBBoss[p];
            g_afipOstroBBoss[p] = MakeDefaultFireInfoPack();
            g_afipOstroBBoss[p].aInfo[0] = EveryFrame((WORD)(100 * (p + 1)));
        }
        savedUfo[0] = g_fipOstroBBossUfo1;
        savedUfo[1] = g_fipOstroBBossUfo2;
        // Default packs silence the UFOs; otherwise LastPackAngle could pick up one of their
        // bullets instead of the boss's.
        g_fipOstroBBossUfo1 = MakeDefaultFireInfoPack();
        g_fipOstroBBossUfo2 = MakeDefaultFireInfoPack();
        // The UFOs are made first because the boss takes them in its constructor. They stand 40
        // units to either side of it.
        apUfo[0] = Rig().AddEnemy(new CGameEntityUfo(D3DXVECTOR2(200.0f, 148.0f), 0));
        apUfo[1] = Rig().AddEnemy(new CGameEntityUfo(D3DXVECTOR2(280.0f, 148.0f), 1));
        pOstra = Rig().AddEnemy(new CGameEntityBossOstra(D3DXVECTOR2(240.0f, 60.0f), apUfo[0], apUfo[1]));
        World()->pBoss = pOstra;
        hold = pOstra;
    }
    void TearDown() override
    {
        // Without this the one-record packs would stay in place for whichever test runs next.
        for (int p = 0; p < 3; ++p) {
            g_afipOstroBBoss[p] = savedPacks[p];
        }
        g_fipOstroBBossUfo1 = savedUfo[0];
        g_fipOstroBBossUfo2 = savedUfo[1];
        BossTest::TearDown();
    }

    // The angle of the bullets the boss fired last frame: which pack it fires.
    WORD LastPackAngle()
    {
        CGameWorld* pW = World();
        // Searches from the newest bullet back and skips dead ones. Testing i-- > 0 stops the
        // unsigned index at zero without wrapping. The result 0 means no living bullet and matches
        // none of the three pack angles.
        for (size_t i = pW->ehEnemyBullet.GetSize(); i-- > 0;) {
            if (pW->ehEnemyBullet.deqElements[i]->IsAlive()) {
                return pW->ehEnemyBullet.deqElements[i]->nAngle;
            }
        }
        return 0;
    }

    FireInfoPack savedPacks[3];
    FireInfoPack savedUfo[2];
    CGameEntityUfo* apUfo[2];
    CGameEntityBossOstra* pOstra;
    CRefPtr<CGameObject> hold; // the boss and its UFOs outlive their sweep
};

TEST_F(OstraTest, HoldsSixHundredFramesChargingItsUfosTwice)
{
    Rig().StepUndrawn(1);
    EXPECT_EQ(apUfo[0]->nX, 200) << "the first step of a UFO on its target stays put";
    EXPECT_FALSE(std::isnan(apUfo[0]->fX));
    // Sub-state 0 is the glide to a target and 1 the hold there, so counting starts once the boss
    // has arrived.
    while (pOstra->nSubState == 0) {
        Rig().StepUndrawn(1);
    }
    std::vector<DWORD> vecCharges;
    for (DWORD nHold = 1; nHold <= 600; ++nHold) {
        Rig().StepUndrawn(1);
        // A charge begins at speed 0 and gains speed from its first step, so this pair of
        // conditions picks out the frame in which a charge was ordered.
        if (apUfo[0]->nState == CGameEntityUfo::STATE_CHARGE && apUfo[0]->fSpeed == 0.0f) {
            vecCharges.push_back(nHold);
        }
    }
    // The second charge falls on the last frame of the hold, so the same step both sends the UFOs
    // and moves the boss on.
    EXPECT_EQ(vecCharges, (std::vector<DWORD>{300, 600}));
    EXPECT_EQ(pOstra->nSubState, 0u) << "moving on to the next target";
    EXPECT_EQ(pOstra->nTargetY, 176);
    EXPECT_EQ(LastPackAngle(), 100);
}

TEST_F(OstraTest, PhasesFollowTheUfosAndTheLife)
{
    struct Case {
        int nUfoDestroyed; // -1 none
        DWORD nLife;
        DWORD nPhase;
    };
    // Losing UFO 0 leads to phase 2 and losing UFO 1 to phase 1. With both alive the life decides:
    // 768, half of 1536, still counts as phase 0, and 767 is the first value that changes it.
    const Case CASES[] = {{0, 1536, 2}, {1, 1536, 1}, {-1, 767, 1}, {-1, 768, 0}};
    for (const Case& c : CASES) {
        CWorldRig rig;
        CGameEntityUfo* pUfo0 = rig.AddEnemy(new CGameEntityUfo(D3DXVECTOR2(200.0f, 148.0f), 0));
        CGameEntityUfo* pUfo1 = rig.AddEnemy(new CGameEntityUfo(D3DXVECTOR2(280.0f, 148.0f), 1));
        CGameEntityBossOstra* pBoss = rig.AddEnemy(new CGameEntityBossOstra(D3DXVECTOR2(240.0f, 60.0f), pUfo0, pUfo1));
        rig.World()->pBoss = pBoss;
        if (c.nUfoDestroyed >= 0) {
            (c.nUfoDestroyed == 0 ? pUfo0 : pUfo1)->Kill();
        }
        // Life is written directly and not taken through Damage, so the phase change must come
        // from the boss's own step.
        pBoss->nLife = c.nLife;
        rig.StepUndrawn(1);
        EXPECT_EQ(pBoss->nPhase, c.nPhase) << c.nUfoDestroyed << " " << c.nLife;
    }
    pOstra->nPhase = 1;
    // 383 is one below a quarter of 1536. Phase 3 fires the third pack, hence angle 300.
    pOstra->nLife = 383;
    Rig().StepUndrawn(2);
    EXPECT_EQ(pOstra->nPhase, 3u);
    EXPECT_EQ(LastPackAngle(), 300);
}

TEST_F(OstraTest, HopTargetsOfTheLastPhase)
{
    // The small boss's test below uses GetOstraHopTarget to work out its expected target, so these
    // fixed results are what pins the function itself.
    POINT a = GetOstraHopTarget(777, 2, World());
    EXPECT_EQ(a.x, 177);
    EXPECT_EQ(a.y, 161);
    POINT b = GetOstraHopTarget(70000, 1, World());
    EXPECT_EQ(b.x, 280);
    EXPECT_EQ(b.y, 96);
}

TEST_F(OstraTest, KillingHitStartsTheDeathAndTheBossFallsAfter120Frames)
{
    // The hit equals the full life. Instead of dying at once the boss enters phase 4, loses its
    // UFOs and remembers the kind of this hit for the real death later.
    pOstra->Damage(1536, 1, World());
    EXPECT_TRUE(pOstra->IsAlive()) << "it survives its killing hit, so that hit scores nothing";
    EXPECT_FALSE(apUfo[0]->IsAlive());
    EXPECT_FALSE(apUfo[1]->IsAlive());
    EXPECT_EQ(pOstra->nPhase, 4u);
    // A hit during the death changes nothing: the life stays as it was and kind 0 does not replace
    // the remembered kind 1.
    pOstra->Damage(5, 0, World());
    EXPECT_EQ(pOstra->nLife, 1536u);
    EXPECT_EQ(pOstra->nDeathKind, 1u);

    // Halfway through the 120 frames of the death, the sprite is 320 wide and its alpha is down to
    // 128. The timer is put back afterwards so that the loop below counts the whole death.
    pOstra->nPhaseTimer = 60;
    EntityQuad quad = {};
    pOstra->Draw(World(), &quad);
    EXPECT_EQ(quad.aVertex[1].fX - quad.aVertex[0].fX, 320.0f);
    EXPECT_EQ(quad.aVertex[0].nDiffuse >> 24, 128u);
    EXPECT_EQ(quad.nBlend, BLEND_ALPHA);
    pOstra->nPhaseTimer = 0;

    World()->pBoss = nullptr; // the UFOs hold their targets without it
    // The boss must still live after step 120 and be gone after step 121. The clock stays stopped
    // throughout, including the step in which it falls.
    for (int i = 1; i <= 121; ++i) {
        World()->bClockRunning = 1;
        Rig().StepUndrawn(1);
        EXPECT_EQ(World()->bClockRunning, 0) << i;
        if (i < 121) {
            ASSERT_TRUE(pOstra->IsAlive()) << i;
        }
    }
    EXPECT_FALSE(pOstra->IsAlive());
    EXPECT_EQ(World()->ehItem.GetSize(), 50u);
}

TEST_F(OstraTest, UfoChargesAcceleratingThenReturns)
{
    Rig().PlacePlayer(240.0f, 400.0f);
    apUfo[0]->Charge(World());
    // The target is the player's place at the moment of the order.
    EXPECT_EQ(apUfo[0]->nTargetY, 400);
    Rig().StepUndrawn(1);
    EXPECT_EQ(apUfo[0]->fY, 148.0f) << "a charge starts at speed 0";
    // The step moves first and accelerates afterwards, so the first one covers no distance and
    // just raises the speed to 0.05.
    EXPECT_EQ(apUfo[0]->fSpeed, 0.05f);
    int nFrames = 0;
    // The frame limits turn a UFO that gets stuck into a failed check instead of an endless loop.
    // The count runs on into the second loop.
    while (apUfo[0]->nState == CGameEntityUfo::STATE_CHARGE && nFrames < 1000) {
        Rig().StepUndrawn(1);
        ++nFrames;
    }
    EXPECT_EQ(apUfo[0]->nState, (DWORD)CGameEntityUfo::STATE_RETURN);
    EXPECT_GT(apUfo[0]->fY, 390.0f);
    while (apUfo[0]->nState == CGameEntityUfo::STATE_RETURN && nFrames < 2000) {
        Rig().StepUndrawn(1);
        ++nFrames;
    }
    EXPECT_EQ(apUfo[0]->nState, (DWORD)CGameEntityUfo::STATE_FOLLOW);
}

TEST_F(BossTest, SmallOstraHoldsThenHops)
{
    CGameEntityBossSmallOstra* pSmall = Rig().AddEnemy(new CGameEntityBossSmallOstra(D3DXVECTOR2(240.0f, 84.0f)));
    // The boss is created on its first target, so this step ends the glide and starts the hold.
    Rig().StepUndrawn(1);
    EXPECT_EQ(pSmall->nSubState, 1u) << "already on its first target";
    Rig().StepUndrawn(179);
    EXPECT_EQ(pSmall->nSubState, 1u);
    // Read before the step that hops, because the new target is worked out from the frame number
    // as it stands at that point.
    DWORD nFrame = pSmall->nFrame;
    Rig().StepUndrawn(1);
    EXPECT_EQ(pSmall->nSubState, 0u);
    EXPECT_EQ(pSmall->nCycle, 1u);
    // The cycle has already advanced when the target is chosen, hence 1 and not 0.
    POINT target = GetOstraHopTarget(nFrame, 1, World());
    EXPECT_EQ(pSmall->nTargetX, target.x);
    EXPECT_EQ(pSmall->nTargetY, target.y);
}

} // namespace
