/*
 * Gives tasks short ways to the framework's graphics, sound and input. Each lookup goes from the
 * task to its task list and on to the framework, and nothing is cached, so the task must belong to
 * a list that has a framework. The shared helpers are built on these lookups.
 */
#include "flow/task_services.h"

#include "framework/framework.h"
#include "framework/graphics_device.h"
#include "framework/input/button_state.h"
#include "framework/input/input_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/sprite.h"
#include "framework/task.h"
#include "framework/texture_table.h"

namespace {

CFramework* GetFramework(CTask* pTask) { return pTask->pTaskList->pFramework; }

} // namespace

CTextureTable* Task_GetTextureTable(CTask* pTask) { return GetFramework(pTask)->pGraphics->GetTextureTable(); }

CCommandList* Task_GetCommandList(CTask* pTask) { return GetFramework(pTask)->pGraphics->GetCommandList(); }

CSoundManager* Task_GetSound(CTask* pTask) { return GetFramework(pTask)->pSound; }

CInputDevice* Task_GetInputDevice(CTask* pTask)
{
    CInputManager* pInput = GetFramework(pTask)->pInput;
    // Without an input manager the caller gets null, and Task_UpdateButtons passes it on to the
    // button state unchanged.
    if (pInput == nullptr) {
        return nullptr;
    }
    CInputDevice* pController = pInput->GetDevice(1);
    return pController != nullptr ? pController : pInput->GetDevice(0);
}

void Task_LoadTexture(CTask* pTask, const char* pszFile, DWORD nSlot, D3DPOOL nPool)
{
    // The last argument is the slot by which callers later draw with the texture or release it.
    Task_GetTextureTable(pTask)->Load(pszFile, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, nPool,
                                      D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, nSlot);
}

void Task_UpdateButtons(CTask* pTask, CButtonState* pButtons)
{
    CInputDevice* pDevice = Task_GetInputDevice(pTask);
    pButtons->Fetch(pDevice);
    pButtons->Update(pDevice, &JoystickButtonMap);
    // Relies on the caller raising nFrame after this call, as Task_GameTitle::Exec does; raised
    // earlier, it would skip the second update.
    if (pTask->nFrame == 0) {
        pButtons->Update(pDevice, &JoystickButtonMap);
    }
}

void Task_CloseMusic(CTask* pTask, DWORD nChannel)
{
    CSoundManager* pSound = Task_GetSound(pTask);
    pSound->StopMusic(nChannel);
    pSound->CloseMusic(nChannel);
}

void MakeFullScreenQuad(float fZ, DWORD nDiffuse, const SpriteRecord* pSprite, ScreenVertex* pOut)
{
    const float afX[2] = {-0.5f, 639.5f};
    const float afY[2] = {-0.5f, 479.5f};
    // Without a sprite the quad spans the whole texture.
    D3DXVECTOR2 uv0(0.0f, 0.0f);
    D3DXVECTOR2 uv1(1.0f, 1.0f);
    if (pSprite != nullptr) {
        GetSpriteUV(pSprite, &uv0, &uv1);
    }
    for (int i = 0; i < 4; ++i) {
        ScreenVertex& v = pOut[i];
        // The low bit of i picks the column and the high bit the row: i = 2 is the bottom left
        // corner.
        v.fX = afX[i & 1];
        v.fY = afY[i >> 1];
        v.fZ = fZ;
        v.fRhw = 1.0f;
        v.nDiffuse = nDiffuse;
        v.nSpecular = 0xFF000000;
        v.fU = (i & 1) ? uv1.x : uv0.x;
        v.fV = (i >> 1) ? uv1.y : uv0.y;
    }
}
