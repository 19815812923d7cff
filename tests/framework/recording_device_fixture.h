// A CGraphicsDevice on the recording backend, for tests of everything that draws.
#pragma once

#include <gtest/gtest.h>

#include "framework/graphics_device.h"
#include "platform/d3d9/d3d9_recording.h"

class RecordingDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ePrevious = D3D9_SetBackend(D3D9_BACKEND_RECORDING);
        D3D9Recording_Reset();
        params = {nullptr, nullptr, 640, 480, 0, 0, 256};
    }

    void TearDown() override
    {
        device.Release();
        D3D9_SetBackend(ePrevious);
    }

    // Creates the device and empties the recording log of its creation.
    void Create()
    {
        ASSERT_TRUE(device.Create(&params));
        pRec = D3D9Recording_GetDevice();
        ASSERT_NE(pRec, nullptr);
        pRec->ClearLog();
    }

    GraphicsDeviceParams params;
    CGraphicsDevice device;
    CD3D9RecordingDevice* pRec = nullptr;
    D3D9_BACKEND ePrevious = D3D9_BACKEND_OPENGL;
};
