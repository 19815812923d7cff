// The frame's sound-effect requests: objects raise flags while the frame runs, and once
// per frame Play turns each raised flag into at most one play and clears them all.
#pragma once

#include "framework/sound/sound_engine.h"
#include "platform/win32/win32_types.h"

class CFramework;

enum {
    SE_REQ_SHOT = 0,
    SE_REQ_LASER_START = 1,
    SE_REQ_LASER_STOP = 2,
    SE_REQ_BARRIER = 5,
    SE_REQ_BOMB = 6,
    SE_REQ_GET_LIFE = 7,
    SE_REQ_GET_SCORN = 8,
    SE_REQ_GET_KEY = 9,
    SE_REQ_GET_ITEM = 10,
    SE_REQ_PLAYER_HIT = 11,
    SE_REQ_ENEMY_SHOT = 12,
    SE_REQ_EXPLOSION = 13,
    SE_REQ_COUNT = 14,
};

class CSoundRequests {
public:
    CSoundRequests();

    void Clear();
    void Play(CFramework* pFramework);
    void StopLoops(CFramework* pFramework);
    void Raise(DWORD nFlag) { abRequest[nFlag] = 1; }

    BYTE abRequest[SE_REQ_COUNT];
    SoundHandle hLaser;
    SoundHandle hBarrier;
};
