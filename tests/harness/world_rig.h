// The world fixture: a CGameWorld as a new game makes it, with a scripted player, driven
// frame by frame in the order the stage task runs it, on the headless harness. Later
// pieces of the stage fill their places in Step as they arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/input/button_state.h"
#include "harness/harness.h"
#include "world/game_bg.h"
#include "world/game_world.h"
#include "world/player.h"
#include "world/stage_event.h"

class CCommandList;
class CRenderCommand;

struct WorldRigOptions : HarnessOptions {
    // Bank 0 slots 0-18 get short generated effects with the game's loop flags and limit
    // groups, and the limit groups the game's voice limits.
    bool bLoadEffects = false;
};

class CWorldRig {
public:
    explicit CWorldRig(const WorldRigOptions& options = WorldRigOptions());
    ~CWorldRig();

    CGameWorld* World() const { return pWorld.Get(); }
    CGameEntityPlayer* Player() const { return pWorld->pPlayer.Get(); }
    CTaskList* GetTasks() { return harness.GetTaskList(); }
    CFramework* GetFramework() const { return harness.pFramework; }
    CCommandList* GetCommandList() const;
    CD3D9RecordingDevice* GetDevice() const { return harness.GetDevice(); }
    CHarness& GetHarness() { return harness; }

    // A creator's two steps: the master list, then the list of the kind.
    template <class T>
    T* AddEnemy(T* p)
    {
        return AddTo(pWorld->ehEnemy, p);
    }
    template <class T>
    T* AddEnemyBullet(T* p)
    {
        return AddTo(pWorld->ehEnemyBullet, p);
    }
    template <class T>
    T* AddItem(T* p)
    {
        return AddTo(pWorld->ehItem, p);
    }
    template <class T>
    T* AddSpawner(T* p)
    {
        return AddTo(pWorld->ehEffectSpawner, p);
    }
    template <class T>
    T* AddParticle(T* p)
    {
        return AddTo(pWorld->ehEffectParticle, p);
    }
    template <class T>
    T* AddPlayerBullet(T* p)
    {
        return AddTo(pWorld->ehPlayerBullet, p);
    }
    template <class T>
    T* AddPlayerWeapon(T* p)
    {
        return AddTo(pWorld->ehPlayerBomb, p);
    }
    // Position and previous position.
    void PlacePlayer(float fX, float fY);

    // Logical buttons, pressed through their keys on the scripted keyboard: from the next
    // read on, or at keyboard read nFrame (one read per frame, counted from the start).
    void SetButton(DWORD nButton, bool bDown);
    void QueueButton(DWORD nFrame, DWORD nButton, bool bDown);

    // Frames run directly: the input poll, the world's part of the stage frame and, on a
    // drawn frame, the draw passes executed on the device.
    void Step(DWORD nFrames = 1);
    void StepUndrawn(DWORD nFrames);
    // The passes in the stage's draw order, queued on the command list.
    void QueueDraw();
    // The same frames through the real frame loop; undrawn frames come from moving the
    // scripted clock past two periods.
    bool RunFrames(DWORD nFrames);
    bool RunFramesUndrawn(DWORD nFrames);

    // The stage's part of the frame: its four layers (the world's pBG), its event table
    // run against the stage clock, which counts while the world's clock runs.
    CGameBG* Layers() { return aBG; }
    // Copies the table, hands the cursor its first record and starts it.
    void SetEvents(const std::vector<StageEventRecord>& records);
    DWORD StageClock() const { return nScrollTime; }
    // The table's END (or its end) has been run.
    bool IsStageEnded() const { return bStageEnded; }

    // Acts where the collision passes run, until those passes exist.
    std::function<void(CGameWorld*)> onCollide;

    // Readings of the last step.
    const std::vector<std::unique_ptr<CRenderCommand>>& Queued() const { return vecQueued; }
    // Of those, the seven list passes' own, after the layers' and the ship's.
    std::vector<const CRenderCommand*> QueuedPasses() const;
    const std::vector<D3D9Draw>& Draws() const;
    unsigned int RandCallsLastStep() const { return nRandCallsLastStep; }
    std::string TakeDebugOutput();
    // A play that a later one of the same step took over (a full limit group) is not seen.
    std::vector<int> EffectsStarted() const { return vecEffectsStarted; }

    // The world's own frame (what the stage task's Exec does with it); the input poll is
    // the caller's.
    void ExecWorld();

private:
    friend class CWorldRigAccess;

    template <class T, class H>
    T* AddTo(H& handler, T* p)
    {
        pWorld->objectList.Add(p);
        handler.Add(p);
        return p;
    }
    void StepFrames(DWORD nFrames, bool bDrawn);
    void LoadEffects();
    void EnsureTask();
    void PollInput();
    void BeginStep();
    void EndStep();
    void SnapshotQueue();
    void DrawDirect();
    void UpdateStage();

    CHarness harness;
    CGameWorldRef pWorld;
    CButtonState buttons;
    bool bFirstPoll;
    unsigned int nRandBefore;
    unsigned int nRandCallsLastStep;
    uint32_t nSerialBefore;
    std::vector<std::unique_ptr<CRenderCommand>> vecQueued;
    std::vector<int> vecEffectsStarted;
    CTask* pTask; // held by the task list
    size_t nPassesStart;
    CGameBG aBG[4];
    std::vector<StageEventRecord> vecEvents;
    CStageEventCursor eventCursor;
    DWORD nScrollTime;
    BYTE bBossPause;
    bool bEventsSet;
    bool bStageEnded;

    CWorldRig(const CWorldRig&) = delete;
    CWorldRig& operator=(const CWorldRig&) = delete;
};
