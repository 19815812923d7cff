// Every file the game names exists and reads through the game's own readers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/tool/pattern_compiler.h"
#include "content/tool/script_check.h"
#include "content/tool/stage_compiler.h"
#include "flow/stage_desc.h"
#include "flow/task_game_initialize.h"
#include "framework/script_host.h"
#include "framework/sprite_layout.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_recording.h"
#include "platform/d3d9/d3dx9.h"
#include "world/fire_pattern_tables.h"
#include "world/stage_event.h"

namespace {

// Compiler sources are found under this folder, while the data/ paths in the tests are relative to
// the working folder, so the tests must be started where data/ can be reached.
const std::string CONTENT = VANTOR_CONTENT_DIR;

// Every texture file the loader, the stage descriptions and the start-up task name.
std::set<std::string> TexturesTheGameNames()
{
    // A set, so a file named by two tables or by several stages is counted and loaded once.
    std::set<std::string> setFiles = {"data/font.dds"};
    // The table carries no length: an entry named "_____" closes it, and that name is not added.
    // Without the closing entry the loop would run past the end.
    for (const TextureFileRecord* p = TEXTURE_FILE_TABLE; std::strcmp(p->szFileName, "_____") != 0; ++p) {
        setFiles.insert(p->szFileName);
    }
    for (const PreloadFileRecord* p = PRELOAD_FILE_TABLE; std::strcmp(p->szFileName, "_____") != 0; ++p) {
        setFiles.insert(p->szFileName);
    }
    // Stages count from 1, so STAGE_COUNT itself is included.
    for (DWORD n = 1; n <= STAGE_COUNT; ++n) {
        const StageDesc desc = STAGE_TABLE(n);
        setFiles.insert(desc.vecTiles.begin(), desc.vecTiles.end());
        for (const std::string& s : {desc.strLayer63, desc.strLayer64, desc.strLayer65}) {
            // An empty name means the stage has no such layer; adding it would make the load test
            // try to open an empty path.
            if (!s.empty()) {
                setFiles.insert(s);
            }
        }
        for (const StageTexture& t : desc.vecExtraTextures) {
            setFiles.insert(t.strFile);
        }
    }
    return setFiles;
}

// Gives each test its own device on the recording backend and puts the earlier backend back
// afterwards, so the switch does not leak into other tests of the same program.
class GameFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Switched before Direct3DCreate9 is called. The call returns the backend it replaces,
        // which TearDown needs.
        ePrevious = D3D9_SetBackend(D3D9_BACKEND_RECORDING);
        pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pD3D, nullptr);
        D3DPRESENT_PARAMETERS pp = {};
        pp.Windowed = TRUE;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        ASSERT_EQ(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &pDevice),
                  D3D_OK);
    }
    void TearDown() override
    {
        // googletest runs TearDown even when an assertion in SetUp has stopped it half way, so
        // either pointer may still be null here.
        if (pDevice) {
            pDevice->Release();
        }
        if (pD3D) {
            pD3D->Release();
        }
        // Restored last, once the device and then the interface made under the recording backend
        // have been released.
        D3D9_SetBackend(ePrevious);
    }
    D3D9_BACKEND ePrevious = D3D9_BACKEND_RECORDING;
    IDirect3D9* pD3D = nullptr;
    IDirect3DDevice9* pDevice = nullptr;
};

TEST_F(GameFilesTest, EveryTextureLoadsAtItsSizeInA8R8G8B8)
{
    // Sizes the sprite layout expects, keyed by file name. Files that belong to no sheet are left
    // out and get a fixed size below.
    std::map<std::string, std::pair<UINT, UINT>> mapSizes;
    for (size_t i = 0; i < SPRITE_SHEET_COUNT; ++i) {
        mapSizes[SPRITE_SHEETS[i]->pszFile] = {SPRITE_SHEETS[i]->nWidth, SPRITE_SHEETS[i]->nHeight};
    }
    const std::set<std::string> setFiles = TexturesTheGameNames();
    // 10 kept textures, 66 preloaded pictures, the font and the bosses.
    EXPECT_EQ(setFiles.size(), 78u);
    for (const std::string& strFile : setFiles) {
        D3DXIMAGE_INFO info = {};
        IDirect3DTexture9* pTexture = nullptr;
        // Default size, unknown format and no filters keep the file's own properties. The checks
        // read info, which describes the image in the file and not the texture made from it.
        ASSERT_EQ(D3DXCreateTextureFromFileExA(pDevice, strFile.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                               &info, nullptr, &pTexture),
                  D3D_OK)
            << strFile;
        // A sheet must match its layout, as its cells are placed in texels; a file in no sheet,
        // such as a picture used whole, must be 512 by 512.
        const std::pair<UINT, UINT> size = mapSizes.count(strFile) ? mapSizes[strFile] : std::make_pair(512u, 512u);
        EXPECT_EQ(info.Width, size.first) << strFile;
        EXPECT_EQ(info.Height, size.second) << strFile;
        EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8) << strFile;
        EXPECT_EQ(info.MipLevels, 1u) << strFile;
        // Reached only after a successful load, so the pointer is valid; releasing it here keeps
        // one texture alive at a time.
        pTexture->Release();
    }
}

TEST(GameTablesTest, EventTablesReadWholeAndAreTheirSourcesCompiled)
{
    for (DWORD n = 1; n <= STAGE_COUNT; ++n) {
        std::vector<StageEventRecord> records;
        ASSERT_EQ(ReadStageEventTable(GetStageEventTablePath(n).c_str(), records), STAGE_EVENTS_OK) << n;
        // Must be fatal: back() on an empty vector is undefined.
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().nType, (DWORD)STAGE_EVENT_END) << n;
        std::string strText;
        // The source is named by number, so stage 1 is compiled from stages/stage1.txt.
        const std::string strSource = CONTENT + "/stages/stage" + std::to_string(n) + ".txt";
        ASSERT_TRUE(content::ReadTextFile(strSource, strText));
        content::CompiledStage stage;
        content::SourceError error;
        ASSERT_TRUE(content::CompileStage(strSource, strText, (int)n, stage, error)) << error.Text();
        // Fatal as well, because memcmp reads records.size() records from both sides.
        ASSERT_EQ(stage.vecRecords.size(), records.size());
        // Compares raw bytes, so a table that was not rebuilt after its source changed fails even
        // where the change is in a single field.
        EXPECT_EQ(0, std::memcmp(stage.vecRecords.data(), records.data(), records.size() * sizeof(StageEventRecord)));
    }
}

TEST(GameTablesTest, PatternFilesReadByteForByteAsTheirSources)
{
    // Patterns are compiled with the stage that first shows them, so the stage sources have to be
    // read before any pattern file.
    std::vector<std::pair<std::string, int>> vecFirst;
    std::string strError;
    ASSERT_TRUE(content::ReadFirstAppearances(CONTENT + "/stages", vecFirst, strError)) << strError;
    const std::map<std::string, int> mapStages = content::PatternStages(vecFirst);
    std::map<std::string, FireInfoPack> mapPacks;
    // Directory order is unspecified. The packs of all files gather in one map and are compared
    // only when the loop is done.
    for (const auto& entry : std::filesystem::directory_iterator(CONTENT + "/patterns")) {
        std::string strText;
        content::SourceError error;
        ASSERT_TRUE(content::ReadTextFile(entry.path().string(), strText));
        ASSERT_TRUE(content::CompilePatterns(entry.path().string(), strText, mapStages, mapPacks, error))
            << error.Text();
    }
    // Fills the global tables that the pPack pointers refer to, and returns how many files were
    // read.
    ASSERT_EQ(LoadFireInfoTables("data/"), (DWORD)FIREINFO_FILE_COUNT);
    for (const FireInfoFileEntry& entry : FIREINFO_FILES) {
        // Checked before the lookup below, since operator[] would quietly insert a blank pack for
        // a missing name.
        ASSERT_EQ(mapPacks.count(entry.pszName), 1u) << entry.pszName;
        EXPECT_EQ(0, std::memcmp(entry.pPack, &mapPacks[entry.pszName], sizeof(FireInfoPack))) << entry.pszName;
    }
    // Every stage's shooters have a budget from the stage that first shows them.
    EXPECT_EQ(mapStages.at("apollo"), 1);
    EXPECT_EQ(mapStages.at("pirrow_bboss1"), 2);
    EXPECT_EQ(mapStages.at("dawseloption"), 6);
    // The tables are global, so they are cleared for whatever test runs next.
    ResetFireInfoTables();
}

TEST(GameTablesTest, BossScriptsRunOnTheGamesHostAndDefineBothFunctions)
{
    CScriptHost host;
    ASSERT_TRUE(host.Init());
    // The scripts share one Lua state, so the globals of each stay visible while the next ones
    // run.
    for (const content::BossScriptFile& file : content::BossScriptFiles()) {
        const std::string strPath = std::string("data/") + file.pszBase + ".lub";
        EXPECT_EQ(host.RunFile(strPath.c_str()), 0) << strPath;
        for (const char* pszSuffix : {"_Initialize", "_Tick"}) {
            const std::string strName = std::string(file.pszPrefix) + pszSuffix;
            lua_getglobal(host.GetState(), strName.c_str());
            EXPECT_TRUE(lua_isfunction(host.GetState(), -1)) << strName;
            // lua_getglobal pushes one value even for an undefined name (nil), so each lookup
            // needs one pop to keep the stack level.
            lua_pop(host.GetState(), 1);
        }
    }
    // The generic boss's prefix stays undefined: no stage spawns it.
    lua_getglobal(host.GetState(), "BossScript_Tick");
    // Looked up after every script has run, so it also shows that none of them defines this name.
    EXPECT_TRUE(lua_isnil(host.GetState(), -1));
    lua_pop(host.GetState(), 1);
    host.Close();
}

} // namespace
