/*
 * Runs a texture table against a recording Direct3D 9 device and checks its slot bounds, its
 * results and its texture reference counts. Each case starts from a freshly written 2x2 DDS file
 * and a newly created device, whose table the fixture keeps in pTable. Ownership is tested by
 * taking one extra reference before the table lets go: if the test's own Release() then returns 0,
 * the table has dropped its reference exactly once.
 */
#include "framework/texture_table.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/recording_device_fixture.h"
#include "harness/scratch_folder.h"
#include "tests/platform/d3d9_dds_file.h"

namespace {

// A 2x2 A8R8G8B8 DDS file.
std::string WriteTinyDds(const char* pszName)
{
    // The helper returns the path, so it can only use EXPECT_TRUE: the ASSERT macros need a
    // function that returns void. The four texels are opaque red, green and blue, then white with
    // alpha 0x80.
    std::string strPath = ScratchPath(pszName).string();
    EXPECT_TRUE(WriteDdsFile(strPath, MakeArgbDds(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF})));
    return strPath;
}

class TextureTableTest : public RecordingDeviceTest {
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        // One file per case: ctest runs the cases side by side.
        strFile = WriteTinyDds(
            (std::string("texture_table_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dds")
                .c_str());
        Create();
        pTable = device.GetTextureTable();
    }

    // A null pszFile stands for the case's own file. One mip level and no filtering keep the
    // loaded texture to a single 2x2 surface, so level 0 is the one to inspect.
    HRESULT Load(DWORD nSlot, const char* pszFile = nullptr, D3DPOOL nPool = D3DPOOL_MANAGED)
    {
        return pTable->Load(pszFile ? pszFile : strFile.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                            nPool, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, nSlot);
    }

    // Takes an extra reference, so a test can see when the table lets go of its own.
    IDirect3DTexture9* Hold(DWORD nSlot)
    {
        IDirect3DTexture9* p = pTable->GetSlot(nSlot)->pTexture;
        p->AddRef();
        return p;
    }

    std::string strFile;
    CTextureTable* pTable = nullptr;
};

TEST_F(TextureTableTest, SlotsOutsideTheTableGiveNullAndEFail)
{
    EXPECT_NE(pTable->GetSlot(0), nullptr);
    EXPECT_NE(pTable->GetSlot(255), nullptr);
    // The main table has 256 slots, so 255 is the last valid index. 0xFFFFFFFF is -1 if taken as
    // signed, and must not slip under an upper-bound check.
    EXPECT_EQ(pTable->GetSlot(256), nullptr);
    EXPECT_EQ(pTable->GetSlot(0xFFFFFFFF), nullptr);
    EXPECT_EQ(Load(256), E_FAIL);
    EXPECT_EQ(pTable->Release(256), E_FAIL);
    EXPECT_EQ(pTable->SetTexture(0, 0xFFFFFFFF), E_FAIL);
    // A refused slot must be turned down before a texture is made, otherwise the failed Load would
    // still have cost a CreateTexture call.
    EXPECT_EQ(pRec->CountCalls(D3D9_CALL_CREATETEXTURE), 0u);
}

TEST_F(TextureTableTest, LoadReleaseAndReleaseAgain)
{
    EXPECT_EQ(pTable->Release(32), E_FAIL);
    EXPECT_EQ(Load(32), D3D_OK);
    CTextureSlot* pSlot = pTable->GetSlot(32);
    ASSERT_NE(pSlot->pTexture, nullptr);
    EXPECT_EQ(pSlot->nId, -1);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(pSlot->pTexture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);

    // pSlot was fetched before this call and is read after it, which works because releasing a
    // texture empties the slot without moving it.
    EXPECT_EQ(pTable->Release(32), 0);
    EXPECT_EQ(pSlot->pTexture, nullptr);
    EXPECT_EQ(pTable->Release(32), E_FAIL);

    // The pool the caller asks for is the pool the texture lives in.
    EXPECT_EQ(Load(33, nullptr, D3DPOOL_DEFAULT), D3D_OK);
    ASSERT_EQ(pTable->GetSlot(33)->pTexture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
}

TEST_F(TextureTableTest, MissingFileLeavesTheSlotEmpty)
{
    EXPECT_TRUE(FAILED(Load(40, "data/no_such_file.dds")));
    EXPECT_EQ(pTable->GetSlot(40)->pTexture, nullptr);
}

TEST_F(TextureTableTest, SetTextureOnAnEmptySlotBindsNone)
{
    EXPECT_EQ(pTable->SetTexture(0, 17), D3D_OK);
    EXPECT_EQ(pRec->GetState().apTexture[0], nullptr);
    ASSERT_EQ(Load(17), D3D_OK);
    EXPECT_EQ(device.SetTexture(0, 17), D3D_OK);
    EXPECT_EQ(pRec->GetState().apTexture[0], pTable->GetSlot(17)->pTexture);
}

TEST_F(TextureTableTest, LoadingOverATextureReleasesTheOldOne)
{
    ASSERT_EQ(Load(16), D3D_OK);
    // The held reference keeps the old texture alive through the second Load. Its address
    // therefore can't be reused for the new texture, which makes the comparison of the two
    // pointers meaningful.
    IDirect3DTexture9* pOld = Hold(16);
    ASSERT_EQ(Load(16), D3D_OK);
    EXPECT_NE(pTable->GetSlot(16)->pTexture, pOld);
    EXPECT_EQ(pOld->Release(), 0u);
}

TEST_F(TextureTableTest, DeletingTheTableReleasesEveryTexture)
{
    ASSERT_EQ(Load(32), D3D_OK);
    ASSERT_EQ(Load(255), D3D_OK);
    IDirect3DTexture9* p32 = Hold(32);
    IDirect3DTexture9* p255 = Hold(255);
    // pTable must not be used after this point. Only the two held references are left to count,
    // one of them in the table's last slot.
    device.Release();
    EXPECT_EQ(p32->Release(), 0u);
    EXPECT_EQ(p255->Release(), 0u);
}

TEST_F(TextureTableTest, SlotsMovedByTheTableStillReleaseOnce)
{
    ASSERT_EQ(Load(32), D3D_OK);
    IDirect3DTexture9* p = Hold(32);
    // Growing the vector moves every slot; a copied slot would release twice.
    pTable->slots.resize(4096);
    // The slot is fetched anew because the resize may have moved the storage, leaving earlier slot
    // pointers dangling.
    EXPECT_EQ(pTable->GetSlot(32)->pTexture, p);
    pTable->ReleaseAll();
    // ReleaseAll drops the slots along with their textures, so even index 0 is now out of range
    // and can't be loaded again.
    EXPECT_EQ(pTable->GetSlot(0), nullptr);
    EXPECT_EQ(Load(0), E_FAIL);
    EXPECT_EQ(p->Release(), 0u);
}

TEST_F(TextureTableTest, AuxTablesHaveSixteenSlots)
{
    EXPECT_NE(device.pAuxTable->GetSlot(15), nullptr);
    EXPECT_EQ(device.pAuxTable->GetSlot(16), nullptr);
    EXPECT_NE(device.pAuxPairTable->GetSlot(15), nullptr);
    EXPECT_EQ(device.pAuxPairTable->GetSlot(16), nullptr);
    EXPECT_EQ(device.pAuxTable->GetSlot(3)->nId, -1);
}

} // namespace
