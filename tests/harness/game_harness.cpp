/*
 * Runs the whole program inside a throwaway working folder. The constructor puts the headless
 * backends in place through its base class, remembers the current folder, fills the scratch
 * folder's data and moves into it; Start then runs the program's start-up and hands its framework
 * and root task to the loop driver. End reverses Start, and the destructor calls it before moving
 * back.
 */
#include "harness/game_harness.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "framework/framework.h"
#include "platform/d3d9/d3d9.h"
#include "world/fire_pattern_tables.h"

namespace fs = std::filesystem;

namespace {

void MakeData(const fs::path& data, GameDataKind eData)
{
    const fs::path built = fs::path(VANTOR_BUILT_BIN_DIR) / "data";
    if (eData == GAME_DATA_BUILT) {
        fs::create_directory_symlink(built, data);
        return;
    }
    fs::create_directory(data);
    if (eData == GAME_DATA_LINKED) {
        // Links entry by entry, so that a test can replace one without touching the built folder.
        for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
            fs::create_symlink(entry.path(), data / entry.path().filename());
        }
    }
}

} // namespace

CGameHarness::CGameHarness(const GameHarnessOptions& options)
    : CLoopDriver(options.nStartMs, 60, options.bRenderSound, false), previous(fs::current_path()),
      scratch("vantor-game-"), folder(scratch.path), bDeviceLog(options.bDeviceLog), bStarted(false), bEnded(false),
      program()
{
    MakeData(folder / "data", options.eData);
    if (options.bOpenGL) {
        D3D9_SetBackend(D3D9_BACKEND_OPENGL);
    }
    fs::current_path(folder);
}

CGameHarness::~CGameHarness()
{
    End();
    std::error_code error;
    // Back out before the scratch member's destructor removes the folder the process stands in;
    // the error-code form keeps this destructor from throwing.
    fs::current_path(previous, error);
}

bool CGameHarness::Start(const char* pszCommandLine)
{
    // The entry's first step, which its own start-up leaves to the program.
    LoadFireInfoTables();
    bStarted = Program_StartUp(pszCommandLine, &program);
    pFramework = program.pFramework;
    pRoot = program.pRoot;
    if (GetDevice() != nullptr) {
        GetDevice()->SetLogEnabled(bDeviceLog);
    }
    MarkStart();
    return bStarted;
}

void CGameHarness::End()
{
    if (!bStarted || bEnded) {
        return;
    }
    bEnded = true;
    // The loop's end needs the framework, which the teardown deletes.
    FinishLoop();
    Program_TearDown(&program);
    ResetFireInfoTables();
    // With these null, a later Pass returns false and GetTaskList gives null.
    pFramework = nullptr;
    pRoot = nullptr;
}

void CGameHarness::WriteFile(const std::string& strName, const std::string& strBytes) const
{
    std::ofstream file(folder / strName, std::ios::binary | std::ios::trunc);
    file.write(strBytes.data(), (std::streamsize)strBytes.size());
}

CTaskList* CGameHarness::GetTaskList() const { return pRoot != nullptr ? pRoot->pTaskList : nullptr; }

std::vector<MessageBoxRecord> CGameHarness::GetMessageBoxes() const { return MessageBox_GetRecords(); }

std::vector<uint8_t> CGameHarness::GetSaveBytes() const
{
    std::ifstream file(folder / "Vantor.sav", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
