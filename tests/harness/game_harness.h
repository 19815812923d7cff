// The game harness: the program's own start-up and teardown on the headless backends, in
// a private working folder of its own, with the harness's frame stepping in between.
// Nothing it runs can read or overwrite the settings and save files of bin/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/program_entry.h"
#include "harness/harness.h"
#include "harness/scratch_folder.h"
#include "platform/win32/message_box.h"

enum GameDataKind {
    GAME_DATA_BUILT,  // data links to the built bin/data
    GAME_DATA_LINKED, // data is a folder of links to each built entry, for a test to change
    GAME_DATA_EMPTY,  // data is an empty folder
};

struct GameHarnessOptions {
    GameDataKind eData = GAME_DATA_BUILT;
    DWORD nStartMs = 0;
    bool bDeviceLog = true;
    bool bRenderSound = true;
    // The OpenGL device in place of the recording one (under the offscreen driver).
    bool bOpenGL = false;
};

class CGameHarness : public CLoopDriver {
public:
    // Makes the working folder and works in it; the game is not started yet, so a test
    // can write a settings file or set the backends' switches first.
    explicit CGameHarness(const GameHarnessOptions& options = GameHarnessOptions());
    ~CGameHarness();

    // The program's start-up with this command line; false after its failure box.
    bool Start(const char* pszCommandLine = "");
    // The program's teardown (the root task, then the framework); once.
    void End();
    bool IsStarted() const { return bStarted; }

    const std::filesystem::path& GetFolder() const { return folder; }
    std::filesystem::path GetDataFolder() const { return folder / "data"; }
    void WriteFile(const std::string& strName, const std::string& strBytes) const;
    CTaskList* GetTaskList() const;
    std::vector<MessageBoxRecord> GetMessageBoxes() const;
    // The save file's bytes; empty when there is none.
    std::vector<uint8_t> GetSaveBytes() const;

private:
    std::filesystem::path previous;
    CScratchFolder scratch;
    std::filesystem::path folder;
    bool bDeviceLog;
    bool bStarted;
    bool bEnded;
    GameProgram program;
};
