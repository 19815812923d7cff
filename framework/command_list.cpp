/*
 * Owns a heap object for each queued command, from Add until Clear deletes it. Execute sorts the
 * queue, runs it and ends in Clear, so nothing carries over to the next frame.
 */
#include "framework/command_list.h"

#include <algorithm>
#include <utility>

CCommandList::~CCommandList() { Clear(); }

void CCommandList::Add(const CRenderCommand& command) { vecCommands.push_back(command.Clone()); }

void CCommandList::Add(CIndexedDrawCommand&& draw)
{
    vecCommands.push_back(new CIndexedDrawCommand(std::move(draw)));
    // A moved-from vector need not be empty; the caller relies on it.
    draw.vecVertices.clear();
    draw.vecIndices.clear();
}

void CCommandList::Execute(CGraphicsDevice* pDevice)
{
    std::stable_sort(vecCommands.begin(), vecCommands.end(),
                     [](const CRenderCommand* a, const CRenderCommand* b) { return a->nSortKey < b->nSortKey; });
    for (CRenderCommand* pCommand : vecCommands) {
        pCommand->Execute(pDevice);
    }
    Clear();
}

void CCommandList::Clear()
{
    // The vector holds plain pointers, so emptying it alone would leak the commands.
    for (CRenderCommand* pCommand : vecCommands) {
        delete pCommand;
    }
    vecCommands.clear();
}
