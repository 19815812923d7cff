/*
 * Switches clock, input, graphics, sound and message boxes as one set. Both Use functions take a
 * snapshot before they change anything and return it, so the caller can later pass it to
 * Platform_RestoreBackends.
 */
#include "platform/backends.h"

#include "platform/dinput/scripted_input.h"
#include "platform/win32/win32_sdl.h"

PlatformBackends Platform_GetBackends()
{
    // The values must follow the field order of PlatformBackends.
    return {Clock_GetBackend(), DInput_GetBackend(), D3D9_GetBackend(), DSound_GetBackend(), MessageBox_GetBackend()};
}

PlatformBackends Platform_UseRealBackends()
{
    PlatformBackends previous = Platform_GetBackends();
    // For the clock and the input, null selects the real backend; the other three have a named
    // value for it.
    Clock_SetBackend(nullptr);
    DInput_SetBackend(nullptr);
    D3D9_SetBackend(D3D9_BACKEND_OPENGL);
    DSound_SetBackend(DSOUND_BACKEND_SDL);
    MessageBox_SetBackend(MESSAGEBOX_BACKEND_SYSTEM);
    // A box about a failure before the window exists is a real one as well.
    Win32_InstallSdlMessageBoxes();
    return previous;
}

PlatformBackends Platform_UseHeadlessBackends(CScriptedClock* pClock, CScriptedInput* pInput)
{
    PlatformBackends previous = Platform_GetBackends();
    Platform_RestoreBackends(
        {pClock, pInput, D3D9_BACKEND_RECORDING, DSOUND_BACKEND_OFFLINE, MESSAGEBOX_BACKEND_RECORDED});
    return previous;
}

void Platform_RestoreBackends(const PlatformBackends& previous)
{
    Clock_SetBackend(previous.pClock);
    DInput_SetBackend(previous.pInput);
    D3D9_SetBackend(previous.eGraphics);
    DSound_SetBackend(previous.eSound);
    MessageBox_SetBackend(previous.eMessageBoxes);
}
