/*
 * Refuses each DirectSound creation with DSERR_NODRIVER and a NULL device; the output choice is
 * only stored and read back, and offline rendering returns zero frames.
 */
#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_output.h"

static DSoundOutputKind g_eOutput = DSOUND_OUTPUT_SDL;

void DSound_SelectOutput(DSoundOutputKind eKind) { g_eOutput = eKind; }
DSoundOutputKind DSound_GetOutput() { return g_eOutput; }
void DSound_UseOfflineOutput() { g_eOutput = DSOUND_OUTPUT_OFFLINE; }
DWORD DSound_RenderOffline(DWORD, int16_t*) { return 0; }

HRESULT DirectSoundCreate8(LPCGUID, LPDIRECTSOUND8* ppDS8, LPUNKNOWN)
{
    if (ppDS8 != nullptr)
        *ppDS8 = nullptr;
    return DSERR_NODRIVER;
}
