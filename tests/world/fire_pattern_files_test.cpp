#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/debug_output.h"
#include "world/fire_pattern_fixture.h"
#include "world/fire_pattern_tables.h"

namespace {

std::vector<uint8_t> BytesOf(const FireInfoPack& pack)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&pack);
    return std::vector<uint8_t>(p, p + sizeof(pack));
}

std::vector<uint8_t> DefaultPackBytes()
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < FIREINFO_PACK_RECORDS; ++i) {
        std::vector<uint8_t> record = DefaultRecordBytes();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// Bytes that differ from the defaults everywhere: 1, 2, 3 …
std::vector<uint8_t> CountingBytes(size_t nCount)
{
    std::vector<uint8_t> bytes(nCount);
    for (size_t i = 0; i < nCount; ++i) {
        bytes[i] = (uint8_t)(i + 1);
    }
    return bytes;
}

class FirePatternFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFireInfoTables();
        DebugOutput_Clear();
    }
    void TearDown() override { ResetFireInfoTables(); }

    CPatternFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(FirePatternFilesTest, DefaultRecordIsTheFilesNeverFiringRecord)
{
    FireInfoPack pack = MakeDefaultFireInfoPack();
    EXPECT_EQ(BytesOf(pack), DefaultPackBytes());
    EXPECT_EQ(BytesOf(g_afipOstroBBoss[3]), DefaultPackBytes());
}

TEST_F(FirePatternFilesTest, MissingFilesLeaveDefaultsSilently)
{
    EXPECT_EQ(LoadFireInfoTables(folder.Folder().c_str()), 0u);
    for (const FireInfoFileEntry& entry : FIREINFO_FILES) {
        EXPECT_EQ(BytesOf(*entry.pPack), DefaultPackBytes()) << entry.pszName;
    }
    EXPECT_EQ(DebugOutput_GetText(), "");
}

TEST_F(FirePatternFilesTest, FullFileIsReadByteForByte)
{
    folder.Write("apollo", CountingBytes(FIREINFO_PACK_SIZE));
    EXPECT_EQ(LoadFireInfoTables(folder.Folder().c_str()), 1u);
    EXPECT_EQ(BytesOf(g_fipApollo), CountingBytes(FIREINFO_PACK_SIZE));
    EXPECT_EQ(BytesOf(g_fipApplepie), DefaultPackBytes());
}

TEST_F(FirePatternFilesTest, ShortFileOverwritesOnlyTheBytesItHolds)
{
    folder.Write("kuma", CountingBytes(100));
    LoadFireInfoTables(folder.Folder().c_str());

    std::vector<uint8_t> expected = DefaultPackBytes();
    std::vector<uint8_t> head = CountingBytes(100);
    std::copy(head.begin(), head.end(), expected.begin());
    EXPECT_EQ(BytesOf(g_fipKuma), expected);
    // Record 1: its first 36 bytes from the file, the rest of it default.
    std::vector<uint8_t> record1(expected.begin() + 64, expected.begin() + 128);
    EXPECT_EQ(record1[35], 100);
    EXPECT_EQ(record1[36], DefaultRecordBytes()[36]);
    EXPECT_NE(DebugOutput_GetText().find("kuma_tool_bullet.bin is short: 100 of 512"), std::string::npos);
}

TEST_F(FirePatternFilesTest, EmptyAndOversizedFiles)
{
    folder.Write("book", {});
    folder.Write("book2", CountingBytes(600));
    EXPECT_EQ(LoadFireInfoTables(folder.Folder().c_str()), 2u);
    EXPECT_EQ(BytesOf(g_fipBook), DefaultPackBytes());
    EXPECT_EQ(BytesOf(g_fipBook2), CountingBytes(FIREINFO_PACK_SIZE));
    std::string strLog = DebugOutput_GetText();
    EXPECT_NE(strLog.find("book_tool_bullet.bin is short: 0 of 512"), std::string::npos);
    EXPECT_NE(strLog.find("book2_tool_bullet.bin is longer than 512"), std::string::npos);
}

TEST_F(FirePatternFilesTest, BossTableSuffixesSelectPacks)
{
    std::vector<uint8_t> marked = DefaultPackBytes();
    marked[0] = 0x5A;
    folder.Write("pirrow_sboss1", marked);
    folder.Write("bossscript_0", marked);
    // Ostro's table has no fourth file: one of that name is not read.
    folder.Write("ostro_bboss4", marked);
    EXPECT_EQ(LoadFireInfoTables(folder.Folder().c_str()), 2u);
    EXPECT_EQ(BytesOf(g_afipPirrowSBoss[0]), marked);
    EXPECT_EQ(BytesOf(g_afipPirrowSBoss[1]), DefaultPackBytes());
    EXPECT_EQ(BytesOf(g_afipBossScript[0]), marked);
    EXPECT_EQ(BytesOf(g_afipOstroBBoss[3]), DefaultPackBytes());
}

// Each of the 69 files, written with its own mark, lands in the table its shooter reads.
TEST_F(FirePatternFilesTest, EveryFileFillsItsNamedPack)
{
    struct Expected {
        const char* pszName;
        const FireInfoPack* pPack;
    };
    const Expected aExpected[] = {
        {"apollo", &g_fipApollo},
        {"applepie", &g_fipApplepie},
        {"book", &g_fipBook},
        {"book2", &g_fipBook2},
        {"tovek", &g_fipTovek},
        {"fruitpunch", &g_fipFruitPunch},
        {"jerrybeans", &g_fipJerryBeans},
        {"kakipi", &g_fipKakipi},
        {"kuma", &g_fipKuma},
        {"pocky", &g_fipPocky},
        {"printer", &g_fipPrinter},
        {"pashel", &g_fipPashel},
        {"sandwich", &g_fipSandwich},
        {"kestelpen", &g_fipKestelpen},
        {"takokurage", &g_fipTakokurage},
        {"umiushi", &g_fipUmiushi},
        {"itachoco", &g_fipItachoco},
        {"movetable2", &g_fipMoveTable2},
        {"ostro_sboss", &g_fipOstroSBoss},
        {"ostro_bboss1", &g_afipOstroBBoss[0]},
        {"ostro_bboss2", &g_afipOstroBBoss[1]},
        {"ostro_bboss3", &g_afipOstroBBoss[2]},
        {"ostro_bboss_ufo1", &g_fipOstroBBossUfo1},
        {"ostro_bboss_ufo2", &g_fipOstroBBossUfo2},
        {"pirrow_sboss1", &g_afipPirrowSBoss[0]},
        {"pirrow_sboss2", &g_afipPirrowSBoss[1]},
        {"pirrow_sboss3", &g_afipPirrowSBoss[2]},
        {"pirrow_sboss4", &g_afipPirrowSBoss[3]},
        {"pirrow_bboss1", &g_afipPirrowBBoss[0]},
        {"pirrow_bboss2", &g_afipPirrowBBoss[1]},
        {"pirrow_bboss3", &g_afipPirrowBBoss[2]},
        {"pirrow_bboss4", &g_afipPirrowBBoss[3]},
        {"pirrowoption", &g_fipPirrowOption},
        {"nemra", &g_fipNemra},
        {"breska_sboss1", &g_afipBreskaSBoss[0]},
        {"breska_sboss2", &g_afipBreskaSBoss[1]},
        {"breska_sboss3", &g_afipBreskaSBoss[2]},
        {"breska_sboss4", &g_afipBreskaSBoss[3]},
        {"sbreskaoption", &g_fipSBreskaOption},
        {"sjinkle", &g_fipSJinkle},
        {"breska_bboss1", &g_afipBreskaBBoss[0]},
        {"breska_bboss2", &g_afipBreskaBBoss[1]},
        {"breska_bboss3", &g_afipBreskaBBoss[2]},
        {"breska_bboss4", &g_afipBreskaBBoss[3]},
        {"breskaoption", &g_fipBreskaOption},
        {"jinkle", &g_fipJinkle},
        {"corvelle_sboss1", &g_afipCorvelleSBoss[0]},
        {"corvelle_sboss2", &g_afipCorvelleSBoss[1]},
        {"corvelle_sboss3", &g_afipCorvelleSBoss[2]},
        {"corvelle_sboss4", &g_afipCorvelleSBoss[3]},
        {"corvelle_bboss1", &g_afipCorvelleBBoss[0]},
        {"corvelle_bboss2", &g_afipCorvelleBBoss[1]},
        {"corvelle_bboss3", &g_afipCorvelleBBoss[2]},
        {"corvelle_bboss4", &g_afipCorvelleBBoss[3]},
        {"corvelleoption", &g_fipCorvelleOption},
        {"ellowin_bboss1", &g_afipEllowinBBoss[0]},
        {"ellowin_bboss2", &g_afipEllowinBBoss[1]},
        {"ellowin_bboss3", &g_afipEllowinBBoss[2]},
        {"ellowin_bboss4", &g_afipEllowinBBoss[3]},
        {"ellowinoption", &g_fipEllowinOption},
        {"dawsel_bboss1", &g_afipDawselBBoss[0]},
        {"dawsel_bboss2", &g_afipDawselBBoss[1]},
        {"dawsel_bboss3", &g_afipDawselBBoss[2]},
        {"dawsel_bboss4", &g_afipDawselBBoss[3]},
        {"dawseloption", &g_fipDawselOption},
        {"bossscript_0", &g_afipBossScript[0]},
        {"bossscript_1", &g_afipBossScript[1]},
        {"bossscript_2", &g_afipBossScript[2]},
        {"bossscript_3", &g_afipBossScript[3]},
    };
    ASSERT_EQ(std::size(aExpected), 69u);
    for (size_t i = 0; i < std::size(aExpected); ++i) {
        std::vector<uint8_t> bytes = DefaultPackBytes();
        bytes[0] = (uint8_t)(i + 1);
        folder.Write(aExpected[i].pszName, bytes);
    }
    EXPECT_EQ(LoadFireInfoTables(folder.Folder().c_str()), 69u);
    for (size_t i = 0; i < std::size(aExpected); ++i) {
        EXPECT_EQ(aExpected[i].pPack->aInfo[0].nOffsetX, (int32_t)(i + 1)) << aExpected[i].pszName;
    }

    ResetFireInfoTables();
    for (const Expected& expected : aExpected) {
        EXPECT_EQ(BytesOf(*expected.pPack), DefaultPackBytes()) << expected.pszName;
    }
}

TEST_F(FirePatternFilesTest, OutOfBoundsRecordsAreReportedAndKeptAsRead)
{
    FireInfoPack pack = MakeDefaultFireInfoPack();
    pack[2].nBulletType = 9;
    pack[5].nWays = 300;
    pack[6].nWays = 256;
    pack[6].nBulletType = 6;
    folder.Write("sandwich", BytesOf(pack));
    LoadFireInfoTables(folder.Folder().c_str());

    EXPECT_EQ(BytesOf(g_fipSandwich), BytesOf(pack));
    std::string strLog = DebugOutput_GetText();
    EXPECT_NE(strLog.find("sandwich_tool_bullet.bin record 2: bullet type 9"), std::string::npos);
    EXPECT_NE(strLog.find("sandwich_tool_bullet.bin record 5: 300 ways"), std::string::npos);
    EXPECT_EQ(strLog.find("record 6"), std::string::npos);
}

TEST(FireInfoBytes, CopiesAtMostTheRecordsGiven)
{
    std::vector<uint8_t> bytes = CountingBytes(200);
    FireInfo aRecords[3] = {FIREINFO_DEFAULT, FIREINFO_DEFAULT, FIREINFO_DEFAULT};
    EXPECT_EQ(ReadFireInfoBytes(bytes.data(), bytes.size(), aRecords, 2), 128u);
    EXPECT_EQ(std::memcmp(aRecords, bytes.data(), 128), 0);
    EXPECT_EQ(std::memcmp(&aRecords[2], &FIREINFO_DEFAULT, sizeof(FireInfo)), 0);

    EXPECT_EQ(ReadFireInfoBytes(bytes.data(), 70, aRecords, 2), 70u);
    EXPECT_EQ(ReadFireInfoBytes(nullptr, 0, aRecords, 2), 0u);
}

} // namespace
