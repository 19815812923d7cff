// Reading event tables: whole records only, refusals for files the stage cannot run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "harness/scratch_folder.h"
#include "platform/win32/debug_output.h"
#include "tests/world/stage_event_builder.h"
#include "world/stage_event.h"

namespace {

// Creates the file even for an empty vector, so a case with no bytes reads a file of length 0 and
// not a missing one. The write is skipped then, since data() of an empty vector may be null. The
// returned path is the string that the tests look for in the debug output.
std::string WriteTable(const char* pszName, const std::vector<BYTE>& bytes)
{
    std::string strPath = ScratchPath(pszName).string();
    FILE* fp = std::fopen(strPath.c_str(), "wb");
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
    }
    std::fclose(fp);
    return strPath;
}

// Each record's nTime is its own index, so a test can tell which records came through. The nExtra
// bytes of 0xAB make a ragged tail: 2 records and 10 extra bytes give 2 * 32 + 10 = 74 bytes.
std::vector<BYTE> BytesOfRecords(size_t nRecords, size_t nExtra)
{
    CStageEventBuilder table;
    for (size_t i = 0; i < nRecords; ++i) {
        table.Add((DWORD)i, STAGE_EVENT_BG_VISIBLE, {0, 1});
    }
    std::vector<BYTE> bytes = table.Bytes();
    bytes.resize(bytes.size() + nExtra, 0xAB);
    return bytes;
}

struct ReadCase {
    const char* pszName;
    size_t nRecords;
    size_t nExtra;
    int nResult;
    size_t nRead;
};

} // namespace

TEST(StageEventTable, ReadsWholeTablesAndRefusesOtherSizes)
{
    const ReadCase cases[] = {
        {"empty.bin", 0, 0, STAGE_EVENTS_OK, 0},
        {"one.bin", 1, 0, STAGE_EVENTS_OK, 1},
        {"ragged.bin", 2, 10, STAGE_EVENTS_BAD_SIZE, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::string strPath = WriteTable(c.pszName, BytesOfRecords(c.nRecords, c.nExtra));
        // Starts with three records so that the size check also shows that old contents are
        // dropped, on a refusal as well as on success.
        std::vector<StageEventRecord> records(3);
        DebugOutput_Clear();
        EXPECT_EQ(ReadStageEventTable(strPath.c_str(), records), c.nResult);
        EXPECT_EQ(records.size(), c.nRead);
        if (c.nResult == STAGE_EVENTS_BAD_SIZE) {
            // Holds for the ragged case alone: 74 is its file size.
            EXPECT_NE(DebugOutput_GetText().find(strPath + ": size 74"), std::string::npos) << DebugOutput_GetText();
        }
    }
}

TEST(StageEventTable, MissingFileIsRefusedByName)
{
    std::vector<StageEventRecord> records;
    DebugOutput_Clear();
    std::string strPath = ScratchPath("no_such_table.bin").string();
    EXPECT_EQ(ReadStageEventTable(strPath.c_str(), records), STAGE_EVENTS_MISSING);
    EXPECT_TRUE(records.empty());
    EXPECT_NE(DebugOutput_GetText().find(strPath), std::string::npos);
}

TEST(StageEventTable, PartialRecordIsDroppedWithALine)
{
    std::vector<BYTE> bytes = BytesOfRecords(3, 0);
    std::vector<StageEventRecord> records;
    DebugOutput_Clear();
    // 70 of the 96 bytes are offered: two whole records take 64 and the 6 left over are reported.
    EXPECT_EQ(ParseStageEventTable(bytes.data(), 70, records), 2u);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].nTime, 1u);
    EXPECT_NE(DebugOutput_GetText().find("6 bytes after record 2 dropped"), std::string::npos);
}

TEST(StageEventTable, DecodesEveryFieldLittleEndian)
{
    std::vector<BYTE> bytes;
    // Every word has its own value, so swapped fields would show. The high bit is set in two of
    // them to check the signed reading: 0xFFFFFFFE must come out as -2.
    const DWORD anWords[8] = {0x01020304, 0x00000011, 0xFFFFFFFE, 0x7FFFFFFF,
                              0x80000000, 0x00ABCDEF, 0x12345678, 0x3F800000};
    for (DWORD n : anWords) {
        CStageEventBuilder::PutU32(bytes, n);
    }
    // Checks the builder first: the low byte of 0x01020304 must lead.
    ASSERT_EQ(bytes[0], 0x04);
    std::vector<StageEventRecord> records;
    ASSERT_EQ(ParseStageEventTable(bytes.data(), bytes.size(), records), 1u);
    const StageEventRecord& rec = records[0];
    EXPECT_EQ(rec.nTime, 0x01020304u);
    EXPECT_EQ(rec.nType, 0x11u);
    EXPECT_EQ(rec.anParam[0], -2);
    EXPECT_EQ(rec.anParam[1], 0x7FFFFFFF);
    EXPECT_EQ(rec.anParam[2], (LONG)0x80000000);
    EXPECT_EQ(rec.anParam[3], 0x00ABCDEF);
    EXPECT_EQ(rec.anParam[4], 0x12345678);
    float fSpeed;
    // Copies the bits, because a cast would convert the integer's value. 0x3F800000 is 1.0f.
    std::memcpy(&fSpeed, &rec.anParam[5], sizeof(fSpeed));
    EXPECT_EQ(fSpeed, 1.0f);
}
