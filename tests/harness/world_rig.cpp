/*
 * Runs a game world on the headless harness without the stage task, repeating that task's order of
 * work. Two routes lead to the same step: Step and StepUndrawn call ExecWorld directly, while
 * RunFrames puts a task into the list and lets the frame loop call it. On both, BeginStep and
 * EndStep enclose ExecWorld and work out which random calls and sounds belong to the step. Drawing
 * queues render commands, and SnapshotQueue keeps copies for a test to look at. The world points
 * into the rig's layers and the task points back at the rig, which sets the order of teardown.
 */
#include "harness/world_rig.h"

#include <algorithm>
#include <utility>

#include "framework/command_list.h"
#include "framework/graphics_device.h"
#include "framework/input/input_manager.h"
#include "framework/sound/sound_engine.h"
#include "framework/sound/sound_manager.h"
#include "platform/crt/crt_rand.h"
#include "platform/win32/debug_output.h"
#include "sound/wave_file_builder.h"
#include "world/boss.h"

namespace {

// The game's effect table as far as the engine sees it: looping slots and limit groups.
const int RIG_EFFECT_COUNT = 19;
// Indexed by slot; each value is in turn an index into RIG_VOICE_LIMIT, so it must stay below 9.
const uint8_t RIG_EFFECT_LIMIT_GROUP[RIG_EFFECT_COUNT] = {1, 4, 2, 6, 2, 5, 5, 5, 3, 3, 7, 7, 8, 3, 1, 1, 1, 8, 8};
const int32_t RIG_VOICE_LIMIT[] = {14, 2, 2, 2, 1, 1, 16, 4, 1};
const uint32_t RIG_EFFECT_RATE = 22050;
// A tenth of a second: long enough to outlast a frame, short enough to end in a test.
const size_t RIG_EFFECT_SAMPLES = RIG_EFFECT_RATE / 10;

bool IsLoopingEffect(int nSlot) { return nSlot >= 2 && nSlot <= 4; }

// A PCM tone whose pitch tells the effects apart.
std::vector<int16_t> EffectTone(int nSlot)
{
    std::vector<int16_t> samples(RIG_EFFECT_SAMPLES);
    // Slot 0 swings every 8 samples, about 1378 Hz at 22,050 samples a second; slot 18 every 26,
    // about 424 Hz.
    size_t nHalfPeriod = 8 + (size_t)nSlot;
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = ((i / nHalfPeriod) % 2) != 0 ? 8000 : -8000;
    }
    return samples;
}

// Drives the world from the frame loop, as the stage task does.
class CWorldRigTask : public CTask {
public:
    CWorldRigTask(CTaskList* pTaskList, CWorldRig* pRig) : CTask(pTaskList), pRig(pRig) { pszName = "WorldRig"; }
    bool Exec() override;
    bool Draw() override;
    void Terminate() override {}

    CWorldRig* pRig;
};

} // namespace

// What the rig's task can reach of it.
class CWorldRigAccess {
public:
    // The task class sits in the unnamed namespace, where no header can name it as a friend, so it
    // reaches the rig's steps through this class.
    static void Exec(CWorldRig* pRig)
    {
        pRig->BeginStep();
        pRig->ExecWorld();
        pRig->EndStep();
    }
    static void Draw(CWorldRig* pRig)
    {
        pRig->QueueDraw();
        pRig->SnapshotQueue();
    }
};

bool CWorldRigTask::Exec()
{
    CWorldRigAccess::Exec(pRig);
    return true;
}

bool CWorldRigTask::Draw()
{
    CWorldRigAccess::Draw(pRig);
    return true;
}

CWorldRig::CWorldRig(const WorldRigOptions& options)
    : harness(options), bFirstPoll(true), nRandBefore(0), nRandCallsLastStep(0), nSerialBefore(0), pTask(nullptr),
      nPassesStart(0), nScrollTime(0), bBossPause(0), bEventsSet(false), bStageEnded(false)
{
    // A fixed seed before the world is made, so that each rig sees the same random sequence.
    crt_srand(1);
    // As a new game makes it.
    pWorld = new CGameWorld();
    pWorld->nStage = 1;
    pWorld->inputState = CPlayerInputState{};
    CGameEntityPlayer* pPlayer = new CGameEntityPlayer(D3DXVECTOR2(240.0f, 400.0f));
    pWorld->pPlayer = pPlayer;
    pWorld->objectList.Add(pPlayer);
    pWorld->pBG = aBG;
    if (options.bLoadEffects) {
        LoadEffects();
    }
}

CWorldRig::~CWorldRig()
{
    pWorld->soundRequests.StopLoops(GetFramework());
    if (pTask != nullptr) {
        // The harness's list can still hold the task, which points at this rig.
        pTask->bDead = 1;
    }
    // Dropped here, before the members go, because its pBG points at aBG.
    pWorld = nullptr;
}

void CWorldRig::LoadEffects()
{
    CSoundManager* pSound = GetFramework()->pSound;
    if (pSound == nullptr) {
        return;
    }
    for (int nSlot = 0; nSlot < RIG_EFFECT_COUNT; ++nSlot) {
        CWaveFileBuilder file;
        file.Header().Fmt(1, 1, RIG_EFFECT_RATE, 16).DataChunk(Pcm16(EffectTone(nSlot)));
        std::string strPath = file.Write("world_rig_se" + std::to_string(nSlot) + ".wav");
        pSound->LoadEffect(strPath.c_str(), 0, (uint16_t)nSlot, IsLoopingEffect(nSlot) ? 1 : 0,
                           RIG_EFFECT_LIMIT_GROUP[nSlot]);
    }
    for (uint32_t nGroup = 0; nGroup < sizeof(RIG_VOICE_LIMIT) / sizeof(RIG_VOICE_LIMIT[0]); ++nGroup) {
        SoundGroupLimit* pLimit = pSound->GetGroupLimit(nGroup);
        if (pLimit != nullptr) {
            pLimit->nMaxVoices = RIG_VOICE_LIMIT[nGroup];
        }
    }
}

CCommandList* CWorldRig::GetCommandList() const
{
    CGraphicsDevice* pGraphics = GetFramework()->pGraphics;
    return pGraphics != nullptr ? pGraphics->GetCommandList() : nullptr;
}

void CWorldRig::PlacePlayer(float fX, float fY)
{
    CGameEntityPlayer* pPlayer = Player();
    pPlayer->SetPos(D3DXVECTOR2(fX, fY));
    // Makes the jump look like no motion: from (240, 400) to (100, 400), code that takes nX -
    // nPrevX as the last step would otherwise see -140.
    pPlayer->nPrevX = pPlayer->nX;
    pPlayer->nPrevY = pPlayer->nY;
}

void CWorldRig::SetButton(DWORD nButton, bool bDown) { harness.SetKey((int)KeyboardButtonMap[nButton], bDown); }

void CWorldRig::QueueButton(DWORD nFrame, DWORD nButton, bool bDown)
{
    harness.QueueKey(nFrame, (int)KeyboardButtonMap[nButton], bDown);
}

// As the stage task reads its buttons: on its first frame twice from one reading, so a
// button held over does not count as pressed.
void CWorldRig::PollInput()
{
    CInputManager* pInput = GetFramework()->pInput;
    CInputDevice* pDevice = pInput != nullptr ? pInput->GetDevice(0) : nullptr;
    buttons.Fetch(pDevice);
    buttons.Update(pDevice, nullptr);
    if (bFirstPoll) {
        buttons.Update(pDevice, nullptr);
        bFirstPoll = false;
    }
    pWorld->inputState.Update(&buttons);
}

void CWorldRig::SetEvents(const std::vector<StageEventRecord>& records)
{
    // The cursor is given a pointer into this copy, so vecEvents must not change without a new
    // SetRecord.
    vecEvents = records;
    eventCursor.SetRecord(vecEvents.data(), (DWORD)vecEvents.size());
    eventCursor.Start();
    bEventsSet = true;
}

// As the stage task's own first step: the table, the child task, the boss pause, the
// end, the layers' scroll and the high score.
void CWorldRig::UpdateStage()
{
    CGameWorld* pW = pWorld.Get();
    eventCursor.Run(nScrollTime, pW, aBG, GetTasks());
    if (!pW->pChildTask.IsNull() && pW->pChildTask->bDead) {
        pW->pChildTask = nullptr;
    }
    if (!pW->pBoss.IsNull()) {
        // Outlives the boss: once it is gone, the step waits for layer 0 to report a tile change
        // before it sets the clock running. The layers scroll further down, so that answer is from
        // before this step's scroll.
        bBossPause = 1;
    }
    if (bBossPause && pW->pBoss.IsNull() && aBG[0].HasTileChanged()) {
        bBossPause = 0;
        pW->bClockRunning = 1;
    }
    if (bEventsSet && !eventCursor.IsRunning()) {
        bStageEnded = true;
    }
    for (CGameBG& layer : aBG) {
        layer.Scroll();
    }
    if (pW->nHighScore < pW->nScore) {
        pW->nHighScore = pW->nScore;
    }
}

void CWorldRig::ExecWorld()
{
    CGameWorld* pW = pWorld.Get();
    UpdateStage();
    PollInput();
    if (!pW->pBoss.IsNull()) {
        pW->pBoss->ScriptTick(pW, GetTasks());
    }
    // Everything moves before the player fires, so its shots start from this frame's position.
    pW->objectList.MoveAll(pW);
    pW->pPlayer->Fire(pW);
    pW->ehEnemy.ActAll(pW);
    pW->ehPlayerBullet.ActAll(pW);
    pW->ehPlayerBomb.ActAll(pW);
    pW->ehItem.ActAll(pW);
    pW->ehEffectSpawner.ActAll(pW);
    if (onCollide) {
        // A test's collision work goes in here: after all moves and acts, and before the removal,
        // so what it kills is gone from the lists by the end of the step.
        onCollide(pW);
    }
    pW->pPlayer->UpdateInvincible();
    // After the hook, so that sounds asked for in it start in this step and EndStep counts them.
    pW->soundRequests.Play(GetFramework());
    // Handlers first, so that no list keeps a pointer the master list deletes.
    pW->ehPlayerBomb.RemoveDead();
    pW->ehPlayerBullet.RemoveDead();
    pW->ehEnemy.RemoveDead();
    pW->ehEnemyBullet.RemoveDead();
    pW->ehItem.RemoveDead();
    pW->ehEffectSpawner.RemoveDead();
    pW->ehEffectParticle.RemoveDead();
    pW->objectList.RemoveDead();
    if (!pW->pBoss.IsNull() && !pW->pBoss->IsAlive()) {
        pW->pBoss = nullptr;
    }
    if (pW->bClockRunning) {
        // Counted at the end, so the first step runs the events of time 0; with the clock stopped
        // the table stays at the same time.
        ++nScrollTime;
    }
}

void CWorldRig::QueueDraw()
{
    CGameWorld* pW = pWorld.Get();
    CTaskList* pTasks = GetTasks();
    for (CGameBG& layer : aBG) {
        layer.Draw(pW, pTasks);
    }
    pW->pPlayer->Draw(pW, pTasks);
    CCommandList* pCommands = GetCommandList();
    // The background and the player are already queued, so QueuedPasses starts from the command
    // after them. The index also fits vecQueued, which SnapshotQueue copies from the list's start.
    nPassesStart = pCommands != nullptr ? pCommands->vecCommands.size() : 0;
    pW->ehPlayerBullet.Draw(pW, pTasks);
    pW->ehPlayerBomb.Draw(pW, pTasks);
    pW->ehEnemy.Draw(pW, pTasks);
    pW->ehEnemy.DrawShadow(pW, pTasks);
    pW->ehEnemyBullet.Draw(pW, pTasks);
    pW->ehItem.Draw(pW, pTasks);
    pW->ehEffectParticle.Draw(pW, pTasks);
}

std::vector<const CRenderCommand*> CWorldRig::QueuedPasses() const
{
    std::vector<const CRenderCommand*> vecPasses;
    for (size_t i = nPassesStart; i < vecQueued.size(); ++i) {
        // Borrowed from vecQueued: good only until the next BeginStep or SnapshotQueue.
        vecPasses.push_back(vecQueued[i].get());
    }
    return vecPasses;
}

void CWorldRig::BeginStep()
{
    if (GetDevice() != nullptr) {
        GetDevice()->ClearLog();
    }
    vecQueued.clear();
    nRandBefore = crt_rand_count();
    // EndStep counts the plays from this serial up to, but not including, the later value: 10
    // before and 13 after means 10, 11 and 12.
    nSerialBefore = CSoundEngine::nPlaySerial;
}

// The plays of the step by their serials; a voice already stopped again has lost its
// slot, but the world's two held handles still name theirs.
void CWorldRig::EndStep()
{
    nRandCallsLastStep = crt_rand_count() - nRandBefore;
    const SoundHandle* apHeld[] = {&pWorld->soundRequests.hLaser, &pWorld->soundRequests.hBarrier};
    std::vector<std::pair<uint32_t, int>> vecPlays;
    for (int32_t v = 0; v < SOUND_VOICE_COUNT; ++v) {
        const SoundVoiceRecord& record = CSoundEngine::aVoiceRecord[v];
        if (record.nSerial < nSerialBefore || record.nSerial >= CSoundEngine::nPlaySerial) {
            continue;
        }
        int nSlot = -1;
        if (record.pSlot != nullptr) {
            nSlot = (int)(record.pSlot - CSoundEngine::aBank[0].aSlot);
        }
        for (const SoundHandle* pHandle : apHeld) {
            // Voice and serial must both match, since a voice can be used again by a later play.
            if (nSlot < 0 && pHandle->nVoice == v && pHandle->nSerial == record.nSerial) {
                nSlot = pHandle->nSlot;
            }
        }
        if (nSlot >= 0 && nSlot < SOUND_SLOT_COUNT) {
            vecPlays.push_back({record.nSerial, nSlot});
        }
    }
    // Pairs sort by serial first, so voice order turns into play order: (12, slot 5) and (11, slot
    // 3) come out as 3, 5.
    std::sort(vecPlays.begin(), vecPlays.end());
    vecEffectsStarted.clear();
    for (const auto& play : vecPlays) {
        vecEffectsStarted.push_back(play.second);
    }
}

void CWorldRig::SnapshotQueue()
{
    vecQueued.clear();
    CCommandList* pCommands = GetCommandList();
    if (pCommands == nullptr) {
        return;
    }
    for (CRenderCommand* pCommand : pCommands->vecCommands) {
        // Copied, so a test can still read them after the list has been cleared and filled again.
        vecQueued.emplace_back(pCommand->Clone());
    }
}

void CWorldRig::DrawDirect()
{
    CGraphicsDevice* pGraphics = GetFramework()->pGraphics;
    if (pGraphics == nullptr) {
        return;
    }
    CCommandList* pCommands = pGraphics->GetCommandList();
    // Emptied first, so that only this step's commands are copied and drawn.
    pCommands->Clear();
    QueueDraw();
    SnapshotQueue();
    pGraphics->BeginScene();
    pCommands->Execute(pGraphics);
    pGraphics->EndScene();
}

void CWorldRig::StepFrames(DWORD nFrames, bool bDrawn)
{
    for (DWORD i = 0; i < nFrames; ++i) {
        BeginStep();
        if (GetFramework()->pInput != nullptr) {
            GetFramework()->pInput->Update();
        }
        ExecWorld();
        EndStep();
        if (bDrawn) {
            DrawDirect();
        }
    }
}

void CWorldRig::Step(DWORD nFrames) { StepFrames(nFrames, true); }

void CWorldRig::StepUndrawn(DWORD nFrames) { StepFrames(nFrames, false); }

void CWorldRig::EnsureTask()
{
    // One task for the rig's life; a second would step the world twice a frame.
    if (pTask != nullptr) {
        return;
    }
    pTask = new CWorldRigTask(GetTasks(), this);
    GetTasks()->Add(CTaskRef(pTask));
    // Running from the first frame, not the one after.
    GetTasks()->MergePending();
    // Begins the loop, so that its clock base is set before a frame is timed.
    harness.Pass();
}

bool CWorldRig::RunFrames(DWORD nFrames)
{
    EnsureTask();
    return harness.RunFrames(nFrames);
}

// Two periods behind the loop's clock base, a frame runs but is not drawn.
bool CWorldRig::RunFramesUndrawn(DWORD nFrames)
{
    EnsureTask();
    for (DWORD i = 0; i < nFrames; ++i) {
        // 34 ms is just over two sixtieths of a second (33.3 ms). Set anew for each frame, from
        // the nBase the loop has by then.
        harness.clock.SetMilliseconds(GetFramework()->loop.nBase + 34);
        if (!harness.RunFrames(1)) {
            return false;
        }
    }
    return true;
}

const std::vector<D3D9Draw>& CWorldRig::Draws() const
{
    static const std::vector<D3D9Draw> NO_DRAWS;
    return GetDevice() != nullptr ? GetDevice()->GetDraws() : NO_DRAWS;
}

std::string CWorldRig::TakeDebugOutput()
{
    // Taken before the clear, so each call returns only the text since the last one.
    std::string strText = DebugOutput_GetText();
    DebugOutput_Clear();
    return strText;
}
