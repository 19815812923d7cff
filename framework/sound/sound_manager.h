// The framework's sound front, the only sound object game code touches: sound effects
// through the engine, and four music channels fed from stream sources.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/sound/sound_engine.h"
#include "framework/sound/stream_source.h"
#include "platform/win32/win32_types.h"

#define MUSIC_CHANNEL_COUNT 4
// MUSIC_BUFFER_BYTES is in stream_source.h: the wave source rewinds past it.
#define MUSIC_REFILL_BYTES 22050
#define MUSIC_TYPE_WAVE 0
#define MUSIC_TYPE_OGG 1

class CSoundManager {
public:
    CSoundManager();
    ~CSoundManager();

    bool Init(HWND hWnd);
    void Shutdown();

    bool LoadEffect(const char* szFile, uint16_t nBank, uint16_t nSlot, uint8_t bLoop, uint8_t nLimitGroup);
    bool PlayEffect(uint16_t nBank, uint16_t nSlot, float fVolume, int16_t nPan, int16_t nPitch, SoundHandle* pOut);
    bool StopEffect(SoundHandle* pHandle);
    bool IsEffectFinished(const SoundHandle* pHandle);
    SoundGroupLimit* GetGroupLimit(uint32_t nLimitGroup);

    bool OpenMusic(uint32_t nChannel, const char* szFile, int32_t nType);
    bool PlayMusic(uint32_t nChannel, float fVolumeDb);
    bool StopMusic(uint32_t nChannel);
    bool CloseMusic(uint32_t nChannel);
    void FeedMusic(uint32_t nChannel);
    void Update(uint32_t nElapsedMs);

    uint8_t bInitialised;
    std::vector<CStreamSource*> vecChannels;
    std::vector<uint8_t> vecBuffer;

private:
    // The channel's source when it is open and its playing flag is bPlaying, else NULL.
    CStreamSource* GetOpenSource(uint32_t nChannel, bool bPlaying);
};
