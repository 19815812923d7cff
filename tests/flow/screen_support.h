// What the screen and stage tests read back: the commands a task queues in one Draw,
// effect plays, music channels and texture slots.
#pragma once

#include <vector>

#include "framework/command_list.h"
#include "framework/framework.h"
#include "framework/graphics_device.h"
#include "framework/render_command.h"
#include "framework/sound/sound_engine.h"
#include "framework/sound/sound_manager.h"
#include "framework/task.h"
#include "framework/texture_table.h"

// The commands of one more Draw of the task, in queue order; the list is left empty.
class CQueuedCommands {
public:
    CQueuedCommands(CFramework* pFramework, CTask* pTask) : pList(pFramework->pGraphics->GetCommandList())
    {
        pList->Clear();
        pTask->Draw();
        vecCommands.swap(pList->vecCommands);
    }
    ~CQueuedCommands()
    {
        for (CRenderCommand* pCommand : vecCommands) {
            delete pCommand;
        }
    }
    template <class T>
    T* At(size_t i) const
    {
        return i < vecCommands.size() ? dynamic_cast<T*>(vecCommands[i]) : nullptr;
    }
    // The draws, in queue order.
    std::vector<CDrawCommand*> Draws() const
    {
        std::vector<CDrawCommand*> vecDraws;
        for (CRenderCommand* pCommand : vecCommands) {
            if (auto* pDraw = dynamic_cast<CDrawCommand*>(pCommand)) {
                vecDraws.push_back(pDraw);
            }
        }
        return vecDraws;
    }

    CCommandList* pList;
    std::vector<CRenderCommand*> vecCommands;
};

// Voices now holding the effect of bank 0.
inline int CountEffectVoices(DWORD nSlot)
{
    int nCount = 0;
    for (const SoundVoiceRecord& record : CSoundEngine::aVoiceRecord) {
        nCount += record.pSlot == &CSoundEngine::aBank[0].aSlot[nSlot] ? 1 : 0;
    }
    return nCount;
}

inline bool IsMusicOpen(CFramework* pFramework, DWORD nChannel)
{
    return pFramework->pSound->vecChannels[nChannel] != nullptr;
}

inline bool IsMusicPlaying(CFramework* pFramework, DWORD nChannel)
{
    CStreamSource* pSource = pFramework->pSound->vecChannels[nChannel];
    return pSource != nullptr && pSource->IsPlaying();
}

inline bool HasTexture(CFramework* pFramework, DWORD nSlot)
{
    CTextureSlot* pSlot = pFramework->pGraphics->GetTextureTable()->GetSlot(nSlot);
    return pSlot != nullptr && pSlot->pTexture != nullptr;
}
