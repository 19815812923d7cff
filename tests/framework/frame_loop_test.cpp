#include "framework/framework.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/command_list.h"
#include "framework/debug_text_screen.h"
#include "framework/game_window.h"
#include "framework/graphics_device.h"
#include "framework/input/input_manager.h"
#include "framework/phase_markers.h"
#include "framework/render_command.h"
#include "framework/script_host.h"
#include "framework/sound/sound_manager.h"
#include "framework/texture_table.h"
#include "harness/harness.h"
#include "harness/script_garbage.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "sound/wave_file_builder.h"

namespace {

typedef std::vector<std::pair<std::string, DWORD>> MarkerList;

MarkerList MarkersOf(const CPhaseMarkers* pMarkers)
{
    MarkerList markers;
    for (const PhaseMarkerRecord& record : pMarkers->vecMarkers) {
        markers.emplace_back(record.szLabel, record.nColor);
    }
    return markers;
}

// Notes the phase markers that stand when the command list runs it.
class CMarkerNoteCommand : public CRenderCommand {
public:
    HRESULT Execute(CGraphicsDevice*) override
    {
        *pNoted = MarkersOf(pMarkers);
        return D3D_OK;
    }
    CRenderCommand* Clone() const override { return new CMarkerNoteCommand(*this); }

    const CPhaseMarkers* pMarkers = nullptr;
    MarkerList* pNoted = nullptr;
};

CDrawCommand TriangleListOf(DWORD nVertices)
{
    CDrawCommand draw;
    draw.vecVertices.resize(nVertices);
    return draw;
}

// Notes what the loop does to it frame by frame.
class CProbeTask : public CTask {
public:
    explicit CProbeTask(CTaskList* pList) : CTask(pList) { pszName = "Probe"; }

    bool Exec() override
    {
        vecExecTimes.push_back(timeGetTime());
        vecDrawn.push_back(false);
        if (nAdvanceMs != 0) {
            Clock_GetBackend()->Sleep(nAdvanceMs);
        }
        if (fnExec) {
            fnExec();
        }
        if (nDieAtExec >= 0 && (int)nFrame == nDieAtExec) {
            Terminate();
        }
        ++nFrame;
        return true;
    }
    bool Draw() override
    {
        vecDrawn.back() = true;
        if (fnDraw) {
            fnDraw();
        }
        return true;
    }
    void Terminate() override { bDead = 1; }

    std::function<void()> fnExec;
    std::function<void()> fnDraw;
    std::vector<DWORD> vecExecTimes;
    std::vector<bool> vecDrawn;
    DWORD nAdvanceMs = 0;
    int nDieAtExec = -1;
};

class FrameLoopTest : public ::testing::Test {
protected:
    void Start(const HarnessOptions& options = HarnessOptions())
    {
        pHarness = new CHarness(options);
        pProbe = new CProbeTask(pHarness->GetTaskList());
        probeRef = CTaskRef(pProbe);
        pHarness->AddTask(pProbe);
        // The probe joins at the end of the first frame.
        ASSERT_TRUE(pHarness->RunFrames(1));
        pProbe->vecExecTimes.clear();
        pProbe->vecDrawn.clear();
    }
    void TearDown() override
    {
        probeRef = CTaskRef(nullptr);
        delete pHarness;
        pHarness = nullptr;
    }
    // Frames until the next frame has the given period (16 or 17 ms).
    void RunToPeriod(DWORD nPeriod, bool bSecondSeventeen = false)
    {
        for (int i = 0; i < 3; ++i) {
            DWORD nMod = g_nFrameCounter % 3;
            bool bHit = nPeriod == 16 ? nMod == 0 : (bSecondSeventeen ? nMod == 2 : nMod == 1);
            if (bHit) {
                return;
            }
            ASSERT_TRUE(pHarness->RunFrames(1));
        }
    }
    std::vector<bool> DrawnSince(size_t nFirst) const
    {
        return std::vector<bool>(pProbe->vecDrawn.begin() + (long)nFirst, pProbe->vecDrawn.end());
    }
    std::vector<std::string> MarkerLabels() const
    {
        std::vector<std::string> vecLabels;
        for (const PhaseMarkerRecord& record : pHarness->pFramework->pMarkers->vecMarkers) {
            vecLabels.push_back(record.szLabel);
        }
        return vecLabels;
    }
    // At the next frame of the given period, the clock jumps nElapsed past the base and
    // then stands still; returns which of the next nFrames frames were drawn.
    std::vector<bool> RunLate(DWORD nPeriod, DWORD nElapsed, DWORD nFrames)
    {
        pHarness->clock.dwYieldStep = 1;
        RunToPeriod(nPeriod);
        pHarness->clock.dwYieldStep = 0;
        nLateBase = pHarness->pFramework->loop.nBase;
        pHarness->clock.SetMilliseconds(nLateBase + nElapsed);
        size_t nFirst = pProbe->vecDrawn.size();
        EXPECT_TRUE(pHarness->RunFrames(nFrames));
        return DrawnSince(nFirst);
    }

    CHarness* pHarness = nullptr;
    CProbeTask* pProbe = nullptr;
    CTaskRef probeRef;
    DWORD nLateBase = 0;
};

TEST_F(FrameLoopTest, PunctualLoopDrawsSixtyFramesPerSecond)
{
    Start();
    ASSERT_TRUE(pHarness->RunFrames(60));
    // Frame 0 ran at 16 ms; then 17, 17, 16 ms again and again, so that frame 60 starts
    // exactly one second after it.
    std::vector<DWORD> vecGaps;
    for (size_t i = 1; i < 7; ++i) {
        vecGaps.push_back(pProbe->vecExecTimes[i] - pProbe->vecExecTimes[i - 1]);
    }
    EXPECT_EQ(pProbe->vecExecTimes[0], 33u);
    EXPECT_EQ(vecGaps, (std::vector<DWORD>{17, 16, 17, 17, 16, 17}));
    EXPECT_EQ(pProbe->vecExecTimes[59], 1016u);
    EXPECT_EQ(pProbe->vecDrawn, std::vector<bool>(60, true));
    EXPECT_EQ(pHarness->GetPresentCount(), 61u);
}

TEST_F(FrameLoopTest, TimerWrapKeepsTheRhythm)
{
    HarnessOptions options;
    options.nStartMs = 0xFFFFFFFFu - 40;
    Start(options);
    ASSERT_TRUE(pHarness->RunFrames(60));
    EXPECT_LT(pProbe->vecExecTimes.back(), 1000u); // wrapped past 2^32
    EXPECT_EQ(pProbe->vecDrawn, std::vector<bool>(60, true));
    EXPECT_EQ((DWORD)(pProbe->vecExecTimes[59] - pProbe->vecExecTimes[0]), 983u);
}

// Time stands still during the frames themselves, so the elapsed times are the ones
// a late loop sees: 57 at a 17-ms frame, then 40, then 23 at a 16-ms frame.
TEST_F(FrameLoopTest, TimerPacedLateFrames)
{
    Start();
    struct Case {
        DWORD nPeriod;
        DWORD nElapsed;
        std::vector<bool> vecDrawn;
        DWORD nBaseMoved;
    };
    const Case cases[] = {
        {17, 57, {false, false, true}, 17 + 17 + 16},
        // Two whole periods late is undrawn; the next frame, on time again, is drawn.
        {17, 34, {false, true}, 17 + 17},
        // Exactly ten seconds is an ordinary late frame.
        {16, 10000, {false}, 16},
    };
    for (const Case& c : cases) {
        std::vector<bool> vecDrawn = RunLate(c.nPeriod, c.nElapsed, (DWORD)c.vecDrawn.size());
        EXPECT_EQ(vecDrawn, c.vecDrawn) << c.nElapsed;
        EXPECT_EQ(pHarness->pFramework->loop.nBase - nLateBase, c.nBaseMoved) << c.nElapsed;
    }
}

TEST_F(FrameLoopTest, StallOverTenSecondsRestartsTheClock)
{
    Start();
    RunToPeriod(16);
    DWORD nBase = pHarness->pFramework->loop.nBase;
    pHarness->clock.SetMilliseconds(nBase + 10001);
    size_t nFirst = pProbe->vecDrawn.size();
    ASSERT_TRUE(pHarness->RunFrames(1));
    EXPECT_EQ(pHarness->pFramework->loop.nBase, nBase + 10001);
    // No burst: the next frame waits for its period again.
    ASSERT_TRUE(pHarness->RunFrames(1));
    EXPECT_EQ(DrawnSince(nFirst), (std::vector<bool>{true, true}));
    EXPECT_EQ(pProbe->vecExecTimes.back() - (nBase + 10001), 17u);
}

TEST_F(FrameLoopTest, VerticalSyncThresholds)
{
    HarnessOptions options;
    options.bSync = TRUE;
    Start(options);
    ASSERT_EQ(pHarness->pFramework->bSync, 1);
    struct Case {
        DWORD nPeriod;
        DWORD nElapsed;
        bool bDrawn;
    };
    // Under one and a half periods, the half cut to whole milliseconds.
    const Case cases[] = {{16, 24, false}, {16, 23, true}, {17, 25, false}, {17, 24, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(RunLate(c.nPeriod, c.nElapsed, 1), std::vector<bool>{c.bDrawn}) << c.nPeriod << " " << c.nElapsed;
        EXPECT_EQ(pHarness->pFramework->loop.nBase, c.bDrawn ? nLateBase + c.nElapsed : nLateBase + c.nPeriod);
    }
}

TEST_F(FrameLoopTest, DesktopNotAtSixtyHertzTurnsVerticalSyncOff)
{
    HarnessOptions options;
    options.bSync = TRUE;
    options.nRefreshRate = 75;
    Start(options);
    EXPECT_EQ(pHarness->pFramework->bSync, 0);
}

TEST_F(FrameLoopTest, VerticalSyncThatDoesNotWaitGivesWayToTheTimer)
{
    HarnessOptions options;
    options.bSync = TRUE;
    Start(options);
    // Presents return at once; only the 1-ms yields move the clock. The first 60 are not
    // measured, then two runs of 30 must fail.
    ASSERT_TRUE(pHarness->RunFrames(120));
    EXPECT_EQ(pHarness->pFramework->bSync, 1);
    ASSERT_TRUE(pHarness->RunFrames(1));
    EXPECT_EQ(pHarness->pFramework->bSync, 0);
    EXPECT_NE(pHarness->GetDebugOutput().find("vertical sync does not pace"), std::string::npos);
    DWORD nBefore = pProbe->vecExecTimes.back();
    ASSERT_TRUE(pHarness->RunFrames(3));
    EXPECT_EQ(pProbe->vecExecTimes.back() - nBefore, 50u);
}

TEST_F(FrameLoopTest, VerticalSyncIsWatchedBeyondSlowFirstFrames)
{
    HarnessOptions options;
    options.bSync = TRUE;
    Start(options);
    pProbe->nAdvanceMs = 40; // loading: every frame is slow whatever the sync does
    ASSERT_TRUE(pHarness->RunFrames(40));
    EXPECT_EQ(pHarness->pFramework->bSync, 1);
    pProbe->nAdvanceMs = 0;
    ASSERT_TRUE(pHarness->RunFrames(200));
    EXPECT_EQ(pHarness->pFramework->bSync, 0);
}

// Phases of presents that wait (16 ms) or not (0 ms), counted from the first present.
TEST_F(FrameLoopTest, VerticalSyncGivesUpOnlyOnTwoFastRunsInARowAfterStartUp)
{
    struct Phase {
        DWORD nAdvanceMs;
        DWORD nFrames;
    };
    struct Case {
        const char* pszName;
        std::vector<Phase> vecPhases;
        BYTE bSync;
    };
    const Case cases[] = {
        {"fast start-up burst", {{0, 59}, {16, 200}}, 1},
        // Presents 61 to 91 are one measured run.
        {"one fast run", {{16, 59}, {0, 31}, {16, 100}}, 1},
        {"two fast runs", {{16, 59}, {0, 62}}, 0},
    };
    for (const Case& c : cases) {
        HarnessOptions options;
        options.bSync = TRUE;
        Start(options);
        for (const Phase& phase : c.vecPhases) {
            pProbe->nAdvanceMs = phase.nAdvanceMs;
            ASSERT_TRUE(pHarness->RunFrames(phase.nFrames)) << c.pszName;
        }
        EXPECT_EQ(pHarness->pFramework->bSync, c.bSync) << c.pszName;
        TearDown();
    }
}

TEST_F(FrameLoopTest, VerticalSyncThatWaitsStays)
{
    HarnessOptions options;
    options.bSync = TRUE;
    Start(options);
    pProbe->nAdvanceMs = 16; // as a present that waits for a 60 Hz display
    ASSERT_TRUE(pHarness->RunFrames(100));
    EXPECT_EQ(pHarness->pFramework->bSync, 1);
}

// When the last task ends, its frame still runs to the end and exactly one quit follows.
TEST_F(FrameLoopTest, LastTaskEndingQuitsOnceAfterItsFrame)
{
    Start();
    pProbe->nDieAtExec = (int)pProbe->nFrame + 2;
    DWORD nPresents = pHarness->GetPresentCount();
    DWORD nFrames = pHarness->RunUntilQuit(100);
    EXPECT_EQ(nFrames, 3u);
    EXPECT_FALSE(pHarness->IsRunning());
    EXPECT_EQ(pHarness->GetPresentCount(), nPresents + 3);
    EXPECT_EQ(g_bQuitOnNoTask, 0);
    EXPECT_EQ(MarkerLabels(), (std::vector<std::string>{"_", "FW:Present", "FW:ProcEnd", "_OS"}));
}

// Commands queued outside a task's Draw are dropped before the tasks draw; what Draw queues
// reaches the device in that frame, before the overlay and while "FW:ProcDraw" is the last
// marker; the overlay is gone the frame after it was printed.
TEST_F(FrameLoopTest, DrawnFrameRunsTheQueuedCommandsThenTheOverlay)
{
    Start();
    CFramework* pFramework = pHarness->pFramework;
    CCommandList* pCommands = pFramework->pGraphics->GetCommandList();
    MarkerList noted;
    pProbe->fnExec = [&]() { pCommands->Add(TriangleListOf(6)); };
    pProbe->fnDraw = [&]() {
        pCommands->Add(TriangleListOf(3));
        CMarkerNoteCommand note;
        note.pMarkers = pFramework->pMarkers;
        note.pNoted = &noted;
        pCommands->Add(note);
        pFramework->pDebugText->Print(0, 0, "A", 0xFFFFFFFF, 1);
    };
    CD3D9RecordingDevice* pDevice = pHarness->GetDevice();
    pDevice->ClearLog();
    ASSERT_TRUE(pHarness->RunFrames(1));
    ASSERT_EQ(pDevice->GetDraws().size(), 2u);
    EXPECT_EQ(pDevice->GetDraws()[0].GetVertexCount(), 3u);
    EXPECT_EQ(pDevice->GetDraws()[0].nStride, sizeof(ScreenVertex));
    EXPECT_EQ(pDevice->GetDraws()[1].nStride, sizeof(GlyphVertex));
    EXPECT_EQ(pDevice->GetCalls().back().eCall, D3D9_CALL_PRESENT);
    ASSERT_FALSE(noted.empty());
    EXPECT_EQ(noted.back(), (std::pair<std::string, DWORD>{"FW:ProcDraw", 0xFFC00000}));

    pProbe->fnExec = nullptr;
    pProbe->fnDraw = nullptr;
    pDevice->ClearLog();
    ASSERT_TRUE(pHarness->RunFrames(1));
    EXPECT_TRUE(pDevice->GetDraws().empty());
}

// Markers pile up over undrawn frames and are cleared only in the frame after a drawn one.
TEST_F(FrameLoopTest, PhaseMarkersAndTheirColours)
{
    const MarkerList undrawn = {{"FW:ProcStart", 0xFF404040}, {"FW:TaskExec", 0xFF00FF00},
                                {"FW:TaskDraw", 0xFFFF0000},  {"FW:ProcScriptLua", 0xFF0000FF},
                                {"FW:ProcSound", 0xFF008080}, {"FW:ProcEnd", 0xFF808080},
                                {"_OS", 0xFF000000}};
    MarkerList twoUndrawn = undrawn;
    twoUndrawn.insert(twoUndrawn.end(), undrawn.begin(), undrawn.end());
    const MarkerList drawnEnd = {
        {"_", 0xFFFFFFFF}, {"FW:Present", 0xFFFFFFFF}, {"FW:ProcEnd", 0xFF808080}, {"_OS", 0xFF000000}};
    {
        CHarness harness;
        harness.pFramework->BeginLoop();
        EXPECT_EQ(MarkersOf(harness.pFramework->pMarkers), (MarkerList{{"LoopEntering", 0xFF808080}}));
    }
    Start();
    const CPhaseMarkers* pMarkers = pHarness->pFramework->pMarkers;
    EXPECT_EQ(MarkersOf(pMarkers), drawnEnd);
    // 57 ms late at a 17-ms frame: two undrawn frames, then a drawn one.
    EXPECT_EQ(RunLate(17, 57, 2), (std::vector<bool>{false, false}));
    EXPECT_EQ(MarkersOf(pMarkers), twoUndrawn);
    ASSERT_TRUE(pHarness->RunFrames(1));
    EXPECT_EQ(MarkersOf(pMarkers), drawnEnd);
}

TEST_F(FrameLoopTest, TaskAddedInAnUndrawnFrameJoinsAtItsEnd)
{
    Start();
    pProbe->fnExec = [&]() {
        pHarness->AddTask(new CProbeTask(pHarness->GetTaskList()));
        pProbe->fnExec = nullptr;
    };
    EXPECT_EQ(RunLate(17, 57, 1), std::vector<bool>{false});
    EXPECT_TRUE(pHarness->GetTaskList()->lstPending.empty());
    EXPECT_EQ(pHarness->GetTaskList()->lstRunning.size(), 2u);
}

TEST_F(FrameLoopTest, UndrawnFrameRunsEveryPhaseButDrawing)
{
    Start();
    DWORD nPresents = pHarness->GetPresentCount();
    EXPECT_EQ(RunLate(17, 40, 1), std::vector<bool>{false});
    EXPECT_EQ(pHarness->GetPresentCount(), nPresents);
    EXPECT_EQ(MarkerLabels(), (std::vector<std::string>{"FW:ProcStart", "FW:TaskExec", "FW:TaskDraw",
                                                        "FW:ProcScriptLua", "FW:ProcSound", "FW:ProcEnd", "_OS"}));
}

// A scene that cannot begin draws nothing, yet the frame is still presented.
TEST_F(FrameLoopTest, FailedBeginSceneSkipsDrawingButPresents)
{
    Start();
    pHarness->GetDevice()->SetCallResult(D3D9_CALL_BEGINSCENE, E_FAIL);
    DWORD nPresents = pHarness->GetPresentCount();
    ASSERT_TRUE(pHarness->RunFrames(1));
    EXPECT_EQ(pProbe->vecDrawn, std::vector<bool>{false});
    EXPECT_EQ(pHarness->GetPresentCount(), nPresents + 1);
    EXPECT_EQ(pHarness->GetDevice()->CountCalls(D3D9_CALL_ENDSCENE), nPresents);
    EXPECT_EQ(MarkerLabels(), (std::vector<std::string>{"__", "FW:Present", "FW:ProcEnd", "_OS"}));
    EXPECT_TRUE(pHarness->IsRunning());
}

TEST_F(FrameLoopTest, EveryFrameCollectsScriptGarbageDrawnOrNot)
{
    Start();
    lua_State* L = pHarness->pFramework->pScript->GetState();
    g_nScriptGarbageFreed = 0;
    LeaveScriptGarbage(L);
    ASSERT_TRUE(pHarness->RunFrames(1));
    EXPECT_EQ(g_nScriptGarbageFreed, 1);
    // The garbage is left after the drawn frames that lead up to the late one.
    RunToPeriod(17);
    LeaveScriptGarbage(L);
    EXPECT_EQ(RunLate(17, 40, 1), std::vector<bool>{false});
    EXPECT_EQ(g_nScriptGarbageFreed, 2);
}

TEST_F(FrameLoopTest, MessagesGoBeforeFramesOnePerPass)
{
    Start();
    pHarness->clock.SetMilliseconds(pHarness->pFramework->loop.nBase + 17); // a frame is due
    pHarness->SetFocus(false);
    pHarness->SetFocus(true);
    DWORD nFrame = g_nFrameCounter;
    ASSERT_TRUE(pHarness->Pass());
    ASSERT_TRUE(pHarness->Pass());
    // Two messages, two passes, and the frame that was due still waits.
    EXPECT_EQ(g_nFrameCounter, nFrame);
    ASSERT_TRUE(pHarness->RunFrames(1));
}

TEST_F(FrameLoopTest, EscapeAndClosingEndTheLoopWithTasksStillHeld)
{
    for (int nWay = 0; nWay < 2; ++nWay) {
        Start();
        ASSERT_TRUE(pHarness->RunFrames(5));
        if (nWay == 0) {
            pHarness->PressEscape();
        } else {
            pHarness->CloseWindow();
        }
        EXPECT_EQ(pHarness->RunUntilQuit(100), 0u) << nWay;
        EXPECT_FALSE(pHarness->IsRunning());
        EXPECT_EQ(pHarness->GetTaskNames(), std::vector<std::string>{"Probe"});
        TearDown();
        pHarness = nullptr;
    }
}

// Any result but D3D_OK is a failed present, the positive ones too. Music channels 0 and 1
// stop before the box; the others keep playing.
TEST_F(FrameLoopTest, FailedPresentEndsTheLoopThenShowsItsBox)
{
    CWaveFileBuilder music;
    music.Header().Fmt(1, 2, 44100, 16).DataChunk(Pcm16(std::vector<int16_t>(44100 * 2, 1000)));
    const std::string strMusic = music.Write("frame_loop_music.wav");
    for (HRESULT hr : {E_FAIL, D3DERR_DEVICELOST, S_FALSE}) {
        Start();
        CSoundManager* pSound = pHarness->pFramework->pSound;
        for (uint32_t nChannel = 0; nChannel < 3; ++nChannel) {
            ASSERT_TRUE(pSound->OpenMusic(nChannel, strMusic.c_str(), MUSIC_TYPE_WAVE));
            ASSERT_TRUE(pSound->PlayMusic(nChannel, 0.0f));
        }
        D3D9_SetPresentFault(hr, 2);
        EXPECT_EQ(pHarness->RunUntilQuit(100), 3u) << hr;
        EXPECT_TRUE(MessageBox_GetRecords().empty());
        EXPECT_TRUE(pSound->vecChannels[0]->IsPlaying());
        pHarness->FinishLoop();
        std::vector<MessageBoxRecord> vecBoxes = MessageBox_GetRecords();
        ASSERT_EQ(vecBoxes.size(), 1u) << hr;
        EXPECT_EQ(vecBoxes[0].strText, "描画環境を維持できなくなったため強制終了します。");
        EXPECT_EQ(vecBoxes[0].strCaption, "強制終了");
        EXPECT_EQ(vecBoxes[0].uType, (UINT)MB_ICONERROR);
        EXPECT_EQ(vecBoxes[0].hWnd, pHarness->GetWindow());
        EXPECT_FALSE(pSound->vecChannels[0]->IsPlaying());
        EXPECT_FALSE(pSound->vecChannels[1]->IsPlaying());
        EXPECT_TRUE(pSound->vecChannels[2]->IsPlaying());
        TearDown();
    }
}

// Every service is made around the window, and deleting the framework gives back all
// that they opened.
TEST(FrameworkLifetimeTest, ServicesComeAndGoWithTheFramework)
{
    CHeadlessBackends backends;
    CFramework* pFramework = Harness_CreateFramework(FALSE, FALSE);
    ASSERT_NE(pFramework->pWindow, nullptr);
    HWND hWnd = pFramework->pWindow->hWnd;
    EXPECT_EQ(CGameWindow::s_pWindow, pFramework->pWindow);
    EXPECT_NE(D3D9Recording_GetDevice(), nullptr);
    ASSERT_FALSE(D3D9Recording_GetCreateDeviceLog().empty());
    EXPECT_EQ(D3D9Recording_GetCreateDeviceLog().back().hFocusWindow, hWnd);
    EXPECT_EQ(pFramework->pInput->GetWindow(), hWnd);
    ASSERT_NE(pFramework->pScript, nullptr);
    EXPECT_EQ(pFramework->pScript->bInitialised, 1);
    EXPECT_EQ(backends.input.GetOpenCount(), 1);
    // 256 texture slots: the overlay's font lives in the last.
    CTextureTable* pTextures = pFramework->pGraphics->GetTextureTable();
    EXPECT_NE(pTextures->GetSlot(255), nullptr);
    EXPECT_EQ(pTextures->GetSlot(256), nullptr);
    Harness_DeleteFramework(pFramework);
    EXPECT_EQ(CGameWindow::s_pWindow, nullptr);
    EXPECT_EQ(D3D9Recording_GetDevice(), nullptr);
    EXPECT_EQ(backends.input.GetOpenCount(), 0);
}

LRESULT CALLBACK RefuseCreation(HWND, UINT uMsg, WPARAM, LPARAM) { return uMsg == WM_CREATE ? -1 : 0; }

// Without a window nothing else is made, and the framework still goes away cleanly.
TEST(FrameworkLifetimeTest, NoWindowMeansNoServices)
{
    CHeadlessBackends backends;
    // A class of the main window's name taken before us gives a window that refuses to be.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RefuseCreation;
    wc.lpszClassName = "__cls_main";
    ASSERT_NE(RegisterClassA(&wc), 0);
    CFramework* pFramework = Harness_CreateFramework(FALSE, FALSE);
    ASSERT_NE(pFramework->pWindow, nullptr);
    EXPECT_EQ(pFramework->pWindow->hWnd, nullptr);
    EXPECT_EQ(pFramework->pGraphics, nullptr);
    EXPECT_EQ(pFramework->pInput, nullptr);
    EXPECT_EQ(pFramework->pSound, nullptr);
    EXPECT_EQ(pFramework->pScript, nullptr);
    EXPECT_EQ(pFramework->pDebugText, nullptr);
    EXPECT_EQ(pFramework->pMarkers, nullptr);
    EXPECT_EQ(D3D9Recording_GetDevice(), nullptr);
    Harness_DeleteFramework(pFramework);
    EXPECT_EQ(CGameWindow::s_pWindow, nullptr);
}

// A device that cannot be made leaves the other services standing; the owner finds out
// through the missing device, and the quit that the device posted is waiting.
TEST(FrameworkLifetimeTest, FailedDeviceStillBuildsTheOtherServices)
{
    CHeadlessBackends backends;
    D3D9Recording_GetOptions().nFailCreateDevice = 2;
    CFramework* pFramework = Harness_CreateFramework(FALSE, TRUE);
    ASSERT_NE(pFramework->pGraphics, nullptr);
    EXPECT_EQ(pFramework->pGraphics->GetD3DDevice(), nullptr);
    EXPECT_NE(pFramework->pInput, nullptr);
    EXPECT_NE(pFramework->pSound, nullptr);
    EXPECT_NE(pFramework->pScript, nullptr);
    EXPECT_NE(pFramework->pDebugText, nullptr);
    EXPECT_NE(pFramework->pMarkers, nullptr);
    std::vector<MessageBoxRecord> vecBoxes = MessageBox_GetRecords();
    ASSERT_EQ(vecBoxes.size(), 1u);
    EXPECT_EQ(vecBoxes[0].strCaption, "Fatal");
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    Harness_DeleteFramework(pFramework);
}

} // namespace
