/*
 * Checks how the sound engine's groups are configured and how a group's volume and pan follow from
 * its parents, and also the tables that turn volumes and angles into device values. The
 * configuration is static in CSoundEngine, so each test that uses it starts from the defaults or
 * from a parsed text. Changes to the group table are followed by InitGroups or ApplyGroupConfig
 * before ResolveGroupChain is asked again. That call walks from a group up to the root, multiplies
 * the volumes and adds up how far each pan is from 64.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/sound/sound_engine.h"
#include "framework/sound/sound_voice.h"
#include "framework/sound/sound_volume_table.h"

TEST(SoundConfig, DefaultsEnableEveryGroupUnderGroupZero)
{
    ASSERT_EQ(SOUND_OK, CSoundEngine::SetDefaultConfig());
    CSoundEngine::InitGroups();
    for (int g = 0; g < SOUND_GROUP_COUNT; ++g) {
        EXPECT_EQ(1u, CSoundEngine::aGroupConfig[g].bEnabled);
        // Group 0 is the root, marked by a parent of -1; the others hang directly under it.
        EXPECT_EQ(g == 0 ? -1 : 0, CSoundEngine::aGroupConfig[g].nParent);
        EXPECT_EQ(1u, CSoundEngine::aGroupLimit[g].bEnabled);
        EXPECT_EQ(1, CSoundEngine::aGroupLimit[g].nMaxVoices);
        EXPECT_EQ(0u, CSoundEngine::aNumberList[g].bPresent);
    }
    SoundChainResult chain;
    ASSERT_EQ(SOUND_OK, CSoundEngine::ResolveGroupChain(5, &chain));
    EXPECT_FLOAT_EQ(1.0f, chain.fVolume);
    // 64 is the middle, so a chain of centred groups stays at 64.
    EXPECT_EQ(64, chain.nPan);
}

TEST(SoundConfig, ParsedTextSetsGroupsListsLimitsAnd3DValues)
{
    // A GROUP line gives parent, volume out of 127, and pan. GROUP_00 names itself as parent, yet
    // group 3 below it still resolves, so this does not count as a loop.
    const char* szText = "GROUP_00 = 0, 127, 64\n"
                         "GROUP_03 = 0, 100, 80\n"
                         "LIST_02 = 1, 2.5, 3f, -4\n"
                         "LIMIT_07 = 3\n"
                         "3D_DOPPLER_LIMIT = 1.5\n"
                         "//end of\n";
    ASSERT_EQ(SOUND_OK, CSoundEngine::ParseConfig(szText));
    EXPECT_EQ(1u, CSoundEngine::aGroupConfig[0].bEnabled);
    EXPECT_FLOAT_EQ(1.0f, CSoundEngine::aGroupConfig[0].fVolume);
    EXPECT_EQ(1u, CSoundEngine::aGroupConfig[3].bEnabled);
    EXPECT_FLOAT_EQ(100.0f / 127.0f, CSoundEngine::aGroupConfig[3].fVolume);
    EXPECT_EQ(80, CSoundEngine::aGroupConfig[3].nPan);
    EXPECT_EQ(0, CSoundEngine::aGroupConfig[3].nParent);
    // Groups that the text does not name are off.
    EXPECT_EQ(0u, CSoundEngine::aGroupConfig[1].bEnabled);

    const SoundNumberList& list = CSoundEngine::aNumberList[2];
    EXPECT_EQ(1u, list.bPresent);
    // Four values of 4 bytes each. Whole numbers are stored as integers, and those with a point or
    // an f as floats, so each has to be read through the matching member.
    EXPECT_EQ(16u, list.nBytes);
    EXPECT_EQ(1, list.aValue[0].nValue);
    EXPECT_FLOAT_EQ(2.5f, list.aValue[1].fValue);
    EXPECT_FLOAT_EQ(3.0f, list.aValue[2].fValue);
    EXPECT_EQ(-4, list.aValue[3].nValue);

    EXPECT_EQ(1u, CSoundEngine::aGroupLimit[7].bEnabled);
    EXPECT_EQ(3, CSoundEngine::aGroupLimit[7].nMaxVoices);
    EXPECT_EQ(0u, CSoundEngine::aGroupLimit[6].bEnabled);
    EXPECT_FLOAT_EQ(1.5f, CSoundEngine::af3DValue[3]);
    EXPECT_FLOAT_EQ(0.0f, CSoundEngine::af3DValue[0]);

    // Group 3 hangs under group 0; group 1 is off.
    CSoundEngine::InitGroups();
    SoundChainResult chain;
    ASSERT_EQ(SOUND_OK, CSoundEngine::ResolveGroupChain(3, &chain));
    // Group 0 has full volume and a centred pan, so the values of group 3 come through unchanged.
    EXPECT_FLOAT_EQ(100.0f / 127.0f, chain.fVolume);
    EXPECT_EQ(80, chain.nPan);
    EXPECT_EQ(SOUND_E_GROUP, CSoundEngine::ResolveGroupChain(1, &chain));
}

// A list holds 64 values; more are cut.
TEST(SoundConfig, NumberListsHoldSixtyFourValues)
{
    std::string strText;
    // One list is exactly full and the other has one value too many. Spaces alone separate the
    // values here, where the test above uses commas.
    for (int nValues : {64, 65}) {
        strText += (nValues == 64 ? "LIST_00 =" : "LIST_01 =");
        for (int j = 1; j <= nValues; ++j) {
            strText += " " + std::to_string(j);
        }
        strText += "\n";
    }
    strText += "//end of\n";
    ASSERT_EQ(SOUND_OK, CSoundEngine::ParseConfig(strText.c_str()));
    for (int i : {0, 1}) {
        const SoundNumberList& list = CSoundEngine::aNumberList[i];
        EXPECT_EQ(256u, list.nBytes) << i;
        // The last slot keeps 64, so the 65th value is dropped and does not overwrite it.
        EXPECT_EQ(64, list.aValue[63].nValue) << i;
    }
}

TEST(SoundConfig, EmptyTextTurnsEverythingOff)
{
    // In the second text the end mark comes first, so the GROUP line behind it must not be read.
    for (const char* szText : {"", "//end of\nGROUP_00 = 0, 127, 64\n"}) {
        // The defaults switch every group on, so the parser really has to switch them off.
        CSoundEngine::SetDefaultConfig();
        ASSERT_EQ(SOUND_OK, CSoundEngine::ParseConfig(szText));
        for (int g = 0; g < SOUND_GROUP_COUNT; ++g) {
            EXPECT_EQ(0u, CSoundEngine::aGroupConfig[g].bEnabled);
            EXPECT_EQ(0u, CSoundEngine::aGroupLimit[g].bEnabled);
        }
    }
}

TEST(SoundGroupChain, MultipliesVolumesAndAddsPans)
{
    CSoundEngine::SetDefaultConfig();
    SoundGroupConfig* aConfig = CSoundEngine::GetGroupConfigs();
    // The fields are enabled, parent, volume and pan. Groups 4, 3, 2 and 0 form a chain, 10 hangs
    // under the disabled 9, 11 and 12 are each other's parent, and 13 names a parent that does not
    // exist.
    aConfig[2] = {1, 0, 0.5f, 60};
    aConfig[3] = {1, 2, 0.5f, 80};
    aConfig[4] = {1, 3, 1.0f, 64};
    aConfig[9] = {0, 0, 1.0f, 64};
    aConfig[10] = {1, 9, 1.0f, 64};
    aConfig[11] = {1, 12, 1.0f, 64};
    aConfig[12] = {1, 11, 1.0f, 64};
    aConfig[13] = {1, 40, 1.0f, 64};
    CSoundEngine::InitGroups();

    SoundChainResult chain;
    ASSERT_EQ(SOUND_OK, CSoundEngine::ResolveGroupChain(4, &chain));
    // 1.0 * 0.5 * 0.5 * 1.0 along groups 4, 3, 2 and 0.
    EXPECT_FLOAT_EQ(0.25f, chain.fVolume);
    // Group 3 is 16 above the middle and group 2 is 4 below it, which gives 76.
    EXPECT_EQ(64 + 16 - 4, chain.nPan);
    // An off parent, a parent loop and a parent outside the table all fail.
    EXPECT_EQ(SOUND_E_GROUP, CSoundEngine::ResolveGroupChain(10, &chain));
    EXPECT_EQ(SOUND_E_GROUP, CSoundEngine::ResolveGroupChain(11, &chain));
    EXPECT_EQ(SOUND_E_GROUP, CSoundEngine::ResolveGroupChain(13, &chain));
    // 32 and -1 are themselves outside the table.
    EXPECT_EQ(SOUND_E_GROUP, CSoundEngine::ResolveGroupChain(32, &chain));
    EXPECT_EQ(SOUND_E_GROUP, CSoundEngine::ResolveGroupChain(-1, &chain));

    EXPECT_EQ(SOUND_E_GROUP, CSoundEngine::ApplyGroupConfig(9));
    EXPECT_EQ(SOUND_E_GROUP, CSoundEngine::ApplyGroupConfig(40));
    aConfig[2].fVolume = 1.0f;
    EXPECT_EQ(SOUND_OK, CSoundEngine::ApplyGroupConfig(SOUND_GROUP_ALL));
    ASSERT_EQ(SOUND_OK, CSoundEngine::ResolveGroupChain(4, &chain));
    // Group 2 no longer halves the volume, so only the 0.5 of group 3 is left.
    EXPECT_FLOAT_EQ(0.5f, chain.fVolume);

    // Group 0 is a parent like any other.
    aConfig[0] = {1, -1, 0.5f, 70};
    EXPECT_EQ(SOUND_OK, CSoundEngine::ApplyGroupConfig(0));
    ASSERT_EQ(SOUND_OK, CSoundEngine::ResolveGroupChain(4, &chain));
    EXPECT_FLOAT_EQ(0.25f, chain.fVolume);
    // Group 0 now adds its own 6, which gives 82, and its 0.5 halves the volume again.
    EXPECT_EQ(64 - 4 + 16 + 6, chain.nPan);
}

TEST(SoundTables, VolumeRowsAndPanAngles)
{
    struct Row {
        int i, nLog, nLinear;
    } rows[] = {{0, -10000, -10000}, {1, -4813, -3486}, {76, -1051, -2456},
                {128, -598, -1743},  {254, -3, -13},    {255, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.nLog, VolumeTableLog[r.i]) << r.i;
        EXPECT_EQ(r.nLinear, VolumeTableLinear[r.i]) << r.i;
    }
    // The exact value is about -1200.7, so this row tells truncation from rounding.
    EXPECT_EQ(-1200, VolumeTableLog[64]);
    // Every row, by the rule worked in double precision and truncated toward zero.
    for (int i = 1; i < 256; ++i) {
        // Row 0 is left out because its logarithm does not exist; the table holds -10000 there.
        EXPECT_EQ((int32_t)(2000.0 * std::log10(i / 255.0)), VolumeTableLog[i]) << i;
        // For row 128 this is -127 * 3500 / 255, about -1743.1, cut to -1743.
        EXPECT_EQ((int32_t)((i - 255) * 3500.0 / 255.0), VolumeTableLinear[i]) << i;
    }
    EXPECT_EQ(0, SoundPanFromAngle(0));
    EXPECT_EQ(10000, SoundPanFromAngle(64));
    EXPECT_EQ(-10000, SoundPanFromAngle(-64));
    // A full turn is 256 steps, so 192 is the same direction as -64.
    EXPECT_EQ(-10000, SoundPanFromAngle(192));
}
