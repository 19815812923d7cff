// The game's audio output: an SDL2 device pulling from a mixer on SDL's audio thread.
#pragma once

#include <memory>

class CDSoundMixer;

class CSdlAudioOutput {
public:
    // Opens the default device, or SDL's dummy driver when no device opens. NULL when
    // neither does.
    static std::unique_ptr<CSdlAudioOutput> Open(CDSoundMixer* pMixer);
    ~CSdlAudioOutput();

    CSdlAudioOutput(const CSdlAudioOutput&) = delete;
    CSdlAudioOutput& operator=(const CSdlAudioOutput&) = delete;

private:
    CSdlAudioOutput() = default;

    unsigned int nDevice = 0;
};
