// What the screen and stage tasks reach through their task list's framework, and the
// steps they share: loading a texture with the game's fixed arguments, the screens'
// button reading, and the full-screen strip.
#pragma once

#include "framework/screen_vertex.h"
#include "platform/d3d9/d3d9.h"

class CTask;
class CButtonState;
class CCommandList;
class CInputDevice;
class CSoundManager;
class CTextureTable;
struct SpriteRecord;

CTextureTable* Task_GetTextureTable(CTask* pTask);
CCommandList* Task_GetCommandList(CTask* pTask);
CSoundManager* Task_GetSound(CTask* pTask);
// The game controller in slot 1 when one was opened, else the keyboard in slot 0.
CInputDevice* Task_GetInputDevice(CTask* pTask);

// One mip level, the file's own size and format, no filtering, no colour key.
void Task_LoadTexture(CTask* pTask, const char* pszFile, DWORD nSlot, D3DPOOL nPool);

// Fetch and update; on the task's first frame a second update of the same reading, so
// a button held over from the screen before is held, not newly pressed.
void Task_UpdateButtons(CTask* pTask, CButtonState* pButtons);

// Stops and closes a music channel.
void Task_CloseMusic(CTask* pTask, DWORD nChannel);

// The four corners of the whole screen, (-0.5, -0.5) to (639.5, 479.5).
void MakeFullScreenQuad(float fZ, DWORD nDiffuse, const SpriteRecord* pSprite, ScreenVertex* pOut);
