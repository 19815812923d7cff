/*
 * Raised flags become sound manager calls once per frame, in a fixed order: shot and bomb, then
 * laser and barrier, then the remaining one-shots. One-shots are started and forgotten, while the
 * laser and barrier keep their handles in the object from frame to frame so that a later call can
 * stop them. Play ends by clearing the flags, so a request lasts one frame unless it is raised
 * again.
 */
#include "world/sound_requests.h"

#include <cstring>

#include "framework/framework.h"
#include "framework/sound/sound_manager.h"

#define SE_BANK 0
#define SE_VOLUME 0.3f

// The effect each one-shot flag plays, in the order they are played.
struct OneShotRequest {
    DWORD nFlag;
    uint16_t nEffect;
};

static const OneShotRequest ONE_SHOTS_FIRST[] = {{SE_REQ_SHOT, 0}, {SE_REQ_BOMB, 1}};
static const OneShotRequest ONE_SHOTS_LAST[] = {{SE_REQ_GET_LIFE, 5},   {SE_REQ_GET_SCORN, 6},   {SE_REQ_GET_KEY, 7},
                                                {SE_REQ_GET_ITEM, 8},   {SE_REQ_PLAYER_HIT, 17}, {SE_REQ_EXPLOSION, 10},
                                                {SE_REQ_ENEMY_SHOT, 11}};

#define SE_LASER 2
#define SE_BARRIER 4

static const SoundHandle NO_PLAY = {-1, 0, 0, 0};

CSoundRequests::CSoundRequests() : hLaser(NO_PLAY), hBarrier(NO_PLAY) { Clear(); }

void CSoundRequests::Clear() { memset(abRequest, 0, sizeof(abRequest)); }

static void PlayInto(CSoundManager* pSound, uint16_t nEffect, SoundHandle* pHandle)
{
    pSound->PlayEffect(SE_BANK, nEffect, SE_VOLUME, 0, 0, pHandle);
}

template <size_t N>
static void PlayOneShots(CSoundManager* pSound, const BYTE* abRequest, const OneShotRequest (&aRequests)[N])
{
    for (const OneShotRequest& request : aRequests) {
        if (abRequest[request.nFlag]) {
            // A one-shot's handle is thrown away, since nothing stops it later.
            SoundHandle hScratch = NO_PLAY;
            PlayInto(pSound, request.nEffect, &hScratch);
        }
    }
}

// The manager's results are not looked at: a refused play is simply not heard.
void CSoundRequests::Play(CFramework* pFramework)
{
    CSoundManager* pSound = pFramework->pSound;
    if (pSound != nullptr) {
        PlayOneShots(pSound, abRequest, ONE_SHOTS_FIRST);
        if (abRequest[SE_REQ_LASER_START]) {
            // The old laser play is stopped before its handle is reused, or it could no longer be
            // reached to stop it.
            pSound->StopEffect(&hLaser);
            PlayInto(pSound, SE_LASER, &hLaser);
        }
        // Tested after the start, so when both flags are raised in one frame the laser ends up
        // stopped.
        if (abRequest[SE_REQ_LASER_STOP]) {
            pSound->StopEffect(&hLaser);
        }
        // The barrier sound is kept going while the flag comes every frame.
        if (abRequest[SE_REQ_BARRIER]) {
            if (pSound->IsEffectFinished(&hBarrier)) {
                PlayInto(pSound, SE_BARRIER, &hBarrier);
            }
        } else {
            pSound->StopEffect(&hBarrier);
        }
        PlayOneShots(pSound, abRequest, ONE_SHOTS_LAST);
    }
    // Also reached without a sound manager, so stale requests do not pile up.
    Clear();
}

// Leaves the flags alone: a barrier request still raised starts the sound again at the next Play.
void CSoundRequests::StopLoops(CFramework* pFramework)
{
    CSoundManager* pSound = pFramework->pSound;
    if (pSound == nullptr) {
        return;
    }
    pSound->StopEffect(&hLaser);
    pSound->StopEffect(&hBarrier);
}
