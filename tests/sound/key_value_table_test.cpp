/*
 * Checks how lines of text become a table of names and values and how the table answers lookups.
 * One test builds a table in the constructor and probes its getters, one calls Parse on an empty
 * table to compare result code and count, and one pushes past the fixed field sizes. The tables
 * are local, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/sound/key_value_table.h"

TEST(KeyValueTable, ValuesTokensAndComments)
{
    const char* szText = "VOL = 100, 64\n"
                         "   \t // only a comment\n"
                         "A = 1 // trailing comment\n"
                         "PATH = 1//x\tend\r\n"
                         "// a comment line\n"
                         "//end of\n"
                         "LATE = 5\n";
    CKeyValueTable table(szText, "//end of");
    EXPECT_EQ(3, table.nCount);
    EXPECT_EQ(2, table.GetValueCount("VOL"));
    EXPECT_STREQ("100", table.GetValue("VOL", 0));
    EXPECT_STREQ("64", table.GetValue("VOL", 1));
    // An index past the last value gives an empty string, while a name that is not in the table
    // gives a null pointer, so callers can tell the two apart.
    EXPECT_STREQ("", table.GetValue("VOL", 2));
    EXPECT_EQ(64, table.GetValueInt("VOL", 1));
    // Index -1 gives the raw text after the equals sign, with its leading space and comma.
    EXPECT_STREQ(" 100, 64", table.GetValue("VOL", -1));
    EXPECT_EQ(1, table.GetValueCount("A"));
    // These slashes touch the 1 and so belong to the value; the comment after A follows a space
    // and is dropped.
    EXPECT_STREQ("1//x", table.GetValue("PATH", 0));
    EXPECT_STREQ("end", table.GetValue("PATH", 1));
    EXPECT_FALSE(table.Has("LATE"));
    EXPECT_FALSE(table.Has("vol"));
    EXPECT_EQ(-1, table.GetValueCount("LATE"));
    EXPECT_EQ(nullptr, table.GetValue("LATE", 0));
    EXPECT_EQ(0, table.GetValueInt("LATE", 0));
}

TEST(KeyValueTable, ParseResults)
{
    // A bad line stops the parse but keeps the entries before it: "B 2" has no equals sign, so the
    // result is 2, A stays and C is not reached.
    struct Case {
        const char* szText;
        int32_t nResult;
        int32_t nCount;
    } cases[] = {
        {"", 0, 0},
        {"//end of\nA = 1\n", 0, 0},
        {"VOL=100\n", 2, 0},
        {"A = 1\nB 2\nC = 3\n", 2, 1},
        {"A = 1\nA = 2\nC = 3\n", 1, 1},
        {"A = 1\nB = 2", 0, 2},
        // Only the marker ends the text, not any comment.
        {"A = 1\n// note\nB = 2\n//end of\n", 0, 2},
    };
    for (const Case& c : cases) {
        CKeyValueTable table(nullptr, nullptr);
        EXPECT_EQ(c.nResult, table.Parse(c.szText, "//end of")) << c.szText;
        EXPECT_EQ(c.nCount, table.nCount) << c.szText;
    }
}

// Names and values beyond the table's fixed fields are cut or refused, never overflow.
TEST(KeyValueTable, OversizedInputStaysInBounds)
{
    std::string strText;
    for (int i = 0; i < 130; ++i) {
        strText += "N" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    }
    CKeyValueTable full(nullptr, nullptr);
    EXPECT_EQ(KEYVALUE_E_FULL, full.Parse(strText.c_str(), "//end of"));
    EXPECT_EQ(128, full.nCount);
    EXPECT_EQ(127, full.GetValueInt("N127", 0));

    std::string strLong = std::string(40, 'X') + " = 1\nB = " + std::string(700, '7') + " 2\n";
    CKeyValueTable table(strLong.c_str(), "//end of");
    EXPECT_FALSE(table.Has(std::string(31, 'X').c_str()));
    // The raw text and each token are cut separately, so the token after the 700 digits is still
    // found.
    EXPECT_EQ(511u, std::string(table.GetValue("B", 0)).size());
    EXPECT_EQ(511u, std::string(table.GetValue("B", -1)).size());
    EXPECT_STREQ("2", table.GetValue("B", 1));

    // At the edges of the fields: 31 characters and a terminator for a name, 511 for a value.
    std::string strEdges = std::string(31, 'N') + " = " + std::string(511, '5') + " " + std::string(512, '6') + "\n" +
                           std::string(32, 'M') + " = 1\n";
    CKeyValueTable edges(strEdges.c_str(), "//end of");
    EXPECT_EQ(1, edges.nCount);
    EXPECT_EQ(std::string(511, '5'), edges.GetValue(std::string(31, 'N').c_str(), 0));
    EXPECT_EQ(std::string(511, '6'), edges.GetValue(std::string(31, 'N').c_str(), 1));
    EXPECT_FALSE(edges.Has(std::string(31, 'M').c_str()));
}
