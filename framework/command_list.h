// The frame's queue of render commands. Commands with equal keys keep queue order, so a
// state command queued just before a draw with the same key applies to it.
#pragma once

#include <vector>

#include "framework/render_command.h"

class CCommandList {
public:
    CCommandList() = default;
    ~CCommandList();

    // Queues a copy; the caller keeps its own object to change and queue again.
    void Add(const CRenderCommand& command);
    // Sorts by key (stable), runs every command whatever its result, then empties.
    void Execute(CGraphicsDevice* pDevice);
    // Empties without running anything.
    void Clear();

    std::vector<CRenderCommand*> vecCommands;

private:
    CCommandList(const CCommandList&) = delete;
    CCommandList& operator=(const CCommandList&) = delete;
};
