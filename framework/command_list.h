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
    // Queues a command that takes over the draw's buffers instead of copying them (a
    // large batch would otherwise be copied every frame); the draw is left empty.
    void Add(CIndexedDrawCommand&& draw);
    // Sorts by key (stable), runs every command whatever its result, then empties.
    void Execute(CGraphicsDevice* pDevice);
    // Empties without running anything.
    void Clear();

    std::vector<CRenderCommand*> vecCommands;

private:
    CCommandList(const CCommandList&) = delete;
    CCommandList& operator=(const CCommandList&) = delete;
};
