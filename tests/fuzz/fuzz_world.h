// The world the world-driving targets share for the whole run: making one costs more than
// most inputs' frames.
#pragma once

#include "harness/world_rig.h"

inline CWorldRig& FuzzWorld()
{
    static CWorldRig* pRig = new CWorldRig();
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
