// The render-state blocks the title and the end screens queue: the sprite state (the
// texture modulated by the diffuse colour, the specular colour added, point sampling,
// depth test and write) and the fader's blended, depth-tested, unwritten overlay.
#pragma once

#include <vector>

#include "framework/render_command.h"

class CCommandList;

void BuildSpriteState(CStateBlockCommand* pBlock, BOOL bAlphaBlend, DWORD nAlphaRef);
void BuildFaderState(CStateBlockCommand* pBlock);

// Queues the sprite state block, then no vertex shader and the screen vertex format.
void QueueSpriteState(CCommandList* pList, DWORD nSortKey, BOOL bAlphaBlend, DWORD nAlphaRef);

// Queues the fader: its state block and an empty texture slot at nSortKey, and the whole
// screen in nDiffuse in front of the picture.
void QueueFader(CCommandList* pList, DWORD nSortKey, DWORD nDiffuse);

// One strip of quads of four corners each, joined by repeating the last corner of one and
// the first of the next.
void AppendJoinedQuad(std::vector<ScreenVertex>* pStrip, const ScreenVertex* pQuad);
