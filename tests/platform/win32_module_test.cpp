// The program's own path, as the settings file's folder is found from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/win32/module.h"

namespace {

TEST(ModuleFileNameTest, GivesTheProgramsPathCutToTheBuffer)
{
    char szExpected[4096];
    // readlink writes no terminator, so one byte of the buffer is kept back for the zero set
    // below.
    ssize_t nLength = readlink("/proc/self/exe", szExpected, sizeof(szExpected) - 1);
    ASSERT_GT(nLength, 4);
    szExpected[nLength] = '\0';

    char szPath[4096];
    EXPECT_EQ(GetModuleFileNameA(nullptr, szPath, sizeof(szPath)), (DWORD)nLength);
    EXPECT_STREQ(szPath, szExpected);

    char szShort[5] = "....";
    // A size of 4 leaves room for three characters and the terminator, and the return value counts
    // the characters alone.
    EXPECT_EQ(GetModuleFileNameA(nullptr, szShort, 4), 3u);
    EXPECT_EQ(std::string(szShort), std::string(szExpected, 3));
    // With no room even for a terminator the length is 0.
    EXPECT_EQ(GetModuleFileNameA(nullptr, szShort, 0), 0u);
}

} // namespace
