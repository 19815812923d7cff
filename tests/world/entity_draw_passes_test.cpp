#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "framework/command_list.h"
#include "framework/render_command.h"
#include "world_test.h"

namespace {

// One queued command in short: "S key" state block, "T key slot" texture list,
// "D key quads" indexed draw.
std::string Describe(const CRenderCommand* pCommand)
{
    // A quad has four vertices, so the vertex count over 4 is the batch size. A texture list that
    // does not hold exactly one entry shows slot -99, and an unknown command shows a question
    // mark, so either one breaks the comparison visibly.
    char sz[64];
    if (auto* pDraw = dynamic_cast<const CIndexedDrawCommand*>(pCommand)) {
        snprintf(sz, sizeof(sz), "D %x %zu", pCommand->nSortKey, pDraw->vecVertices.size() / 4);
    } else if (auto* pTextures = dynamic_cast<const CTextureListCommand*>(pCommand)) {
        snprintf(sz, sizeof(sz), "T %x %d", pCommand->nSortKey,
                 pTextures->vecTextures.size() == 1 ? pTextures->vecTextures[0].nSlot : -99);
    } else if (dynamic_cast<const CStateBlockCommand*>(pCommand) != nullptr) {
        snprintf(sz, sizeof(sz), "S %x", pCommand->nSortKey);
    } else {
        snprintf(sz, sizeof(sz), "? %x", pCommand->nSortKey);
    }
    return sz;
}

// Keeps the order of queueing, so comparing with a list of strings checks the sequence of the
// passes as well as their content.
std::vector<std::string> DescribeQueue(const CWorldRig& rig)
{
    std::vector<std::string> out;
    for (const CRenderCommand* pCommand : rig.QueuedPasses()) {
        out.push_back(Describe(pCommand));
    }
    return out;
}

template <class T>
std::vector<const T*> QueuedOf(const CWorldRig& rig, DWORD nKey)
{
    // The pointers belong to the rig's queue; collect them again after a step or a new rig.
    std::vector<const T*> out;
    for (const CRenderCommand* pCommand : rig.QueuedPasses()) {
        auto* p = dynamic_cast<const T*>(pCommand);
        if (p != nullptr && p->nSortKey == nKey) {
            out.push_back(p);
        }
    }
    return out;
}

DWORD RenderState(const CStateBlockCommand* pBlock, DWORD nState)
{
    for (const RenderStateValue& v : pBlock->vecRenderStates) {
        if (v.nState == nState) {
            return v.nValue;
        }
    }
    // Stands for a state the block does not set. Returning 0 would make a missing state look like
    // FALSE.
    return 0xDEADBEEF;
}

// The opening commands of an empty frame, in the stage's draw order.
const std::vector<std::string> EMPTY_FRAME = {
    "S 100000b",    "T 100000b 33", // shots
    "S 40000f2",                    // bomb and barrier
    "S 1000008",                    // enemies
    "S 40000f0",                    // shadows
    "S 1000005",    "T 1000005 48", // enemy bullets
    "T 1000009 33",                 // items: no block of their own
    "S 40000f9",                    // particles
};

// How to put a stand-in with a given look into one pass's list.
struct PassCase {
    const char* pszName;
    // Key of the pass's draws for opaque quads; 0: the enemy shadow pass (drawn from enemies).
    DWORD nDrawKey;
    // Whether the pass takes the texture from each quad. The passes with false use one fixed slot,
    // so the look's texture cannot split their batches.
    bool bReadsTexture;
    bool bReadsBlend;
    std::function<StandInLook*(CWorldRig&, float)> add;
};

// The shadow pass has no entry, as it has no list of its own and draws from the enemies.
const PassCase PASSES[] = {
    {"shots", 0x100000b, false, false,
     [](CWorldRig& rig, float x) { return &rig.AddPlayerBullet(new CStandInShot(D3DXVECTOR2(x, 200)))->look; }},
    {"bomb", 0x40000f2, true, false,
     [](CWorldRig& rig, float x) { return &rig.AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(x, 200)))->look; }},
    {"enemies", 0x1000008, true, true,
     [](CWorldRig& rig, float x) { return &rig.AddEnemy(new CStandInEnemy(D3DXVECTOR2(x, 200)))->look; }},
    {"enemy bullets", 0x1000005, false, false,
     [](CWorldRig& rig, float x) { return &rig.AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(x, 200)))->look; }},
    {"items", 0x1000009, false, false,
     [](CWorldRig& rig, float x) { return &rig.AddItem(new CStandInItem(D3DXVECTOR2(x, 200)))->look; }},
    {"particles", 0x40000f9, true, true,
     [](CWorldRig& rig, float x) { return &rig.AddParticle(new CStandInParticle(D3DXVECTOR2(x, 200)))->look; }},
};

// One entry per batch in queue order, so {2, 1, 1} means three draws, the first with two quads.
std::vector<size_t> DrawSizesWithKey(const CWorldRig& rig, DWORD nKey)
{
    std::vector<size_t> out;
    for (const CIndexedDrawCommand* p : QueuedOf<CIndexedDrawCommand>(rig, nKey)) {
        out.push_back(p->vecVertices.size() / 4);
    }
    return out;
}

} // namespace

TEST_F(WorldTest, EmptyListsQueueOnlyTheOpeningCommandsOnEveryDrawnFrame)
{
    // The second step shows that the opening commands are queued anew and that nothing of the
    // frame before is left over.
    Rig().Step();
    EXPECT_EQ(EMPTY_FRAME, DescribeQueue(Rig()));
    Rig().Step();
    EXPECT_EQ(EMPTY_FRAME, DescribeQueue(Rig()));
}

TEST_F(WorldTest, OpeningBlocksDifferOnlyWhereEachPassNeeds)
{
    Rig().Step();
    // The three passes that blend leave depth writing off, the other three write depth. Shots
    // alone cut at alpha 128, the rest at 8. The shadow pass selects the current colour instead of
    // multiplying it by the texture, so only the texture's alpha shapes the shadow.
    const struct {
        DWORD nKey;
        DWORD bAlphaBlend, nAlphaRef, bZWrite, nColorOp;
    } aCases[] = {
        {0x100000b, FALSE, 128, TRUE, D3DTOP_MODULATE}, {0x40000f2, TRUE, 8, FALSE, D3DTOP_MODULATE},
        {0x1000008, FALSE, 8, TRUE, D3DTOP_MODULATE},   {0x40000f0, TRUE, 8, FALSE, D3DTOP_SELECTARG1},
        {0x1000005, FALSE, 8, TRUE, D3DTOP_MODULATE},   {0x40000f9, TRUE, 8, FALSE, D3DTOP_MODULATE},
    };
    for (const auto& c : aCases) {
        auto blocks = QueuedOf<CStateBlockCommand>(Rig(), c.nKey);
        // With empty lists the opening block is the only one under its key; a batch would add
        // another.
        ASSERT_EQ(1u, blocks.size()) << std::hex << c.nKey;
        const CStateBlockCommand* p = blocks[0];
        const std::vector<std::pair<DWORD, DWORD>> expectedRender = {{D3DRS_ALPHABLENDENABLE, c.bAlphaBlend},
                                                                     {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                                                     {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                                                                     {D3DRS_ALPHATESTENABLE, TRUE},
                                                                     {D3DRS_ALPHAREF, c.nAlphaRef},
                                                                     {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                                                                     {D3DRS_ZENABLE, TRUE},
                                                                     {D3DRS_ZWRITEENABLE, c.bZWrite},
                                                                     {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}};
        // Copied into plain pairs so that the whole list is compared at once. Order and number of
        // the states count too: an extra state fails like a wrong one.
        std::vector<std::pair<DWORD, DWORD>> render;
        for (const RenderStateValue& v : p->vecRenderStates) {
            render.push_back({v.nState, v.nValue});
        }
        EXPECT_EQ(expectedRender, render) << std::hex << c.nKey;
        // Stage 0 combines diffuse and texture, stage 1 adds the specular colour and passes alpha
        // through, stage 2 ends the chain. Only the first colour operation differs between passes.
        const std::vector<std::vector<DWORD>> expectedStages = {
            {0, D3DTSS_COLOROP, c.nColorOp},       {0, D3DTSS_COLORARG1, D3DTA_CURRENT},
            {0, D3DTSS_COLORARG2, D3DTA_TEXTURE},  {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
            {0, D3DTSS_ALPHAARG1, D3DTA_CURRENT},  {0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
            {1, D3DTSS_COLOROP, D3DTOP_ADD},       {1, D3DTSS_COLORARG1, D3DTA_CURRENT},
            {1, D3DTSS_COLORARG2, D3DTA_SPECULAR}, {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
            {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT},  {1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
            {2, D3DTSS_COLOROP, D3DTOP_DISABLE},   {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE}};
        std::vector<std::vector<DWORD>> stages;
        for (const StageStateValue& v : p->vecStageStates) {
            stages.push_back({v.nStage, v.nType, v.nValue});
        }
        EXPECT_EQ(expectedStages, stages) << std::hex << c.nKey;
        // Sampler settings are the same in all six blocks, so the expected list holds no value of
        // the case.
        std::vector<std::vector<DWORD>> samplers;
        for (const SamplerStateValue& v : p->vecSamplerStates) {
            samplers.push_back({v.nSampler, v.nType, v.nValue});
        }
        const std::vector<std::vector<DWORD>> expectedSamplers = {
            {0, D3DSAMP_MINFILTER, 0}, {0, D3DSAMP_MAGFILTER, D3DTEXF_POINT},
            {1, D3DSAMP_MINFILTER, 0}, {1, D3DSAMP_MAGFILTER, D3DTEXF_POINT},
            {2, D3DSAMP_MINFILTER, 0}, {2, D3DSAMP_MAGFILTER, D3DTEXF_POINT}};
        EXPECT_EQ(expectedSamplers, samplers) << std::hex << c.nKey;
    }
}

// Quads are never sorted: a texture change in list order costs a batch where the pass
// reads textures; the fixed-texture passes draw all four at once.
TEST_F(WorldTest, TexturesAABAGiveThreeBatchesWhereThePassReadsTextures)
{
    for (const PassCase& pass : PASSES) {
        StandInDestructionLog().clear();
        // A fresh rig for each pass, so that the key under test holds only these four quads.
        pRig = std::make_unique<CWorldRig>(Options());
        // The third quad breaks the run: 37, 37 | 38 | 37 gives batches of 2, 1 and 1. Sorting by
        // texture would have given 3 and 1, and with it a different drawing order.
        const LONG anTexture[] = {37, 37, 38, 37};
        for (int i = 0; i < 4; ++i) {
            pass.add(Rig(), 100.0f + 40 * i)->nTexture = anTexture[i];
        }
        Rig().Step();
        std::vector<size_t> expected = pass.bReadsTexture ? std::vector<size_t>{2, 1, 1} : std::vector<size_t>{4};
        EXPECT_EQ(expected, DrawSizesWithKey(Rig(), pass.nDrawKey)) << pass.pszName;
        if (pass.bReadsTexture) {
            // The texture lists must follow the same split, with slot 37 set again for the last
            // batch.
            std::vector<LONG> slots;
            for (auto* p : QueuedOf<CTextureListCommand>(Rig(), pass.nDrawKey)) {
                slots.push_back(p->vecTextures[0].nSlot);
            }
            EXPECT_EQ((std::vector<LONG>{37, 38, 37}), slots) << pass.pszName;
        }
    }
}

TEST_F(WorldTest, OpaqueAndAdditiveEnemiesLandOnTheirOwnKeys)
{
    CStandInEnemy* pOpaque = Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(100, 100)));
    CStandInEnemy* pAdd = Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(200, 100)));
    CStandInEnemy* pAlpha = Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(300, 100)));
    pOpaque->look.nTexture = pAdd->look.nTexture = pAlpha->look.nTexture = 37;
    pAdd->look.nBlend = BLEND_ADD;
    pAlpha->look.nBlend = BLEND_ALPHA;
    Rig().Step();
    std::vector<std::string> queue = DescribeQueue(Rig());
    // Guards the iterator arithmetic below, which would run past the end of a shorter queue.
    ASSERT_GE(queue.size(), 13u);
    // Skips the two opening commands of the shots and the opening blocks of the bomb and enemy
    // passes. The nine after them are three batches of block, texture and draw.
    std::vector<std::string> enemyPart(queue.begin() + 4, queue.begin() + 13);
    EXPECT_EQ((std::vector<std::string>{"S 1000008", "T 1000008 37", "D 1000008 1", "S 40000f7", "T 40000f7 37",
                                        "D 40000f7 1", "S 40000f7", "T 40000f7 37", "D 40000f7 1"}),
              enemyPart);
    auto opaque = QueuedOf<CStateBlockCommand>(Rig(), 0x1000008);
    auto blended = QueuedOf<CStateBlockCommand>(Rig(), 0x40000f7);
    ASSERT_EQ(2u, opaque.size());
    ASSERT_EQ(2u, blended.size());
    // A batch's block sets just three render states, those of the blend; the rest comes from the
    // pass's opening block, which is opaque[0].
    EXPECT_EQ(3u, opaque[1]->vecRenderStates.size());
    EXPECT_EQ((DWORD)FALSE, RenderState(opaque[1], D3DRS_ALPHABLENDENABLE));
    EXPECT_EQ((DWORD)D3DBLEND_INVSRCALPHA, RenderState(opaque[1], D3DRS_DESTBLEND));
    EXPECT_EQ((DWORD)TRUE, RenderState(blended[0], D3DRS_ALPHABLENDENABLE));
    EXPECT_EQ((DWORD)D3DBLEND_SRCALPHA, RenderState(blended[0], D3DRS_SRCBLEND));
    // Additive and alpha blending share the key and differ in the destination factor: ONE adds to
    // the picture, INVSRCALPHA covers it.
    EXPECT_EQ((DWORD)D3DBLEND_ONE, RenderState(blended[0], D3DRS_DESTBLEND));
    EXPECT_EQ((DWORD)D3DBLEND_INVSRCALPHA, RenderState(blended[1], D3DRS_DESTBLEND));
    // Shadows ignore the blend for their key but still split on it.
    EXPECT_EQ((std::vector<size_t>{1, 1, 1}), DrawSizesWithKey(Rig(), 0x40000f0));
}

TEST_F(WorldTest, ParticlesKeepOneKeyWhateverTheirBlend)
{
    CStandInParticle* pA = Rig().AddParticle(new CStandInParticle(D3DXVECTOR2(100, 100)));
    CStandInParticle* pB = Rig().AddParticle(new CStandInParticle(D3DXVECTOR2(120, 100)));
    pA->look.nBlend = BLEND_ADD;
    pB->look.nBlend = BLEND_ALPHA;
    Rig().Step();
    // Block 0 is the opening one; 1 and 2 belong to the two batches. Unlike enemies, particles
    // change only the states with their blend and stay on one key, so they keep their list order
    // after sorting by key.
    auto blocks = QueuedOf<CStateBlockCommand>(Rig(), 0x40000f9);
    ASSERT_EQ(3u, blocks.size());
    EXPECT_EQ((DWORD)D3DBLEND_ONE, RenderState(blocks[1], D3DRS_DESTBLEND));
    EXPECT_EQ((DWORD)D3DBLEND_INVSRCALPHA, RenderState(blocks[2], D3DRS_DESTBLEND));
    EXPECT_EQ((std::vector<size_t>{1, 1}), DrawSizesWithKey(Rig(), 0x40000f9));
}

// Unset quads: a -1 texture (or blend, where read) starts a batch that is dropped.
TEST_F(WorldTest, QuadsLeftUnsetFormBatchesThatAreNeverDrawn)
{
    // Traced in order: the first quad is one batch, the two with texture -1 form a dropped one,
    // the fourth is a batch again and cannot join the first across the gap. The fifth is dropped
    // for its blend of -1, and the sixth, with blend 1, goes to the blended key.
    const struct {
        LONG nTexture, nBlend;
    } aEnemies[] = {{37, 0}, {-1, 0}, {-1, 0}, {37, 0}, {37, -1}, {38, 1}};
    for (int i = 0; i < 6; ++i) {
        CStandInEnemy* p = Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(50.0f + 40 * i, 100)));
        p->look.nTexture = aEnemies[i].nTexture;
        p->look.nBlend = aEnemies[i].nBlend;
    }
    // The bomb pass reads no blend: a blend of -1 is drawn.
    CStandInWeapon* pBomb = Rig().AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(240, 240)));
    pBomb->look.nBlend = -1;
    CStandInWeapon* pUnset = Rig().AddPlayerWeapon(new CStandInWeapon(D3DXVECTOR2(240, 240)));
    pUnset->look.nTexture = -1;
    Rig().Step();
    // Two single quads and not one batch of two: the dropped batch still separates its neighbours.
    EXPECT_EQ((std::vector<size_t>{1, 1}), DrawSizesWithKey(Rig(), 0x1000008));
    EXPECT_EQ((std::vector<size_t>{1}), DrawSizesWithKey(Rig(), 0x40000f7));
    // Of the two bombs only the one without a texture is dropped.
    EXPECT_EQ((std::vector<size_t>{1}), DrawSizesWithKey(Rig(), 0x40000f2));
}

TEST_F(WorldTest, BatchesAppendQuadsWithTheTwoTrianglePattern)
{
    for (int i = 0; i < 3; ++i) {
        Rig().AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(100.0f + 10 * i, 100)));
    }
    Rig().Step();
    auto draws = QueuedOf<CIndexedDrawCommand>(Rig(), 0x1000005);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(D3DPT_TRIANGLELIST, draws[0]->nPrimType);
    // Each quad adds 0, 1, 2, 2, 1, 3 raised by 4 for every quad before it. The second starts at
    // vertex 4, the third at 8, and both triangles share the edge between corners 1 and 2.
    EXPECT_EQ((std::vector<WORD>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}), draws[0]->vecIndices);
    // Field x 100 in a view scrolled to 60 sits at screen x 180.
    EXPECT_FLOAT_EQ(180.0f - 8.0f - 0.5f, draws[0]->vecVertices[0].fX);
}

class WorldLimitTest : public WorldTest, public testing::WithParamInterface<std::pair<DWORD, DWORD>> {
protected:
    WorldRigOptions Options() const override
    {
        // Static because the options carry only a pointer to it, which has to stay valid after
        // this function returns. It is filled anew on every call, as the limits change with the
        // parameter.
        static D3DCAPS9 caps;
        caps = D3D9_GetDefaultCaps();
        caps.MaxVertexIndex = GetParam().first;
        caps.MaxPrimitiveCount = GetParam().second;
        WorldRigOptions options;
        options.pCaps = &caps;
        return options;
    }
};

// Fixed passes split after appending, variable passes before: both give 3, 3, 3, 1.
TEST_P(WorldLimitTest, DeviceLimitsSplitBatchesOfTenIntoThreeThreeThreeOne)
{
    // Ten quads in each of two lists: the bullets go through a pass with a fixed texture, the
    // enemies through one that reads textures, and the enemies' shadows are checked as a third.
    for (int i = 0; i < 10; ++i) {
        Rig().AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(100.0f + 10 * i, 100)));
        Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(100.0f + 10 * i, 200)))->look.nTexture = 37;
    }
    Rig().Step();
    EXPECT_EQ((std::vector<size_t>{3, 3, 3, 1}), DrawSizesWithKey(Rig(), 0x1000005));
    EXPECT_EQ((std::vector<size_t>{3, 3, 3, 1}), DrawSizesWithKey(Rig(), 0x1000008));
    EXPECT_EQ((std::vector<size_t>{3, 3, 3, 1}), DrawSizesWithKey(Rig(), 0x40000f0));
}

// Each pair tightens one limit and leaves the other too high to matter. A quad needs 6 indices and
// 2 triangles, so three quads make 18 indices and 6 triangles. 23 is the last value before the 24
// indices of a fourth quad. The lower triangle limit of 5 is expected to give the same split as 6.
INSTANTIATE_TEST_SUITE_P(IndexAndPrimitiveLimits, WorldLimitTest,
                         testing::Values(std::make_pair(18u, 0xFFFFFu), std::make_pair(23u, 0xFFFFFu),
                                         std::make_pair(0xFFFFu, 6u), std::make_pair(0xFFFFu, 5u)));

// A type of its own, so that the zero-like limits run only the test below and not the one
// expecting batches of three.
class WorldTinyLimitTest : public WorldLimitTest {};

TEST_P(WorldTinyLimitTest, LimitsBelowOneQuadGiveOneQuadPerBatch)
{
    for (int i = 0; i < 3; ++i) {
        Rig().AddEnemyBullet(new CStandInEnemyBullet(D3DXVECTOR2(100.0f + 10 * i, 100)));
        Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(100.0f + 10 * i, 200)))->look.nTexture = 37;
    }
    Rig().Step();
    // Every quad is still drawn, and no empty batch appears before, between or after them.
    EXPECT_EQ((std::vector<size_t>{1, 1, 1}), DrawSizesWithKey(Rig(), 0x1000005));
    EXPECT_EQ((std::vector<size_t>{1, 1, 1}), DrawSizesWithKey(Rig(), 0x1000008));
}

// 5 indices are one short of a quad, and 0 triangles allow none at all.
INSTANTIATE_TEST_SUITE_P(ZeroLimits, WorldTinyLimitTest,
                         testing::Values(std::make_pair(5u, 0xFFFFFu), std::make_pair(0xFFFFu, 0u)));

TEST_F(WorldTest, ShadowsTakeTheTintOffsetAndDepthOfTheirCaster)
{
    // Alpha is scaled by 96 / 255 and cut to a whole number: 0x80 is 128 and gives 48 (0x30), 0xFE
    // is 254 and gives 95 (0x5F). Plain white turns into black, while the other tints here keep
    // their colour. The offset is 32 for an enemy in the air and 8 for one on the ground.
    const struct {
        BYTE bGround;
        DWORD nDiffuse;
        float fOffset;
        DWORD nShadow;
    } aCases[] = {
        {0, 0xFFFFFFFF, 32.0f, 0x60000000}, {1, 0xFFFFFFFF, 8.0f, 0x60000000},  {0, 0x80FF8040, 32.0f, 0x30FF8040},
        {1, 0x00123456, 8.0f, 0x00123456},  {0, 0xFE000000, 32.0f, 0x5F000000},
    };
    for (const auto& c : aCases) {
        // A new rig for each case, so that one enemy and one shadow are all that lies under the
        // two keys.
        pRig = std::make_unique<CWorldRig>(Options());
        CStandInEnemy* p = Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(200, 200), "", 32, c.bGround));
        p->look.nTexture = 37;
        p->look.nDiffuse = c.nDiffuse;
        Rig().Step();
        auto own = QueuedOf<CIndexedDrawCommand>(Rig(), 0x1000008);
        auto shadow = QueuedOf<CIndexedDrawCommand>(Rig(), 0x40000f0);
        ASSERT_EQ(1u, own.size());
        ASSERT_EQ(1u, shadow.size());
        for (int v = 0; v < 4; ++v) {
            const ScreenVertex& a = own[0]->vecVertices[v];
            const ScreenVertex& s = shadow[0]->vecVertices[v];
            EXPECT_EQ(c.nShadow, s.nDiffuse) << std::hex << c.nDiffuse;
            EXPECT_EQ(0xFF000000u, s.nSpecular);
            // The shadow falls to the right and upward, by the same amount on both axes.
            EXPECT_EQ(a.fX + c.fOffset, s.fX);
            EXPECT_EQ(a.fY - c.fOffset, s.fY);
            // The depth is the same for every shadow and does not depend on the caster's own.
            EXPECT_EQ(15.0f / 1024.0f, s.fZ);
            EXPECT_EQ(a.fU, s.fU);
        }
        auto textures = QueuedOf<CTextureListCommand>(Rig(), 0x40000f0);
        ASSERT_EQ(1u, textures.size());
        EXPECT_EQ(37, textures[0]->vecTextures[0].nSlot);
    }
}

// The draw that reached the device whose first corner lies at screen x.
const D3D9Draw* FindDraw(const CWorldRig& rig, float fX)
{
    for (const D3D9Draw& draw : rig.Draws()) {
        // An exact float comparison: it finds a draw only if the caller computes the corner as the
        // drawing code does, and objects sharing an x cannot be told apart. A miss gives null,
        // which callers have to check.
        if (draw.GetVertexCount() > 0 && draw.GetVertex<ScreenVertex>(0).fX == fX) {
            return &draw;
        }
    }
    return nullptr;
}

// The items pass has no state block: after sorting it runs with the enemy pass's
// opaque states, not the shots' (alpha reference 128) that follow it.
TEST_F(WorldTest, ItemsDrawWithTheEnemyPassOpaqueStates)
{
    // The item's key ends in 9, between the enemies' 8 and the shots' b, so the states in force
    // are those of the enemy pass. All four objects stand at different x, and three of them are
    // looked up by it.
    Rig().AddEnemy(new CStandInEnemy(D3DXVECTOR2(100, 100)))->look.nTexture = 37;
    Rig().AddItem(new CStandInItem(D3DXVECTOR2(300, 300)));
    Rig().AddPlayerBullet(new CStandInShot(D3DXVECTOR2(200, 300)));
    Rig().AddParticle(new CStandInParticle(D3DXVECTOR2(250, 300)))->look.nBlend = BLEND_ADD;
    Rig().Step();
    // Screen x = 140 - scroll 60 + field x, less half the drawn size and the half pixel.
    const D3D9Draw* pItem = FindDraw(Rig(), 300.0f + 80 - 8.5f);
    const D3D9Draw* pShot = FindDraw(Rig(), 200.0f + 80 - 8.5f);
    const D3D9Draw* pParticle = FindDraw(Rig(), 250.0f + 80 - 8.5f);
    ASSERT_NE(nullptr, pItem);
    ASSERT_NE(nullptr, pShot);
    ASSERT_NE(nullptr, pParticle);
    EXPECT_EQ((DWORD)FALSE, pItem->state.anRender[D3DRS_ALPHABLENDENABLE]);
    // The alpha reference tells the two passes apart: 8 comes from the enemies, 128 would come
    // from the shots.
    EXPECT_EQ(8u, pItem->state.anRender[D3DRS_ALPHAREF]);
    EXPECT_EQ((DWORD)TRUE, pItem->state.anRender[D3DRS_ZWRITEENABLE]);
    EXPECT_EQ((DWORD)D3DTOP_ADD, pItem->state.anTextureStage[1][D3DTSS_COLOROP]);
    EXPECT_EQ(128u, pShot->state.anRender[D3DRS_ALPHAREF]);
    // The additive particle runs later under its own block, and its blending must not show up in
    // the item's draw above.
    EXPECT_EQ((DWORD)D3DBLEND_ONE, pParticle->state.anRender[D3DRS_DESTBLEND]);
}
