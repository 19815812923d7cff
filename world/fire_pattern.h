// The pattern engine: each frame a shooter hands each record of its pack, with its clock,
// to ProcessFireInfo, which decides from the record, the clock and the positions alone
// whether bullets leave this frame, and spawns them.
#pragma once

#include "platform/win32/win32_types.h"
#include "world/fire_info.h"

class CGameEntity;
class CGameWorld;

// The record's muzzle offset, as floats, then EvaluateFireInfo. Shooters pass a copy
// that they may have edited.
void ProcessFireInfo(CGameEntity* pShooter, DWORD nFrame, const FireInfo& info, CGameWorld* pWorld);
void EvaluateFireInfo(CGameEntity* pShooter, DWORD nFrame, const FireInfo& info, CGameWorld* pWorld, float fOffsetX,
                      float fOffsetY);
