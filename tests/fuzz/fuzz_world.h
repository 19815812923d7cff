// The world the world-driving targets share for the whole run: making one costs more than
// most inputs' frames.
#pragma once

#include "harness/world_rig.h"

// Renewed every so many inputs: a long-lived world slows and grows (what its lists keep
// between inputs outlasts the sweep below).
const int FUZZ_WORLD_INPUTS = 200;

inline CWorldRig& FuzzWorld()
{
    static CWorldRig* pRig = nullptr;
    static int nInputs = 0;
    if (pRig == nullptr || ++nInputs % FUZZ_WORLD_INPUTS == 0) {
        delete pRig;
        // The device's call log would grow with every input's frames.
        WorldRigOptions options;
        options.bDeviceLog = false;
        pRig = new CWorldRig(options);
    }
    return *pRig;
}

// What an input added (nBefore objects were there) leaves through the world's own sweep.
inline void SweepFuzzWorld(CWorldRig& rig, size_t nBefore)
{
    std::deque<CRefPtr<CGameObject>>& deqObjects = rig.World()->objectList.deqObjects;
    for (size_t i = nBefore; i < deqObjects.size(); ++i) {
        deqObjects[i]->Kill();
    }
    rig.Step(1);
}
