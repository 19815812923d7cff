/*
 * Runs a CWorldRig frame by frame, with buttons and an onCollide callback as input, and checks how
 * the ship moves, is drawn, takes hits and counts. Hits are dealt inside the callback, so they
 * land in a frame's collision pass, and what lasts for that frame alone, such as a sound request,
 * is read there too. Drawing is checked after Step or a direct Draw, because the helpers search
 * the commands queued by the last drawing. Expected quads are rebuilt from the ship's present
 * state, so they must be made before the next step.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "framework/anim_frames.h"
#include "framework/command_list.h"
#include "framework/graphics_device.h"
#include "framework/input/button_state.h"
#include "framework/render_command.h"
#include "framework/sprite.h"
#include "framework/sprite_records.h"
#include "world/effects_player.h"
#include "world/player.h"
#include "world/world_test.h"

namespace {

// The tests find the ship's commands by these values alone, so they must match the sort keys that
// Draw gives its three blocks.
const DWORD KEY_SHIP = 0x0100000A;
const DWORD KEY_SHADOW = 0x040000F0;
const DWORD KEY_HITMARK = 0x040000F5;

// The queued commands of the last drawn step under one key, in queue order.
std::vector<const CRenderCommand*> QueuedUnder(CWorldRig& rig, DWORD nKey)
{
    // The pointers are borrowed from the queue, which keeps ownership; they are good only while
    // the queue still holds its commands.
    std::vector<const CRenderCommand*> vec;
    for (const auto& pCommand : rig.Queued()) {
        if (pCommand->nSortKey == nKey) {
            vec.push_back(pCommand.get());
        }
    }
    return vec;
}

// Gives null when the command is of another type, so a null check on the result doubles as a check
// of the command's kind.
template <class T>
const T* As(const CRenderCommand* p)
{
    return dynamic_cast<const T*>(p);
}

// The answer depends on when it is asked: a spawner lives for a short time, so the tests call this
// from the collision callback and not after the step.
int CountSpawners(CGameWorld* pWorld, bool (*pfnIs)(CEffectSpawner*))
{
    int n = 0;
    for (CEffectSpawner* pSpawner : pWorld->ehEffectSpawner.deqElements) {
        n += pfnIs(pSpawner) ? 1 : 0;
    }
    return n;
}

// Alive: a spawner of the frame before is gone once it has spawned.
bool IsDamage(CEffectSpawner* p) { return p->IsAlive() && dynamic_cast<CEffectPlayerDamage*>(p) != nullptr; }
bool IsScornFull(CEffectSpawner* p) { return dynamic_cast<CEffectScornFull*>(p) != nullptr; }

using PlayerShipTest = WorldTest;

TEST_F(PlayerShipTest, SteersByTheButtons)
{
    const float fDiag = 3.0f / sqrtf(2.0f);
    const float fSlowDiag = 1.5f / sqrtf(2.0f);
    struct Case {
        const char* pszName;
        std::vector<DWORD> vecButtons;
        bool bSlow;
        float fStartX, fStartY;
        float fX, fY;
    };
    // The edge cases cover both sides of the clamp range 32 to 448. In the last one the move is
    // added first and clamped after: 447 + 3 = 450 comes back to 448.
    const Case aCases[] = {
        {"right and up", {BUTTON_RIGHT, BUTTON_UP}, false, 240, 400, 240 + fDiag, 400 - fDiag},
        {"right and up, slow", {BUTTON_RIGHT, BUTTON_UP}, true, 240, 400, 240 + fSlowDiag, 400 - fSlowDiag},
        {"left, right and up", {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_UP}, false, 240, 400, 240, 400 - fDiag},
        {"down alone", {BUTTON_DOWN}, false, 240, 200, 240, 203},
        {"pushed past the right", {}, false, 460, 200, 448, 200},
        {"on the right edge", {}, false, 448, 200, 448, 200},
        {"just inside the left", {}, false, 31.99f, 200, 32, 200},
        {"pushed past the bottom", {BUTTON_DOWN}, false, 240, 447, 240, 448},
    };
    for (const Case& c : aCases) {
        // The old rig is dropped before the new one is built; the assignment alone would have two
        // alive at once.
        pRig.reset();
        pRig = std::make_unique<CWorldRig>();
        // Buttons down in the first frame count as held over from before.
        Rig().StepUndrawn(1);
        if (c.bSlow) {
            // A shot button held for 16 updates turns into slow mode.
            Rig().SetButton(BUTTON_SHOT, true);
            // One more than 16, because the update that sees the press comes before the 16 that
            // see it held.
            Rig().StepUndrawn(17);
            ASSERT_TRUE(World()->inputState.bSlow);
        }
        // Placed after the warm-up frames and before the direction buttons go down, so exactly one
        // update of steering separates the start from the expected position.
        Rig().PlacePlayer(c.fStartX, c.fStartY);
        for (DWORD nButton : c.vecButtons) {
            Rig().SetButton(nButton, true);
        }
        Rig().StepUndrawn(1);
        EXPECT_FLOAT_EQ(Rig().Player()->fX, c.fX) << c.pszName;
        EXPECT_FLOAT_EQ(Rig().Player()->fY, c.fY) << c.pszName;
    }
}

TEST_F(PlayerShipTest, ViewScrollFollowsTheShip)
{
    // The scroll is a quarter of the clamped x: 20 is pushed to 32 and gives 8, 470 to 448 and
    // gives 112.
    const float afShipX[3] = {240, 20, 470};
    const float afScroll[3] = {60, 8, 112};
    for (int i = 0; i < 3; ++i) {
        Rig().PlacePlayer(afShipX[i], 300);
        Rig().StepUndrawn(1);
        EXPECT_EQ(World()->fScrollX, afScroll[i]);
    }
}

// The ship quad as it must come out at the given tilt and specular colour.
std::vector<ScreenVertex> ExpectedShip(CWorldRig& rig, WORD nTilt, DWORD nSpecular)
{
    // Screen x is 140 minus the scroll plus the ship's whole-pixel x: at 240 with scroll 60 that
    // is 320. Scroll and animation frame are read live, so the result fits the frame just drawn
    // and no other.
    const CGameEntityPlayer* pShip = rig.Player();
    D3DXVECTOR2 centre(140.0f - rig.World()->fScrollX + (float)pShip->nX, (float)pShip->nY);
    D3DXVECTOR2 size(pShip->animShip.pFrame->fWidth, pShip->animShip.pFrame->fHeight);
    std::vector<ScreenVertex> vec(4);
    MakeRotatedAnimQuad(centre, size, nTilt, 0.009765625f, 1.0f, 0xFFFFFFFF, nSpecular, &pShip->animShip, vec.data());
    return vec;
}

void ExpectQuad(const std::vector<ScreenVertex>& actual, const std::vector<ScreenVertex>& expected, const char* pszWhat)
{
    // Ends this helper before the loop indexes the vertices, as when DrawnQuad found no draw and
    // returned an empty list. The calling test goes on.
    ASSERT_EQ(actual.size(), 4u) << pszWhat;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(actual[i].fX, expected[i].fX) << pszWhat << " vertex " << i;
        EXPECT_EQ(actual[i].fY, expected[i].fY) << pszWhat << " vertex " << i;
        EXPECT_EQ(actual[i].fZ, expected[i].fZ) << pszWhat << " vertex " << i;
        EXPECT_EQ(actual[i].nDiffuse, expected[i].nDiffuse) << pszWhat << " vertex " << i;
        EXPECT_EQ(actual[i].nSpecular, expected[i].nSpecular) << pszWhat << " vertex " << i;
        EXPECT_EQ(actual[i].fU, expected[i].fU) << pszWhat << " vertex " << i;
        EXPECT_EQ(actual[i].fV, expected[i].fV) << pszWhat << " vertex " << i;
    }
}

// Returns a copy of the first indexed draw's vertices, so the result outlives the queue. It is
// empty when there is no such draw, which callers that index it directly rely on not happening.
std::vector<ScreenVertex> DrawnQuad(CWorldRig& rig, DWORD nKey)
{
    for (const CRenderCommand* p : QueuedUnder(rig, nKey)) {
        if (const CIndexedDrawCommand* pDraw = As<CIndexedDrawCommand>(p)) {
            return pDraw->vecVertices;
        }
    }
    return {};
}

// Held right for n + 1 frames, nHoldX reads n; the ship leans by half that in degrees, at
// most 8 (1456 units), to the left when left is held.
TEST_F(PlayerShipTest, LeansWhileSteeredSideways)
{
    struct Case {
        DWORD nHoldX;
        DWORD nButton;
        WORD nTilt;
    };
    // Half the count is cut to whole degrees of 182 units: 1 gives 0, 15 gives 7 * 182 = 1274, and
    // 16 gives 8 * 182 = 1456, the cap. Leaning left is the negative angle wrapped into a WORD,
    // 65536 - 1456 = 64080. The 70000 rows take the count past 16 bits and still expect the cap.
    const Case aCases[] = {
        {0, BUTTON_RIGHT, 0},        {1, BUTTON_RIGHT, 0},
        {15, BUTTON_RIGHT, 1274},    {16, BUTTON_RIGHT, 1456},
        {17, BUTTON_RIGHT, 1456},    {16, BUTTON_LEFT, (WORD)(0 - 1456)},
        {70000, BUTTON_RIGHT, 1456}, {70000, BUTTON_LEFT, (WORD)(0 - 1456)},
    };
    for (const Case& c : aCases) {
        pRig.reset();
        pRig = std::make_unique<CWorldRig>();
        Rig().SetButton(c.nButton, true);
        Rig().StepUndrawn(c.nHoldX);
        Rig().Step(1);
        ASSERT_EQ(World()->inputState.nHoldX, c.nHoldX);
        ExpectQuad(DrawnQuad(Rig(), KEY_SHIP), ExpectedShip(Rig(), c.nTilt, 0xFF000000), "ship");
    }
    // Released: upright in the same frame.
    Rig().SetButton(BUTTON_LEFT, false);
    // This continues on the rig of the table's last row, which holds left; if that row changes its
    // button, the release above must change with it.
    Rig().Step(1);
    ExpectQuad(DrawnQuad(Rig(), KEY_SHIP), ExpectedShip(Rig(), 0, 0xFF000000), "released");
}

TEST_F(PlayerShipTest, DrawsShipShadowAndHitMarkInThreeBlocks)
{
    Rig().Step(1);
    for (DWORD nKey : {KEY_SHIP, KEY_SHADOW, KEY_HITMARK}) {
        std::vector<const CRenderCommand*> vec = QueuedUnder(Rig(), nKey);
        // The enemy shadows' opening block shares the shadow's key and comes later.
        ASSERT_EQ(vec.size(), nKey == KEY_SHIP ? 3u : 4u) << std::hex << nKey;
        // A block is states, then texture, then draw. The order counts, since a draw uses whatever
        // was set before it.
        ASSERT_NE(As<CStateBlockCommand>(vec[0]), nullptr);
        const CTextureListCommand* pTextures = As<CTextureListCommand>(vec[1]);
        ASSERT_NE(pTextures, nullptr);
        ASSERT_EQ(pTextures->vecTextures.size(), 1u);
        EXPECT_EQ(pTextures->vecTextures[0].nStage, 0u);
        EXPECT_EQ(pTextures->vecTextures[0].nSlot, 32);
        const CIndexedDrawCommand* pDraw = As<CIndexedDrawCommand>(vec[2]);
        ASSERT_NE(pDraw, nullptr);
        // Two triangles over four vertices, sharing the edge between 1 and 2.
        EXPECT_EQ(pDraw->vecIndices, std::vector<WORD>({0, 1, 2, 2, 1, 3}));
        EXPECT_EQ(pDraw->nPrimType, D3DPT_TRIANGLELIST);

        const CStateBlockCommand* pStates = As<CStateBlockCommand>(vec[0]);
        // Only the ship is opaque and writes depth; the shadow and the mark are blended and leave
        // the depth buffer as it was. The mark's destination factor of one makes it add to what
        // lies below.
        BOOL bBlend = nKey != KEY_SHIP;
        DWORD nDest = nKey == KEY_HITMARK ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA;
        std::vector<std::pair<DWORD, DWORD>> vecRender, vecExpected = {
                                                            {D3DRS_ALPHABLENDENABLE, (DWORD)bBlend},
                                                            {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                                            {D3DRS_DESTBLEND, nDest},
                                                            {D3DRS_ALPHATESTENABLE, 1},
                                                            {D3DRS_ALPHAREF, 8},
                                                            {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                                                            {D3DRS_ZENABLE, 1},
                                                            {D3DRS_ZWRITEENABLE, (DWORD)!bBlend},
                                                            {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                                                        };
        // Flattened to pairs and compared as a list, so the number and order of the states must
        // match as well as their values.
        for (const RenderStateValue& v : pStates->vecRenderStates) {
            vecRender.push_back({v.nState, v.nValue});
        }
        EXPECT_EQ(vecRender, vecExpected) << std::hex << nKey;
        EXPECT_EQ(pStates->vecStageStates.size(), 14u);
        // Samplers 0 and 1 only.
        ASSERT_EQ(pStates->vecSamplerStates.size(), 4u);
        EXPECT_EQ(pStates->vecSamplerStates[3].nSampler, 1u);
        EXPECT_EQ(pStates->vecSamplerStates[3].nType, (DWORD)D3DSAMP_MAGFILTER);
        EXPECT_EQ(pStates->vecSamplerStates[3].nValue, (DWORD)D3DTEXF_POINT);
    }
    // The fourth command under the mark's key puts the blend factors back. Without it the additive
    // blend would carry over to whatever is drawn next under that key.
    const CStateBlockCommand* pReset = As<CStateBlockCommand>(QueuedUnder(Rig(), KEY_HITMARK)[3]);
    ASSERT_NE(pReset, nullptr);
    ASSERT_EQ(pReset->vecRenderStates.size(), 2u);
    EXPECT_EQ(pReset->vecRenderStates[0].nState, (DWORD)D3DRS_SRCBLEND);
    EXPECT_EQ(pReset->vecRenderStates[1].nValue, (DWORD)D3DBLEND_INVSRCALPHA);
    EXPECT_TRUE(pReset->vecStageStates.empty());
    EXPECT_TRUE(pReset->vecSamplerStates.empty());

    // The shadow: the ship moved by (+32, -32), black at alpha 96, behind everything near.
    std::vector<ScreenVertex> vecShadow = ExpectedShip(Rig(), 0, 0xFF000000);
    // The shadow's z of 0.0146484375 is greater than the ship's 0.009765625, so with the
    // less-or-equal test it loses wherever the ship has already written depth, and shows only
    // beside it.
    for (ScreenVertex& v : vecShadow) {
        v.fX += 32.0f;
        v.fY -= 32.0f;
        v.fZ = 0.0146484375f;
        v.nDiffuse = 0x60000000;
    }
    ExpectQuad(DrawnQuad(Rig(), KEY_SHADOW), vecShadow, "shadow");

    std::vector<ScreenVertex> vecMark(4);
    // The ship stands at (240, 400), so the mark's centre is x 140 - 60 + 240 = 320. It has the
    // same z as the ship and still passes over it, because the depth test accepts equal values.
    MakeQuad(D3DXVECTOR2(320.0f, 400.0f), D3DXVECTOR2(16.0f, 16.0f), 0.009765625f, 1.0f, 0xFFFFFFFF, 0xFF000000,
             &SPR_PLAYER1_HITMARK, vecMark.data());
    ExpectQuad(DrawnQuad(Rig(), KEY_HITMARK), vecMark, "hit mark");
}

// What reaches the device: the ship opaque and writing depth, shadow and mark blended
// over it, the mark additive; a later draw under the mark's key blends normally again.
TEST_F(PlayerShipTest, DeviceStatesPerDraw)
{
    CGraphicsDevice* pGraphics = Rig().GetFramework()->pGraphics;
    CCommandList* pCommands = Rig().GetCommandList();
    Rig().StepUndrawn(1);
    // Log and command list are both emptied after the warm-up frame, so the draws counted below
    // come only from the Draw call and the one command added by hand.
    Rig().GetDevice()->ClearLog();
    pCommands->Clear();
    Rig().Player()->Draw(World(), Rig().GetTasks());
    CIndexedDrawCommand later;
    later.nSortKey = KEY_HITMARK;
    later.vecVertices = DrawnQuad(Rig(), KEY_HITMARK);
    // Keeps indices 0 to 2 within the vertices even if no mark was found; the draw count below
    // then reports the loss.
    later.vecVertices.resize(4);
    later.vecIndices = {0, 1, 2};
    pCommands->Add(later);
    pGraphics->BeginScene();
    pCommands->Execute(pGraphics);
    pGraphics->EndScene();

    const std::vector<D3D9Draw>& draws = Rig().GetDevice()->GetDraws();
    ASSERT_EQ(draws.size(), 4u);
    const DWORD anBlend[4] = {FALSE, TRUE, TRUE, TRUE};
    const DWORD anZWrite[4] = {TRUE, FALSE, FALSE, FALSE};
    // In key order: ship, shadow, mark, later draw. The last entry differs from the mark's and so
    // proves the reset between them.
    const DWORD anDest[4] = {D3DBLEND_INVSRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[i].state.anRender[D3DRS_ALPHABLENDENABLE], anBlend[i]) << i;
        EXPECT_EQ(draws[i].state.anRender[D3DRS_ZWRITEENABLE], anZWrite[i]) << i;
        EXPECT_EQ(draws[i].state.anRender[D3DRS_DESTBLEND], anDest[i]) << i;
        EXPECT_EQ(draws[i].state.anTextureStage[1][D3DTSS_COLORARG2], (DWORD)D3DTA_SPECULAR) << i;
    }
}

// Yellow is added to the ship, and only to the ship, while it cannot be hit.
TEST_F(PlayerShipTest, InvincibleShipIsDrawnYellow)
{
    Rig().onCollide = [](CGameWorld* pWorld) { pWorld->pPlayer->OnHit(0, pWorld); };
    Rig().Step(1);
    EXPECT_EQ(DrawnQuad(Rig(), KEY_SHIP)[0].nSpecular, 0xFFFFFF00u);
    EXPECT_EQ(DrawnQuad(Rig(), KEY_SHADOW)[0].nSpecular, 0xFF000000u);
    EXPECT_EQ(DrawnQuad(Rig(), KEY_HITMARK)[0].nSpecular, 0xFF000000u);
    Rig().onCollide = nullptr;
    // The hit's own frame leaves the timer at 59, these 58 bring it to 1, and the drawn frame
    // after them to 0. The callback is removed first, so that no new hit can start it again.
    Rig().StepUndrawn(58);
    Rig().Step(1);
    EXPECT_EQ(DrawnQuad(Rig(), KEY_SHIP)[0].nSpecular, 0xFF000000u);
}

TEST_F(PlayerShipTest, HitsCostALifeAPowerLevelAndStartInvincibility)
{
    struct Case {
        DWORD nPower, nPowerAfter;
    };
    // Power drops by one per hit but not below 2: 5 becomes 4, 3 becomes 2, and 2 stays.
    for (const Case& c : {Case{2, 2}, Case{5, 4}, Case{3, 2}}) {
        pRig.reset();
        pRig = std::make_unique<CWorldRig>();
        World()->nPowerLevel = c.nPower;
        // The -1 shows whether the callback ran at all, as a count can't be negative.
        int nDamageEffects = -1;
        BYTE bRequest = 0;
        Rig().onCollide = [&](CGameWorld* pWorld) {
            pWorld->pPlayer->OnHit(0, pWorld);
            nDamageEffects = CountSpawners(pWorld, IsDamage);
            bRequest = pWorld->soundRequests.abRequest[SE_REQ_PLAYER_HIT];
        };
        Rig().StepUndrawn(1);
        EXPECT_EQ(Rig().Player()->GetLife(), 4u);
        EXPECT_EQ(World()->nPowerLevel, c.nPowerAfter);
        EXPECT_TRUE(Rig().Player()->IsInvincible());
        // The frame of the hit already counts as the first of the 60, which leaves 59 at its end.
        EXPECT_EQ(Rig().Player()->nInvincibleTimer, 59u);
        EXPECT_EQ(nDamageEffects, 1);
        EXPECT_EQ(bRequest, 1);

        // Invincible: the hit of the next frame changes nothing.
        Rig().StepUndrawn(1);
        EXPECT_EQ(Rig().Player()->GetLife(), 4u);
        EXPECT_EQ(World()->nPowerLevel, c.nPowerAfter);
        EXPECT_EQ(nDamageEffects, 0);
        EXPECT_EQ(bRequest, 0);
    }
}

// Hit in every frame's collision pass, the ship loses a life every 60 frames.
TEST_F(PlayerShipTest, HittableAgainSixtyFramesAfterAHit)
{
    // Frames are counted by callback calls from 0, and a hit that took effect is told by the life
    // count changing across OnHit.
    std::vector<DWORD> vecLossFrames;
    DWORD nFrame = 0;
    Rig().onCollide = [&](CGameWorld* pWorld) {
        DWORD nBefore = pWorld->pPlayer->GetLife();
        pWorld->pPlayer->OnHit(0, pWorld);
        if (pWorld->pPlayer->GetLife() != nBefore) {
            vecLossFrames.push_back(nFrame);
        }
        ++nFrame;
    };
    Rig().StepUndrawn(130);
    EXPECT_EQ(vecLossFrames, std::vector<DWORD>({0, 60, 120}));
}

// The last life goes in frame N; in N + 1 the ship still moves and fires, and its Fire
// locks it; from N + 2 it stays and fires nothing, yet animates and is drawn.
TEST_F(PlayerShipTest, LastLifeLocksTheShipAFrameLater)
{
    // The barrier stands for firing: it spends 10 of the gauge in every frame it is raised.
    Rig().Player()->nLife = 1;
    Rig().Player()->nScorn = 100;
    Rig().SetButton(BUTTON_RIGHT, true);
    Rig().SetButton(BUTTON_BARRIER, true);
    Rig().onCollide = [](CGameWorld* pWorld) { pWorld->pPlayer->OnHit(0, pWorld); };
    Rig().StepUndrawn(1); // frame N: the barrier, then the hit
    Rig().onCollide = nullptr;
    // Firing comes before the collision pass: the barrier takes the gauge from 100 to 90, and then
    // the hit takes the last life. The hit itself sets no lock, so nLock is still 0 here.
    EXPECT_EQ(Rig().Player()->GetLife(), 0u);
    EXPECT_EQ(Rig().Player()->nLock, 0u);
    EXPECT_EQ(Rig().Player()->GetScorn(), 90u);
    float fX = Rig().Player()->fX;

    Rig().StepUndrawn(1); // N + 1
    EXPECT_GT(Rig().Player()->fX, fX);
    // The barrier is paid for once more, 90 to 80, before the lock stops it; the same 80 a frame
    // later shows that firing has ended.
    EXPECT_EQ(Rig().Player()->GetScorn(), 80u);
    EXPECT_EQ(Rig().Player()->nLock, 1u);

    fX = Rig().Player()->fX;
    const AnimFrameRecord* pFrame = Rig().Player()->animShip.pFrame;
    DWORD nStep = Rig().Player()->animShip.nFrame;
    DWORD nShipFrame = Rig().Player()->nFrame;
    Rig().Step(1); // N + 2
    EXPECT_EQ(Rig().Player()->fX, fX);
    EXPECT_EQ(Rig().Player()->GetScorn(), 80u);
    EXPECT_EQ(Rig().Player()->nFrame, nShipFrame + 1);
    // An animation may advance by its step counter or by moving on to another frame record, so a
    // change in either is enough.
    EXPECT_TRUE(pFrame != Rig().Player()->animShip.pFrame || nStep != Rig().Player()->animShip.nFrame);
    // The mark's three commands and its reset are all there, so the locked ship is still drawn in
    // full.
    EXPECT_EQ(QueuedUnder(Rig(), KEY_HITMARK).size(), 4u);
}

// Without a life left and out of invincibility a hit takes nothing: the count would wrap.
TEST_F(PlayerShipTest, HitWithoutLivesChangesNothing)
{
    Rig().Player()->nLife = 0;
    // Above the floor of 2, so a hit that wrongly got through would show up as 3.
    World()->nPowerLevel = 4;
    int nDamageEffects = -1;
    Rig().onCollide = [&](CGameWorld* pWorld) {
        pWorld->pPlayer->OnHit(0, pWorld);
        nDamageEffects = CountSpawners(pWorld, IsDamage);
        EXPECT_EQ(pWorld->soundRequests.abRequest[SE_REQ_PLAYER_HIT], 0);
    };
    Rig().StepUndrawn(1);
    EXPECT_EQ(Rig().Player()->GetLife(), 0u);
    EXPECT_EQ(World()->nPowerLevel, 4u);
    EXPECT_FALSE(Rig().Player()->IsInvincible());
    EXPECT_EQ(nDamageEffects, 0);
}

TEST_F(PlayerShipTest, CountersAreCapped)
{
    // These values index both arrays below, so their order must match the order of the fields and
    // of the getters.
    enum { LIFE, BOMB, SCORN };
    struct Case {
        int nCounter;
        DWORD nStart, nAdd, nAfter;
    };
    // Lives and bombs stop at 10 and the gauge at 1000. An addition that overshoots lands on the
    // cap and is not refused: 5 + 20 gives 10, and 980 + 50 gives 1000.
    const Case aCases[] = {
        {LIFE, 10, 1, 10}, {LIFE, 9, 1, 10},       {LIFE, 5, 20, 10},  {BOMB, 3, 1, 4},         {BOMB, 10, 1, 10},
        {BOMB, 0, 11, 10}, {SCORN, 980, 50, 1000}, {SCORN, 0, 10, 10}, {SCORN, 1000, 10, 1000},
    };
    for (const Case& c : aCases) {
        CGameEntityPlayer* pShip = Rig().Player();
        // The start value is written straight to the field, past the cap logic, so one ship serves
        // all the cases and no frame has to run.
        DWORD* apCounter[3] = {&pShip->nLife, &pShip->nBomb, &pShip->nScorn};
        *apCounter[c.nCounter] = c.nStart;
        if (c.nCounter == LIFE) {
            pShip->AddLife(c.nAdd);
        } else if (c.nCounter == BOMB) {
            pShip->AddBomb(c.nAdd);
        } else {
            pShip->AddScorn(c.nAdd);
        }
        DWORD anRead[3] = {pShip->GetLife(), pShip->GetBomb(), pShip->GetScorn()};
        EXPECT_EQ(anRead[c.nCounter], c.nAfter) << c.nCounter << " " << c.nStart << " + " << c.nAdd;
    }
}

// A full gauge shows the sweat mark anew every 60 ship frames.
TEST_F(PlayerShipTest, FullGaugeStartsTheSweatMarkEverySixtyFrames)
{
    Rig().Player()->nScorn = 1000;
    std::vector<DWORD> vecFrames;
    DWORD nFrame = 0;
    Rig().onCollide = [&](CGameWorld* pWorld) {
        // The mark's spawner is there in one collision pass per start, so every entry in the list
        // is a new start and not the same one seen again.
        if (CountSpawners(pWorld, IsScornFull) > 0) {
            vecFrames.push_back(nFrame);
        }
        ++nFrame;
    };
    Rig().StepUndrawn(150);
    EXPECT_EQ(vecFrames, std::vector<DWORD>({0, 60, 120}));

    // One below full must show nothing. Sixty frames are a whole period, so a start would fall
    // within them wherever the ship's frame count stands.
    Rig().Player()->nScorn = 999;
    vecFrames.clear();
    Rig().StepUndrawn(60);
    EXPECT_TRUE(vecFrames.empty());
}

} // namespace
