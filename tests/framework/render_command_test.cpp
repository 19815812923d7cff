/*
 * Tests the queued render commands by running them on the recording device and reading its call
 * and draw logs. Commands are added to the device's CCommandList with a sort key, and Execute runs
 * them in key order and empties the list; some tests call a command's own Execute to see its
 * result directly. The log shows order and arguments, and each recorded draw also carries the
 * states in force when it was made. Create must come first, since it supplies pRec and clears the
 * log.
 */
#include "framework/render_command.h"

#include <utility>
#include <vector>

#include "framework/command_list.h"
#include "framework/recording_device_fixture.h"
#include "framework/sprite.h"

namespace {

class RenderCommandTest : public RecordingDeviceTest {
protected:
    // The FVF number serves as a tag that FvfOrder can find again in the log, so it need not
    // describe a real vertex format. The command is a local that dies on return, which works
    // because Add queues a copy.
    void QueueFvf(DWORD nKey, DWORD nFVF)
    {
        CSetFvfCommand command;
        command.nSortKey = nKey;
        command.nFVF = nFVF;
        device.GetCommandList()->Add(command);
    }

    // Returns the tags in the order the device received them, ignoring other calls. It reads the
    // log from its start, so ClearLog is needed between two runs in one test.
    std::vector<DWORD> FvfOrder() const
    {
        std::vector<DWORD> order;
        for (const D3D9Call& call : pRec->GetCalls()) {
            if (call.eCall == D3D9_CALL_SETFVF) {
                order.push_back(call.anArg[0]);
            }
        }
        return order;
    }
};

TEST_F(RenderCommandTest, RunsInAscendingKeyAndEqualKeysInQueueOrder)
{
    Create();
    QueueFvf(5, 1);
    QueueFvf(3, 2);
    QueueFvf(4, 3);
    QueueFvf(3, 4);
    QueueFvf(0x80000000u, 5);
    QueueFvf(0x7FFFFFFFu, 6);
    device.GetCommandList()->Execute(&device);
    // Key 3 holds tags 2 and 4 in queue order, then come key 4 with tag 3 and key 5 with tag 1.
    // Keys compare as unsigned: 0x7FFFFFFF (tag 6) precedes 0x80000000 (tag 5), which a signed
    // comparison would put first.
    EXPECT_EQ(FvfOrder(), (std::vector<DWORD>{2, 4, 3, 1, 6, 5}));
    EXPECT_TRUE(device.GetCommandList()->vecCommands.empty());

    // Enough commands of one key that an unstable sort would reorder them.
    pRec->ClearLog();
    std::vector<DWORD> vecQueued;
    for (DWORD i = 0; i < 40; ++i) {
        QueueFvf(7, 100 + i);
        vecQueued.push_back(100 + i);
    }
    device.GetCommandList()->Execute(&device);
    EXPECT_EQ(FvfOrder(), vecQueued);
}

TEST_F(RenderCommandTest, AddQueuesACopySoTheCallerCanReuseItsCommand)
{
    Create();
    CDrawCommand draw;
    draw.nPrimType = D3DPT_TRIANGLESTRIP;
    draw.vecVertices.resize(4);
    draw.vecVertices[0].fX = 1.0f;
    device.GetCommandList()->Add(draw);
    draw.vecVertices[0].fX = 2.0f;
    draw.vecVertices.resize(6);
    device.GetCommandList()->Add(draw);
    // Changing, resizing and clearing the caller's vertices must not touch the two queued draws,
    // which own their buffers.
    draw.vecVertices.clear();
    device.GetCommandList()->Execute(&device);

    const auto& draws = pRec->GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    // A strip of n vertices makes n - 2 triangles, so 4 give 2 here and 6 give 4 below.
    EXPECT_EQ(draws[0].nPrimitiveCount, 2u);
    EXPECT_EQ(draws[0].GetVertex<ScreenVertex>(0).fX, 1.0f);
    EXPECT_EQ(draws[1].nPrimitiveCount, 4u);
    EXPECT_EQ(draws[1].GetVertex<ScreenVertex>(0).fX, 2.0f);
    EXPECT_EQ(draws[1].nStride, 32u);
}

// The draw handed over is left empty to be filled again; the queued one keeps its key,
// type and buffers.
TEST_F(RenderCommandTest, AddTakingAnIndexedDrawLeavesItEmptyForTheNextBatch)
{
    Create();
    CIndexedDrawCommand indexed;
    indexed.nSortKey = 9;
    indexed.nPrimType = D3DPT_TRIANGLESTRIP;
    indexed.vecVertices.resize(4);
    indexed.vecVertices[0].fX = 1.0f;
    indexed.vecIndices = {0, 1, 2, 3};
    device.GetCommandList()->Add(std::move(indexed));
    // Reading the moved-from command is deliberate: Add promises empty buffers, not merely some
    // valid state, so that a batch can be refilled in place.
    EXPECT_TRUE(indexed.vecVertices.empty());
    EXPECT_TRUE(indexed.vecIndices.empty());

    indexed.nSortKey = 2;
    indexed.nPrimType = D3DPT_TRIANGLELIST;
    indexed.vecVertices.resize(3);
    indexed.vecVertices[0].fX = 2.0f;
    indexed.vecIndices = {0, 1, 2};
    device.GetCommandList()->Add(std::move(indexed));
    device.GetCommandList()->Execute(&device);

    const auto& draws = pRec->GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    // Key 2 runs before key 9, so the batch queued second is drawn first: three list indices make
    // one triangle. The earlier strip follows with its four indices and two triangles, untouched
    // by the refill.
    EXPECT_EQ(draws[0].nPrimitiveCount, 1u);
    EXPECT_EQ(draws[0].GetVertex<ScreenVertex>(0).fX, 2.0f);
    EXPECT_EQ(draws[1].nPrimitiveCount, 2u);
    EXPECT_EQ(draws[1].nNumVertices, 4u);
    EXPECT_EQ(draws[1].GetVertex<ScreenVertex>(0).fX, 1.0f);
}

TEST_F(RenderCommandTest, ClearDropsQueuedCommandsUnrun)
{
    Create();
    QueueFvf(0, 1);
    device.GetCommandList()->Clear();
    device.GetCommandList()->Execute(&device);
    EXPECT_TRUE(pRec->GetCalls().empty());
}

TEST_F(RenderCommandTest, PrimitiveCounts)
{
    struct Case {
        D3DPRIMITIVETYPE nType;
        DWORD nCount;
        LONG nExpected;
    };
    // Lists divide and drop the remainder, so 5 line vertices give 2 lines and 7 triangle vertices
    // give 2 triangles. Strips and fans subtract, so one strip vertex gives 1 - 2 = -1; the result
    // is signed, and callers must treat zero and below as nothing to draw. An unknown type gives
    // 0.
    const Case aCases[] = {
        {D3DPT_POINTLIST, 5, 5},      {D3DPT_LINELIST, 5, 2},      {D3DPT_LINESTRIP, 5, 4},
        {D3DPT_TRIANGLELIST, 7, 2},   {D3DPT_TRIANGLESTRIP, 6, 4}, {D3DPT_TRIANGLEFAN, 6, 4},
        {D3DPT_TRIANGLESTRIP, 1, -1}, {D3DPT_TRIANGLELIST, 2, 0},  {(D3DPRIMITIVETYPE)0, 9, 0},
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(GetPrimitiveCount(c.nType, c.nCount), c.nExpected) << c.nType << " " << c.nCount;
        EXPECT_EQ(CDrawCommand::GetPrimitiveCount(c.nType, c.nCount), c.nExpected);
    }
}

TEST_F(RenderCommandTest, DrawsTooShortForOnePrimitiveAreSkipped)
{
    Create();
    CDrawCommand strip;
    strip.nPrimType = D3DPT_TRIANGLESTRIP;
    strip.vecVertices.resize(1);
    // The count is -1 here and 0 for the next two commands. All three return D3D_OK, because
    // having nothing to draw is not a failure.
    EXPECT_EQ(strip.Execute(&device), D3D_OK);
    CDrawCommand empty;
    EXPECT_EQ(empty.Execute(&device), D3D_OK);
    CIndexedDrawCommand indexed;
    indexed.vecVertices.resize(3);
    indexed.vecIndices = {0, 1};
    EXPECT_EQ(indexed.Execute(&device), D3D_OK);
    EXPECT_TRUE(pRec->GetDraws().empty());

    // A list of 7 vertices draws two triangles; the seventh is ignored.
    CDrawCommand list;
    // The primitive type is left at its default, a triangle list.
    list.vecVertices.resize(7);
    EXPECT_EQ(list.Execute(&device), D3D_OK);
    ASSERT_EQ(pRec->GetDraws().size(), 1u);
    EXPECT_EQ(pRec->GetDraws()[0].nPrimitiveCount, 2u);
}

TEST_F(RenderCommandTest, IndexedDrawPassesVerticesAndIndices)
{
    Create();
    CIndexedDrawCommand indexed;
    indexed.vecVertices.resize(4);
    indexed.vecIndices = {0, 1, 2, 2, 1, 3, 3};
    EXPECT_EQ(indexed.Execute(&device), D3D_OK);
    ASSERT_EQ(pRec->GetDraws().size(), 1u);
    const D3D9Draw& draw = pRec->GetDraws()[0];
    EXPECT_TRUE(draw.bIndexed);
    // Seven indices make two triangles, and the seventh is never read.
    EXPECT_EQ(draw.nPrimitiveCount, 2u);
    EXPECT_EQ(draw.nMinVertexIndex, 0u);
    // The vertex range covers the whole buffer of 4, starting at 0.
    EXPECT_EQ(draw.nNumVertices, 4u);
    EXPECT_EQ(draw.nStride, 32u);

    // An index past the vertices would read outside them; one the draw never reads may.
    struct Case {
        D3DPRIMITIVETYPE nType;
        std::vector<WORD> vecIndices;
        HRESULT hr;
        size_t nDraws;
    };
    // With 4 vertices the highest usable index is 3. Row one reads index 4 and is refused. Row two
    // draws from its first six indices and never reaches the 9. The strip reads all four of its
    // indices, so its 9 is refused, while three line indices make one line and leave the 9 unread.
    const Case cases[] = {
        {D3DPT_TRIANGLELIST, {0, 1, 4}, D3DERR_INVALIDCALL, 1},
        {D3DPT_TRIANGLELIST, {0, 1, 2, 2, 1, 3, 9}, D3D_OK, 2},
        {D3DPT_TRIANGLESTRIP, {0, 1, 2, 9}, D3DERR_INVALIDCALL, 2},
        {D3DPT_LINELIST, {0, 1, 9}, D3D_OK, 3},
    };
    for (const Case& c : cases) {
        indexed.nPrimType = c.nType;
        indexed.vecIndices = c.vecIndices;
        EXPECT_EQ(indexed.Execute(&device), c.hr) << c.nType << " " << c.vecIndices.size();
        EXPECT_EQ(pRec->GetDraws().size(), c.nDraws) << c.nType << " " << c.vecIndices.size();
    }
}

TEST(RenderCommandNoDeviceTest, IndexedDrawOnADeviceNeverCreatedIsRefused)
{
    CGraphicsDevice never;
    CIndexedDrawCommand indexed;
    // Vertices and indices form a valid triangle, so the refusal comes from the missing device.
    indexed.vecVertices.resize(3);
    indexed.vecIndices = {0, 1, 2};
    EXPECT_EQ(indexed.Execute(&never), D3DERR_INVALIDCALL);
}

TEST_F(RenderCommandTest, TextureListStopsAtTheFirstFailure)
{
    Create();
    CTextureListCommand textures;
    // Each entry is a stage and a texture slot. Stage 0 is unbound with one device call, slot 999
    // fails before reaching the device, and stage 2 is not tried.
    textures.vecTextures = {{0, -1}, {1, 999}, {2, -1}};
    EXPECT_EQ(textures.Execute(&device), E_FAIL);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETTEXTURE), 1u);

    CTextureListCommand none;
    EXPECT_EQ(none.Execute(&device), D3D_OK);
}

TEST_F(RenderCommandTest, StateBlockSetsRenderThenStageThenSamplerStates)
{
    Create();
    CStateBlockCommand block;
    // The lists are filled in reverse, so the order seen below comes from Execute and not from the
    // assignments.
    block.vecSamplerStates = {{0, D3DSAMP_MINFILTER, D3DTEXF_NONE}};
    block.vecStageStates = {{1, D3DTSS_COLOROP, D3DTOP_ADD}};
    block.vecRenderStates = {{D3DRS_ALPHAREF, 8}, {D3DRS_ZWRITEENABLE, TRUE}};
    EXPECT_EQ(block.Execute(&device), D3D_OK);
    std::vector<D3D9_CALL> order;
    for (const D3D9Call& call : pRec->GetCalls()) {
        order.push_back(call.eCall);
    }
    // ZWRITEENABLE is already TRUE, so the cache skips it.
    EXPECT_EQ(order, (std::vector<D3D9_CALL>{D3D9_CALL_SETRENDERSTATE, D3D9_CALL_SETTEXTURESTAGESTATE,
                                             D3D9_CALL_SETSAMPLERSTATE}));
    EXPECT_EQ(pRec->GetState().anSampler[0][D3DSAMP_MINFILTER], (DWORD)D3DTEXF_NONE);

    CStateBlockCommand empty;
    pRec->ClearLog();
    EXPECT_EQ(empty.Execute(&device), D3D_OK);
    EXPECT_TRUE(pRec->GetCalls().empty());
}

TEST_F(RenderCommandTest, StateBlockStopsAtTheFirstFailure)
{
    Create();
    // The forced result makes the device refuse the call but still log it, so the count of 1 below
    // is the refused ALPHAREF.
    pRec->SetCallResult(D3D9_CALL_SETRENDERSTATE, D3DERR_INVALIDCALL);
    CStateBlockCommand block;
    block.vecRenderStates = {{D3DRS_ALPHAREF, 8}, {D3DRS_ALPHAREF + 1, 5}};
    block.vecStageStates = {{1, D3DTSS_COLOROP, D3DTOP_ADD}};
    EXPECT_EQ(block.Execute(&device), D3DERR_INVALIDCALL);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETRENDERSTATE), 1u);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETTEXTURESTAGESTATE), 0u);

    // The stage states stop at theirs as well, before any sampler state.
    pRec->SetCallResult(D3D9_CALL_SETRENDERSTATE, 0);
    pRec->SetCallResult(D3D9_CALL_SETTEXTURESTAGESTATE, D3DERR_INVALIDCALL);
    CStateBlockCommand stages;
    // Stages 2 and 3 start disabled, so ADD would reach the device for both; the refusal at stage
    // 2 leaves one logged call.
    stages.vecStageStates = {{2, D3DTSS_COLOROP, D3DTOP_ADD}, {3, D3DTSS_COLOROP, D3DTOP_ADD}};
    stages.vecSamplerStates = {{0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR}};
    EXPECT_EQ(stages.Execute(&device), D3DERR_INVALIDCALL);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETTEXTURESTAGESTATE), 1u);
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETSAMPLERSTATE), 0u);
}

TEST_F(RenderCommandTest, AFailingCommandDoesNotStopTheList)
{
    Create();
    CTextureListCommand bad;
    // Slot 999 makes this command return E_FAIL. A failure ends the work inside its own command,
    // but the list carries on, so the FVF and the shader are both set.
    bad.vecTextures = {{0, 999}};
    device.GetCommandList()->Add(bad);
    QueueFvf(1, FVF_SCREENVERTEX);
    CSetVertexShaderCommand shader;
    device.GetCommandList()->Add(shader);
    device.GetCommandList()->Execute(&device);
    EXPECT_EQ(FvfOrder(), (std::vector<DWORD>{FVF_SCREENVERTEX}));
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_SETVERTEXSHADER), 1u);
}

TEST_F(RenderCommandTest, QuadsDrawWithTheStatesQueuedBeforeThemUnderTheirKey)
{
    Create();
    const SpriteRecord sprite = {"quad", 0.0f, 0.0f, 0.5f, 0.25f};
    CCommandList* pList = device.GetCommandList();

    CStateBlockCommand block;
    // The states, the FVF and the draw share one key, so the stable order keeps them in the
    // sequence they were queued.
    block.nSortKey = 0x1000008;
    block.vecRenderStates = {{D3DRS_ALPHAREF, 16}};
    pList->Add(block);
    CSetFvfCommand fvf;
    fvf.nSortKey = 0x1000008;
    fvf.nFVF = FVF_SCREENVERTEX;
    pList->Add(fvf);
    CDrawCommand draw;
    draw.nSortKey = 0x1000008;
    draw.nPrimType = D3DPT_TRIANGLESTRIP;
    // MakeQuad writes four vertices through the pointer, so the vector needs that size beforehand.
    draw.vecVertices.resize(4);
    MakeQuad({100.0f, 50.0f}, {32.0f, 16.0f}, 0.25f, 1.0f, 0xFFFFFFFF, 0xFF000000, &sprite, draw.vecVertices.data());
    pList->Add(draw);
    // Queued later with a lower key: runs first, before the block's states.
    draw.nSortKey = 0;
    MakeQuad({10.0f, 10.0f}, {8.0f, 8.0f}, 0.5f, 1.0f, 0xFF00FF00, 0xFF000000, &sprite, draw.vecVertices.data());
    pList->Add(draw);
    pList->Execute(&device);

    const auto& draws = pRec->GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].GetVertex<ScreenVertex>(0).nDiffuse, 0xFF00FF00u);
    // The key 0 draw ran while ALPHAREF still had its starting 0; the quad below sees the 16 set
    // by the block.
    EXPECT_EQ(draws[0].state.anRender[D3DRS_ALPHAREF], 0u);
    const D3D9Draw& quad = draws[1];
    EXPECT_EQ(quad.state.anRender[D3DRS_ALPHAREF], 16u);
    EXPECT_EQ(quad.state.nFVF, (DWORD)FVF_SCREENVERTEX);
    EXPECT_EQ(quad.ePrimitiveType, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(quad.nPrimitiveCount, 2u);
    ScreenVertex br = quad.GetVertex<ScreenVertex>(3);
    // The position is the quad's centre, and edges are moved back half a pixel: 100 + 32 / 2 - 0.5
    // = 115.5 across, and 50 + 16 / 2 - 0.5 = 57.5 down. Vertex 3 is the bottom right corner, so
    // it takes the sprite's far texture coordinates, 0.5 and 0.25.
    EXPECT_EQ(br.fX, 115.5f);
    EXPECT_EQ(br.fY, 57.5f);
    EXPECT_EQ(br.fZ, 0.25f);
    EXPECT_EQ(br.fU, 0.5f);
    EXPECT_EQ(br.fV, 0.25f);
    EXPECT_EQ(br.nSpecular, 0xFF000000u);
}

} // namespace
