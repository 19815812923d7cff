#include "platform/dsound/dsound_sdl_output.h"

#include <SDL.h>

#include <string>

#include "platform/dsound/dsound_mixer.h"
#include "platform/win32/debug_output.h"

namespace {

void SDLCALL AudioCallback(void* pUserData, Uint8* pStream, int nLength)
{
    auto* pMixer = static_cast<CDSoundMixer*>(pUserData);
    const DWORD nFrames = static_cast<DWORD>(nLength) / (DSOUND_MIX_CHANNELS * sizeof(int16_t));
    std::lock_guard<std::mutex> guard(DSound_MixerLock());
    pMixer->Render(reinterpret_cast<int16_t*>(pStream), nFrames);
}

SDL_AudioDeviceID OpenDevice(CDSoundMixer* pMixer)
{
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = DSOUND_MIX_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = DSOUND_MIX_CHANNELS;
    want.samples = CDSoundMixer::MAX_CHUNK_FRAMES;
    want.callback = AudioCallback;
    want.userdata = pMixer;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

void Report(const char* szWhat)
{
    OutputDebugStringA((std::string("DirectSound: ") + szWhat + ": " + SDL_GetError() + "\n").c_str());
}

// Starts SDL's audio with the configured driver, or with the dummy driver when that fails.
bool InitAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        return true;
    }
    Report("no audio driver, using the dummy driver");
    // Only an overriding hint wins over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool bOk = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!bOk) {
        Report("the dummy audio driver failed");
    }
    return bOk;
}

} // namespace

std::unique_ptr<CSdlAudioOutput> CSdlAudioOutput::Open(CDSoundMixer* pMixer)
{
    if (!InitAudio()) {
        return nullptr;
    }
    SDL_AudioDeviceID nDevice = OpenDevice(pMixer);
    if (nDevice == 0) {
        const char* szDriver = SDL_GetCurrentAudioDriver();
        if (szDriver == nullptr || std::string(szDriver) != "dummy") {
            Report("no audio device opened, using the dummy driver");
            if (SDL_AudioInit("dummy") == 0) {
                nDevice = OpenDevice(pMixer);
            }
        }
    }
    if (nDevice == 0) {
        Report("no audio output");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<CSdlAudioOutput> pOutput(new CSdlAudioOutput());
    pOutput->nDevice = nDevice;
    SDL_PauseAudioDevice(nDevice, 0);
    return pOutput;
}

CSdlAudioOutput::~CSdlAudioOutput()
{
    // Waits for a running callback, which takes the mixer lock: never call with it held.
    SDL_CloseAudioDevice(nDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
