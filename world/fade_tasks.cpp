/*
 * Blends one flat-coloured rectangle over the picture, its alpha following the task's frame count.
 * Exec only counts; Draw takes the colour from StepFade, which also ends the task when its frames
 * are up, then queues states, texture and rectangle. The two tasks share these helpers and differ
 * in the area they cover and in whether they queue a vertex format first.
 */
#include "world/fade_tasks.h"

#include <string>

#include "framework/command_list.h"
#include "framework/framework.h"
#include "framework/graphics_device.h"
#include "framework/render_command.h"
#include "platform/win32/debug_output.h"
#include "world/game_bg.h"

namespace {

void LogTask(const char* pszName, const char* pszWhat)
{
    std::string strLine = std::string(pszName) + " " + pszWhat + "\n";
    OutputDebugStringA(strLine.c_str());
}

// Ends the task once its frames are up (it still draws that frame) and gives the
// frame's colour. With no frames at all the fade is at its final state from the start,
// also when drawn before its first Exec.
DWORD StepFade(CTask* pTask, const FadeParams& params)
{
    const DWORD f = pTask->nFrame;
    const DWORD n = params.nFrames;
    if (f >= n) {
        pTask->Terminate();
    }
    DWORD nAlpha;
    if (f >= n) {
        nAlpha = params.bFadeOut ? 255 : 0;
    } else {
        // n is at least 1 here, as zero frames take the branch above. The 64-bit product keeps f *
        // 255 from wrapping. With n = 60 and f = 15 the ramp is 3825 / 60 = 63, so a fade-out has
        // alpha 63 and a fade-in 192.
        DWORD nRamp = (DWORD)((ULONGLONG)f * 255 / n);
        nAlpha = params.bFadeOut ? nRamp : 255 - nRamp;
    }
    return (nAlpha << 24) | (params.nColor & 0xFFFFFF);
}

// States, texture and rectangle carry the same sort key, so the key cannot order them: this must
// be called before QueueFadeRect. The alpha test is off so that the faintest steps of the ramp are
// still blended.
void QueueFadeStates(CCommandList* pList)
{
    CStateBlockCommand block;
    block.nSortKey = FADE_SORT_KEY;
    AddStageSamplerStates(&block, D3DTOP_SELECTARG1);
    block.vecRenderStates = {{D3DRS_ALPHABLENDENABLE, TRUE},
                             {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                             {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                             {D3DRS_ALPHATESTENABLE, FALSE},
                             {D3DRS_ALPHAREF, 0},
                             {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                             {D3DRS_ZENABLE, D3DZB_TRUE},
                             {D3DRS_ZWRITEENABLE, FALSE},
                             {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}};
    pList->Add(block);

    CTextureListCommand texture;
    texture.nSortKey = FADE_SORT_KEY;
    texture.vecTextures.push_back(TextureBinding{0, -1});
    pList->Add(texture);
}

void QueueFadeRect(CCommandList* pList, DWORD nColor, float fLeft, float fTop, float fRight, float fBottom)
{
    // Nearer than the enemy shadows at 15/1024, so the less-or-equal depth test lets the fade
    // cover them.
    const float fZ = 1.0f / 1024.0f;
    const DWORD nSpecular = 0xFF000000;
    CDrawCommand draw;
    draw.nSortKey = FADE_SORT_KEY;
    draw.nPrimType = D3DPT_TRIANGLELIST;
    draw.vecVertices = {{fLeft, fTop, fZ, 1.0f, nColor, nSpecular, 0.0f, 0.0f},
                        {fRight, fTop, fZ, 1.0f, nColor, nSpecular, 0.0f, 0.0f},
                        {fLeft, fBottom, fZ, 1.0f, nColor, nSpecular, 0.0f, 0.0f},
                        {fLeft, fBottom, fZ, 1.0f, nColor, nSpecular, 0.0f, 0.0f},
                        {fRight, fTop, fZ, 1.0f, nColor, nSpecular, 0.0f, 0.0f},
                        {fRight, fBottom, fZ, 1.0f, nColor, nSpecular, 0.0f, 0.0f}};
    pList->Add(draw);
}

// The task's list, its framework and the graphics device must all exist by the time a fade draws.
CCommandList* GetCommandList(CTask* pTask) { return pTask->pTaskList->pFramework->pGraphics->GetCommandList(); }

} // namespace

Task_GameSub_Fade::Task_GameSub_Fade(CTaskList* pTaskList, const FadeParams& params)
    : CTask(pTaskList), m_Params(params)
{
    pszName = "Task_GameSub_Fade";
    LogTask(pszName, "constructed");
}

Task_GameSub_Fade::~Task_GameSub_Fade() { LogTask(pszName, "destructed"); }

bool Task_GameSub_Fade::Exec()
{
    ++nFrame;
    return true;
}

bool Task_GameSub_Fade::Draw()
{
    DWORD nColor = StepFade(this, m_Params);
    CCommandList* pList = GetCommandList(this);
    QueueFadeStates(pList);
    // The play field only, with the frame's vertex format.
    QueueFadeRect(pList, nColor, 140.0f, 0.0f, 500.0f, 480.0f);
    return true;
}

// Only sets the flag, so Draw can go on using the task after StepFade has ended it.
void Task_GameSub_Fade::Terminate() { bDead = 1; }

Task_GameSub_Fade2::Task_GameSub_Fade2(CTaskList* pTaskList, const FadeParams& params)
    : CTask(pTaskList), m_Params(params)
{
    pszName = "Task_GameSub_Fade2";
    LogTask(pszName, "constructed");
}

Task_GameSub_Fade2::~Task_GameSub_Fade2() { LogTask(pszName, "destructed"); }

bool Task_GameSub_Fade2::Exec()
{
    ++nFrame;
    return true;
}

bool Task_GameSub_Fade2::Draw()
{
    DWORD nColor = StepFade(this, m_Params);
    CCommandList* pList = GetCommandList(this);
    QueueFadeStates(pList);
    QueueScreenVertexFormat(pList, FADE_SORT_KEY);
    // Shifted by half a pixel so that the 640 by 480 rectangle's edges fall between Direct3D 9's
    // pixel centres.
    QueueFadeRect(pList, nColor, -0.5f, -0.5f, 639.5f, 479.5f);
    return true;
}

void Task_GameSub_Fade2::Terminate() { bDead = 1; }
