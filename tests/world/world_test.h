// The fixture of the world tests: a fresh CWorldRig per test and an empty destruction log.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "harness/world_rig.h"
#include "harness/world_standins.h"

// A rig with the game's effects loaded in bank 0.
inline WorldRigOptions WithEffects(bool bKeepSound = false, bool bDeviceLog = true)
{
    WorldRigOptions options;
    options.bLoadEffects = true;
    options.bKeepSound = bKeepSound;
    options.bDeviceLog = bDeviceLog;
    return options;
}

class WorldTest : public testing::Test {
protected:
    void SetUp() override
    {
        StandInDestructionLog().clear();
        pRig = std::make_unique<CWorldRig>(Options());
    }
    void TearDown() override { pRig.reset(); }
    virtual WorldRigOptions Options() const { return WorldRigOptions(); }

    CWorldRig& Rig() { return *pRig; }
    CGameWorld* World() { return pRig->World(); }

    std::unique_ptr<CWorldRig> pRig;
};
