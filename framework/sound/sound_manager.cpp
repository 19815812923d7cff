/*
 * Guards the engine behind an initialised flag and adds music, where each channel pairs a stream
 * source with the engine stream of the same number. The order for music is open, play, stop,
 * close, and GetOpenSource refuses a call that comes in the wrong state. Update runs the engine
 * first and then tops up the playing channels from their sources. All channels share one scratch
 * buffer, so its contents count only within a single call.
 */
#include "framework/sound/sound_manager.h"

#include <algorithm>

#include "framework/sound/ogg_decoder.h"
#include "framework/sound/ogg_stream_source.h"
#include "framework/sound/wave_stream_source.h"

CSoundManager::CSoundManager()
    : bInitialised(0), vecChannels(MUSIC_CHANNEL_COUNT, nullptr), vecBuffer(MUSIC_BUFFER_BYTES, 0)
{
    // The decoder's function pointers are usable only after a successful bind.
    if (BindOggDecoder(nullptr) == OGG_BIND_OK) {
        g_OggDecoder.wu_SetCPUType(g_OggDecoder.wu_DetectCPU());
    }
}

CSoundManager::~CSoundManager()
{
    // Music left open would keep its file and decoder state after the library is gone.
    for (CStreamSource*& pSource : vecChannels) {
        if (pSource != nullptr) {
            if (pSource->IsOpen()) {
                pSource->Close();
            }
            delete pSource;
            pSource = nullptr;
        }
    }
    UnbindOggDecoder();
    if (bInitialised) {
        CSoundEngine::Shutdown();
        bInitialised = 0;
    }
}

bool CSoundManager::Init(HWND hWnd)
{
    SoundEngineParams params = {hWnd, nullptr};
    if (CSoundEngine::Init(params) != SOUND_OK) {
        return false;
    }
    bInitialised = 1;
    return true;
}

// Leaves the sources in vecChannels open. CloseMusic does nothing once the flag is clear, so music
// is to be closed first.
void CSoundManager::Shutdown()
{
    if (bInitialised) {
        CSoundEngine::Shutdown();
        bInitialised = 0;
    }
}

bool CSoundManager::LoadEffect(const char* szFile, uint16_t nBank, uint16_t nSlot, uint8_t bLoop, uint8_t nLimitGroup)
{
    if (!bInitialised) {
        return false;
    }
    // LoadWave reports success as 1, not as SOUND_OK.
    return CSoundEngine::LoadWave(szFile, nBank, nSlot, bLoop != 0 ? 1 : 0, nLimitGroup) == 1;
}

bool CSoundManager::PlayEffect(uint16_t nBank, uint16_t nSlot, float fVolume, int16_t nPan, int16_t nPitch,
                               SoundHandle* pOut)
{
    if (!bInitialised) {
        return false;
    }
    return CSoundEngine::Play(nBank, nSlot, fVolume, nPan, nPitch, pOut) == SOUND_OK;
}

bool CSoundManager::StopEffect(SoundHandle* pHandle)
{
    if (!bInitialised) {
        return false;
    }
    return CSoundEngine::Stop(pHandle) == SOUND_OK;
}

bool CSoundManager::IsEffectFinished(const SoundHandle* pHandle)
{
    if (!bInitialised) {
        return false;
    }
    // Only 0 means still playing; any other result, not just 1, counts as finished.
    return CSoundEngine::IsFinished(pHandle) != 0;
}

SoundGroupLimit* CSoundManager::GetGroupLimit(uint32_t nLimitGroup)
{
    if (!bInitialised || nLimitGroup >= SOUND_LIMIT_GROUP_COUNT) {
        return nullptr;
    }
    // A pointer into the live table: changing the limit affects the next play.
    return &CSoundEngine::GetGroupLimits()[nLimitGroup];
}

bool CSoundManager::OpenMusic(uint32_t nChannel, const char* szFile, int32_t nType)
{
    if (!bInitialised) {
        // Without sound the music calls report success, so callers carry on silently, while the
        // effect calls return false.
        return true;
    }
    if (nChannel >= MUSIC_CHANNEL_COUNT || vecChannels[nChannel] != nullptr) {
        return false;
    }
    CStreamSource* pSource;
    if (nType == MUSIC_TYPE_WAVE) {
        pSource = new CWaveStreamSource();
    } else if (nType == MUSIC_TYPE_OGG) {
        pSource = new COggStreamSource();
    } else {
        return false;
    }
    vecChannels[nChannel] = pSource;
    // Success is judged by IsOpen; a result from Open is not used.
    pSource->Open(szFile);
    if (!pSource->IsOpen()) {
        delete pSource;
        vecChannels[nChannel] = nullptr;
        return false;
    }
    StreamFormat format;
    pSource->GetFormat(&format);
    // A short file leaves zeros after its samples instead of data from the last use of the shared
    // buffer.
    std::fill(vecBuffer.begin(), vecBuffer.end(), 0);
    pSource->Read(vecBuffer.data(), MUSIC_BUFFER_BYTES);
    if (CSoundEngine::CreateStream((int32_t)nChannel, &format, vecBuffer.data(), MUSIC_BUFFER_BYTES) != SOUND_OK) {
        pSource->Close();
        delete pSource;
        vecChannels[nChannel] = nullptr;
        return false;
    }
    return true;
}

// Returns the source only if it is open and its playing state equals bPlaying; false serves play
// and close, true serves stop and feed.
CStreamSource* CSoundManager::GetOpenSource(uint32_t nChannel, bool bPlaying)
{
    if (nChannel >= MUSIC_CHANNEL_COUNT) {
        return nullptr;
    }
    CStreamSource* pSource = vecChannels[nChannel];
    if (pSource == nullptr || !pSource->IsOpen() || pSource->IsPlaying() != bPlaying) {
        return nullptr;
    }
    return pSource;
}

bool CSoundManager::PlayMusic(uint32_t nChannel, float fVolumeDb)
{
    if (!bInitialised) {
        return true;
    }
    CStreamSource* pSource = GetOpenSource(nChannel, false);
    if (pSource == nullptr) {
        return false;
    }
    if (!pSource->Play()) {
        return false;
    }
    if (CSoundEngine::StartStream((int32_t)nChannel, fVolumeDb) != SOUND_OK) {
        // Without a voice the channel must not look playing, or it could never start again.
        pSource->Stop();
        return false;
    }
    return true;
}

bool CSoundManager::StopMusic(uint32_t nChannel)
{
    if (!bInitialised) {
        return true;
    }
    CStreamSource* pSource = GetOpenSource(nChannel, true);
    if (pSource == nullptr) {
        return false;
    }
    if (!pSource->Stop()) {
        return false;
    }
    CSoundEngine::StopStream((int32_t)nChannel);
    return true;
}

// A playing channel is refused, so StopMusic has to come first and free the voice that uses the
// buffer.
bool CSoundManager::CloseMusic(uint32_t nChannel)
{
    if (!bInitialised) {
        return true;
    }
    CStreamSource* pSource = GetOpenSource(nChannel, false);
    if (pSource == nullptr) {
        return false;
    }
    if (!pSource->Close()) {
        return false;
    }
    delete pSource;
    vecChannels[nChannel] = nullptr;
    CSoundEngine::ReleaseStream((int32_t)nChannel);
    return true;
}

void CSoundManager::FeedMusic(uint32_t nChannel)
{
    CStreamSource* pSource = bInitialised ? GetOpenSource(nChannel, true) : nullptr;
    if (pSource == nullptr) {
        return;
    }
    // Checked before reading, because Read moves the source on and a block with no room would be
    // lost.
    if (CSoundEngine::GetStreamFreeBytes((int32_t)nChannel) < MUSIC_REFILL_BYTES) {
        return;
    }
    uint32_t n = pSource->Read(vecBuffer.data(), MUSIC_REFILL_BYTES);
    if (n != 0) {
        CSoundEngine::WriteStream((int32_t)nChannel, vecBuffer.data(), n);
    }
}

void CSoundManager::Update(uint32_t nElapsedMs)
{
    if (!bInitialised) {
        return;
    }
    CSoundEngine::Update(nElapsedMs);
    // Each channel gets at most one block per call, so Update has to run often enough for a block
    // to last until the next one.
    for (uint32_t c = 0; c < MUSIC_CHANNEL_COUNT; ++c) {
        FeedMusic(c);
    }
}
