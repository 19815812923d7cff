// Installs a scripted DirectInput backend for the length of a test.
#pragma once

#include <gtest/gtest.h>

#include "platform/dinput/scripted_input.h"
#include "platform/win32/debug_output.h"

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DebugOutput_SetEcho(false);
        DebugOutput_Clear();
        pPrevious = DInput_SetBackend(&scripted);
    }
    void TearDown() override
    {
        DInput_SetBackend(pPrevious);
        DebugOutput_SetEcho(true);
    }

    CScriptedInput scripted;
    IDInputBackend* pPrevious = nullptr;
};
