/*
 * Plays one stage from loading to its result. The constructor loads textures, music and events,
 * Draw counts down a start delay while Exec returns at once, and then Exec moves the shared world
 * one frame and Draw queues its picture. nFrame counts played frames, while nScrollTime, which
 * drives the events, stands still whenever the world's clock is stopped. The end of the events
 * gives NEXT and the loss of the last life gives GAMEOVER after a wait; both pass through
 * Terminate, which detaches the scripts and releases the stage's textures.
 */
#include "flow/task_game_main.h"

#include "flow/task_results.h"
#include "flow/task_services.h"
#include "framework/command_list.h"
#include "framework/framework.h"
#include "framework/input/button_state.h"
#include "framework/input/input_manager.h"
#include "framework/render_command.h"
#include "framework/sound/sound_manager.h"
#include "framework/texture_table.h"
#include "platform/win32/debug_output.h"
#include "world/boss.h"
#include "world/fade_tasks.h"
#include "world/player.h"
#include "world/script_functions.h"

namespace {

const DWORD FIRST_TILE_SLOT = 66;
// Ten tiles from slot 66 end exactly at 75, and ten is the largest count in the stage table. A
// longer stage needs this raised, or Terminate will leave its last tiles loaded.
const DWORD LAST_STAGE_SLOT = 75;
const DWORD FIRST_LAYER_SLOT = 63;
const DWORD BOSS_TEXTURE_SLOT = 42;

} // namespace

Task_GameMain::Task_GameMain(CTaskList* pTaskList, const char* pszEventTable, const StageDesc& desc,
                             CGameWorldRef world)
    : CTask(pTaskList), bStarting(1), nStartDelay(STAGE_START_DELAY), pButtons(nullptr), pWorld(world), nScrollTime(0),
      bBossPause(0), bGameOver(0), nGameOverFrame(0), m_Stage(desc)
{
    InitStage();
    const int nRead = ReadStageEventTable(pszEventTable, vecEvents);
    if (nRead != STAGE_EVENTS_OK) {
        // A table that can't be read leaves a task that is already dead and carries GAMEOVER.
        // InitStage has run by then, so Terminate also releases what it loaded.
        nResult = TASK_RESULT_GAMEOVER;
        Terminate();
    } else {
        // The cursor is handed a plain pointer into vecEvents, so the vector should not change
        // while the stage runs.
        m_EventCursor.SetRecord(vecEvents.data(), (DWORD)vecEvents.size());
        m_EventCursor.Start();
    }
    OutputDebugStringA("Task_GameMain(outside eventtable) constructed\n");
}

Task_GameMain::~Task_GameMain()
{
    vecEvents.clear();
    // Terminate does not stop looping sounds; they are stopped here, when the task is destroyed.
    pWorld->soundRequests.StopLoops(pTaskList->pFramework);
    delete pButtons;
    OutputDebugStringA("Task_GameMain destructed\n");
}

void Task_GameMain::InitStage()
{
    pszName = "Task_GameMain";
    pButtons = new CButtonState();
    for (const StageTexture& texture : m_Stage.vecExtraTextures) {
        Task_LoadTexture(this, texture.strFile.c_str(), (DWORD)texture.nSlot, D3DPOOL_DEFAULT);
    }
    // Ordered from layer 63 upward so that the index added to FIRST_LAYER_SLOT gives the slot. A
    // layer without a file name is not loaded.
    const std::string* const apLayers[3] = {&m_Stage.strLayer63, &m_Stage.strLayer64, &m_Stage.strLayer65};
    for (DWORD i = 0; i < 3; ++i) {
        if (!apLayers[i]->empty()) {
            Task_LoadTexture(this, apLayers[i]->c_str(), FIRST_LAYER_SLOT + i, D3DPOOL_DEFAULT);
        }
    }
    for (size_t i = 0; i < m_Stage.vecTiles.size(); ++i) {
        Task_LoadTexture(this, m_Stage.vecTiles[i].c_str(), FIRST_TILE_SLOT + (DWORD)i, D3DPOOL_DEFAULT);
    }
    // The layers are members of this task, so the world's pointer to them is good only while the
    // task exists.
    pWorld->pBG = m_aBG;
    SetScriptWorld(pWorld.Get());
    CSoundManager* pSound = Task_GetSound(this);
    const std::string* const apMusic[3] = {&m_Stage.strStageBgm, &m_Stage.strBossBgm, &m_Stage.strClearBgm};
    // The array index is the channel number: 0 stage, 1 boss, 2 clear. Each channel is closed
    // first because an earlier screen may have left it open.
    for (DWORD nChannel = 0; nChannel < 3; ++nChannel) {
        Task_CloseMusic(this, nChannel);
        pSound->OpenMusic(nChannel, apMusic[nChannel]->c_str(), MUSIC_TYPE_OGG);
    }
}

bool Task_GameMain::Exec()
{
    // Draw clears this flag, so the stage starts after a number of drawn frames, not of Exec
    // calls.
    if (bStarting) {
        return true;
    }
    CGameWorld* pW = pWorld.Get();
    UpdateStage();
    PollInput();
    if (pW->pBoss) {
        pW->pBoss->ScriptTick(pW, pTaskList);
    }
    pW->objectList.MoveAll(pW);
    UpdateEntities();
    // The contact passes need both the previous and the current position of an object, so they
    // come after all movement of the frame.
    CollidePlayer();
    CollideEnemies();
    CollideEnemyBullets();
    CollideItems();
    pW->pPlayer->UpdateInvincible();
    pW->soundRequests.Play(pTaskList->pFramework);
    // Dead objects stay in their lists until every pass is done, so the contact loops never lose
    // an element while they walk a list.
    RemoveDead();
    CheckGameOver();
    ++nFrame;
    if (pW->bClockRunning) {
        ++nScrollTime;
    }
    return true;
}

void Task_GameMain::UpdateStage()
{
    CGameWorld* pW = pWorld.Get();
    // After the game is over the cursor stands still, so it can't reach its end and give NEXT
    // during the wait.
    if (!bGameOver) {
        m_EventCursor.Run(nScrollTime, pW, m_aBG, pTaskList);
    }
    if (pW->pChildTask && pW->pChildTask->bDead) {
        pW->pChildTask = nullptr;
    }
    // Remembers that a boss was there. Once it is gone, the clock is started again only when layer
    // 0 reports a tile change, so the events resume at a tile boundary and not at the moment of
    // the boss's death.
    if (pW->pBoss) {
        bBossPause = 1;
    }
    if (bBossPause && !pW->pBoss && m_aBG[0].HasTileChanged()) {
        bBossPause = 0;
        pW->bClockRunning = 1;
    }
    if (!m_EventCursor.IsRunning()) {
        nResult = TASK_RESULT_NEXT;
        Terminate();
    }
    for (CGameBG& layer : m_aBG) {
        layer.Scroll();
    }
    if (pW->nHighScore < pW->nScore) {
        pW->nHighScore = pW->nScore;
    }
}

void Task_GameMain::PollInput()
{
    CInputManager* pInput = pTaskList->pFramework->pInput;
    CInputDevice* pController = pInput != nullptr ? pInput->GetDevice(1) : nullptr;
    // Device 1 is preferred and device 0 is the fallback. With no input manager the pointer stays
    // null and is passed on as such.
    CInputDevice* pDevice = pController != nullptr ? pController : (pInput != nullptr ? pInput->GetDevice(0) : nullptr);
    pButtons->Fetch(pDevice);
    pButtons->Update(pDevice, &JoystickButtonMap);
    if (nFrame == 0) {
        pButtons->Update(pDevice, &JoystickButtonMap);
    }
    pWorld->inputState.Update(pButtons);
}

void Task_GameMain::UpdateEntities()
{
    CGameWorld* pW = pWorld.Get();
    pW->pPlayer->Fire(pW);
    // Enemy bullets and particles have no step in this list, though RemoveDead sweeps them with
    // the rest.
    pW->ehEnemy.ActAll(pW);
    pW->ehPlayerBullet.ActAll(pW);
    pW->ehPlayerBomb.ActAll(pW);
    pW->ehItem.ActAll(pW);
    pW->ehEffectSpawner.ActAll(pW);
}

void Task_GameMain::RemoveDead()
{
    CGameWorld* pW = pWorld.Get();
    pW->ehPlayerBomb.RemoveDead();
    pW->ehPlayerBullet.RemoveDead();
    pW->ehEnemy.RemoveDead();
    pW->ehEnemyBullet.RemoveDead();
    pW->ehItem.RemoveDead();
    pW->ehEffectSpawner.RemoveDead();
    pW->ehEffectParticle.RemoveDead();
    // The general list is swept last, so that no list of one kind still names an object that this
    // one has dropped.
    pW->objectList.RemoveDead();
}

void Task_GameMain::CheckGameOver()
{
    CGameWorld* pW = pWorld.Get();
    // bGameOver lets this run once; otherwise each frame with no life left would add another fade
    // and move the start of the wait.
    if (pW->pPlayer->GetLife() == 0 && !bGameOver) {
        const FadeParams params = {1, 60, 0xFFFFFFFF};
        CTaskRef fade(new Task_GameSub_Fade(pTaskList, params));
        pW->pChildTask = fade;
        pTaskList->Add(fade);
        bGameOver = 1;
        nGameOverFrame = nFrame;
    }
    // Dropping the dead boss is what lets UpdateStage end the boss pause in a later frame.
    if (pW->pBoss && !pW->pBoss->IsAlive()) {
        pW->pBoss = nullptr;
    }
    // With the last life lost in frame 100, the difference first exceeds 58 in frame 159, and the
    // stage ends there.
    if (bGameOver && nFrame - nGameOverFrame > STAGE_GAMEOVER_WAIT) {
        nResult = TASK_RESULT_GAMEOVER;
        Terminate();
    }
}

bool Task_GameMain::Draw()
{
    // The frame counter is tested too, so the picture is also held back while nFrame is 0 or 1,
    // after the delay has run out.
    if (!bStarting && nFrame > 1) {
        DrawTickInit();
        DrawScene();
        return true;
    }
    --nStartDelay;
    if (nStartDelay == 0) {
        bStarting = 0;
    }
    return true;
}

void Task_GameMain::DrawTickInit()
{
    CCommandList* pList = Task_GetCommandList(this);
    CStateBlockCommand block;
    // Stage 0 lays the texture over the vertex colour by the texture's alpha, and stage 1 adds the
    // specular colour, so a vertex can brighten its sprite. Stage 2 ends the chain.
    block.vecStageStates = {
        {0, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA},
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, D3DTA_CURRENT},
        {0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
        {1, D3DTSS_COLOROP, D3DTOP_ADD},
        {1, D3DTSS_COLORARG1, D3DTA_CURRENT},
        {1, D3DTSS_COLORARG2, D3DTA_SPECULAR},
        {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT},
        {1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE},
        {2, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    for (DWORD nSampler = 0; nSampler < 3; ++nSampler) {
        block.vecSamplerStates.push_back({nSampler, D3DSAMP_MINFILTER, D3DTEXF_NONE});
        block.vecSamplerStates.push_back({nSampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT});
    }
    // Pixels with an alpha of 16 or less fail the alpha test and write neither colour nor depth.
    // This lets the depth test order the sprites while blending is off.
    block.vecRenderStates = {
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_ALPHAREF, 16},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_LIGHTING, FALSE},
        {D3DRS_SPECULARENABLE, TRUE},
    };
    pList->Add(block);
    QueueScreenVertexFormat(pList, 0);
}

void Task_GameMain::DrawScene()
{
    DrawFrame();
    for (CGameBG& layer : m_aBG) {
        layer.Draw(pWorld.Get(), pTaskList);
    }
    DrawEntities();
}

void Task_GameMain::DrawEntities()
{
    CGameWorld* pW = pWorld.Get();
    pW->pPlayer->Draw(pW, pTaskList);
    pW->ehPlayerBullet.Draw(pW, pTaskList);
    pW->ehPlayerBomb.Draw(pW, pTaskList);
    pW->ehEnemy.Draw(pW, pTaskList);
    pW->ehEnemy.DrawShadow(pW, pTaskList);
    pW->ehEnemyBullet.Draw(pW, pTaskList);
    pW->ehItem.Draw(pW, pTaskList);
    pW->ehEffectParticle.Draw(pW, pTaskList);
}

void Task_GameMain::Terminate()
{
    // Detaches the world that InitStage gave to the script functions before the stage goes away.
    SetScriptWorld(nullptr);
    CTextureTable* pTextures = Task_GetTextureTable(this);
    // Runs from 75 down to 63 and includes slots this stage never filled. The music is left open;
    // the next stage or end screen closes the channels.
    for (DWORD nSlot = LAST_STAGE_SLOT; nSlot >= FIRST_LAYER_SLOT; --nSlot) {
        pTextures->Release(nSlot);
    }
    pTextures->Release(BOSS_TEXTURE_SLOT);
    bDead = 1;
}
